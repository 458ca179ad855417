// Downloads through the fetch program: the answer is read from its output as it
// comes (a child blocked on a full pipe would never end) until the pipe closes.
#include "platform/system/http.h"

#include "platform/system/clock.h"
#include "platform/system/process.h"

namespace pl {

namespace {

constexpr int PollMs = 100;
constexpr int64_t ExitGraceMs = 5000;   // past the child's own time-out, it is killed

// Takes the header line off the answer into result; false when there is none.
bool TakeHeader(std::string& answer, HttpResult& result) {
  size_t lineEnd = answer.find('\n'), tab = answer.find('\t');
  if (lineEnd == std::string::npos || tab > lineEnd) return false;
  try {
    result.status = std::stol(answer.substr(0, tab));
  } catch (const std::exception&) {
    return false;
  }
  result.error = answer.substr(tab + 1, lineEnd - tab - 1);
  answer.erase(0, lineEnd + 1);
  return true;
}

}  // namespace

std::string FetchAnswerHeader(const HttpResult& result) {
  std::string error = result.error;
  for (char& c : error)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return std::to_string(result.status) + "\t" + error + "\n";
}

HttpResult HttpDownloadInChild(const std::string& fetchProgram, const std::string& url, const HttpOptions& options) {
  HttpResult result;
  Process child;
  ProcessOptions piped;
  piped.pipeOutput = true;
  if (!child.Start(fetchProgram, {url, std::to_string(options.timeoutMs), std::to_string(options.maximumBytes),
                                  options.userAgent}, piped)) {
    result.error = "cannot start " + fetchProgram + ": " + child.Error();
    return result;
  }
  std::string answer;
  int64_t deadline = ElapsedMilliseconds() + options.timeoutMs + ExitGraceMs;
  while (child.ReadOutput(answer, PollMs)) {
    bool cancelled = options.cancel && options.cancel->load();
    if (cancelled || ElapsedMilliseconds() > deadline || answer.size() > options.maximumBytes + 4096) {
      child.Kill();
      child.Wait();
      result.error = cancelled ? "the download was cancelled" : "the download did not end in time";
      return result;
    }
  }
  child.Wait();
  if (!TakeHeader(answer, result)) {
    result.error = fetchProgram + " gave no answer (exit status " + std::to_string(child.ExitCode()) + ")";
    return result;
  }
  result.ok = result.error.empty() && child.ExitCode() == 0;
  if (result.ok) result.body = std::move(answer);
  return result;
}

}  // namespace pl
