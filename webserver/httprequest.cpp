#include "httprequest.h"

#include <cctype>

namespace {

bool IsTokenChar(unsigned char c) {
  return std::isalnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(char(c)) != std::string_view::npos;
}

bool IsToken(std::string_view text) {
  if (text.empty()) return false;
  for (unsigned char c : text)
    if (!IsTokenChar(c)) return false;
  return true;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%XX" becomes its byte; a '%' not followed by two hex digits stays as it is.
std::string PercentDecoded(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    int high = i + 2 < text.size() && text[i] == '%' ? HexValue(text[i + 1]) : -1;
    int low = high >= 0 ? HexValue(text[i + 2]) : -1;
    if (low >= 0) decoded += char(high * 16 + low), i += 2;
    else decoded += text[i];
  }
  return decoded;
}

// Lines end in CRLF, or in a bare LF as some clients send.
std::string_view NextLine(std::string_view &rest) {
  size_t end = rest.find('\n');
  std::string_view line = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

bool ParseRequestLine(std::string_view line, HttpRequest &request) {
  size_t first = line.find(' '), last = line.rfind(' ');
  if (first == std::string_view::npos || first == last) return false;
  std::string_view method = line.substr(0, first), target = line.substr(first + 1, last - first - 1),
                   version = line.substr(last + 1);
  if (!IsToken(method) || target.empty() || target.find(' ') != std::string_view::npos) return false;
  if (version != "HTTP/1.1" && version != "HTTP/1.0") return false;
  request.method = method;
  request.target = target;
  request.path = PercentDecoded(target.substr(0, target.find_first_of("?#")));
  request.minor_version = version.back() - '0';
  return true;
}

// Where the head ends, counted with its blank line; npos while it hasn't come.
size_t HeadEnd(std::string_view data) {
  for (size_t at = data.find('\n'); at != std::string_view::npos; at = data.find('\n', at + 1)) {
    if (at + 1 < data.size() && data[at + 1] == '\n') return at + 2;
    if (at + 2 < data.size() && data[at + 1] == '\r' && data[at + 2] == '\n') return at + 3;
  }
  return std::string_view::npos;
}

// The fields that say whom a request is for and where it ends, as RFC 9112 wants
// them: one Host line, and Content-Length values that are all the same number
// ("5, 5" is 5). A server and a proxy in front of it that read these differently
// would see different requests on one connection.
bool HasSoundFraming(const HttpRequest &request) {
  int hosts = 0;
  std::string_view length;
  for (const auto &[name, value] : request.headers) {
    if (EqualsIgnoringCase(name, "Host") && ++hosts > 1) return false;
    if (!EqualsIgnoringCase(name, "Content-Length")) continue;
    for (std::string_view rest = value;;) {
      size_t comma = rest.find(',');
      std::string_view item = Trimmed(rest.substr(0, comma));
      if (item.empty() || item.find_first_not_of("0123456789") != std::string_view::npos) return false;
      if (!length.empty() && item != length) return false;
      length = item;
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  return true;
}

}  // namespace

// Field names and the words compared are ASCII: no locale is asked per byte.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c | 0x20 : c; };
  for (size_t i = 0; i < a.size(); ++i)
    if (lower((unsigned char)a[i]) != lower((unsigned char)b[i])) return false;
  return true;
}

std::string_view HttpRequest::Header(std::string_view name) const {
  for (const auto &[field, value] : headers)
    if (EqualsIgnoringCase(field, name)) return value;
  return {};
}

bool HttpRequest::HasHeader(std::string_view name) const {
  for (const auto &field : headers)
    if (EqualsIgnoringCase(field.first, name)) return true;
  return false;
}

bool HttpRequest::WantsKeepAlive() const {
  std::string_view connection = Header("Connection");
  if (EqualsIgnoringCase(connection, "close")) return false;
  return minor_version == 1 || EqualsIgnoringCase(connection, "keep-alive");
}

HeadResult ParseRequestHead(std::string_view data, HttpRequest &request, size_t &head_size) {
  size_t skipped = 0;   // empty lines before a request line are ignored
  while (skipped < data.size() && (data[skipped] == '\r' || data[skipped] == '\n')) ++skipped;
  size_t end = HeadEnd(data.substr(skipped));
  if (end == std::string_view::npos)
    return data.size() - skipped > MaxRequestHeadBytes ? HeadResult::TooLarge : HeadResult::Incomplete;
  if (end > MaxRequestHeadBytes) return HeadResult::TooLarge;
  std::string_view rest = data.substr(skipped, end);
  request = HttpRequest{};
  if (!ParseRequestLine(NextLine(rest), request)) return HeadResult::Malformed;
  for (std::string_view line = NextLine(rest); !line.empty(); line = NextLine(rest)) {
    if (request.headers.size() == MaxHeaderFields) return HeadResult::TooLarge;
    size_t colon = line.find(':');
    // No folded lines and no blank before the colon: both have been used to smuggle requests.
    if (colon == std::string_view::npos || !IsToken(line.substr(0, colon))) return HeadResult::Malformed;
    request.headers.emplace_back(line.substr(0, colon), Trimmed(line.substr(colon + 1)));
  }
  if (!HasSoundFraming(request)) return HeadResult::Malformed;
  head_size = skipped + end;
  return HeadResult::Complete;
}
