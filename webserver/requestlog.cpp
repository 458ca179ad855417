// The request log: a bounded text queue in front of one writer thread. When the
// queue is full the line is dropped and counted, and the count is reported once
// the reader catches up, so the log says what it lost.
#include "requestlog.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <ctime>
#include <unistd.h>

#include "percentencode.h"

namespace {

constexpr auto GatherTime = std::chrono::milliseconds(20);

}  // namespace

RequestLog::RequestLog(int fd, size_t max_queued_bytes)
    : fd_(fd), max_queued_bytes_(max_queued_bytes), writer_([this] { WriterLoop(); }) {}

void RequestLog::Shutdown() {
  std::unique_lock lock(mutex_);
  stopping_ = true;
  wake_.notify_all();
  // A reader that never reads must not hold up the exit.
  wake_.wait_for(lock, std::chrono::milliseconds(300),
                 [this] { return queued_.empty() && idle_; });
  lock.unlock();
  writer_.detach();
}

void RequestLog::Post(std::string line) {
  line += '\n';
  PostLines(line);
}

void RequestLog::PostLines(std::string_view lines) {
  std::lock_guard lock(mutex_);
  if (queued_.size() + lines.size() > max_queued_bytes_) {
    dropped_ += size_t(std::count(lines.begin(), lines.end(), '\n'));
    return;
  }
  // The writer sleeps on an empty queue, and while lines gather until half the
  // queue is full: only these two need a wake-up.
  size_t before = queued_.size();
  queued_ += lines;
  if (before == 0 || (before < max_queued_bytes_ / 2 && queued_.size() >= max_queued_bytes_ / 2))
    wake_.notify_all();
}

bool RequestLog::WriteAll(const std::string &text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t written = write(fd_, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += size_t(written);
  }
  return true;
}

void RequestLog::WriterLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return !queued_.empty() || stopping_; });
    // Lines gather for a moment before they are written: a wake-up and a write for
    // every request would cost a busy server more than answering it.
    wake_.wait_for(lock, GatherTime, [this] { return stopping_ || queued_.size() >= max_queued_bytes_ / 2; });
    if (queued_.empty()) return;
    std::string batch;
    batch.swap(queued_);
    if (dropped_ > 0) {
      batch += "(" + std::to_string(dropped_) + " log lines dropped: output not read)\n";
      dropped_ = 0;
    }
    idle_ = false;
    lock.unlock();
    bool reader_alive = WriteAll(batch);
    lock.lock();
    idle_ = true;
    wake_.notify_all();
    if (!reader_alive) max_queued_bytes_ = 0;  // nobody will ever read: stop queueing
  }
}

void AppendRequestLine(std::string &lines, const std::string &client, const std::string &method,
                       const std::string &path, int status, size_t bytes) {
  // The clock text is made once a second per thread: localtime_r takes a lock
  // every worker would otherwise queue on.
  thread_local std::time_t shown_second = -1;
  thread_local char clock[16];
  std::time_t now = std::time(nullptr);
  if (now != shown_second) {
    std::tm local;
    std::strftime(clock, sizeof clock, "%H:%M:%S", localtime_r(&now, &local));
    shown_second = now;
  }
  char numbers[48];
  std::snprintf(numbers, sizeof numbers, " %d %zu\n", status, bytes);
  lines += clock;
  lines += ' ';
  lines += client;
  lines += ' ';
  lines += method;
  lines += ' ';
  // A path may hold any byte once decoded; escaping keeps one request on one line.
  lines += PercentEncoded(path, [](unsigned char c) { return c > ' ' && c != 0x7f; });
  lines += numbers;
}
