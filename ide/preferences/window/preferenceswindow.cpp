// The preferences window: opened from its definition with only the General page
// made (every page at the run's first opening, to measure them); every other page
// is made and filled from the working copy the first time it is shown. Each event
// edits the copy, and Apply is enabled exactly while the copy differs from the
// settings in force.
#include "preferenceswindow.h"

#include "commands.h"
#include "dialogwindows.h"
#include "platform/gui/app.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/requesters.h"
#include "platform/gui/windows.h"
#include "platform/system/files.h"
#include "preferencesexchange.h"
#include "preferenceswindow_private.h"
#include "shell.h"
#include "tools/tools.h"
#include "windownumbers.h"

#define G(name) GADGET_Preferences_##name

namespace prefswindow {

PreferencesWorkingCopy Copy;
DialogWindow* Dialog = nullptr;

bool PreferencesChanged() { return WorkingCopyDiffers(Copy) || ToolPagesChanged(); }

namespace {

int ShownPage = 0;
std::string ExportFileText, ImportFileText;  // kept from one opening to the next
const std::string StartDirectory = pl::CurrentDirectory();

// Tree item i shows container i, or i + 4 from the Tools page on.
int PageOfTreeItem(int item) { return item > 16 ? item + 4 : item; }

void FillImportExportPage();

void FillMadeGadgets() {
  FillBoundGadgets();
  FillListPages();
  FillImportExportPage();
}

void ShowPage(int page) {
  if (page == ShownPage || page < 0 || page >= PageCount) return;
  if (Dialog->MakeDeferredPage(G(FirstContainer) + page)) FillMadeGadgets();
  Dialog->ShowPage(G(FirstContainer) + page);
  ShownPage = page;
}

void MoveTreeSelection(int step) {
  int count = pl::CountGadgetItems(G(Tree)), item = pl::GetGadgetState(G(Tree));
  item = item == -1 ? 0 : std::clamp(item + step, 0, count - 1);
  pl::SetGadgetState(G(Tree), item);
  pl::SetActiveGadget(G(Tree));
  ShowPage(PageOfTreeItem(item));
}

void UpdateApplyButton() {
  if (pl::IsGadget(G(Apply))) pl::DisableGadget(G(Apply), !PreferencesChanged());
}

void CloseWindow() {
  if (!Dialog || PreferencesApplying) return;
  if (Made(G(ExportFile))) {  // else the page was not shown this time: the names stay
    ExportFileText = pl::GetGadgetText(G(ExportFile));
    ImportFileText = pl::GetGadgetText(G(ImportFile));
  }
  FreeColorImages();
  FreeThemePreviews();
  ForgetToolPage();
  Dialog->DialogWindowClose(Prefs.Global.MemorizeWindow ? &Prefs.Preference : nullptr);
  Dialog = nullptr;
}

void Refresh() {
  Dialog->DialogWindowLanguageUpdate();
  Copy = TakeWorkingCopy();  // Apply cleaned some values up: show them as they are in force
  ForgetFills();
  ForgetMeasuredPages();  // new texts and fonts: every page is measured again
  Dialog->MakePagesToMeasure();
  FillMadeGadgets();
  SelectToolOfShownPage();
  Dialog->DialogWindowSizeUpdate();
}

// ---- Import and export

std::string FieldPath(int gadget) { return ResolveRelativePath(StartDirectory, pl::GetGadgetText(gadget)); }

void EnableImport(const PreferenceSections& offered, bool file) {
  pl::DisableGadget(G(Import), !file);
  pl::DisableGadget(G(ImpShortcut), !offered.Shortcuts);
  pl::DisableGadget(G(ImpToolbar), !offered.Toolbar);
  pl::DisableGadget(G(ImpColor), !offered.Colors);
  pl::DisableGadget(G(ImpFolding), !offered.Folding);
}

void ReportImportFailure(ImportFormat format) {
  if (format == ImportFormat::Unreadable) ShowMessageRequester("Mallowscript", Text("Misc", "ReadError") + ".", 0);
  else ShowMessageRequester("Mallowscript", Text("Preferences", "UnknownPrefFormat"), 0);
}

void Export() {
  std::string file = FieldPath(G(ExportFile));
  if (pl::FileSize(file) >= 0 &&
      ShowMessageRequester("Mallowscript", Text("FileStuff", "FileExists") + "\n" + Text("FileStuff", "OverWrite"),
                           pl::MessageYesNo) != pl::ResultYes)
    return;
  PreferenceSections sections{pl::GetGadgetState(G(ExpShortcut)) != 0, pl::GetGadgetState(G(ExpToolbar)) != 0,
                              pl::GetGadgetState(G(ExpColor)) != 0, pl::GetGadgetState(G(ExpFolding)) != 0};
  if (!ExportPreferences(file, sections, Copy)) {
    ShowMessageRequester("Mallowscript", LanguagePattern("Misc", "PreferenceError", "%filename%", file), 0);
    return;
  }
  ShowMessageRequester("Mallowscript", Text("Preferences", "ExportComplete"), 0);
}

void CheckImport() {
  ImportFileFacts facts = CheckImportFile(FieldPath(G(ImportFile)));
  bool usable = facts.Format == ImportFormat::Export || facts.Format == ImportFormat::OlderColors;
  EnableImport(facts.Offered, usable);
  if (!usable) ReportImportFailure(facts.Format);
}

void Import() {
  PreferenceSections chosen{pl::GetGadgetState(G(ImpShortcut)) != 0, pl::GetGadgetState(G(ImpToolbar)) != 0,
                            pl::GetGadgetState(G(ImpColor)) != 0, pl::GetGadgetState(G(ImpFolding)) != 0};
  PreferencesWorkingCopy trial = Copy;  // nothing is taken unless the whole file was read
  ImportFormat format = ImportPreferences(FieldPath(G(ImportFile)), chosen, trial);
  if (format != ImportFormat::Export && format != ImportFormat::OlderColors) return ReportImportFailure(format);
  Copy = std::move(trial);
  ForgetFills();
  FillMadeGadgets();
  ShowMessageRequester("Mallowscript", Text("Preferences", "ImportComplete"), 0);
}

bool ImportExportEvent(int gadget, int type) {
  if (gadget == G(GetExportFile)) {
    std::string file = pl::SaveFileRequester(Text("Misc", "SaveFile"), pl::GetGadgetText(G(ExportFile)), Text("Preferences", "PrefExportPattern"));
    if (!file.empty() && pl::GetExtensionPart(file).empty()) file += ".prefs";
    if (!file.empty()) pl::SetGadgetText(G(ExportFile), file);
  } else if (gadget == G(GetImportFile)) {
    auto files = pl::OpenFileRequester(Text("Misc", "OpenFile"), pl::GetGadgetText(G(ImportFile)), Text("Preferences", "PrefExportPattern"));
    if (!files.empty()) pl::SetGadgetText(G(ImportFile), files.front()), EnableImport({}, false);
  } else if (gadget == G(ImportFile)) {
    if (type == pl::GadgetChange) EnableImport({}, false);
  } else if (gadget == G(Export)) {
    Export();
  } else if (gadget == G(OpenImport)) {
    CheckImport();
  } else if (gadget == G(Import)) {
    Import();
  } else {
    return gadget == G(ExportFile) || (gadget >= G(ExpShortcut) && gadget <= G(ExpFolding)) ||
           gadget == G(ImpShortcut) || gadget == G(ImpToolbar) || gadget == G(ImpColor) || gadget == G(ImpFolding);
  }
  return true;
}

bool ImportExportFilled = false;  // since the window opened

void FillImportExportPage() {
  if (ImportExportFilled || !Made(G(ExportFile))) return;
  ImportExportFilled = true;
  for (int g : {G(ExpShortcut), G(ExpColor), G(ExpToolbar), G(ExpFolding)}) pl::SetGadgetState(g, 1);
  pl::SetGadgetText(G(ExportFile), ExportFileText);
  pl::SetGadgetText(G(ImportFile), ImportFileText);
  EnableImport({}, false);
  pl::EnableGadgetDrop(G(ExportFile), true, false);
  pl::EnableGadgetDrop(G(ImportFile), true, false);
}

// ---- Events

// Ok, Cancel, Apply, the tree and the page keys; false for page gadgets.
bool FrameEvent(int gadget, bool& closing) {
  if (gadget == G(Ok)) {
    ApplyPreferences();
    closing = true;
  } else if (gadget == G(Cancel)) {
    closing = true;
  } else if (gadget == G(Apply)) {
    pl::DisableGadget(G(Ok), true);
    pl::DisableGadget(G(Cancel), true);
    ApplyPreferences();
    if (Dialog) Refresh(), BringWindowToFront(WINDOW_Preferences);
    pl::DisableGadget(G(Ok), false);
    pl::DisableGadget(G(Cancel), false);
  } else if (gadget == G(Tree)) {
    int item = pl::GetGadgetState(G(Tree));
    if (item != -1) ShowPage(PageOfTreeItem(item));
  } else if (gadget == G(PageUp) || gadget == G(PageDown)) {
    MoveTreeSelection(gadget == G(PageUp) ? -1 : 1);
  } else {
    return false;
  }
  return true;
}

}  // namespace
}  // namespace prefswindow

