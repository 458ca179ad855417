// Answers one request: the method check, the path lookup and the file itself
// with its content type, cache headers and byte ranges. Called by the server for
// every request on the request's own thread.
#pragma once

#include <httplib.h>

#include "servedpath.h"

// Fills res for req. Files are streamed from disk; the server applies ranges.
void AnswerRequest(const ServedRoots &roots, const httplib::Request &req,
                   httplib::Response &res);
