// Fuzz session: start-up like mwcompiler's standby start, the work folder that
// outputs are confined to (emptied before each input, so every finding replays
// alone), and the stdout capture the answer checks read.
#include "fuzz_session.h"
#include "base/errors.h"
#include "base/files.h"
#include "base/options.h"
#include "driver/modules.h"
#include "driver/standby.h"
#include "lib/loaders.h"
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

std::string WorkFolder;            // per process; removed at exit
std::string StartFolder;           // the run's own folder, where input files are named from
std::FILE* RealStdout = nullptr;   // stdout while no capture runs
char* CaptureText = nullptr;       // open_memstream's buffer of the capture
size_t CaptureSize = 0;

void RemoveWorkFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(WorkFolder, ignored);
}

void LoadInstallation() {
  const char* home = std::getenv("MALLOWSCRIPT_HOME");
  if (!home || !*home) {
    std::fprintf(stderr, "MALLOWSCRIPT_HOME must name the installation\n");
    std::exit(2);
  }
  HomeDirectory = home;
  if (HomeDirectory.back() != '/') HomeDirectory += '/';
  CompilersDirectory = HomeDirectory + "compilers/";
  LoadSubsystems();
  LoadResidentFiles();
  LoadLibraryDescriptors();
  if (ErrorPending()) {
    std::fprintf(stderr, "cannot load the installation: %s\n", CompileError.Text.c_str());
    std::exit(2);
  }
}

}  // namespace

void StartFuzzSession() {
  InitAllModules();
  Options.Standby = Options.Quiet = true;
  LoadInstallation();
  const char* temporary = std::getenv("TMPDIR");
  std::string pattern = std::string(temporary && *temporary ? temporary : "/tmp") + "/mwfuzz-XXXXXX";
  if (!mkdtemp(pattern.data())) std::exit(2);
  WorkFolder = pattern + "/";
  StartFolder = CurrentDirectory();
  std::atexit(RemoveWorkFolder);
}

const std::string& FuzzWorkFolder() { return WorkFolder; }

void BeginInput() {
  ResetAllModules();
  ResetCompileOptions();
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(WorkFolder, ignored))
    std::filesystem::remove_all(entry.path(), ignored);
  if (chdir(WorkFolder.c_str()) != 0) std::abort();
}

void EndInput() {
  if (chdir(StartFolder.c_str()) != 0) std::abort();
}

void BeginCapture() {
  RealStdout = stdout;
  stdout = open_memstream(&CaptureText, &CaptureSize);
  if (!stdout) std::abort();
}

std::string EndCapture() {
  std::fclose(stdout);
  stdout = RealStdout;
  std::string text(CaptureText, CaptureSize);
  std::free(CaptureText);
  CaptureText = nullptr;
  if (std::getenv("MWFUZZ_ECHO")) std::fputs(text.c_str(), stderr);
  return text;
}

void ReportFinding(const std::string& what, const std::string& answer) {
  std::fprintf(stderr, "\n==== %s\n---- answer:\n%s\n----\n", what.c_str(), answer.c_str());
  std::abort();
}
