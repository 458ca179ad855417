// Answers one request from the served folders. Only GET and HEAD are served; the
// program's own files are sent with no-store so a fresh compile is always seen,
// the installation's runtime files may be revalidated by date.
#include "fileresponse.h"

#include <algorithm>
#include <ctime>
#include <sys/stat.h>

#include "mimetypes.h"

namespace {

void AnswerError(HttpResponse &res, int status, const char *text) { res.SetText(status, text); }

std::string HttpDate(std::time_t when) {
  char text[40];
  std::tm utc;
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", gmtime_r(&when, &utc));
  return text;
}

// Digits only, within size_t; false otherwise.
bool ParsePosition(std::string_view text, size_t &value) {
  if (text.empty() || text.size() > 18) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + size_t(c - '0');
  }
  return true;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

void SetCacheHeaders(const ServedPath &path, const struct stat &info, HttpResponse &res) {
  if (path.is_runtime) {
    res.SetHeader("Cache-Control", "no-cache");
    res.SetHeader("Last-Modified", HttpDate(info.st_mtime));
  } else {
    res.SetHeader("Cache-Control", "no-store");
  }
}

void SendFile(ServedPath &path, const HttpRequest &req, HttpResponse &res) {
  const struct stat &info = path.info;
  res.SetFile(path.TakeDescriptor(), 0, 0);   // owned by the response from here on
  SetCacheHeaders(path, info, res);
  if (path.is_runtime && req.Header("If-Modified-Since") == HttpDate(info.st_mtime)) {
    res.status = 304;
    return;
  }
  res.SetHeader("Accept-Ranges", "bytes");
  std::string size_text = std::to_string(info.st_size);
  ByteSpan span = SpanFor(req.Header("Range"), size_t(info.st_size));
  if (!span.fits) {
    res.SetFile(-1, 0, 0);
    res.SetHeader("Content-Range", "bytes */" + size_text);
    return AnswerError(res, 416, "Range Not Satisfiable");
  }
  if (span.is_partial) {
    res.status = 206;
    res.SetHeader("Content-Range", "bytes " + std::to_string(span.offset) + "-" +
                                       std::to_string(span.offset + span.length - 1) + "/" + size_text);
  }
  res.SetHeader("Content-Type", std::string(MimeTypeFor(path.file)));
  res.file_offset = off_t(span.offset);
  res.file_length = span.length;
}

}  // namespace

// Ranges as RFC 9110 reads them: one "bytes" range is served, clamped to the
// file; several are answered with the whole file, which a client must accept in
// place of a multipart reply; a malformed header or another unit is ignored.
ByteSpan SpanFor(std::string_view range_header, size_t size) {
  ByteSpan whole{0, size, false, true};
  std::string_view spec = Trimmed(range_header);
  if (spec.size() < 6 || !EqualsIgnoringCase(spec.substr(0, 6), "bytes=")) return whole;
  spec = Trimmed(spec.substr(6));
  if (spec.find(',') != std::string_view::npos) return whole;
  size_t dash = spec.find('-');
  if (dash == std::string_view::npos) return whole;
  std::string_view first_text = Trimmed(spec.substr(0, dash)), last_text = Trimmed(spec.substr(dash + 1));
  size_t first = 0, last = 0;
  bool has_first = ParsePosition(first_text, first), has_last = ParsePosition(last_text, last);
  if ((!has_first && !first_text.empty()) || (!has_last && !last_text.empty()) || (!has_first && !has_last))
    return whole;
  ByteSpan span{0, 0, true, true};
  if (!has_first) {   // "bytes=-N": the last N bytes
    if (last == 0 || size == 0) return {0, 0, false, false};
    span.offset = size - std::min(last, size);
    span.length = size - span.offset;
    return span;
  }
  if (has_last && last < first) return whole;
  if (first >= size) return {0, 0, false, false};
  span.offset = first;
  span.length = (has_last ? std::min(last + 1, size) : size) - first;
  return span;
}

void AnswerRequest(const ServedRoots &roots, const HttpRequest &req, HttpResponse &res) {
  if (req.method != "GET" && req.method != "HEAD") {
    res.SetHeader("Allow", "GET, HEAD");
    return AnswerError(res, 405, "Method Not Allowed");
  }
  ServedPath path = ResolveServedPath(roots, req.path);
  switch (path.verdict) {
  case PathVerdict::Found: return SendFile(path, req, res);
  case PathVerdict::NotFound: return AnswerError(res, 404, "Not Found");
  case PathVerdict::Forbidden: return AnswerError(res, 403, "Forbidden");
  case PathVerdict::BadRequest: return AnswerError(res, 400, "Bad Request");
  case PathVerdict::AddSlash:
    res.status = 301;
    res.SetHeader("Location", EncodeUrlPath(req.path + "/"));
    return;
  }
}
