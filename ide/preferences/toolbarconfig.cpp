// The toolbar entry model, the command table and the built-in layouts.
#include "toolbarconfig.h"

#include "shortcuts.h"

// Holds the toolbar's shared state and the fixed tables behind it. FillCommandIcons numbers the
// commands a toolbar entry can name from 1 and gives each a "Menu:" key, which FindCommandIcon
// then looks up. The two layout functions build a fresh ToolbarLayout from a constant list of icon
// names, and ConvertLegacyToolbarName turns old "Internal:" names into the same "Menu:" keys.
// FillCommandIcons has to run before the first lookup, because until then the keys are empty.
ToolbarLayout ToolbarItems;
ToolbarLayout PrefsToolbar;
std::array<CommandIcon, CommandIconCount + 1> CommandIcons;

namespace {

// The main menu commands that can stand on the toolbar, in table order.
constexpr int ToolbarCommands[CommandIconCount] = {
  0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22,
  24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
  48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 60, 61, 68,
  85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101,
};

constexpr const char* DefaultLayout[] = {
  "Menu:New", "Menu:Open", "Menu:Save", "Separator", "Menu:Close", "Separator", "Menu:Cut",
  "Menu:Copy", "Menu:Paste", "Separator", "Menu:Undo", "Menu:Redo", "Separator", "Menu:Compile",
  "Menu:CompilerOptions", "Separator", "Menu:Debugger", "Menu:Stop", "Menu:Run", "Menu:Step",
  "Menu:StepOver", "Menu:StepOut", "Menu:Kill",
};
constexpr const char* ClassicLayout[] = {
  "Menu:New", "Menu:Open", "Menu:Save", "Separator", "Menu:Close", "Separator",
  "Menu:Cut", "Menu:Copy", "Menu:Paste", "Separator", "Menu:Compile",
};

// One translation row: the old name without its "Internal:" prefix, and the complete present name
// with its "Menu:" prefix.
struct LegacyName {
  const char* old;
  const char* current;
};
constexpr LegacyName LegacyNames[] = {
  {"CompileAndRun", "Menu:Compile"}, {"CompilerOptions", "Menu:CompilerOptions"},
  {"CompileToExe", "Menu:CreateEXE"}, {"DebugBreakPoint", "Menu:BreakPoint"},
  {"DebugContinue", "Menu:Run"}, {"DebugKill", "Menu:Kill"}, {"DebugMemoryViewer", "Menu:Memory"},
  {"DebugOnOff", "Menu:Debugger"}, {"DebugOutput", "Menu:DebugOutput"}, {"DebugStep", "Menu:Step"},
  {"DebugStepNumber", "Menu:StepX"}, {"DebugStepOut", "Menu:StepOut"}, {"DebugStepOver", "Menu:StepOver"},
  {"DebugStop", "Menu:Stop"}, {"DebugVariables", "Menu:VariableList"}, {"DebugWatchList", "Menu:WatchList"},
  {"DisplayHelp", "Menu:Help"}, {"EditAddBookmark", "Menu:AddMarker"}, {"EditCopy", "Menu:Copy"},
  {"EditCut", "Menu:Cut"}, {"EditFind", "Menu:FindNext"}, {"EditFindAndReplace", "Menu:Find"},
  {"EditFindInFiles", "Menu:FindInFiles"}, {"EditGoToBookmark", "Menu:JumpToMarker"},
  {"EditGoToLineNumber", "Menu:Goto"}, {"EditInsertComment", "Menu:InsertComment"},
  {"EditPaste", "Menu:Paste"}, {"EditRedo", "Menu:Redo"}, {"EditRemoveComment", "Menu:RemoveComment"},
  {"EditUndo", "Menu:Undo"}, {"FileClose", "Menu:Close"}, {"FileNew", "Menu:New"}, {"FileOpen", "Menu:Open"},
  {"FilePreferences", "Menu:Preferences"}, {"FileSave", "Menu:Save"}, {"FileSortSources", "Menu:SortSources"},
  {"StartVisualDesigner", "Menu:VisualDesigner"}, {"ToolsAsciiTable", "Menu:AsciiTable"},
  {"ToolsColorPicker", "Menu:ColorPicker"}, {"ToolsExplorer", "Menu:Explorer"},
  {"ToolsFileViewer", "Menu:FileViewer"}, {"ToolsProcedureBrowser", "Menu:ProcedureBrowser"},
  {"ToolsStructureViewer", "Menu:StructureViewer"}, {"ToolsVariableViewer", "Menu:VariableViewer"},
  {"ToolsWebView", "Menu:WebView"},
};

// A separator has no action; every other built-in entry acts as its icon says.
template <size_t N>
ToolbarLayout LayoutOf(const char* const (&icons)[N]) {
  // N must not exceed MaxToolbarItems, since entry N is written to slot N of an array with 51
  // slots. The default list fills slots 1 to 23, the classic one 1 to 11.
  ToolbarLayout layout;
  layout.Count = int(N);
  for (size_t i = 0; i < N; i++) {
    std::string icon = icons[i];
    layout.Items[i + 1] = {icon, icon == "Separator" ? "" : icon, 0};
  }
  return layout;
}

}  // namespace

void FillCommandIcons() {
  for (int i = 0; i < CommandIconCount; i++) {
    // Entry numbers and command numbers drift apart where the table skips a command: entry 14 is
    // command 13, but entry 15 is command 15. Code that needs the menu event must read CommandId,
    // not the index.
    int command = ToolbarCommands[i];
    // The whole entry is replaced, so Image returns to 0 and a call after the icons were loaded
    // would lose their handles.
    CommandIcons[size_t(i + 1)] = {command, std::string("Menu:") + ShortcutDefinitions[size_t(command)].CommandKey, 0};
  }
}

ToolbarLayout DefaultToolbarLayout() { return LayoutOf(DefaultLayout); }
ToolbarLayout ClassicToolbarLayout() { return LayoutOf(ClassicLayout); }

std::string ConvertLegacyToolbarName(std::string_view Name) {
  constexpr std::string_view prefix = "Internal:";
  // A name without the prefix passes through unchanged, so converting twice does no harm.
  // "Internal:FileSave" becomes "Menu:Save".
  if (Name.substr(0, prefix.size()) != prefix) return std::string(Name);
  std::string_view old = Name.substr(prefix.size());
  for (const LegacyName& row : LegacyNames)
    if (old == row.old) return row.current;
  // An unknown old name is returned with its prefix still on.
  return std::string(Name);
}

int FindCommandIcon(std::string_view Key) {
  // Starts at 1 because slot 0 is the unused one and the result 0 means "not found", as for
  // "Separator".
  for (int i = 1; i <= CommandIconCount; i++)
    if (CommandIcons[size_t(i)].IconKey == Key) return i;
  return 0;
}
