// One request head as the server reads it: the request line and the header
// fields, within fixed limits so that no client makes the server hold much for
// it. Pure text handling, driven by the connection code and by the tests.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

constexpr size_t MaxRequestHeadBytes = 16 * 1024;
constexpr size_t MaxHeaderFields = 100;

struct HttpRequest {
  std::string method;
  std::string target;      // as sent
  std::string path;        // the target's path, percent-decoded, without the query
  int minor_version = 1;   // HTTP/1.x
  std::vector<std::pair<std::string, std::string>> headers;  // names as sent

  // The first field of that name, compared case-blind; "" when absent.
  std::string_view Header(std::string_view name) const;
  bool HasHeader(std::string_view name) const;
  // HTTP/1.1 keeps the connection unless asked to close; HTTP/1.0 only when asked.
  bool WantsKeepAlive() const;
};

enum class HeadResult {
  Incomplete,  // more bytes are needed
  Complete,    // request filled, head_size bytes taken
  Malformed,   // 400
  TooLarge,    // more than MaxRequestHeadBytes or MaxHeaderFields: 431
};

HeadResult ParseRequestHead(std::string_view data, HttpRequest &request, size_t &head_size);

bool EqualsIgnoringCase(std::string_view a, std::string_view b);
