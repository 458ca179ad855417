// The build window: the project's targets built one after the other with a state per
// target and the compiler's lines in a log, Abort while it works, and Copy, Save and
// Close when it is done.
#include "build/projectbuilds.h"

#include "catalog.h"
#include "dialogwindows.h"
#include "platform/gui/app.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/images.h"
#include "platform/gui/requesters.h"
#include "platform/gui/scintilla.h"
#include "platform/gui/windows.h"
#include "platform/system/files.h"
#include "shell.h"
#include "sources/opensources.h"
#include "sources/project/project.h"
#include "editor/editor.h"

#include <fstream>

namespace {

// These four numbers name images that SetRowState looks up. It tests each with IsImage first, so a
// row whose image is not loaded still gets its text.
constexpr int NotDoneImage = 177, OkImage = 178, ErrorImage = 179, WarningImage = 180;
const std::string Separator(80, '-');

// Null means closed. Log, SetRowState and FinishBuild test it because events are handled during a
// build, so the window may be gone before the next line or state arrives.
DialogWindow* Window = nullptr;  // the open build window
// Indexed by target row. The warning count is kept apart from the state because each row's item
// data has room for the state alone, and the text must be made again when the language changes.
std::vector<int> RowWarnings;    // the warning count shown in each target row

// The location is an index into LogLocationList, or -1 for a line that leads nowhere. It is stored
// with the row so that a double click can find its file later. Selecting the new row makes the log
// follow the build.
void Log(const std::string& line, int location = -1) {
  if (!Window) return;
  int row = pl::AddGadgetItem(GADGET_Build_Log, -1, line);
  pl::SetGadgetItemData(GADGET_Build_Log, row, location);
  pl::SetGadgetState(GADGET_Build_Log, row);
}

std::string CompilerText(const char* key) { return Language("Compiler", key); }

void SetRowState(int row, TargetState state, int warnings) {
  if (!Window || row < 0 || row >= pl::CountGadgetItems(GADGET_Build_Targets)) return;
  // Indexed by the numeric value of TargetState, so a change to the order of that enum needs the
  // same change here.
  static const int images[] = {NotDoneImage, ErrorImage, WarningImage, OkImage};
  std::string text = state == TargetState::NotBuilt   ? "-"
                     : state == TargetState::Failed   ? CompilerText("StatusError")
                     : state == TargetState::Warnings ? LanguagePattern("Compiler", "StatusWarning", "%count%", std::to_string(warnings))
                                                      : CompilerText("StatusOk");
  pl::SetGadgetItemText(GADGET_Build_Targets, row, text, 1);
  // RefreshBuildTargetImages reads this value back to draw the row again.
  pl::SetGadgetItemData(GADGET_Build_Targets, row, int(state));
  // Grows the list but never shrinks it: with one entry, row 2 makes it three long. Counts left by
  // a longer earlier build do no harm, since each new row is set to 0 when it is added.
  RowWarnings.resize(std::max(RowWarnings.size(), size_t(row) + 1));
  RowWarnings[size_t(row)] = warnings;
  if (pl::IsImage(images[int(state)])) pl::SetGadgetItemImage(GADGET_Build_Targets, row, images[int(state)]);
}

void ShowWorking(bool working) {
  pl::HideGadget(GADGET_Build_WorkContainer, !working);
  pl::HideGadget(GADGET_Build_DoneContainer, working);
}

// An open window is emptied and used again, keeping the user's tick in the close-when-done box.
// The project's setting is read into the box only when the window is newly opened.
bool OpenWindow() {
  if (Window) {
    pl::ClearGadgetItems(GADGET_Build_Targets);
    pl::ClearGadgetItems(GADGET_Build_Log);
    ShowWorking(true);
    BringWindowToFront(WINDOW_Build);
  } else {
    if (!(Window = OpenDialogWindow("build", WINDOW_Main, &Prefs.Build))) return false;
    pl::SetGadgetState(GADGET_Build_CloseWhenDone, Project.Settings.ProjectAutoCloseBuildWindow);
    pl::HideWindow(WINDOW_Build, false);
  }
  EnsureWindowOnScreen(WINDOW_Build);
  return true;
}

void LogTotals(const TargetBuildTotals& totals) {
  Log(Separator);
  Log("");
  if (totals.Successes) Log("  " + LanguagePattern("Compiler", "BuildStatsNoError", "%count%", std::to_string(totals.Successes)));
  if (totals.Failures) Log("  " + LanguagePattern("Compiler", "BuildStatsError", "%count%", std::to_string(totals.Failures)));
  if (totals.Warnings) Log("  " + LanguagePattern("Compiler", "BuildStatsWarning", "%count%", std::to_string(totals.Warnings)));
  if (totals.Aborted) Log("  " + CompilerText("BuildStatsAborted"));
  Log("");
}

// Closes the window by itself only when the box is ticked and no target failed, so errors stay
// readable. Otherwise the Abort controls give way to the Done ones and both lists lose their
// selection.
void FinishBuild(const TargetBuildTotals& totals) {
  if (!Window) return;
  if (pl::GetGadgetState(GADGET_Build_CloseWhenDone) && totals.Failures == 0) return CloseBuildWindow();
  ShowWorking(false);
  pl::SetGadgetState(GADGET_Build_Targets, -1);
  pl::SetGadgetState(GADGET_Build_Log, -1);
}

std::string LogText() {
  std::string text;
  for (int row = 0; row < pl::CountGadgetItems(GADGET_Build_Log); row++) text += pl::GetGadgetItemText(GADGET_Build_Log, row) + "\n";
  return text;
}

// Asks until a name is free, an overwrite is agreed to or the user gives up. Answer 6 writes over
// the file, 7 asks again starting from the same name, and any other answer leaves without saving.
void SaveLog() {
  std::string name = ProjectFolder();
  int pattern = 0;
  for (;;) {
    name = pl::SaveFileRequester(Language("Debugger", "SaveFileTitle"), name, Language("Debugger", "SaveFilePattern"), pattern, &pattern);
    if (name.empty()) return;
    // The ending is added before the existence test, so the test sees the final name: "log" under
    // the first pattern becomes "log.txt" and that file is looked for.
    if (pattern == 0 && paths::FilePart(name).find('.') == std::string::npos) name += ".txt";
    if (pl::FileSize(name) < 0) break;
    int answer = ShowMessageRequester("Mallowscript", Language("FileStuff", "FileExists") + "\n" + Language("FileStuff", "OverWrite"), 2);
    if (answer == 6) break;
    if (answer != 7) return;
  }
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  file << LogText();
  // A failed open leaves the stream in its failed state, so this one test reports both a file that
  // could not be opened and one that could not be written.
  if (!file.flush()) ShowMessageRequester("Mallowscript", LanguagePattern("Debugger", "SaveError", "%filename%", name), 0);
}

// A double click on an error or warning line opens its file at the line.
void JumpToLogLocation() {
  int row = pl::GetGadgetState(GADGET_Build_Log);
  if (row < 0) return;
  intptr_t location = pl::GetGadgetItemData(GADGET_Build_Log, row);
  // Plain lines carry -1, and an index past the end of the list is refused as well.
  if (location < 0 || size_t(location) >= LogLocationList.size()) return;
  LogLocation place = LogLocationList[size_t(location)];
  if (!OpenSourceFile(place.File, true) || !ActiveSource) return;
  GotoSourcePosition(*ActiveSource, place.Line, 1);
  int editor = ActiveSource->Editor;
  if (editor < 0) return;
  intptr_t line = place.Line - 1;
  pl::sci::SetSelection(editor, pl::sci::PositionFromLine(editor, line), pl::sci::GetLineEndPosition(editor, line));
}

// Menu items and gadgets share one number here, so a shortcut carrying a button's number acts like
// that button. Abort only raises a flag, which ReadCompilerResult tests after each round of
// events. Close tests BuildInProgress besides CompilerBusy because CloseCompilerWindow clears the
// busy flag after a single target.
int64_t WindowEvents(const WindowEvent& event) {
  int gadget = event.Kind == WindowEventKind::Menu ? event.MenuItem : event.Gadget;
  switch (event.Kind) {
    case WindowEventKind::CloseWindow: CloseBuildWindow(); break;
    case WindowEventKind::SizeWindow:
      if (Window) Window->DialogWindowOnResize();
      break;
    case WindowEventKind::Menu:
    case WindowEventKind::Gadget:
      if (event.IsFocusChange()) break;
      if (gadget == GADGET_Build_Log && event.Type == pl::GadgetLeftDoubleClick) JumpToLogLocation();
      else if (gadget == GADGET_Build_Abort) CompilerAbortRequested = 1;
      else if (gadget == GADGET_Build_Copy) pl::SetClipboardText(LogText());
      else if (gadget == GADGET_Build_Save) SaveLog();
      else if (gadget == GADGET_Build_Close && !CompilerBusy && !BuildInProgress) CloseBuildWindow();
      break;
    default: break;
  }
  return 0;
}

// True means refused, and the user has already been told why.
bool RefuseUnlessReady() {
  if (CompilerReady && !CompilerBusy) return false;
  ShowMessageRequester("Mallowscript", CompilerRefusalText(), 0);
  return true;
}

}  // namespace

