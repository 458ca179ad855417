// Temporary files deleted when the IDE ends (normally, after a console build or
// after a crash) and the handlers of internal errors. The signal handler does
// only async-signal-safe work: it writes to stderr, ends the compiler, kills the
// web servers, unlinks the registered files and ends with a non-zero status.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <exception>

#include "build/webservers.h"
#include "platform/system/environment.h"
#include "platform/system/files.h"
#include "shell.h"

std::list<std::string> TemporaryFileList;

namespace {

// Copies of the registered names that the signal handler may read: appended
// only, each slot written before the count that makes it visible.
constexpr int MaxCrashFiles = 512;
char* CrashFileNames[MaxCrashFiles];
std::atomic<int> CrashFileCount{0};
std::atomic<int> ErrorHandled{0};

constexpr int CrashExitStatus = 70;
constexpr const char* CrashText = "An Error has been detected in the IDE!\n";

void WriteRaw(const char* text) {
  ssize_t ignored = write(STDERR_FILENO, text, strlen(text));
  (void)ignored;
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "invalid memory access";
    case SIGBUS: return "bus error";
    case SIGFPE: return "arithmetic error";
    case SIGILL: return "illegal instruction";
    case SIGABRT: return "aborted";
    default: return "signal";
  }
}

void OnCrashSignal(int signal) {
  if (ErrorHandled.exchange(1)) _exit(CrashExitStatus);
  WriteRaw(CrashText);
  WriteRaw("Error: ");
  WriteRaw(SignalName(signal));
  WriteRaw("\n");
  EndCompilerAtCrash();
  KillWebServersAtCrash();
  for (int i = 0; i < CrashFileCount.load(); i++) unlink(CrashFileNames[i]);
  _exit(CrashExitStatus);
}

std::string BuildIdentification() { return VersionBanner(); }

}  // namespace

int RegisterTemporaryFile(const std::string& FileName) {
  for (const std::string& listed : TemporaryFileList)
    if (IsSameFile(listed, FileName)) return 1;
  TemporaryFileList.push_back(FileName);
  int slot = CrashFileCount.load();
  if (slot < MaxCrashFiles) {
    CrashFileNames[slot] = strdup(FileName.c_str());
    CrashFileCount.store(slot + 1);
  }
  return 0;
}

int DeleteTemporaryFiles() {
  for (const std::string& file : TemporaryFileList) pl::DeleteFile(file);
  return 0;
}

void InstallCrashHandler() {
  struct sigaction action {};
  action.sa_handler = OnCrashSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(signal, &action, nullptr);
  std::set_terminate([] { IDEErrorHandler("unhandled exception", "", -1); });
}

void IDEErrorHandler(const std::string& Message, const std::string& File, int Line) {
  if (ErrorHandled.exchange(1)) _exit(CrashExitStatus);
  std::string text = std::string(CrashText) + "Error: " + Message + "\n";
  if (Line != -1) text += "File : " + File + "\n" + "Line : " + std::to_string(Line) + "\n";
  text += "\n" + BuildIdentification();
  if (BuildMode) pl::PrintErrorLine(text);
  else ShowMessageRequester("Error", text, 0);
  EndCompilerAtCrash();
  DeleteTemporaryFiles();
  CleanupRunFiles();
  CallService(Services.CleanupRunFiles);
  _exit(CrashExitStatus);
}
