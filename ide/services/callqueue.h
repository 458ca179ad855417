// Calls handed from one thread to another: any thread adds them, the thread that
// owns the queue runs them in order.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

class CallQueue {
 public:
  void Add(std::function<void()> call) {
    std::lock_guard lock(lock_);
    calls_.push_back(std::move(call));
  }
  // Runs every waiting call, also those added while it runs, outside the lock.
  void RunAll() {
    for (;;) {
      std::function<void()> call;
      {
        std::lock_guard lock(lock_);
        if (calls_.empty()) return;
        call = std::move(calls_.front());
        calls_.pop_front();
      }
      call();
    }
  }

 private:
  std::mutex lock_;
  std::deque<std::function<void()>> calls_;
};
