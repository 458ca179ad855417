// The error log panel: the store of each source's log lines behind GADGET_ErrorLog, the
// refill when another source becomes active, the panel shown or hidden by the active
// source's flag, and the states of the log's menu items.
#include "build/errorlogpanel.h"

#include "build/buildcore.h"
#include "commands.h"
#include "debugger/debugger.h"
#include "mainmenu.h"
#include "mainwindow.h"
#include "platform/gui/gadgets.h"
#include "preferences/preferences.h"
#include "services.h"
#include "shell.h"

#include <ctime>

int32_t* ProjectLogShownSetting = nullptr;

namespace {

int32_t ProjectLogShownFallback = 1;  // while no project code keeps the setting

bool UsesProjectLog(const SourceFile& source) { return &source == ProjectSource || source.ProjectFileLink; }

bool IsActiveLog(const ErrorLogLines& log) { return ActiveSource && &ErrorLogOf(*ActiveSource) == &log; }

// The panel gets the line the store just took, dropping its first line when the store did.
void ShowStoredLine(const ErrorLogLines& log) {
  if (!pl::IsGadget(GADGET_ErrorLog)) return;
  if (size_t(pl::CountGadgetItems(GADGET_ErrorLog)) >= log.Lines.size()) pl::RemoveGadgetItem(GADGET_ErrorLog, 0);
  AddErrorLogLine(log.Lines.back());
}

void StoreAndShow(ErrorLogLines& log, const std::string& text, int64_t date, bool withTimeStamp) {
  StoreLogLine(log, text, date, withTimeStamp);
  if (IsActiveLog(log)) ShowStoredLine(log);
  UpdateErrorLogMenu();
}

ErrorLogMenuFacts ActiveLogFacts() {
  if (!ActiveSource) return {};
  return {.HasActiveSource = true, .IsShown = ErrorLogShownFlagOf(*ActiveSource) != 0,
          .LineCount = ErrorLogOf(*ActiveSource).Lines.size()};
}

}  // namespace

ErrorLogLines& ErrorLogOf(SourceFile& source) { return UsesProjectLog(source) ? ProjectLogLines : source.LogLines; }

int32_t& ErrorLogShownFlagOf(SourceFile& source) {
  if (!UsesProjectLog(source)) return source.ErrorLogShown;
  return ProjectLogShownSetting ? *ProjectLogShownSetting : ProjectLogShownFallback;
}

void AddLogLine(SourceFile* source, const std::string& text, int64_t date) {
  bool withTimeStamp = DebuggerSetting("LogTimeStamp") != 0;
  if (source) return StoreAndShow(ErrorLogOf(*source), text, date, withTimeStamp);
  ErrorLogLines shownOnly;
  StoreLogLine(shownOnly, text, date, withTimeStamp);
  AddErrorLogLine(shownOnly.Lines.back());
}

void KeepLogLine(SourceFile& source, const std::string& line) { StoreAndShow(ErrorLogOf(source), line, 0, false); }

void RefreshErrorLog() {
  if (!pl::IsGadget(GADGET_ErrorLog)) return;
  pl::ClearGadgetItems(GADGET_ErrorLog);
  if (!ActiveSource) return;
  const std::vector<std::string>& lines = ErrorLogOf(*ActiveSource).Lines;
  for (const std::string& line : lines) pl::AddGadgetItem(GADGET_ErrorLog, -1, line);
  if (!lines.empty()) pl::SetGadgetState(GADGET_ErrorLog, int(lines.size()) - 1);
}

void UpdateErrorLogMenu() { ApplyErrorLogMenuStates(ActiveLogFacts()); }

void ApplyErrorLogVisibility() {
  bool shown = ActiveSource && ErrorLogShownFlagOf(*ActiveSource) && !Prefs.Global.AlwaysHideLog;
  bool changed = shown != MainWindow.ErrorLogVisible;
  if (shown) ShowErrorLog();
  else HideErrorLog();
  UpdateErrorLogMenu();
  if (changed) ResizeMainWindow();  // once the log's splitter took its place
}

void ClearActiveErrorLog() {
  if (pl::IsGadget(GADGET_ErrorLog)) pl::ClearGadgetItems(GADGET_ErrorLog);
  if (ActiveSource) ErrorLogOf(*ActiveSource).Lines.clear();
  UpdateErrorLogMenu();
}

void ConnectErrorLog() {
  Services.AddLogLine = [](const std::string& line) { AddLogLine(ActiveSource, line, std::time(nullptr)); };
  auto activeChanged = Services.ActiveSourceChanged;  // the panel tools follow the tab too
  Services.ActiveSourceChanged = [activeChanged] {
    CallService(activeChanged);
    RefreshErrorLog();
    ApplyErrorLogVisibility();
  };
  Commands.ErrorLogShown = [] { return ActiveSource ? int(ErrorLogShownFlagOf(*ActiveSource)) : 0; };
  Commands.SetErrorLogShown = [](int shown) {
    if (ActiveSource) ErrorLogShownFlagOf(*ActiveSource) = shown;
    UpdateErrorLogMenu();
  };
  Commands.ClearErrorLogLines = ClearActiveErrorLog;
  MenuLists.ErrorLogFacts = ActiveLogFacts;
  DebuggerIde.KeepSourceLogLine = KeepLogLine;
}
