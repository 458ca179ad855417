/*
 * Collects a status, headers and a text or file body, then renders the head as one string. The
 * response owns its descriptor: SetFile closes the previous one and the destructor the last.
 * HeadText adds Date, Content-Length and Connection itself, so callers leave those out of the
 * headers.
 */
#include "httpresponse.h"

#include <ctime>
#include <unistd.h>

namespace {

const char *ReasonPhrase(int status) {
  switch (status) {
  case 200: return "OK";
  case 206: return "Partial Content";
  case 301: return "Moved Permanently";
  case 304: return "Not Modified";
  case 400: return "Bad Request";
  case 403: return "Forbidden";
  case 404: return "Not Found";
  case 405: return "Method Not Allowed";
  case 416: return "Range Not Satisfiable";
  case 421: return "Misdirected Request";
  case 431: return "Request Header Fields Too Large";
  default: return "Internal Server Error";
  }
}

// Made once a second per thread.
const char *DateText() {
  // Starting at -1 makes the first call on each thread fill the text.
  thread_local std::time_t shown_second = -1;
  thread_local char text[40];
  std::time_t now = std::time(nullptr);
  if (now != shown_second) {
    std::tm utc;
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", gmtime_r(&now, &utc));
    shown_second = now;
  }
  return text;
}

}  // namespace

HttpResponse::~HttpResponse() {
  if (file >= 0) close(file);
}

void HttpResponse::SetHeader(std::string name, std::string value) {
  // Appends without looking for the name, so setting a header twice sends it twice.
  headers.emplace_back(std::move(name), std::move(value));
}

void HttpResponse::SetText(int code, const std::string &text) {
  status = code;
  body = text + "\n";
  SetHeader("Content-Type", "text/plain; charset=utf-8");
}

void HttpResponse::SetFile(int descriptor, off_t offset, size_t length) {
  // Passing -1 drops the file, after which BodyLength counts the text body again.
  if (file >= 0) close(file);
  file = descriptor;
  file_offset = offset;
  file_length = length;
}

std::string HttpResponse::HeadText(bool keep_alive) const {
  std::string head;
  head.reserve(256);
  head += "HTTP/1.1 ";
  head += std::to_string(status);
  head += ' ';
  head += ReasonPhrase(status);
  head += "\r\nDate: ";
  head += DateText();
  head += "\r\n";
  for (const auto &[name, value] : headers) {
    head += name;
    head += ": ";
    head += value;
    head += "\r\n";
  }
  // A 304 has no body, and a length of 0 would misstate the file's size.
  if (status != 304) {
    head += "Content-Length: ";
    head += std::to_string(BodyLength());
    head += "\r\n";
  }
  head += keep_alive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
  return head;
}
