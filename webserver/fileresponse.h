// Answers one request: the method check, the path lookup and the file itself
// with its content type, cache headers and byte ranges. Called by the server for
// every request on the worker thread that read it.
#pragma once

#include "httprequest.h"
#include "httpresponse.h"
#include "servedpath.h"

void AnswerRequest(const ServedRoots &roots, const HttpRequest &req, HttpResponse &res);

// The part of a file a Range header asks for.
struct ByteSpan {
  size_t offset = 0;
  size_t length = 0;
  bool is_partial = false;  // a single satisfiable range was asked for
  bool fits = true;         // false: the range lies outside the file (416)
};
ByteSpan SpanFor(std::string_view range_header, size_t size);
