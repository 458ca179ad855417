// The mallowscript program as the user starts it. Command-line builds, help and the
// version run here, without the GUI libraries: loading those takes longer than a whole
// build of a small project. Every other command line goes on in the GUI program beside
// this one, in the same process with the same arguments.
#include <unistd.h>

#include <string>
#include <vector>

#include "externaltools/externaltools.h"
#include "platform/system/environment.h"
#include "platform/system/files.h"
#include "shell.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  if (IsConsoleCommandLine(arguments)) {
    ConnectExternalToolsCore();  // the tools of a build's triggers
    return RunIDE(arguments);
  }
  std::string gui = pl::GetPathPart(pl::ProgramFile()) + "mallowscript-gui";
  execv(gui.c_str(), argv);
  pl::PrintErrorLine("mallowscript: cannot start " + gui);
  return 1;
}
