// How the open sources join the running IDE: the storage host over the preferences,
// catalog and message boxes, the File menu's commands and the recent-file entries,
// and the shell's services and dispatcher entries that ConnectSources fills in.
#include "sources_private.h"

#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/menus.h"
#include "platform/gui/scintilla.h"
#include "platform/gui/windows.h"
#include "platform/system/environment.h"
#include "services/services.h"
#include "shell/commands.h"
#include "shell/mainmenu.h"
#include "shell/mainwindow.h"
#include "shell/maintoolbar.h"
#include "shell/shell.h"

namespace {

// Stateless adapter: each answer is read from the IDE's globals at the moment of the call, so a
// changed preference is seen by the next question. What it does not override, such as
// IsCodeFileName or CurrentDateText, keeps the SourcesHost default. That default IsCodeFileName
// calls the virtual Preferences, so it reads Prefs here too.
class IdeHost : public SourcesHost {
 public:
  const Settings& Preferences() override { return Prefs; }
  std::string CompilerVersionText() override { return DefaultCompiler.VersionText; }
  // The leading :: is needed here and in Language: without it the name would find this very
  // member, which would call itself without end.
  int64_t GetUniqueID() override { return ::GetUniqueID(); }
  bool IsCommandLineBuild() override { return BuildMode != 0; }
  std::string Language(const std::string& group, const std::string& key) override { return ::Language(group, key); }
  // Every open source's editor keeps its caret, folds and markers, so they are written
  // for each source, not only for the one shown (a save loop would lose the others').
  bool IsActiveSource(const SourceFile& source) override { return source.Editor > 0; }
  // Asks the live editor, where the default answer only copies the caret fields kept in the source
  // record.
  EditorFacts ReadEditorFacts(const SourceFile& source) override { return source_editor::Facts(source); }
  void ShowMessage(const std::string& title, const std::string& text) override { ShowMessageRequester(title, text, 0); }
  bool AskYesNo(const std::string& title, const std::string& text) override {
    // Only the result 6 becomes true; every other result counts as no.
    return ShowMessageRequester(title, text, 1) == 6;
  }
  void PrintLine(const std::string& text) override { pl::PrintLine(text); }
};

// The entry points of the File menu, the recent files and the tab switching.
void ConnectCommands() {
  Commands.NewSource = NewSourceTabChosen;
  Commands.OpenFilesWithRequester = OpenFilesWithRequester;
  Commands.SaveActiveSource = [] { SaveActiveSource(); };
  Commands.SaveSourceAs = [] { SaveSourceAs(); };
  Commands.SaveAllSources = SaveAllSources;
  Commands.ReloadActiveSource = ReloadActiveSource;
  // nullptr stands in for a source argument, and the numeric answer is folded to a bool: 1 gives
  // true, every other value false.
  Commands.AskSaveActiveSource = [] { return AskSaveSource(nullptr) == 1; };
  Commands.CloseActiveSource = [] { CloseSource(nullptr); };
  // The project tab is an element of SourceList as well, so it is taken off the count: four tabs
  // with a project open give 3.
  Commands.ClosableSourceCount = [] { return int(SourceList.size()) - (ProjectSource ? 1 : 0); };
  // The null test matters: with no source and no project both pointers are null and would compare
  // equal.
  Commands.IsProjectTabActive = [] { return ActiveSource && ActiveSource == ProjectSource; };
  Commands.SelectLastNonProjectSource = [] {
    // The emptiness test comes first because back() on an empty list is undefined.
    if (!SourceList.empty() && SourceList.back().get() != ProjectSource) ChangeActiveSource(SourceList.back().get());
  };
  // ActiveSource is read when the command runs, not when it is connected.
  Commands.ChangeSourceEncoding = [](int encoding) { ChangeSourceEncoding(ActiveSource, encoding); };
  Commands.SetSourceNewLine = SetActiveSourceNewLine;
  Commands.OpenRecentFileEntry = OpenRecentFileEntry;
  Commands.SelectSource = [](int index) {
    // An index outside the list is ignored. The sign is tested before the cast to size_t, which
    // would turn -1 into a huge subscript.
    if (index >= 0 && index < int(SourceList.size())) ChangeActiveSource(SourceList[size_t(index)].get());
  };
  Commands.SwitchSourceTab = SwitchSourceTab;
}

// Builds a fresh snapshot on each call, so the menu code holds values and no pointer to the
// source.
SourceMenuFacts ActiveSourceFacts() {
  SourceMenuFacts facts;
  SourceFile* source = ActiveSource;
  facts.IsHistoryOpen = IsHistoryOn();
  facts.HasActiveSource = source != nullptr;
  // With no source the fields below keep their defaults; the code after this line may dereference
  // source freely.
  if (!source) return facts;
  facts.IsProjectTab = source == ProjectSource;
  facts.IsProjectFile = source->ProjectFileLink != nullptr;
  facts.IsCodeSource = source->IsCode != 0;
  facts.IsFormSource = source->FormWindow != nullptr;
  // The hook is filled elsewhere, so it is tested before the call, and it is asked only for a
  // source that has a form window.
  facts.IsFormDesignView = facts.IsFormSource && Commands.IsFormDesignViewActive && Commands.IsFormDesignViewActive();
  facts.IsNamed = !source->FileName.empty();
  facts.IsModified = IsSourceModified(source);
  facts.IsProjectOpen = ProjectSource != nullptr;
  // The UTF-8 flag of the record doubles as the encoding number of the menu.
  facts.Encoding = source->IsUtf8;
  facts.NewLine = source->NewLineType;
  return facts;
}

// A ready compiler brought its lists: the session's compiler version is recorded and
// every open source is scanned and coloured again with them.
void RefreshAfterCompilerReady() {
  SetHistorySessionVersion();
  for (const std::unique_ptr<SourceFile>& source : SourceList)
    if (source.get() != ProjectSource) source_editor::SourceTypeChanged(*source);
}

// Fills slots by plain assignment, which replaces whatever was there. Only the main window's
// gadget handler in ConnectDispatcher is chained to its predecessor.
void ConnectShellServices() {
  Build.RefreshAfterCompilerReady = RefreshAfterCompilerReady;
  Services.CreateTabBar = CreateSourceTabs;
  Services.WindowTitleSuffix = MainWindowTitleSuffix;
  Services.UpdateFileMonitorTimer = UpdateFileMonitorTimer;
  Services.StartSessionHistory = StartSourcesHistory;
  Services.CheckCrashedSessions = [] { CheckCrashedSessions(); };
  Services.RecordAllSourcesClosed = RecordSourcesClosed;
  // Sends the same code 2 and item -1 as the close event connected in ConnectDispatcher, so both
  // ways of closing the window take one path. Nothing is sent when the window is not open.
  Services.CloseSourceWindows = [] {
    if (pl::IsWindow(WINDOW_FileMonitor)) FileMonitorWindowEvents(2, -1);
  };
  Services.EndSessionHistory = [] { EndSessionHistory(); };
  Services.OpenSourceFile = [](const std::string& file) { OpenSourceFile(file, true); };
  // The project alone does not count: one element with a project open gives 1 > 1, false, while
  // one element without a project gives 1 > 0, true.
  Services.HasOpenSource = [] { return SourceList.size() > (ProjectSource ? 1u : 0u); };
  Services.NewSource = NewSourceTabChosen;
  // Gives 0 when there is no source or it has no editor. Both branches are cast so that the
  // conditional has one type.
  Services.ActiveSourceLineCount = [] {
    return ActiveSource && ActiveSource->Editor > 0 ? int64_t(pl::sci::GetLineCount(ActiveSource->Editor)) : int64_t(0);
  };
  Services.GotoSourceLine = [](int64_t line) {
    if (ActiveSource && ActiveSource->Editor > 0) pl::sci::GotoLine(ActiveSource->Editor, intptr_t(line - 1));
  };
}

void ConnectDispatcher() {
  Dispatch.AskSaveAllSources = AskSaveAllSources;
  Dispatch.KeepAllSourcesUnsaved = KeepAllSourcesUnsaved;
  Dispatch.CheckSourcesChangedOnDisk = CheckSourcesChangedOnDisk;
  Dispatch.RecordEditSnapshots = RecordSourcesSnapshots;
  Dispatch.ActivateMainEditor = [] {
    if (ActiveSource) source_editor::Focus(*ActiveSource);
  };
  Dispatch.OpenDroppedFile = [](const std::string& file) { return OpenSourceFile(file, true) != 0; };
  // The earlier handler is copied before the slot is overwritten and then captured by value;
  // reading the slot inside the new handler would make it call itself. Each run of this function
  // adds one more layer.
  auto gadgetEvent = Dispatch.MainWindowGadgetEvent;
  Dispatch.MainWindowGadgetEvent = [gadgetEvent](const WindowEvent& event) {
    // Events of the tab bar end here and never reach the earlier handler. A right click in the
    // editor opens its popup menu and is still passed on below.
    if (event.Gadget == GADGET_FilesPanel) return SourceTabsEvent(event);
    if (event.Type == pl::GadgetRightClick && ActiveSource && event.Gadget == ActiveSource->Editor)
      pl::DisplayPopupMenu(EditorPopupMenu, WINDOW_Main);
    if (gadgetEvent) gadgetEvent(event);
  };
  // Translates window events into the codes FileMonitorWindowEvents takes: 2 for closing, 1 for a
  // menu item, 3 for a left click on a gadget. Other events are ignored.
  SetWindowHandler(WINDOW_FileMonitor, [](const WindowEvent& event) -> int64_t {
    if (event.Kind == WindowEventKind::CloseWindow) FileMonitorWindowEvents(2, -1);
    else if (event.Kind == WindowEventKind::Menu) FileMonitorWindowEvents(1, event.MenuItem);
    else if (event.Kind == WindowEventKind::Gadget && event.Type == pl::GadgetLeftClick) FileMonitorWindowEvents(3, event.Gadget);
    return 0;
  });
}

}  // namespace

