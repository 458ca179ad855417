// The request log on standard output: request threads hand lines to a bounded
// queue, a wake-up's lines at once, and one writer thread empties it, so a pipe that nobody reads can stall
// the writer but never a request. Lives from start-up to exit; owned by main.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

class RequestLog {
public:
  explicit RequestLog(int fd, size_t max_queued_bytes = 256 * 1024);

  // Gives the writer a short moment to drain, then leaves it behind: the process
  // must end right after (_exit), as the writer may still be blocked in a write.
  void Shutdown();

  // Queues one line (a newline is added); dropped when the queue is full.
  void Post(std::string line);
  // Queues lines that each end in a newline, as one; dropped when the queue is full.
  void PostLines(std::string_view lines);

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

// Appends one log line with its newline to lines: time, client, method, path (control
// bytes escaped), status, bytes.
void AppendRequestLine(std::string &lines, const std::string &client, const std::string &method,
                       const std::string &path, int status, size_t bytes);
