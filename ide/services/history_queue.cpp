// The recording queue between the GUI thread and the history writer, and the
// writer thread itself: std::mutex, std::counting_semaphore and std::thread, kept
// in this one file so they can later go through the platform layer.
#include "history_private.h"

void HistoryEventQueue::Push(std::unique_ptr<HistoryEvent> event) {
  pending_++;
  {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
  }
  available_.release();  // after the mutex, so the writer never waits on it
}

void HistoryEventQueue::PushStop() {
  Push(nullptr);
  pending_--;  // the stop request is not work the GUI waits for
}

std::unique_ptr<HistoryEvent> HistoryEventQueue::Pop() {
  available_.acquire();
  std::lock_guard lock(mutex_);
  std::unique_ptr<HistoryEvent> event = std::move(events_.front());
  events_.pop_front();
  return event;
}

void HistoryWriterThread() {
  HistoryEventQueue& queue = History().Queue;
  while (std::unique_ptr<HistoryEvent> event = queue.Pop()) {
    WriteHistoryEvent(std::move(event));
    queue.FinishedOne();
  }
}

void StartHistoryWriter() { History().Writer = std::thread(HistoryWriterThread); }

// The session end has waited for the queue to drain; the thread ends after it.
void StopHistoryWriter() {
  HistoryState& history = History();
  if (!history.Writer.joinable()) return;
  history.Queue.PushStop();
  history.Writer.join();
  history.LastVersions.clear();
}
