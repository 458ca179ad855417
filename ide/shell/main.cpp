// The mallowscript-gui program: the whole IDE with its windows. mallowscript hands it
// every command line that is not a command-line build, help or the version.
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
  std::vector<std::string> arguments(argv + 1, argv + argc);
  ConnectWholeIde();
  return RunIDE(arguments);
}
