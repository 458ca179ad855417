// The "Edit Tool Settings" window: one tool of the working list, or a new one, with
// the fields that do not apply to its trigger, its wait option and its arguments
// disabled. OK checks the command, the name and the shortcut before it stores.
#include "toolswindows_private.h"

#include "dialogwindows.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/requesters.h"
#include "platform/gui/windows.h"
#include "preferences/preferences.h"
#include "shell.h"

namespace {

constexpr int32_t ReturnKey = 0xFF0D, EscapeKey = 0xFF1B;  // shortcut values of the two keys
// These gadgets stay disabled while the editor is open, so the list can't be reordered or
// shortened under the index in ToolsWindows.Current, which OK uses to find the record again.
constexpr int ListGadgetsDisabledByEditor[] = {GADGET_AddTools_List, GADGET_AddTools_New, GADGET_AddTools_Edit,
                                               GADGET_AddTools_Delete, GADGET_AddTools_Up, GADGET_AddTools_Down,
                                               GADGET_AddTools_OK};

DialogWindowPosition EditorPosition;  // the window's place between EditX/EditY and the dialog

// Strips spaces only, so tabs stay. A text of nothing but spaces gives "". For "  ab " first is 2
// and the last non-space is 3, so 3 - 2 + 1 = 2 characters are kept.
std::string Trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The cast matters: std::tolower is undefined for negative values, which a plain char can hold for
// bytes above 127.
std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool IsChecked(int gadget) { return pl::GetGadgetState(gadget) != 0; }

// A field that does not apply: cleared (unchecked, no shortcut) and disabled.
void DisableAndClearGadget(int gadget, bool disable) {
  // The state is touched only when disabling. Enabling a field again does not bring back what was
  // cleared.
  if (disable) pl::SetGadgetState(gadget, 0);
  pl::DisableGadget(gadget, disable);
}

// Works from the gadgets' current states, not from the record, so it can run after any change and
// gives the same result when repeated.
void UpdateEditToolFields() {
  int trigger = pl::GetGadgetState(GADGET_EditTools_Trigger);
  bool waits = IsChecked(GADGET_EditTools_WaitForQuit);
  std::string arguments = pl::GetGadgetText(GADGET_EditTools_Arguments);
  bool isFileTool = trigger == 10 || trigger == 11 || trigger == 16 || trigger == 17;
  bool isExtensionTool = trigger == 12 || trigger == 15;
  // Greying out would not be enough: AddToolShortcuts registers an active tool's shortcut whatever
  // its trigger, so the value itself has to go back to 0.
  DisableAndClearGadget(GADGET_EditTools_Shortcut, trigger != TriggerMenuOrShortcut);
  bool hasSource = (trigger >= 3 && trigger <= 9) || trigger == 13;
  // File triggers run their tools without a source, and RunExternalTool skips a source-specific
  // tool that has none. A check mark left here would keep such a tool from running.
  DisableAndClearGadget(GADGET_EditTools_SourceSpecific, !hasSource);
  DisableAndClearGadget(GADGET_EditTools_HideEditor, !waits);
  // Two searches are needed because "%TEMPFILE" does not contain "%FILE". These are the two
  // placeholders that give the runner a file to reload.
  bool changesFile = arguments.find("%TEMPFILE") != std::string::npos || arguments.find("%FILE") != std::string::npos;
  // With trigger 0, waiting and "%TEMPFILE" in the arguments, reloading is offered. With trigger 2
  // it is not, whatever the other fields say.
  bool reloads = waits && changesFile && !(trigger >= 1 && trigger <= 4) && !isFileTool && !isExtensionTool;
  DisableAndClearGadget(GADGET_EditTools_Reload, !reloads);
  pl::DisableGadget(GADGET_EditTools_ConfigLine, !isExtensionTool);
  // Read after the call above, which may just have unchecked the box.
  bool choosesReload = reloads && IsChecked(GADGET_EditTools_Reload);
  // The two options are only disabled and keep their choice. StoreFields ignores them while Reload
  // is unchecked.
  pl::DisableGadget(GADGET_EditTools_ReloadNew, !choosesReload);
  pl::DisableGadget(GADGET_EditTools_ReloadOld, !choosesReload);
}

void FillFields(const ExternalTool& tool) {
  pl::SetGadgetText(GADGET_EditTools_CommandLine, tool.Command);
  pl::SetGadgetText(GADGET_EditTools_Arguments, tool.Arguments);
  pl::SetGadgetText(GADGET_EditTools_WorkingDir, tool.WorkingDir);
  pl::SetGadgetText(GADGET_EditTools_MenuEntry, tool.MenuItemName);
  // A trigger outside 0 to ToolTriggerCount - 1 is shown as 0, so -1 selects the first entry.
  pl::SetGadgetState(GADGET_EditTools_Trigger, tool.Trigger >= 0 && tool.Trigger < ToolTriggerCount ? tool.Trigger : 0);
  // -1 and 0 both stand for no shortcut; the gadget gets 0 for either.
  pl::SetGadgetState(GADGET_EditTools_Shortcut, tool.Shortcut == -1 ? 0 : tool.Shortcut);
  pl::SetGadgetState(GADGET_EditTools_WaitForQuit, (tool.Flags & ToolWaits) != 0);
  pl::SetGadgetState(GADGET_EditTools_RunHidden, (tool.Flags & ToolRunsHidden) != 0);
  pl::SetGadgetState(GADGET_EditTools_HideEditor, tool.HideEditor != 0);
  pl::SetGadgetState(GADGET_EditTools_Reload, tool.ReloadSource != 0);
  // One option is set even when ReloadSource is 0, so a choice is already there when the user
  // checks Reload.
  pl::SetGadgetState(tool.ReloadSource == 2 ? GADGET_EditTools_ReloadOld : GADGET_EditTools_ReloadNew, 1);
  pl::SetGadgetState(GADGET_EditTools_HideFromMenu, tool.HideFromMenu != 0);
  pl::SetGadgetState(GADGET_EditTools_SourceSpecific, tool.SourceSpecific != 0);
  pl::SetGadgetText(GADGET_EditTools_ConfigLine, tool.ConfigLine);
}

// Texts as typed; the list's check box says whether the tool is active.
void StoreFields(ExternalTool& tool) {
  tool.Command = pl::GetGadgetText(GADGET_EditTools_CommandLine);
  tool.Arguments = pl::GetGadgetText(GADGET_EditTools_Arguments);
  tool.WorkingDir = pl::GetGadgetText(GADGET_EditTools_WorkingDir);
  tool.MenuItemName = pl::GetGadgetText(GADGET_EditTools_MenuEntry);
  tool.Trigger = pl::GetGadgetState(GADGET_EditTools_Trigger);
  tool.Shortcut = pl::GetGadgetState(GADGET_EditTools_Shortcut);
  // Flags is rebuilt from these two bits alone; any other bit the record held is dropped.
  tool.Flags = (IsChecked(GADGET_EditTools_WaitForQuit) ? ToolWaits : 0) | (IsChecked(GADGET_EditTools_RunHidden) ? ToolRunsHidden : 0);
  tool.HideEditor = IsChecked(GADGET_EditTools_HideEditor);
  // 0 reloads nothing, 1 loads the result into a new source, 2 into the source the tool ran on.
  // LoadResult tells the modes apart by the same numbers.
  tool.ReloadSource = !IsChecked(GADGET_EditTools_Reload) ? 0 : IsChecked(GADGET_EditTools_ReloadOld) ? 2 : 1;
  tool.HideFromMenu = IsChecked(GADGET_EditTools_HideFromMenu);
  tool.SourceSpecific = IsChecked(GADGET_EditTools_SourceSpecific);
  tool.ConfigLine = pl::GetGadgetText(GADGET_EditTools_ConfigLine);
}

// Null means there is no stored record yet. The pointer leads into the Working vector, so don't
// keep it across an insertion or removal.
const ExternalTool* EditedTool() {
  int current = ToolsWindows.Current;
  return ToolsWindows.IsNewTool || current < 0 || current >= int(ToolsWindows.Working.size())
             ? nullptr : &ToolsWindows.Working[size_t(current)];
}

void ShowProblem(const std::string& text) { ShowMessageRequester("Mallowscript", text, 0); }

// The checks of OK, each with its message; the last two are both made.
bool AreFieldsValid() {
  // RunExternalTool silently ignores a tool whose command is blank, so one is refused here.
  if (Trimmed(pl::GetGadgetText(GADGET_EditTools_CommandLine)).empty())
    return ShowProblem(Language("AddTools", "NoCommandLine")), false;
  // Names are compared without outer spaces and case, so " Diff " clashes with "diff". The toolbar
  // finds a tool by its name.
  std::string name = Lower(Trimmed(pl::GetGadgetText(GADGET_EditTools_MenuEntry)));
  if (name.empty()) return ShowProblem(Language("AddTools", "NoName")), false;
  bool isValid = true;
  int32_t shortcut = pl::GetGadgetState(GADGET_EditTools_Shortcut);
  if (IsShortcutInUse(shortcut, -1, EditedTool())) {
    ShowProblem(Language("Shortcuts", "AllreadyUsed") + "\n\"" + ShortcutOwnerText(shortcut) + "\"");
    isValid = false;
  }
  // The loop must use a reference: the edited record is recognised by its address, and a copy
  // would clash with its own name. For a new tool EditedTool() is null and every record is
  // compared.
  for (const ExternalTool& other : ToolsWindows.Working)
    if (&other != EditedTool() && Lower(Trimmed(other.MenuItemName)) == name) {
      ShowProblem(Language("AddTools", "NameExists"));
      return false;
    }
  return isValid;
}

void AcceptFields() {
  if (!AreFieldsValid()) return;
  // Inserted only after the checks, so a refused OK leaves no blank row. The next line relies on
  // Current naming the new record.
  if (ToolsWindows.IsNewTool) InsertToolListRow(ExternalTool{});
  StoreFields(ToolsWindows.Working[size_t(ToolsWindows.Current)]);
  UpdateToolListRow(ToolsWindows.Current);
  CloseEditToolWindow();
}

void ChooseCommand() {
  // An empty result leaves the field as it was.
  std::vector<std::string> chosen =
      pl::OpenFileRequester(Language("AddTools", "ChooseExe"), pl::GetGadgetText(GADGET_EditTools_CommandLine), "");
  if (!chosen.empty()) pl::SetGadgetText(GADGET_EditTools_CommandLine, chosen[0]);
}

void ChooseWorkingDirectory() {
  std::string chosen = pl::PathRequester(Language("AddTools", "ChooseDir"), pl::GetGadgetText(GADGET_EditTools_WorkingDir));
  if (!chosen.empty()) pl::SetGadgetText(GADGET_EditTools_WorkingDir, chosen);
}

void ShowArgumentsInfo() {
  std::string text;
  for (int n = 1; n <= 10; n++) text += Language("AddTools", "Argument" + std::to_string(n)) + "\n";
  ShowMessageRequester(Language("AddTools", "Info"), text, 0);
}

// Files dropped on the command field name the program; on the folder field, a file
// stands for its folder.
void DropOnField(const WindowEvent& event) {
  // The dropped names are separated by line breaks and only the first counts: "/a\n/b" gives "/a".
  // Without a break, find returns npos and the whole text is taken.
  std::string first = event.Data.substr(0, event.Data.find('\n'));
  if (first.empty()) return;
  if (event.Gadget == GADGET_EditTools_CommandLine) pl::SetGadgetText(GADGET_EditTools_CommandLine, first);
  if (event.Gadget == GADGET_EditTools_WorkingDir)
    pl::SetGadgetText(GADGET_EditTools_WorkingDir, pl::IsDirectory(first) ? first : pl::GetPathPart(first));
}

void EditorGadgetEvent(int gadget) {
  switch (gadget) {
    case GADGET_EditTools_Ok: AcceptFields(); break;
    case GADGET_EditTools_Cancel: CloseEditToolWindow(); break;
    case GADGET_EditTools_ChooseCommandLine: ChooseCommand(); break;
    case GADGET_EditTools_ChooseWorkingDir: ChooseWorkingDirectory(); break;
    case GADGET_EditTools_ArgumentsInfo: ShowArgumentsInfo(); break;
    // Any other gadget may be one the rules depend on, such as the trigger, the wait box or the
    // arguments, so the fields are worked out again.
    default: UpdateEditToolFields(); break;
  }
}

}  // namespace

