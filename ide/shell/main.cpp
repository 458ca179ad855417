// The mallowscript-gui program: the whole IDE with its windows. mallowscript hands it
// every command line that is not a command-line build, help or the version.
#include <malloc.h>

#include <string>
#include <vector>

#include "platform/gui/requesters.h"
#include "platform/system/environment.h"
#include "shell.h"
#include "wholeide.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == CrashReportOption) {  // started by the crash handler of an IDE
    pl::MessageRequester("Error", argv[2], pl::MessageOk);
    return 0;
  }
  SetCrashReportProgram(pl::ProgramFile());
  // Large blocks (the copies of a source's text while it is opened or saved) are
  // always mapped for themselves and unmapped when freed. By default the C
  // library raises this limit to the largest block freed, so that later copies
  // come from the heap, whose memory a freed copy in its middle never leaves.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  std::vector<std::string> arguments(argv + 1, argv + argc);
  ConnectWholeIde();
  return RunIDE(arguments);
}