using namespace prefswindow;

bool IsPreferencesWindowOpen() { return Dialog != nullptr; }

void OpenPreferencesWindow() {
  if (Dialog && pl::IsWindow(WINDOW_Preferences)) return BringWindowToFront(WINDOW_Preferences);
  bool hasPosition = Prefs.Preference.X != -1 || Prefs.Preference.Y != -1;
  if (!(Dialog = OpenDialogWindow("preferences", WINDOW_Main, &Prefs.Preference))) return;
  EnsureWindowOnScreen(WINDOW_Preferences);
  Copy = TakeWorkingCopy();
  StartToolPages();
  ShownPage = 0;
  ForgetFills();
  ImportExportFilled = false;
  // At the run's first opening every page is made, filled and measured, so that the
  // window takes the size of its largest page from the start.
  bool measuring = Dialog->MakePagesToMeasure();
  FillMadeGadgets();
  if (measuring) Dialog->DialogWindowSizeUpdate();
  for (int i = 0; i < pl::CountGadgetItems(G(Tree)); i++) pl::SetGadgetItemState(G(Tree), i, pl::ItemExpanded);
  pl::SetGadgetState(G(Tree), 0);
  pl::DisableGadget(G(Apply), true);
  pl::HideWindow(WINDOW_Preferences, false);
  if (!hasPosition) {
    pl::Rect area = pl::DesktopArea(0);
    pl::ResizeWindow(WINDOW_Preferences, area.x + (area.width - pl::WindowWidth(WINDOW_Preferences)) / 2,
                     area.y + (area.height - pl::WindowHeight(WINDOW_Preferences)) / 2, pl::Ignore, pl::Ignore);
  }
  BringWindowToFront(WINDOW_Preferences);
  pl::SetActiveGadget(G(Tree));
}

