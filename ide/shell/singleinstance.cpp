// Single instance: the running IDE advertises itself with a marker file holding its
// pid; a second start hands its file and line requests over in a request file of its
// own and waits until the running IDE, which looks for requests on a timer of its main
// window, has taken them. Both live in a per-user directory nobody else can enter, so
// no other user can plant requests, suppress the IDE or redirect a write.
#include <charconv>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/system/clock.h"
#include "platform/system/environment.h"
#include "platform/system/files.h"
#include "platform/system/privatefiles.h"
#include "preferences.h"
#include "shell.h"

int OtherInstanceRunning = 0;

namespace {

constexpr const char* MarkerName = "running";
constexpr const char* RequestPrefix = "request-";   // + the pid of the start that wrote it
constexpr const char* TakenPrefix = "taken-";       // a request the running IDE took
constexpr int HandOverWaitMs = 8000;   // the running IDE looks every 500 ms, when not busy

std::string MarkerFile() { return RunOnceDirectory() + MarkerName; }

// The pid a marker of ours holds, 0 when there is none or it cannot be trusted.
int MarkerPid() {
  std::optional<std::string> text = pl::ReadOwnFile(MarkerFile(), 32);
  int pid = 0;
  if (!text) return 0;
  auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), pid);
  return error == std::errc() && end == text->data() + text->size() ? pid : 0;
}

bool HoldsMarker() { return !RunOnceDirectory().empty() && MarkerPid() == pl::CurrentPid(); }

// Requests are entries ended by NUL: a file name may hold a line feed and stays one entry.
std::string RequestBytes(int64_t Line) {
  std::string bytes;
  for (const std::string& entry : FileRequestList) bytes += entry + '\0';
  if (Line != -1) bytes += "--LINE " + std::to_string(Line) + '\0';
  return bytes;
}

void AppendRequests(const std::string& bytes) {
  size_t start = 0;
  for (size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
    FileRequestList.push_back(bytes.substr(start, end - start));
}

// Waits for the running IDE to take the request; withdraws it when it does not. The
// withdrawal and the take are both one rename or unlink of the file, so exactly one of
// the two processes gets the request.
bool WaitUntilTaken(const std::string& request, int runningPid) {
  int64_t deadline = pl::ElapsedMilliseconds() + HandOverWaitMs;
  while (pl::FileExists(request) && pl::ElapsedMilliseconds() < deadline && pl::ProcessExists(runningPid))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return ::unlink(request.c_str()) != 0 && errno == ENOENT;
}

}  // namespace

std::string RunOnceDirectory() {
  std::string runtime = pl::GetEnvironment("XDG_RUNTIME_DIR");
  std::string folder;
  if (!runtime.empty() && runtime[0] == '/') folder = pl::JoinPath(runtime, "mallowscript") + "/";
  else folder = GetUserDirectory() + "run/";
  return pl::EnsurePrivateDirectory(folder) ? folder : "";
}

int IsIDEProcess(int64_t Pid) {
  if (Pid <= 0 || Pid > INT32_MAX || Pid == pl::CurrentPid()) return 0;
  int pid = static_cast<int>(Pid);
  if (!pl::ProcessExists(pid) || pl::ProcessUserId(pid) != pl::CurrentUserId()) return 0;
  // Byte for byte: an installation path with non-ASCII letters must match too.
  std::string program = pl::ProgramFile();
  return !program.empty() && pl::ProcessExecutable(pid) == program;
}

int CheckRunningInstance() {
  OtherInstanceRunning = 0;
  if (RunOnceDirectory().empty()) return 0;
  std::string marker = MarkerFile();
  // Twice: another start may create its marker between our look and our creation.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (IsIDEProcess(MarkerPid())) return OtherInstanceRunning = 1;
    pl::DeleteFile(marker);   // stale, foreign, a link or ours from before: replaced
    if (pl::CreateExclusiveFile(marker, std::to_string(pl::CurrentPid()))) break;
  }
  return 0;
}

int HandOverToRunningInstance(int64_t Line) {
  if (!CheckRunningInstance()) return 0;
  int runningPid = MarkerPid();
  std::string request = RunOnceDirectory() + RequestPrefix + std::to_string(pl::CurrentPid());
  std::string written = request + ".new";
  pl::DeleteFile(written);
  // Complete before it has its name, so the running IDE never reads half of it.
  if (!pl::CreateExclusiveFile(written, RequestBytes(Line)) || !pl::RenameFile(written, request)) {
    pl::DeleteFile(written);
    return 0;
  }
  return WaitUntilTaken(request, runningPid) ? 1 : 0;
}

int ReadRunOnceRequests() {
  std::string folder = RunOnceDirectory();
  if (folder.empty()) return 0;
  for (const pl::DirectoryEntry& entry : pl::ListDirectory(folder, std::string(RequestPrefix) + "*")) {
    if (entry.name.ends_with(".new")) continue;
    std::string taken = folder + TakenPrefix + entry.name;
    if (!pl::RenameFile(folder + entry.name, taken)) continue;  // withdrawn meanwhile
    if (std::optional<std::string> bytes = pl::ReadOwnFile(taken)) AppendRequests(*bytes);
    pl::DeleteFile(taken);
  }
  return 0;
}

int RemoveRunOnceFiles() {
  if (HoldsMarker()) pl::DeleteFile(MarkerFile());
  return 0;
}

int UpdateRunOnceMarker() {
  if (Prefs.Global.RunOnce) {
    if (!HoldsMarker()) CheckRunningInstance();
  } else {
    RemoveRunOnceFiles();
  }
  CallService(Services.SetRunOnceTimer, HoldsMarker());
  return 0;
}
