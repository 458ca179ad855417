// When a long answer that fills a debugger list lets the user interface breathe:
// nothing happens in its first 750 ms; after that the events are flushed once
// per hundredth of the entries, and a progress bar takes the list's place when
// less than half of the entries were done at that moment.
#pragma once
#include <cstdint>
#include <functional>

class FillProgress {
 public:
  // Total: the entries (or rows) the answer announces; Now: milliseconds of a steady clock.
  FillProgress(int Total, std::function<int64_t()> Now);
  enum class Action { None, Flush, ShowBarAndFlush };
  // After entry Done (1-based count of the entries handled so far).
  Action Step(int Done);
  bool IsBarShown() const { return Shown; }
  int Total() const { return Count; }

 private:
  static constexpr int64_t QuietTime = 750;
  int Count, Stride, Next;
  int64_t Deadline;
  bool Shown = false;
  std::function<int64_t()> Clock;
};
