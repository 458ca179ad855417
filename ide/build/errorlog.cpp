// The error log store: each source keeps its last 256 lines, the open project one log
// of 2560 lines that its files share. The panel that shows them lives with the windows.
#include "build/buildcore.h"

#include "platform/system/clock.h"

ErrorLogLines ProjectLogLines{{}, ProjectLogLimit};

void StoreLogLine(ErrorLogLines& log, const std::string& text, int64_t date, bool withTimeStamp) {
  std::string line = withTimeStamp ? "[" + pl::FormatDate("%hh:%ii:%ss", std::time_t(date)) + "] " + text : text;
  if (log.Limit > 0 && log.Lines.size() >= log.Limit) log.Lines.erase(log.Lines.begin());
  log.Lines.push_back(std::move(line));
}
