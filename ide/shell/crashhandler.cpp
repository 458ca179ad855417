// Temporary files deleted when the IDE ends (normally, after a console build or
// after a crash) and the handlers of internal errors. The signal handler does
// only async-signal-safe work: it writes to stderr, shows the report in a box
// through a child it waits for, ends the compiler, deletes the registered files
// and the run files, kills the web servers and ends with a non-zero status.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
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

// Filled before the handler is installed, so that it builds its report without allocating.
char BuildIdentificationText[256];
char CrashReportProgram[4096];  // "" : no box

void WriteRaw(const char* text) {
  ssize_t ignored = write(STDERR_FILENO, text, strlen(text));
  (void)ignored;
}

void CopyText(char* buffer, size_t size, const std::string& text) {
  size_t length = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = 0;
}

void AppendRaw(char* buffer, size_t size, const char* text) {
  size_t at = strlen(buffer), length = strlen(text);
  if (at + length >= size) length = size - 1 - at;
  std::memcpy(buffer + at, text, length);
  buffer[at + length] = 0;
}

// A handler of a crash by signal can do nothing with the windows itself: a child
// started for it shows the report, and the handler waits until the user closed it.
void ShowReportAtCrash(char* report) {
  if (!CrashReportProgram[0] || BuildMode) return;
  char* arguments[] = {CrashReportProgram, const_cast<char*>(CrashReportOption), report, nullptr};
  pid_t child = vfork();
  if (child == 0) {
    execve(CrashReportProgram, arguments, environ);
    _exit(127);
  }
  if (child < 0) return;
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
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
  static char report[1024];
  report[0] = 0;
  for (const char* part : {CrashText, "Error: ", SignalName(signal), "\n\n", static_cast<const char*>(BuildIdentificationText)})
    AppendRaw(report, sizeof report, part);
  WriteRaw(report);
  WriteRaw("\n");
  ShowReportAtCrash(report);
  EndCompilerAtCrash();
  for (int i = 0; i < CrashFileCount.load(); i++) unlink(CrashFileNames[i]);
  RemoveRunFilesAtCrash();
  KillWebServersAtCrash();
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

void SetCrashReportProgram(const std::string& Program) { CopyText(CrashReportProgram, sizeof CrashReportProgram, Program); }

void InstallCrashHandler() {
  CopyText(BuildIdentificationText, sizeof BuildIdentificationText, BuildIdentification());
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