void BuildTargets(const std::vector<CompileTarget*>& targets) {
  CloseCompilerOptionsWindow();
  if (!OpenWindow()) return;
  for (CompileTarget* target : targets) {
    int row = pl::AddGadgetItem(GADGET_Build_Targets, -1, target->Name + "\n-");
    // Gives the new row its image, stored state and warning count, which a later refresh relies
    // on.
    SetRowState(row, TargetState::NotBuilt, 0);
  }
  pl::DisableWindow(WINDOW_Main, true);
  // BuildInProgress sends the compiler's lines to this log and CompilerBusy refuses other
  // compiles. An abort left from an earlier build is forgotten, but a requested program end still
  // stops this one.
  BuildInProgress = 1, CompilerBusy = 1, CompilerAbortRequested = CompilerEndRequested;
  // Started moves this on before each target, so the first gets row 0, and Finished writes to the
  // same row through the shared reference.
  int row = -1;
  TargetBuildHooks hooks;
  hooks.Started = [&row](const CompileTarget& target) {
    Log(Separator);
    Log("  " + LanguagePattern("Compiler", "BuildStart", "%target%", target.Name));
    Log(Separator);
    if (Window) pl::SetGadgetState(GADGET_Build_Targets, ++row);
  };
  hooks.Finished = [&row](const CompileTarget&, TargetState state, int newWarnings) {
    if (state != TargetState::Failed && newWarnings == 0) Log(CompilerText("BuildSuccess"));
    SetRowState(row, state, newWarnings);
    Log("");
  };
  TargetBuildTotals totals = BuildTargetSequence(targets, Project.Settings.ProjectFileName, hooks);
  LogTotals(totals);
  pl::DisableWindow(WINDOW_Main, false);
  CompilerBusy = 0, BuildInProgress = 0;
  RefreshProjectInfo();
  // Comes last because it may close the window, and the totals must be in the log before that.
  FinishBuild(totals);
}

