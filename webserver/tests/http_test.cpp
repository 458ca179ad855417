// The web server's text handling: request heads within their limits, Range
// headers as RFC 9110 reads them, and the Host guard.
#include <gtest/gtest.h>

#include "fileresponse.h"
#include "hostguard.h"
#include "httprequest.h"

namespace {

// Builds a complete head whose field names all differ (X-0, X-1 and so on), so the rules on
// repeated fields can't decide the result. There is no Host field, so the number of fields is
// exactly count. The MaxHeaderFields case expects Complete, so that many short lines, 9 bytes each
// for X-10 to X-99, must also fit within MaxRequestHeadBytes.
std::string ManyFields(size_t count) {
  std::string head = "GET / HTTP/1.1\r\n";
  for (size_t i = 0; i < count; ++i) head += "X-" + std::to_string(i) + ": v\r\n";
  return head + "\r\n";
}

// The table checks verdicts only; the part after it checks what a parsed head yields. An endless
// request line or field must give TooLarge rather than Incomplete, or a caller would go on
// reading. Repeated Content-Length values pass when they agree (5 and 5) and fail when they differ
// (5 and 6), while a second Host fails even with the same value.
TEST(RequestHead, ResultsAndFields) {
  struct Case {
    std::string data;
    HeadResult result;
  };
  const Case cases[] = {
      {"GET /a%20b.js?t=1 HTTP/1.1\r\nHost: x\r\n\r\n", HeadResult::Complete},
      {"\r\nGET / HTTP/1.0\nHost: x\n\n", HeadResult::Complete},   // leading blank line, bare LFs
      {"GET / HTTP/1.1\r\nHost: x\r\n", HeadResult::Incomplete},
      {"GET / HTTP/1.1\r\n" + std::string(MaxRequestHeadBytes, 'a'), HeadResult::TooLarge},
      {"GET / HTTP/1.1\r\nX: " + std::string(MaxRequestHeadBytes, 'a') + "\r\n\r\n", HeadResult::TooLarge},
      {ManyFields(MaxHeaderFields), HeadResult::Complete},
      {ManyFields(MaxHeaderFields + 1), HeadResult::TooLarge},
      {"GET / HTTP/2.0\r\n\r\n", HeadResult::Malformed},
      {"GET /\r\n\r\n", HeadResult::Malformed},
      {"G(T / HTTP/1.1\r\n\r\n", HeadResult::Malformed},
      {"GET / HTTP/1.1\r\nHost : x\r\n\r\n", HeadResult::Malformed},   // blank before the colon
      {"GET / HTTP/1.1\r\nA: b\r\n folded\r\n\r\n", HeadResult::Malformed},
      {"GET / HTTP/1.1\r\nno colon\r\n\r\n", HeadResult::Malformed},
      // Where a request ends must be read one way only.
      {"GET / HTTP/1.1\r\nHost: x\r\nhost: x\r\n\r\n", HeadResult::Malformed},
      {"GET / HTTP/1.0\r\nHost: x\r\nHost: y\r\n\r\n", HeadResult::Malformed},
      {"GET / HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n", HeadResult::Malformed},
      {"GET / HTTP/1.1\r\nContent-Length: 5, 6\r\n\r\n", HeadResult::Malformed},
      {"GET / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", HeadResult::Malformed},
      {"GET / HTTP/1.1\r\nContent-Length: +5\r\n\r\n", HeadResult::Malformed},
      {"GET / HTTP/1.1\r\nContent-Length:\r\n\r\n", HeadResult::Malformed},
      {"GET / HTTP/1.1\r\nContent-Length: 5,\r\n\r\n", HeadResult::Malformed},
      {"GET / HTTP/1.1\r\nContent-Length: 5\r\ncontent-length: 5\r\n\r\n", HeadResult::Complete},
      {"GET / HTTP/1.1\r\nContent-Length: 5 , 5\r\n\r\n", HeadResult::Complete},
  };
  for (const Case &c : cases) {
    // A new request for each case, so fields from one head can't count towards the next.
    HttpRequest request;
    size_t size = 0;
    // Some heads are longer than MaxRequestHeadBytes, so a failure prints only their first 60
    // bytes.
    EXPECT_EQ(ParseRequestHead(c.data, request, size), c.result) << c.data.substr(0, 60);
  }
  HttpRequest request;
  size_t size = 0;
  // Two requests in one buffer: size must cover the first head with its blank line and nothing
  // more, since the rest belongs to the next request.
  std::string two = "GET /a%20b.js?t=1 HTTP/1.1\r\nhost:  x \r\nConnection: close\r\n\r\nGET /next";
  ASSERT_EQ(ParseRequestHead(two, request, size), HeadResult::Complete);
  EXPECT_EQ(two.substr(size), "GET /next");
  EXPECT_EQ(request.path, "/a b.js");
  EXPECT_EQ(request.Header("HOST"), "x");
  EXPECT_FALSE(request.WantsKeepAlive());
}

// HTTP/1.1 keeps the connection unless told to close, HTTP/1.0 closes it unless told to keep it,
// and the Connection value is matched in any letter case.
TEST(RequestHead, KeepAliveByVersion) {
  const std::pair<const char *, bool> cases[] = {
      {"GET / HTTP/1.1\r\n\r\n", true}, {"GET / HTTP/1.0\r\n\r\n", false},
      {"GET / HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n", true},
      {"GET / HTTP/1.1\r\nConnection: CLOSE\r\n\r\n", false}};
  for (auto [data, keep] : cases) {
    HttpRequest request;
    size_t size;
    ASSERT_EQ(ParseRequestHead(data, request, size), HeadResult::Complete);
    EXPECT_EQ(request.WantsKeepAlive(), keep) << data;
  }
}

// Every case asks for a part of 100 bytes. Last positions are inclusive, so 10-19 is 19 - 10 + 1 =
// 10 bytes, and a suffix counts from the end, so -16 starts at 100 - 16 = 84.
TEST(ByteRanges, OneRangeServedOthersIgnored) {
  struct Case {
    const char *header;
    size_t offset, length;
    // An ignored header gives partial false with fits true, meaning the whole file; fits is false
    // only for a well-formed range that selects no byte.
    bool partial, fits;
  };
  const Case cases[] = {
      {"", 0, 100, false, true},
      {"bytes=10-19", 10, 10, true, true},
      {"BYTES=10-", 10, 90, true, true},
      {"bytes=-16", 84, 16, true, true},
      {"bytes=-500", 0, 100, true, true},
      {"bytes=90-999", 90, 10, true, true},       // a last position past the end is clamped
      {"bytes=0-0", 0, 1, true, true},
      {"bytes=100-", 0, 0, false, false},         // 416
      {"bytes=-0", 0, 0, false, false},
      {"bytes=0-1,5-6", 0, 100, false, true},     // several: the whole file
      {"items=0-10", 0, 100, false, true},        // another unit: ignored
      {"bytes=abc", 0, 100, false, true},         // malformed: ignored
      {"bytes=5-2", 0, 100, false, true},
      {"bytes=-", 0, 100, false, true},
      {"bytes=1-2-3", 0, 100, false, true},
      {"bytes=99999999999999999999-", 0, 100, false, true},
  };
  for (const Case &c : cases) {
    ByteSpan span = SpanFor(c.header, 100);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((std::tuple{span.offset, span.length, span.is_partial, span.fits}),
              (std::tuple{c.offset, c.length, c.partial, c.fits}))
        << c.header;
  }
}

TEST(HostGuard, OnlyTheServersOwnNames) {
  struct Case {
    const char *host, *listening;
    int port;
    bool own;
  };
  const Case cases[] = {
      {"127.0.0.1:8080", "127.0.0.1", 8080, true},
      {"localhost:8080", "127.0.0.1", 8080, true},
      {"LOCALHOST:8080", "127.0.0.1", 8080, true},
      {"127.0.0.1", "127.0.0.1", 80, true},
      {"127.0.0.1", "127.0.0.1", 8080, false},     // the port is part of the address
      {"127.0.0.1:8081", "127.0.0.1", 8080, false},
      {"evil.example:8080", "127.0.0.1", 8080, false},
      {"127.0.0.1.evil.example:8080", "127.0.0.1", 8080, false},
      {"", "127.0.0.1", 8080, false},
      {"[::1]:8080", "::1", 8080, true},
      {"[::1]:8080", "127.0.0.1", 8080, false},
      {"192.168.1.5:8080", "192.168.1.5", 8080, true},
      {"192.168.1.5:8080", "0.0.0.0", 8080, true},  // every interface: any number, never a name
      {"evil.example:8080", "0.0.0.0", 8080, false},
      {"myhost:8080", "myhost", 8080, true},
  };
  for (const Case &c : cases)
    EXPECT_EQ(IsOwnHost(c.host, c.listening, c.port), c.own) << c.host << " on " << c.listening;
}

}  // namespace
