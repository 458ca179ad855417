// Answers one request from the served folders. Only GET and HEAD are served; the
// program's own files are sent with no-store so a fresh compile is always seen,
// the installation's runtime files may be revalidated by date.
#include "fileresponse.h"

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "mimetypes.h"

namespace {

constexpr size_t ReadChunk = 64 * 1024;

// An open file shared by the content provider and its releaser.
struct OpenFile {
  int fd = -1;
  ~OpenFile() {
    if (fd >= 0) close(fd);
  }
};

void AnswerError(httplib::Response &res, int status, const char *text) {
  res.status = status;
  res.set_content(std::string(text) + "\n", "text/plain; charset=utf-8");
}

std::string HttpDate(std::time_t when) {
  char text[40];
  std::tm utc;
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", gmtime_r(&when, &utc));
  return text;
}

// Streams [offset, offset + length) of the file to the sink, chunk by chunk.
bool SendFilePart(int fd, size_t offset, size_t length, httplib::DataSink &sink) {
  char buffer[ReadChunk];
  while (length > 0) {
    ssize_t got = pread(fd, buffer, std::min(length, ReadChunk), off_t(offset));
    if (got <= 0) return false;  // the file shrank or broke while being sent
    if (!sink.write(buffer, size_t(got))) return false;
    offset += size_t(got);
    length -= size_t(got);
  }
  return true;
}

// The part of a file one request asks for.
struct ByteSpan {
  size_t offset = 0;
  size_t length = 0;
  bool is_partial = false;  // a single satisfiable range was asked for
  bool fits = true;         // false: the range lies outside the file (416)
};

// A single range is served as asked; several are answered with the whole file,
// which a client must accept in place of a multipart reply.
ByteSpan SpanFor(const httplib::Ranges &ranges, size_t size) {
  ByteSpan span{0, size, false, true};
  if (ranges.size() != 1) return span;
  auto [first, last] = ranges.front();
  if (first < 0) {  // "bytes=-N": the last N bytes
    span.fits = last > 0 && size > 0;
    span.offset = span.fits ? size - std::min(size_t(last), size) : 0;
  } else {
    span.fits = size_t(first) < size && (last < 0 || last >= first);
    span.offset = size_t(first);
  }
  size_t end = first >= 0 && last >= 0 ? std::min(size_t(last) + 1, size) : size;
  span.length = span.fits ? end - span.offset : 0;
  span.is_partial = span.fits;
  return span;
}

// Ranges are applied here rather than by the library, whose own handling sends
// lengths past the end of the file and slices error bodies. The request object
// is the server's own mutable one, handed to us as const.
httplib::Ranges TakeRanges(const httplib::Request &req) {
  httplib::Ranges ranges;
  ranges.swap(const_cast<httplib::Request &>(req).ranges);
  return ranges;
}

void SetCacheHeaders(const ServedPath &path, const struct stat &info,
                     httplib::Response &res) {
  if (path.is_runtime) {
    res.set_header("Cache-Control", "no-cache");
    res.set_header("Last-Modified", HttpDate(info.st_mtime));
  } else {
    res.set_header("Cache-Control", "no-store");
  }
}

void SendFile(const ServedPath &path, const httplib::Ranges &ranges,
              const httplib::Request &req, httplib::Response &res) {
  auto file = std::make_shared<OpenFile>();
  file->fd = open(path.file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  struct stat info;
  if (file->fd < 0 || fstat(file->fd, &info) != 0 || !S_ISREG(info.st_mode))
    return AnswerError(res, 403, "Forbidden");
  SetCacheHeaders(path, info, res);
  if (path.is_runtime && req.get_header_value("If-Modified-Since") == HttpDate(info.st_mtime)) {
    res.status = 304;
    return;
  }
  res.set_header("Accept-Ranges", "bytes");
  std::string size_text = std::to_string(info.st_size);
  ByteSpan span = SpanFor(ranges, size_t(info.st_size));
  if (!span.fits) {
    res.set_header("Content-Range", "bytes */" + size_text);
    return AnswerError(res, 416, "Range Not Satisfiable");
  }
  if (span.is_partial) {
    res.status = 206;
    res.set_header("Content-Range", "bytes " + std::to_string(span.offset) + "-" +
                                        std::to_string(span.offset + span.length - 1) +
                                        "/" + size_text);
  }
  // The HTTP library treats a provider of no bytes as one whose length is still
  // to come, so an empty file gets an empty body of its own.
  if (span.length == 0) return res.set_content("", std::string(MimeTypeFor(path.file)));
  res.set_content_provider(
      span.length, std::string(MimeTypeFor(path.file)),
      [file, start = span.offset](size_t offset, size_t length, httplib::DataSink &sink) {
        return SendFilePart(file->fd, start + offset, length, sink);
      });
}

}  // namespace

void AnswerRequest(const ServedRoots &roots, const httplib::Request &req,
                   httplib::Response &res) {
  httplib::Ranges ranges = TakeRanges(req);
  if (req.method != "GET" && req.method != "HEAD") {
    res.set_header("Allow", "GET, HEAD");
    return AnswerError(res, 405, "Method Not Allowed");
  }
  ServedPath path = ResolveServedPath(roots, req.path);
  switch (path.verdict) {
  case PathVerdict::Found: return SendFile(path, ranges, req, res);
  case PathVerdict::NotFound: return AnswerError(res, 404, "Not Found");
  case PathVerdict::Forbidden: return AnswerError(res, 403, "Forbidden");
  case PathVerdict::BadRequest: return AnswerError(res, 400, "Bad Request");
  case PathVerdict::AddSlash:
    res.set_redirect(EncodeUrlPath(req.path + "/"), 301);
    return;
  }
}
