// The mallowscript program: the IDE's entry point.
#include <string>
#include <vector>

#include "mainwindow.h"
#include "shell.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  ConnectGui();
  return RunIDE(arguments);
}