// Rebuilds each row's text from its stored state and count. The size update follows because the
// new texts may need other widths.
void RefreshBuildTargetImages() {
  if (!Window) return;
  Window->DialogWindowLanguageUpdate();
  for (int row = 0; row < pl::CountGadgetItems(GADGET_Build_Targets); row++)
    SetRowState(row, TargetState(pl::GetGadgetItemData(GADGET_Build_Targets, row)), RowWarnings[size_t(row)]);
  Window->DialogWindowSizeUpdate();
}

void BuildAllTargets() {
  if (!Project.Settings.IsProjectOpen || RefuseUnlessReady()) return;
  std::vector<CompileTarget*> targets;
  for (CompileTarget& target : Project.ProjectTargets)
    if (target.IsEnabled) targets.push_back(&target);
  if (targets.empty()) return void(ShowMessageRequester("Mallowscript", CompilerText("NoBuildTargets"), 0));
  BuildTargets(targets);
}

// The index counts from 0 in project order and includes targets that are not enabled. An index
// outside the list builds nothing.
void BuildOneTarget(int index) {
  if (!Project.Settings.IsProjectOpen || RefuseUnlessReady()) return;
  int i = 0;
  for (CompileTarget& target : Project.ProjectTargets)
    if (i++ == index) return BuildTargets({&target});
}

void CloseBuildWindow() {
  if (!Window) return;
  Project.Settings.ProjectAutoCloseBuildWindow = pl::GetGadgetState(GADGET_Build_CloseWhenDone) != 0;
  DialogWindow* closing = Window;
  // Cleared before the dialog closes, so code that runs during the closing already finds no
  // window. The tick box is read earlier, while its gadget still exists.
  Window = nullptr;
  closing->DialogWindowClose(Prefs.Global.MemorizeWindow ? &Prefs.Build : nullptr);
}

void ConnectBuildWindow() {
  SetWindowHandler(WINDOW_Build, WindowEvents);
  Build.AddBuildLogLine = [](const std::string& line, int location) {
    if (BuildInProgress) Log(line, location);
  };
}
