// The external tools in the running IDE: the runner's host over the open sources and
// the main window, the tools' end of the Tools menu with their shortcuts, and the
// entries of the command table, the toolbar and the shortcut check.
#include "toolswindows_private.h"

#include "dialogwindows.h"

#include "commands.h"
#include "editor/editor.h"
#include "editor/textrules.h"
#include "mainmenu.h"
#include "maintoolbar.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/scintilla.h"
#include "platform/gui/windows.h"
#include "preferences/preferences.h"
#include "shell.h"
#include "sources/opensources.h"

namespace {

bool WaitHidMainWindow = false;    // the running tool's wait hid the main window
bool MainWindowWasMaximized = false;

bool HasShortcut(const ExternalTool& tool) { return tool.Shortcut != 0 && tool.Shortcut != -1; }

// "line x column" of a position, both from 1.
std::string PositionText(int editor, intptr_t position) {
  return std::to_string(pl::sci::LineFromPosition(editor, position) + 1) + "x" +
         std::to_string(pl::sci::GetColumn(editor, position) + 1);
}

ToolEditorFacts EditorFactsOf(SourceFile& source) {
  ToolEditorFacts facts;
  int editor = source.Editor;
  if (editor < 0) return facts;
  UpdateSourceCursorStatus(source);
  facts.Cursor = std::to_string(source.CurrentLine) + "x" + std::to_string(source.CharColumn);
  facts.Selection = PositionText(editor, pl::sci::GetSelectionStart(editor)) + "x" +
                    PositionText(editor, pl::sci::GetSelectionEnd(editor));
  intptr_t caret = pl::sci::GetCurrentPos(editor);
  intptr_t line = pl::sci::LineFromPosition(editor, caret);
  facts.Word = ExtractWordAt(pl::sci::GetLine(editor, line), int(caret - pl::sci::PositionFromLine(editor, line)));
  facts.Handle = std::to_string(reinterpret_cast<uintptr_t>(pl::GadgetNative(editor)));
  return facts;
}

bool SaveForTool(SourceFile& source) {
  int64_t id = source.ID;
  if (SaveSourceFile(source.FileName) != 1) return false;
  if (SourceFile* saved = FindSourceByID(id)) RecordSourceSaved(*saved);  // the save's tools may close it
  return true;
}

void BeginWait(bool hideWindow) {
  WaitHidMainWindow = hideWindow;
  if (!hideWindow) return pl::DisableWindow(WINDOW_Main, true);
  MainWindowWasMaximized = pl::GetWindowState(WINDOW_Main) == pl::WindowStateMaximized;
  pl::HideWindow(WINDOW_Main, true);
}

void EndWait() {
  if (!WaitHidMainWindow) return pl::DisableWindow(WINDOW_Main, false);
  pl::HideWindow(WINDOW_Main, false);
  if (MainWindowWasMaximized) pl::SetWindowState(WINDOW_Main, pl::WindowStateMaximized);
}

void LoadResult(int64_t sourceID, int mode, const std::string& file) {
  if (mode == 1) {
    NewSource("", false);
    if (ActiveSource) LoadToolResult(*ActiveSource, file);
  } else if (SourceFile* source = FindSourceByID(sourceID)) {
    LoadToolResult(*source, file);
  }
}

void AfterRun() {
  BringWindowToFront(WINDOW_Main);
  if (ActiveSource && ActiveSource->Editor >= 0) FocusSourceEditor(*ActiveSource);
}

void ConnectRunnerHost() {
  ToolHost.EditorFacts = EditorFactsOf;
  ToolHost.SaveActiveSource = SaveForTool;
  ToolHost.WriteActiveSourceCopy = [](const std::string& file) { return SaveSourceCopy(file) == 1; };
  ToolHost.MainWindowHandle = [] { return std::to_string(reinterpret_cast<uintptr_t>(pl::WindowNative(WINDOW_Main))); };
  ToolHost.BeginWait = BeginWait;
  ToolHost.HandleEvents = [] { FlushEvents(); };
  ToolHost.EndWait = EndWait;
  ToolHost.LoadResult = LoadResult;
  ToolHost.AfterRun = AfterRun;
}

// A separator, then an entry per active tool not hidden from the menu; nothing when no
// active tool has an entry or a shortcut.
std::vector<std::pair<int, std::string>> ToolMenuItems() {
  std::vector<std::pair<int, std::string>> items;
  for (size_t i = 0; i < ExternalToolList.size(); i++) {
    const ExternalTool& tool = ExternalToolList[i];
    if (tool.Deactivate || (tool.HideFromMenu && !HasShortcut(tool))) continue;
    if (items.empty()) items.emplace_back(-1, "");
    if (tool.HideFromMenu) continue;
    std::string shortcut = HasShortcut(tool) ? "\t" + ShortcutToText(tool.Shortcut) : "";
    items.emplace_back(FirstToolMenuItem + int(i), tool.MenuItemName + shortcut);
  }
  return items;
}

// Whatever its trigger, an active tool's shortcut runs it.
void AddToolShortcuts() {
  for (size_t i = 0; i < ExternalToolList.size(); i++)
    if (!ExternalToolList[i].Deactivate && HasShortcut(ExternalToolList[i]))
      pl::AddKeyboardShortcut(WINDOW_Main, ExternalToolList[i].Shortcut, FirstToolMenuItem + int(i));
}

// The toolbar finds a tool by its name; a deactivated one has none, so no button runs it.
std::vector<std::string> ToolbarNames() {
  std::vector<std::string> names;
  for (const ExternalTool& tool : ExternalToolList) names.push_back(tool.Deactivate ? "" : tool.MenuItemName);
  return names;
}

}  // namespace

void ConnectExternalTools() {
  ConnectExternalToolsCore();
  ConnectRunnerHost();
  Commands.RunExternalTool = RunToolOfMenuItem;
  MenuLists.ExternalToolMenuItems = ToolMenuItems;
  MenuLists.AddExternalToolShortcuts = AddToolShortcuts;
  ToolbarExternalTools = ToolbarNames;
  ConnectToolsWindows();
}