SourcesHost& IdeSourcesHost() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static IdeHost host;
  return host;
}

std::string FileStuffText(const std::string& key) { return Language("FileStuff", key); }

void ShowSourceStatus(const std::string& text, int64_t durationMs) { ShowStatusMessage(text, durationMs); }

void ShowSourceMessage(const std::string& text) { ShowMessageRequester("Mallowscript", text, 0); }

// Returns the requester's raw result, so the caller compares it itself, unlike AskYesNo of the
// host.
int AskSourceQuestion(const std::string& text, int flags) { return ShowMessageRequester("Mallowscript", text, flags); }

void OpenInFileViewer(const std::string& fileName) {
  // Without a connected viewer the user gets a catalog message naming the file instead.
  if (Services.OpenFileInFileViewer) return Services.OpenFileInFileViewer(fileName);
  ShowSourceMessage(LanguagePattern("FileStuff", "ViewerMissing", "%filename%", fileName));
}

void AddRecentSourceFile(const std::string& fileName, bool isProject) {
  // The menus are rebuilt only when AddRecentFile returns true.
  if (AddRecentFile(Prefs.RecentFiles, Prefs.RecentHistorySize, fileName, isProject)) RefreshRecentFilesMenu();
}

void RefreshRecentFilesMenu() {
  // Does nothing until the main window exists.
  if (pl::IsWindow(WINDOW_Main)) UpdateRecentFilesMenus();
}

void OpenRecentFileEntry(int entry) {
  // Checked before the subscript below, which uses the entry number itself, not the number less
  // one.
  if (entry < 1 || entry > 200) return;
  std::string file = settings_text::Trim(Prefs.RecentFiles[size_t(entry)]);
  if (file.empty()) return;
  // Entries 1 to 100 are source files and 101 to 200 are projects, so 100 opens a source and 101
  // loads a project.
  if (entry <= 100) OpenSourceFile(file, true);
  else CallService(Services.LoadProject, file);
}

// Has to run after the main window's own gadget handler is set: ConnectDispatcher wraps the one it
// finds, and a later plain assignment would cut off the tab events.
void ConnectSources() {
  source_editor::Connect();
  ConnectShellServices();
  ConnectDispatcher();
  ConnectCommands();
  // Prefs is read at each call, so a changed history size shows the next time the menu text is
  // asked for.
  MenuLists.RecentFileMenuText = [](int entry) {
    return RecentFileMenuText(Prefs.RecentFiles, Prefs.RecentHistorySize, entry);
  };
  MenuLists.SourceFacts = ActiveSourceFacts;
}