void OpenEditToolWindow() {
  // A second call only raises the open window and keeps what was typed.
  if (ToolsWindows.Editor) return BringWindowToFront(WINDOW_EditTools);
  EditorPosition = {Prefs.AddToolsEditX, Prefs.AddToolsEditY, 0, 0, 0};
  // On failure Editor stays null and the list's gadgets have not been disabled yet, so the list
  // remains usable.
  if (!(ToolsWindows.Editor = OpenDialogWindow("edittools", WINDOW_AddTools, &EditorPosition))) return;
  EnsureWindowOnScreen(WINDOW_EditTools);
  pl::EnableGadgetDrop(GADGET_EditTools_CommandLine, true, false);
  pl::EnableGadgetDrop(GADGET_EditTools_WorkingDir, true, false);
  for (int gadget : ListGadgetsDisabledByEditor) pl::DisableGadget(gadget, true);
  // A new tool starts as a blank record: a menu tool without shortcut, reloading into a new source.
  const ExternalTool* tool = EditedTool();
  FillFields(tool ? *tool : ExternalTool{});
  // Must follow FillFields, because it reads the gadgets. It also clears loaded values that don't
  // fit the tool's trigger.
  UpdateEditToolFields();
  pl::HideWindow(WINDOW_EditTools, false);
  pl::SetActiveGadget(GADGET_EditTools_CommandLine);
}

