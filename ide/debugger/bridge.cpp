// The web view bridge: each window.mallowDebug call of the page becomes the
// header and payload of the web view record and goes to the log or the debug
// output window. Only pages of the served program's origin are heard: the view
// may navigate anywhere, and the page's commands reach the user's files.
#include "debugger_private.h"

#include <cmath>

#include "platform/system/json.h"
#include "shell.h"

namespace {

std::string AllowedOrigin;  // of the program last shown in the web view; "" none

// Start report, debug text, run-time error, warning, debug-output control.
enum BridgeCommand { StartReport = 0, DebugText = 5, RuntimeError = 8, Warning = 38, DebugOutputControl = 41 };

std::string TextMember(const pl::Json& object, const char* name) {
  auto found = object.find(name);
  return found != object.end() && found->is_string() ? found->get<std::string>() : "";
}

// A JSON number cut toward zero to 64 bits, then to its low 32 bits.
int32_t IntegerMember(const pl::Json& object, const char* name) {
  auto found = object.find(name);
  if (found == object.end() || !found->is_number()) return 0;
  if (found->is_number_integer()) return int32_t(uint32_t(found->get<int64_t>()));
  double value = std::trunc(found->get<double>());
  if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) return 0;
  return int32_t(uint32_t(int64_t(value)));
}

void TakeStartReport(RunningDebugger& debugger, const pl::Json& message) {
  debugger.MainFile = TextMember(message, "filename");
  debugger.IncludeTable = {TextMember(message, "sourcePath"), debugger.MainFile};
  if (auto includes = message.find("includes"); includes != message.end() && includes->is_array())
    for (const pl::Json& include : *includes) debugger.IncludeTable.push_back(include.is_string() ? include.get<std::string>() : "");
  debugger.IncludeCount = int32_t(debugger.IncludeTable.size() - 2);
  if (debugger.Windows[DebugOutputSlot]) CloseDebugOutputWindow(debugger);
  OpenDebugOutputWindow(debugger);
  DebugHost->UpdateDebuggerMenuStates();  // its files now name the program's sources: Kill and the windows act on it
}

void TakeDebugText(RunningDebugger& debugger, const pl::Json& message) {
  EnsureDebugOutputWindow(debugger);
  debugger.HasPendingDebugText = 1;
  debugger.PendingDebugText = TextMember(message, "text");
  FlushDebugOutputText(debugger);
  if (debugger.DebugOutputPopup) ShowDebugOutputWindow(debugger, true);
}

void TakeLineReport(RunningDebugger& debugger, const pl::Json& message) {
  debugger.Value1 = IntegerMember(message, "lineId");
  debugger.Data = TextMember(message, "text");
  debugger.DataSize = 0;
  DebuggerLogCommand(debugger);
}

void TakeDebugOutputControl(RunningDebugger& debugger, const pl::Json& message) {
  EnsureDebugOutputWindow(debugger);
  debugger.Value1 = IntegerMember(message, "value");
  debugger.Data = TextMember(message, "filename");
  debugger.DataSize = int32_t(debugger.Data.size());
  HandleDebugOutputCommand(debugger);
}

}  // namespace

std::string UrlOrigin(const std::string& Url) {
  size_t scheme = Url.find("://");
  if (scheme == std::string::npos || scheme == 0) return "";
  size_t end = Url.find_first_of("/?#", scheme + 3);
  std::string origin = Url.substr(0, end);
  for (char& c : origin) c = char(std::tolower(static_cast<unsigned char>(c)));
  return origin.size() > scheme + 3 ? origin : "";
}

void SetDebuggedProgramOrigin(const std::string& Url) { AllowedOrigin = UrlOrigin(Url); }

void WebViewDebuggerMessages(const std::string& PageUrl, const std::string& JsonCalls) {
  if (AllowedOrigin.empty() || UrlOrigin(PageUrl) != AllowedOrigin) return;
  std::optional<pl::Json> calls = pl::ParseJson(JsonCalls);
  if (!calls || !calls->is_array()) return;
  if (WebViewDebugger) WebViewDebugger->IsTakingBatch = 1;
  for (const pl::Json& message : *calls) HandleBridgeMessage(message);
  if (!WebViewDebugger) return;  // a call may end the session
  WebViewDebugger->IsTakingBatch = 0;
  ScrollDebugOutputToEnd(*WebViewDebugger);
}

