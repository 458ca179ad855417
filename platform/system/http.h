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

// The same download done by the fetch program (see fetchmain.cpp) in a process of
// its own, so that libcurl and the TLS libraries never load into the caller's: a
// program that downloads now and then does not carry them for the rest of its run.
// Cancelling or a transfer that outlasts its time-out kills the child.
HttpResult HttpDownloadInChild(const std::string& fetchProgram, const std::string& url,
                               const HttpOptions& options = {});
constexpr const char* FetchProgramName = "mwfetch";

// The fetch program's answer on its standard output: a line "status TAB error"
// (error empty on success), then the body as it came.
std::string FetchAnswerHeader(const HttpResult& result);

}  // namespace pl
