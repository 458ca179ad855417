// mwfetch URL TIMEOUT_MS MAXIMUM_BYTES USER_AGENT: one HTTP(S) download for a
// program that keeps the HTTP and TLS libraries out of its own process
// (HttpDownloadInChild). Writes the answer header line, then the body; exit
// status 0 when the download succeeded.
#include <cstdio>
#include <string>

#include "platform/system/http.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s URL TIMEOUT_MS MAXIMUM_BYTES USER_AGENT\n", argv[0]);
    return 2;
  }
  pl::HttpOptions options;
  try {
    options.timeoutMs = std::stoi(argv[2]);
    options.maximumBytes = std::stoul(argv[3]);
  } catch (const std::exception&) {
    std::fprintf(stderr, "%s: the time-out and the size must be numbers\n", argv[0]);
    return 2;
  }
  options.userAgent = argv[4];
  pl::HttpResult result = pl::HttpDownload(argv[1], options);
  std::string header = pl::FetchAnswerHeader(result);
  std::fwrite(header.data(), 1, header.size(), stdout);
  if (result.ok) std::fwrite(result.body.data(), 1, result.body.size(), stdout);
  return std::fflush(stdout) == 0 && result.ok ? 0 : 1;
}
