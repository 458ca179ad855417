// The recording queue between the GUI thread and the history writer, and the
// writer thread itself: std::mutex, std::counting_semaphore and std::thread, kept
// in this one file so they can later go through the platform layer.
#include "history_private.h"

void HistoryEventQueue::Push(HistoryTask task) {
  pending_++;
  {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(task));
  }
  available_.release();  // after the mutex, so the writer never waits on it
}

void HistoryEventQueue::PushStop() {
  Push({});
  pending_--;  // the stop request is not work the GUI waits for
}

HistoryTask HistoryEventQueue::Pop() {
  available_.acquire();
  std::lock_guard lock(mutex_);
  HistoryTask task = std::move(events_.front());
  events_.pop_front();
  return task;
}

void HistoryWriterThread() {
  HistoryEventQueue& queue = History().Queue;
  for (HistoryTask task = queue.Pop(); task.Event || task.Step; task = queue.Pop()) {
    if (task.Event) WriteHistoryEvent(std::move(task.Event));
    else task.Step();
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
  history.HasSession = false;
  history.IsLockGivenUp = false;
  history.IsWriteFailureTold = false;
}