void CloseEditToolWindow() {
  if (!ToolsWindows.Editor) return;
  DialogWindow* dialog = ToolsWindows.Editor;
  // Cleared before the dialog closes, so a nested call or a late event finds no editor and returns
  // at once.
  ToolsWindows.Editor = nullptr;
  dialog->DialogWindowClose(Prefs.Global.MemorizeWindow ? &EditorPosition : nullptr);
  if (Prefs.Global.MemorizeWindow) Prefs.AddToolsEditX = EditorPosition.X, Prefs.AddToolsEditY = EditorPosition.Y;
  // Without the list window there are no gadgets to enable and nothing to bring forward.
  if (!ToolsWindows.List) return;
  // Enables everything first; UpdateToolListButtons runs afterwards so that its button states are
  // the ones that stand.
  for (int gadget : ListGadgetsDisabledByEditor) pl::DisableGadget(gadget, false);
  UpdateToolListButtons();
  BringWindowToFront(WINDOW_AddTools);
}

int64_t EditToolWindowEvents(const WindowEvent& Event) {
  if (!ToolsWindows.Editor) return 0;
  switch (Event.Kind) {
    case WindowEventKind::CloseWindow: CloseEditToolWindow(); break;
    case WindowEventKind::Drop: DropOnField(Event); break;
    case WindowEventKind::Menu:  // Return and Escape, unless the shortcut field takes them as its key
      // Elsewhere the menu item is passed on as a gadget number, so Return acts as OK.
      if (pl::GetActiveGadget() == GADGET_EditTools_Shortcut && !pl::IsGadgetDisabled(GADGET_EditTools_Shortcut))
        pl::SetGadgetState(GADGET_EditTools_Shortcut, Event.MenuItem == GADGET_EditTools_Ok ? ReturnKey : EscapeKey);
      else
        EditorGadgetEvent(Event.MenuItem);
      break;
    case WindowEventKind::Gadget:
      // Focus changes are dropped, otherwise merely moving the focus to a button would run its
      // action.
      if (!Event.IsFocusChange()) EditorGadgetEvent(Event.Gadget);
      break;
    default: break;
  }
  return 0;
}
