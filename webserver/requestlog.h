// The request log on standard output: request threads hand lines to a bounded
// queue and one writer thread empties it, so a pipe that nobody reads can stall
// the writer but never a request. Lives from start-up to exit; owned by main.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

class RequestLog {
public:
  explicit RequestLog(int fd, size_t max_queued_bytes = 256 * 1024);

  // Gives the writer a short moment to drain, then leaves it behind: the process
  // must end right after (_exit), as the writer may still be blocked in a write.
  void Shutdown();

  // Queues one line (a newline is added); dropped when the queue is full.
  void Post(std::string line);

private:
  void WriterLoop();
  bool WriteAll(const std::string &text);  // false once the reader is gone

  int fd_;                     // where lines go, normally standard output
  size_t max_queued_bytes_;    // lines beyond this are counted, not kept
  std::mutex mutex_;           // guards the fields below
  std::condition_variable wake_;
  std::string queued_;         // lines waiting for the writer
  size_t dropped_ = 0;         // lines lost since the last write
  bool stopping_ = false;      // set by Shutdown
  bool idle_ = true;           // writer has nothing in hand
  std::thread writer_;
};

// One log line: time, client, method, path (control bytes escaped), status, bytes.
std::string FormatRequestLine(const std::string &client, const std::string &method,
                              const std::string &path, int status, size_t bytes);
