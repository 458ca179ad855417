// HTTP(S) download through libcurl, which is loaded the first time it is needed:
// a machine without it still runs everything else, and the download reports it.
// Certificates are always verified.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

namespace pl {

struct HttpOptions {
  int timeoutMs = 30000;                     // the whole transfer
  size_t maximumBytes = 64 * 1024 * 1024;    // a longer body fails the download
  std::string userAgent = "Mallowscript";
  // When set, the transfer gives up within about a second of it becoming true,
  // so the thread running it can be joined.
  const std::atomic<bool>* cancel = nullptr;
};

struct HttpResult {
  bool ok = false;        // transferred completely with a 2xx status
  long status = 0;        // HTTP status; 0 when no answer came
  std::string body;
  std::string error;      // why not ok
};

bool IsHttpAvailable();    // libcurl can be loaded
HttpResult HttpDownload(const std::string& url, const HttpOptions& options = {});

}  // namespace pl
