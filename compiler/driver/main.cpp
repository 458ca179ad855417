// mwcompiler's entry: finds the installation, reads the command line, prepares
// the Android tool environment, loads what is loaded once per process, then
// serves the IDE in standby mode or compiles one source and ends.
#include "base/errors.h"
#include "base/files.h"
#include "base/options.h"
#include "base/protocol.h"
#include "base/stops.h"
#include "decl/prototypes.h"
#include "decl/structures.h"
#include "driver/command_line.h"
#include "driver/compile.h"
#include "driver/modules.h"
#include "driver/standby.h"
#include "driver/test_file.h"
#include "front/macros.h"
#include "lib/loaders.h"
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void AddToPath(const std::string& folder) {
  const char* old = std::getenv("PATH");
  std::string value = folder + ":" + (old ? old : "");
  setenv("PATH", value.c_str(), 1);
}

void FindInstallation() {
  const char* home = std::getenv("MALLOWSCRIPT_HOME");
  if (!home) {
    SetError(361);
    HomeDirectory.clear();
  } else {
    HomeDirectory = home;
    if (HomeDirectory.empty() || HomeDirectory.back() != '/') HomeDirectory += '/';
  }
  if (!DirectoryExists(HomeDirectory + "compilers")) SetError(361);
}

void PrepareAndroidEnvironment() {
  std::string android = HomeDirectory + "android", sdk = android + "/android/sdk";
  setenv("ANDROID_HOME", sdk.c_str(), 1);
  AddToPath(android + "/gradle/bin");
  AddToPath(sdk + "/cmdline-tools/latest/bin");
  AddToPath(sdk + "/platform-tools");
}

void LoadOncePerProcess() {
  LoadSubsystems();
  LoadResidentFiles();
  ResetMacros();   // takes in the resident macros, structures and prototypes just loaded
  InitStructures();
  InitPrototypes();
  if (!Options.Standby && !Options.SourceFile.empty()) {
    PrintUnlessQuiet("Compiling '%s'\n", Options.SourceFile.c_str());
    SourceDirectory = CurrentDirectory() + "/";
    LoadSourceFile(Options.SourceFile);
  }
  PrintUnlessQuiet("Loading libraries...\n");
  LoadLibraryDescriptors();
}

// Every fresh 4 KB page of the heap costs a fault, some twelve thousand in a
// big compilation. The heap takes its room in one step and asks for 2 MB
// pages over it: a fault then serves 512 pages.
constexpr int UsualTopPad = 128 << 10;   // the allocator's own

void PrepareHeap() {
  constexpr size_t room = 64 << 20, hugePage = 2 << 20;
  mallopt(M_TOP_PAD, int(room));
  void* probe = std::malloc(512 << 10);   // the heap grows by the pad here
  if (!probe) return;
  uintptr_t from = (uintptr_t(probe) + hugePage - 1) & ~(hugePage - 1);
  uintptr_t to = uintptr_t(sbrk(0));
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  std::free(probe);
}

int CompilerMain(int argc, char** argv) {
  InstallStopHandlers();
  InitAllModules();
  FindInstallation();
  if (!ParseCompilerOptions(argc, argv)) return 1;
  // A standby process lives on between compilations: it gives freed memory back.
  if (Options.Standby) mallopt(M_TOP_PAD, UsualTopPad);
  if (Options.Standby) PrintStartingLine();
  PrepareAndroidEnvironment();
  PrintUnlessQuiet("\n******************************************\n%s\n"
                   "******************************************\n\n", ProductLine);
  CompilersDirectory = HomeDirectory + "compilers/";
  SourcePosition.CurrentLine = -1;
  LoadOncePerProcess();
  if (ErrorPending()) {
    if (Options.Standby) WriteStartupError(CompileError.Text);
    else ReportCompileError();
    return 1;
  }
  if (!Options.TestFile.empty()) return CreateTestFile(Options.TestFile) ? 0 : 1;
  if (Options.Standby) RunStandbyLoop();
  CompileAndBuild();
  return ErrorPending() ? 1 : 0;
}

}  // namespace

// A single compilation ends the process here: the system takes its tables back
// at once, where freeing a large program's records one by one would cost a
// tenth of the run. Only the standby loop resets between compilations.
int main(int argc, char** argv) {
  // Tables grow by doubling. Left to itself, the allocator maps each array of
  // a big table's later sizes on its own and gives it back when the table
  // outgrows it, so every size costs fresh pages; from the heap, an outgrown
  // array is used again by the records made after it.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  PrepareHeap();
  int status = CompilerMain(argc, argv);
  std::fflush(nullptr);
  std::_Exit(status);
}