std::string WebViewDebuggerCallback(const std::string& JsonArguments) {
  std::optional<pl::Json> arguments = pl::ParseJson(JsonArguments);
  if (arguments && arguments->is_array() && !arguments->empty()) HandleBridgeMessage((*arguments)[0]);
  return "";
}

// A call whose object has no numeric "command" is not the runtime's: it is
// ignored, rather than read as a start report that would throw the output
// window away.
void HandleBridgeMessage(const pl::Json& message) {
  if (!WebViewDebugger || !message.is_object() || !message.contains("command") || !message["command"].is_number()) return;
  RunningDebugger& debugger = *WebViewDebugger;
  debugger.Command = IntegerMember(message, "command");
  debugger.Timestamp = int32_t(DebugHost->LocalTime());
  switch (debugger.Command) {
    case StartReport: TakeStartReport(debugger, message); break;
    case DebugText: TakeDebugText(debugger, message); break;
    case RuntimeError:
    case Warning: TakeLineReport(debugger, message); break;
    case DebugOutputControl: TakeDebugOutputControl(debugger, message); break;
    default: break;
  }
}

std::string CleanIncludePath(std::string Name) {
  for (size_t at = 0; at < Name.size();) {
    if (Name.compare(at, 4, "/../") == 0) {
      if (at == 0) return "";
      size_t before = Name.rfind('/', at - 1);
      if (before == std::string::npos) return "";
      Name.erase(before, at + 3 - before);
      at = before;
    } else if (Name.compare(at, 3, "/./") == 0) {
      Name.erase(at, 2);
    } else {
      at++;
    }
  }
  return Name;
}

std::string DebuggerLineFileName(const RunningDebugger& Debugger, int32_t LineId) {
  int index = LineIdFile(LineId);
  if (index > Debugger.IncludeCount) return "";
  if (index == 0) return Debugger.MainFile;
  return CleanIncludePath(IncludeFile(Debugger, index));
}

bool IsCompileCopyName(const std::string& FileName) {
  std::string part = FileName.substr(FileName.rfind('/') + 1);
  for (char& c : part) c = char(std::tolower(static_cast<unsigned char>(c)));
  return part == "tq_editoroutput.tq";
}

// A line of the compile copy a never-saved source runs from has no file to name.
std::string DebuggerLineFileTitle(const RunningDebugger& Debugger, int32_t LineId) {
  std::string name = DebuggerLineFileName(Debugger, LineId);
  if (IsCompileCopyName(name)) name.clear();
  if (!Debugger.IncludeTable.empty() && !name.empty()) name = CreateRelativePath(Debugger.IncludeTable[0], name);
  return name.empty() ? Language("FileStuff", "NewSource") : name;
}

int ActivateDebuggerLineSource(RunningDebugger& Debugger, int32_t LineId) {
  std::string name = DebuggerLineFileName(Debugger, LineId);
  if (IsCompileCopyName(name)) name.clear();
  if (name.empty()) return DebugHost->ActiveSource() ? 1 : 0;
  if (SourceFile* active = DebugHost->ActiveSource(); active && IsSameFile(name, active->FileName)) return 1;
  return DebugHost->OpenSourceFile(name) && DebugHost->ActiveSource() ? 1 : 0;
}

int DebuggerFileIndexOfSource(const RunningDebugger& Debugger, const SourceFile* Source) {
  if (!Source) return -1;
  if (Source->FileName.empty()) return FindDebuggerByFile(Source) == &Debugger ? 0 : -1;
  if (IsSameFile(Source->FileName, Debugger.MainFile)) return 0;
  for (int k = 1; k <= Debugger.IncludeCount; k++)
    if (IsSameFile(Source->FileName, CleanIncludePath(IncludeFile(Debugger, k)))) return k;
  return -1;
}
