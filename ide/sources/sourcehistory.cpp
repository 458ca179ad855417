// The session history over the open sources: the history core (ide/services) sees
// each source through a HistorySource kept beside it, whose bookkeeping fields are
// copied back into the source after every call that may change them.
#include "sources_private.h"

#include "platform/gui/events.h"
#include "platform/system/environment.h"
#include "services/callqueue.h"
#include "services/services.h"
#include "shell/shell.h"

#include <filesystem>
#include <map>

namespace {

std::map<int64_t, HistorySource> Mirrors;  // by source ID, while the source is open

// Calls handed over by the history writer thread: each one posts an event, and the
// event's binding runs whatever is waiting, on the GUI thread, as soon as the event
// is raised (also inside a nested wait, which drops the event itself).
constexpr int HistoryCallEvent = 1;
CallQueue PostedCalls;

void RunPostedCalls(const pl::Event& event) {
  if (event.type == HistoryCallEvent) PostedCalls.RunAll();
}

HistorySource& MirrorOf(const SourceFile& source) {
  HistorySource& mirror = Mirrors[source.ID];
  mirror.ID = source.ID;
  mirror.IsProjectSource = &source == ProjectSource;
  mirror.HoldsForm = source.FormWindow != nullptr;
  mirror.FileName = source.FileName;
  mirror.Encoding = source.IsUtf8;
  mirror.HistoryName = source.HistoryName;
  mirror.HistoryTooLarge = source.HistoryTooLarge;
  mirror.HistoryUnsaved = source.HistoryUnsaved;
  return mirror;
}

void CopyBack(SourceFile& source, const HistorySource& mirror) {
  source.HistoryName = mirror.HistoryName;
  source.HistoryTooLarge = mirror.HistoryTooLarge;
  source.HistoryUnsaved = mirror.HistoryUnsaved;
}

void CopyAllBack() {
  for (auto mirror = Mirrors.begin(); mirror != Mirrors.end();) {
    SourceFile* source = FindSourceByID(mirror->first);
    if (source) CopyBack(*source, mirror->second), ++mirror;
    else mirror = Mirrors.erase(mirror);
  }
}

class SourcesHistoryHost : public HistoryHost {
 public:
  std::string EditorText(const HistorySource& record) override {
    SourceFile* source = FindSourceByID(record.ID);
    return source ? source_editor::Text(*source) : "";
  }
  std::vector<HistorySource*> SourceList() override {
    std::vector<HistorySource*> list;
    for (auto& source : ::SourceList) list.push_back(&MirrorOf(*source));
    return list;
  }
  HistorySettings Settings() override {
    const EditHistorySettings& prefs = Prefs.EditHistory;
    return {prefs.Enable != 0, prefs.Timer, prefs.MaxFileSize, prefs.PurgeMode, prefs.MaxCount, prefs.MaxDays};
  }
  std::string HistoryFilePath() override { return HistoryDatabaseFileName; }
  std::string CatalogText(const std::string& group, const std::string& key, const std::string& fallback) override {
    std::string text = Language(group, key);
    return text == StringNotFound ? fallback : text;
  }
  void ShowMessage(const std::string& text) override { ShowMessageRequester("Mallowscript", text, 0); }
  bool AskYesNo(const std::string& text) override { return ShowMessageRequester("Mallowscript", text, 1) == 6; }
  void Fatal(const std::string& text) override { IDEErrorHandler(text, __FILE__, __LINE__); }
  void LogError(const std::string& text) override { pl::PrintErrorLine(text); }  // any thread
  void StartSnapshotTimer(int milliseconds) override { pl::AddWindowTimer(WINDOW_Main, TimerHistory, milliseconds); }
  void OpenHistoryWindow(int64_t sessionId) override {
    if (SourcesEvents.OpenHistoryWindow) SourcesEvents.OpenHistoryWindow(sessionId);
  }
  // The launcher hands the IDE on to another program under the same process id, so
  // the process's short name is not the IDE's: its executable is compared instead.
  bool IsIDEProcess(int64_t processId) override {
    std::error_code error;
    auto program = std::filesystem::read_symlink("/proc/" + std::to_string(processId) + "/exe", error);
    return !error && program == std::filesystem::read_symlink("/proc/self/exe", error) && !error;
  }
  std::string DefaultCompilerVersion() override { return DefaultCompiler.VersionText; }
  std::string LoginName() override { return pl::UserName(); }
  void WaitForEvents(int milliseconds) override { pl::WaitEvent(milliseconds); }
  void ShowHistoryWaitWindow(bool isShown) override {
    if (SourcesEvents.ShowHistoryWaitWindow) SourcesEvents.ShowHistoryWaitWindow(isShown);
  }
  void RunOnGuiThread(std::function<void()> call) override {
    PostedCalls.Add(std::move(call));
    pl::Event event;
    event.kind = pl::EventKind::Custom;
    event.window = WINDOW_Main;
    event.type = HistoryCallEvent;
    pl::PostEvent(event);
  }
};

SourcesHistoryHost HistoryHostInstance;

}  // namespace

void RecordSourceHistory(SourceFile& source, int eventKind) {
  if (!IsHistoryOn()) return;
  HistorySource& mirror = MirrorOf(source);
  RecordHistoryEvent(mirror, HistoryEventKind(eventKind));
  CopyBack(source, mirror);
  if (eventKind == 2) Mirrors.erase(source.ID);
}

void StartSourcesHistory() {
  static bool isBound = false;
  if (!isBound) pl::BindEvent(pl::EventKind::Custom, WINDOW_Main, RunPostedCalls);
  isBound = true;
  StartSessionHistory(HistoryHostInstance);
}

void RecordSourcesSnapshots() {
  RecordEditSnapshots();
  CopyAllBack();
}

void RecordSourcesClosed() {
  RecordAllSourcesClosed();
  CopyAllBack();
}
