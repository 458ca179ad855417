// Storage of the process-wide compile options and installation folders.
#include "base/options.h"
#include <cstdio>

CompileOptionSet Options;
std::string HomeDirectory;
std::string CompilersDirectory;
std::string SourceDirectory;

const char* CompilerVersionText() { return "3.10"; }

int CompilerVersionNumber() {
  int major = 0, minor = 0;
  std::sscanf(CompilerVersionText(), "%d.%d", &major, &minor);
  return major * 100 + minor;
}