int64_t PreferencesWindowEvents(const WindowEvent& Event) {
  if (!Dialog || !pl::IsWindow(WINDOW_Preferences)) return 0;
  bool closing = Event.Kind == WindowEventKind::CloseWindow;
  int gadget = Event.Kind == WindowEventKind::Menu ? Event.MenuItem : Event.Kind == WindowEventKind::Gadget ? Event.Gadget : -1;
  if (Event.Kind == WindowEventKind::Drop) {
    if (Event.Gadget == G(ExportFile) || Event.Gadget == G(ImportFile)) {
      pl::SetGadgetText(Event.Gadget, Event.Data.substr(0, Event.Data.find('\n')));
      if (Event.Gadget == G(ImportFile)) EnableImport({}, false);
    } else if (!ListDrop(Event.Gadget)) {
      DropEvent(Event.Gadget, Event.Data);
    }
    gadget = -1;
  } else if (Event.Kind == WindowEventKind::Other && !Event.Data.empty()) {  // a text dropped
    TextDropEvent(Event.Gadget, Event.Data);
  }
  if (Event.Kind == WindowEventKind::Gadget && Event.Type == pl::GadgetDragStart && ListDragStart(gadget)) gadget = -1;
  // Focus moving onto a button is no press: the focus a message box hands back to
  // the button that showed it would otherwise show the box again, and so on.
  if (Event.IsFocusChange()) gadget = -1;
  if (gadget != -1 && !FrameEvent(gadget, closing)) {
    bool bound = ReadBoundGadget(gadget);
    if (bound) UpdateDependentStates();
    else if (!ImportExportEvent(gadget, Event.Type) && !ListPageEvent(gadget, Event.Type)) ToolPageEvent(gadget);
  }
  if (closing) return CloseWindow(), 0;
  if (Dialog) UpdateApplyButton();
  return 0;
}

void ConnectPreferencesWindow() {
  Commands.OpenPreferencesWindow = OpenPreferencesWindow;
  PreferenceRefresh.RestartCompiler = [] { RestartCompiler(DefaultCompiler, false); };
  PreferenceRefresh.RebuildToolsPanel = RebuildToolsPanel;
  SetWindowHandler(WINDOW_Preferences, PreferencesWindowEvents);
}
