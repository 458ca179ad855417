// One answer as the handler fills it: status, header fields, and a body that is
// either a short text or a part of an open file, which the connection sends
// straight from the file.
#pragma once
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

struct HttpResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;        // used when there is no file
  int file = -1;           // owned: closed with the response
  off_t file_offset = 0;
  size_t file_length = 0;

  HttpResponse() { headers.reserve(6); }   // a file answer has five, one allocation
  HttpResponse(const HttpResponse &) = delete;
  HttpResponse &operator=(const HttpResponse &) = delete;
  ~HttpResponse();

  void SetHeader(std::string name, std::string value);
  void SetText(int status, const std::string &text);   // "text\n" as text/plain
  void SetFile(int descriptor, off_t offset, size_t length);
  size_t BodyLength() const { return file >= 0 ? file_length : body.size(); }
  // Status line and header fields, with Content-Length and Connection.
  std::string HeadText(bool keep_alive) const;
};
