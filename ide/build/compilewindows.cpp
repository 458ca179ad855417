// The compile windows: the progress window that is open while a compile of the IDE runs
// (status text, details list, progress bar, Abort), the warnings window of the last
// compile, whose double-click goes to a warning's line, and the macro error window.
#include "build/compilewindows.h"

#include "catalog.h"
#include "commands.h"
#include "dialogwindows.h"
#include "editor/editor.h"
#include "mainwindow.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/scintilla.h"
#include "platform/gui/windows.h"
#include "preferences/preferences.h"
#include "shell.h"
#include "sources/opensources.h"

#include <algorithm>

namespace {

constexpr int ReturnKey = 0xFF0D, EscapeKey = 0xFF1B;
constexpr int CloseShortcutEvent = 1;  // Return and Escape in the warnings and macro error windows

// Assigned by CreateCompilerGadgets from the id that ContainerGadget returns, since the frame has
// no fixed GADGET_ constant. LayoutCompilerWindow needs it to resize the frame.
int CompilerTextContainer = -1;     // the frame around the status text and Details
// Both heights are computed in LayoutCompilerWindow and used again by the Details toggle and by
// ShowErrorInCompilerWindow, so they must be set before either of those resizes the window.
int CompilerWindowSmallHeight = 0;  // details hidden; set when the window opens
int CompilerWindowLargeHeight = 0;  // details shown
int64_t WarningsSourceID = 0;       // the source active when the warnings window opened; 0 while closed

// A button pressed (its gadget also reports focus changes).
bool IsClick(const WindowEvent& event, int gadget) {
  return event.Kind == WindowEventKind::Gadget && event.Gadget == gadget && event.Type == pl::GadgetLeftClick;
}

int RequiredWidth(int gadget, int minimum) {
  int width = 0, height = 0;
  pl::GadgetRequiredSize(gadget, width, height);
  return std::max(width, minimum);
}

int RequiredHeight(int gadget, int minimum) {
  int width = 0, height = 0;
  pl::GadgetRequiredSize(gadget, width, height);
  return std::max(height, minimum);
}

// ---------------------------------------------------------------- progress window

void CreateCompilerGadgets() {
  // The text and the Details button belong to the frame until CloseGadgetList, so their positions
  // count from the frame's corner. The gadgets after it are placed from the window's corner.
  CompilerTextContainer = pl::ContainerGadget(-1, 5, 5, 190, 40);
  // The long text with a six-digit line count is only there to be measured: LayoutCompilerWindow
  // reserves its width, and OpenCompilerWindow then puts the short text in. Status texts with a
  // line counter therefore fit without a new layout.
  pl::TextGadget(GADGET_Compiler_Text, 15, 15, 120, 20,
                 Language("Compiler", "Compiling") + "  (999999 " + Language("Compiler", "Lines") + ")");
  pl::ButtonGadget(GADGET_Compiler_Details, 240, 15, 50, 20, Language("Compiler", "Details"), pl::ButtonToggle);
  pl::CloseGadgetList();
  pl::EditorGadget(GADGET_Compiler_List, 5, 55, 190, 100, pl::EditorReadOnly);
  // The range of 0 to 1000 is what makes the permille values of SetCompilerWindowProgress fit the
  // bar unscaled.
  pl::ProgressBarGadget(GADGET_Compiler_Progress, 5, 160, 190, 20, 0, 1000);
  pl::ButtonGadget(GADGET_Compiler_Abort, 145, 160, 50, 20, Language("Misc", "Abort"));
}

// Places the gadgets from their required sizes; the details lie below the small
// window's edge, so they are seen only at the large height.
void LayoutCompilerWindow() {
  int textWidth = 0, textHeight = 0;
  pl::GadgetRequiredSize(GADGET_Compiler_Text, textWidth, textHeight);
  int detailsWidth = RequiredWidth(GADGET_Compiler_Details, 60);
  int abortWidth = RequiredWidth(GADGET_Compiler_Abort, 60);
  int buttonHeight = RequiredHeight(GADGET_Compiler_Abort, 20);
  // The 40 pixels cover the margins around the text and the button. With a text of 250 and a
  // button of 60 the sum is 350, so the minimum of 400 wins.
  int width = std::max(400, textWidth + detailsWidth + 40);
  int small = 30 + std::max(textHeight, buttonHeight);
  // With a text 17 high and buttons 24 high, small is 30 + 24 = 54 and large is 54 + 24 + 265 =
  // 343. The list then covers 59 to 309 and the bar 314 to 338, which leaves a margin of 5 at the
  // bottom. A change to the list's height of 250 must also go into the 265 and the 260 below.
  CompilerWindowSmallHeight = small, CompilerWindowLargeHeight = small + buttonHeight + 265;
  pl::ResizeGadget(CompilerTextContainer, 5, 5, width - 10, small - 10);
  // Centres the text beside the button: with small at 54 and a text 17 high, it moves down by (54
  // - 17 - 30) / 2 = 3 pixels from the top margin of 10.
  pl::ResizeGadget(GADGET_Compiler_Text, 10, 10 + (small - textHeight - 30) / 2, textWidth, textHeight);
  pl::ResizeGadget(GADGET_Compiler_Details, width - 20 - detailsWidth, 10, detailsWidth, small - 30);
  pl::ResizeGadget(GADGET_Compiler_List, 5, small + 5, width - 10, 250);
  pl::ResizeGadget(GADGET_Compiler_Progress, 5, small + 260, width - abortWidth - 15, buttonHeight);
  pl::ResizeGadget(GADGET_Compiler_Abort, width - abortWidth - 5, small + 260, abortWidth, buttonHeight);
  // The choice made with the Details button in an earlier compile decides which height the window
  // opens at, and the toggle is set to match it.
  bool details = Prefs.Global.ShowCompilerProgress != 0;
  pl::SetGadgetState(GADGET_Compiler_Details, details);
  pl::ResizeWindow(WINDOW_Compiler, pl::Ignore, pl::Ignore, width, details ? CompilerWindowLargeHeight : small);
}

// Centres by the two windows' sizes: a main window at x 100 and 1000 wide puts a window 400 wide
// at 100 + 300 = 400. A negative result becomes 0, and the size is left as it is.
void CentreOnMainWindow(int window) {
  int x = pl::WindowX(WINDOW_Main) + (pl::WindowWidth(WINDOW_Main) - pl::WindowWidth(window)) / 2;
  int y = pl::WindowY(WINDOW_Main) + (pl::WindowHeight(WINDOW_Main) - pl::WindowHeight(window)) / 2;
  pl::ResizeWindow(window, std::max(x, 0), std::max(y, 0), pl::Ignore, pl::Ignore);
}

void EnableCompileItems(bool enable) {
  for (int item : {59, 52, 54}) DisableMenuAndToolbarItem(item, !enable);
}

// Closes the window outside a project build; the build core clears CompilerBusy. The
// main window takes input first, so the focus goes back to a window that can take it.
void CloseProgressWindow() {
  // Called before the progress window is closed, and also when there is none, so the main window
  // is enabled again in either case.
  EnableMainWindowAfterCompile();
  if (pl::IsWindow(WINDOW_Compiler)) pl::CloseWindow(WINDOW_Compiler);
  FlushEvents();
}

int64_t CompilerWindowEvents(const WindowEvent& event) {
  if (IsClick(event, GADGET_Compiler_Details)) {
    // The button's new state is kept in the preferences, so the next compile opens its window the
    // same way. Only the height changes here, because the gadgets already have their final places.
    Prefs.Global.ShowCompilerProgress = pl::GetGadgetState(GADGET_Compiler_Details) ? 1 : 0;
    int height = Prefs.Global.ShowCompilerProgress ? CompilerWindowLargeHeight : CompilerWindowSmallHeight;
    pl::ResizeWindow(WINDOW_Compiler, pl::Ignore, pl::Ignore, pl::Ignore, height);
  } else if (IsClick(event, GADGET_Compiler_Abort)) {
    CompilerAbortRequested = 1;  // the answer reader ends the compile at its next turn
    // During a compile the button only raises the flag and the window stays until the build ends.
    // Once CompilerBusy is 0, as when the button reads Close under an error, no reader is left to
    // act on the flag, so the window is closed here.
    if (!CompilerBusy) CloseProgressWindow();
  }
  return 0;
}

// ---------------------------------------------------------------- warnings window

void LayoutWarningsWindow() {
  // In a window of 500 by 300 with a button of 80 by 24, the list gets 490 by 251 and the button
  // sits at 210, 266. The list's size is held at 1 or more, so a very small window never asks for
  // a zero or negative size.
  int width = pl::WindowWidth(WINDOW_Warnings), height = pl::WindowHeight(WINDOW_Warnings);
  int buttonWidth = RequiredWidth(GADGET_Warnings_Close, 80);
  int buttonHeight = RequiredHeight(GADGET_Warnings_Close, 20);
  pl::ResizeGadget(GADGET_Warnings_List, 5, 5, std::max(width - 10, 1), std::max(height - buttonHeight - 25, 1));
  pl::ResizeGadget(GADGET_Warnings_Close, (width - buttonWidth) / 2, height - buttonHeight - 10, buttonWidth, buttonHeight);
}

void CloseWarningsWindow() {
  // Callers need not know whether the window is open: OpenCompilerWindow, OpenWarningsWindow and
  // the SourceClosing hook rely on this return.
  if (!pl::IsWindow(WINDOW_Warnings)) return;
  WarningsSourceID = 0;
  DialogWindowPosition& position = Prefs.Warning;
  // Position and size have to be read while the window still exists. They are stored at each
  // close, whatever MemorizeWindow says, unlike the macro error window's size.
  position.X = pl::WindowX(WINDOW_Warnings), position.Y = pl::WindowY(WINDOW_Warnings);
  position.Width = pl::WindowWidth(WINDOW_Warnings), position.Height = pl::WindowHeight(WINDOW_Warnings);
  pl::CloseWindow(WINDOW_Warnings);
  // The project's own source is left out, so the focus goes to an editor only when an ordinary
  // source is active.
  if (ActiveSource && ActiveSource != ProjectSource) FocusSourceEditor(*ActiveSource);
}

// A double-click: the warning's file opened (its own source when it has none) and its line selected.
void GotoWarning(int row) {
  // The row serves directly as an index into WarningList, so a negative or outdated row ends here
  // before the list is read.
  if (row < 0 || size_t(row) >= WarningList.size()) return;
  const WarningEntry& warning = WarningList[size_t(row)];
  SourceFile* source = nullptr;
  if (warning.File.empty()) {
    // Searching by id instead of keeping a pointer means a source that was closed in the meantime
    // gives null, and the double-click then does nothing.
    source = FindSourceByID(WarningsSourceID);
    if (source && warning.Line != -1) ChangeActiveSource(source);
  } else if (OpenSourceFile(warning.File, true)) {
    // OpenSourceFile only reports success, so the source is looked up by name afterwards.
    source = FindSourceByFileName(warning.File);
  }
  // A line of -1 means that the warning names no line: its file is still opened, but the caret
  // stays where it is.
  if (source && warning.Line != -1) SelectSourceLine(*source, warning.Line);
}

int64_t WarningsWindowEvents(const WindowEvent& event) {
  switch (event.Kind) {
    case WindowEventKind::SizeWindow: LayoutWarningsWindow(); break;
    case WindowEventKind::CloseWindow: CloseWarningsWindow(); break;
    case WindowEventKind::Menu:
      if (event.MenuItem == CloseShortcutEvent) CloseWarningsWindow();
      break;
    case WindowEventKind::Gadget:
      if (IsClick(event, GADGET_Warnings_Close)) CloseWarningsWindow();
      else if (event.Gadget == GADGET_Warnings_List && event.Type == pl::GadgetLeftDoubleClick)
        GotoWarning(pl::GetGadgetState(GADGET_Warnings_List));
      break;
    default: break;
  }
  return 0;
}

// ---------------------------------------------------------------- macro error window

void LayoutMacroErrorWindow() {
  int width = pl::WindowWidth(WINDOW_MacroError), height = pl::WindowHeight(WINDOW_MacroError);
  int buttonWidth = RequiredWidth(GADGET_MacroError_Close, 80);
  int buttonHeight = RequiredHeight(GADGET_MacroError_Close, 20);
  pl::ResizeGadget(GADGET_MacroError_Scintilla, 5, 5, std::max(width - 10, 1), std::max(height - buttonHeight - 25, 1));
  pl::ResizeGadget(GADGET_MacroError_Close, (width - buttonWidth) / 2, height - buttonHeight - 10, buttonWidth, buttonHeight);
}

void CloseMacroErrorWindow() {
  if (!pl::IsWindow(WINDOW_MacroError)) return;
  if (Prefs.Global.MemorizeWindow)
    Prefs.MacroErrorWidth = pl::WindowWidth(WINDOW_MacroError), Prefs.MacroErrorHeight = pl::WindowHeight(WINDOW_MacroError);
  pl::CloseWindow(WINDOW_MacroError);
}

int64_t MacroErrorWindowEvents(const WindowEvent& event) {
  // The title bar, the Return and Escape shortcuts and the Close button all lead to the same
  // close, which is also where the size is stored.
  bool close = event.Kind == WindowEventKind::CloseWindow ||
               (event.Kind == WindowEventKind::Menu && event.MenuItem == CloseShortcutEvent) ||
               IsClick(event, GADGET_MacroError_Close);
  if (close) CloseMacroErrorWindow();
  else if (event.Kind == WindowEventKind::SizeWindow) LayoutMacroErrorWindow();
  return 0;
}

// Both keys arrive as a Menu event whose MenuItem is CloseShortcutEvent, which is what the two
// window handlers compare with.
void AddCloseShortcuts(int window) {
  pl::AddKeyboardShortcut(window, ReturnKey, CloseShortcutEvent);
  pl::AddKeyboardShortcut(window, EscapeKey, CloseShortcutEvent);
}

}  // namespace

void EnableMainWindowAfterCompile() {
  // The items come back only if the compiler is ready, while the main window is enabled in any
  // case.
  EnableCompileItems(CompilerReady != 0);
  pl::DisableWindow(WINDOW_Main, false);
}

void OpenCompilerWindow() {
  // The warnings window goes before the list is cleared, because its rows are indexes into
  // WarningList. After that no window shows results of an earlier compile.
  CloseWarningsWindow();
  WarningList.clear();
  CloseMacroErrorWindow();
  // The window is created invisible and shown only after layout, first texts and centring, so the
  // gadgets' provisional places are not seen. The layout must come before the centring, which
  // needs the final width.
  if (pl::OpenWindow(WINDOW_Compiler, 0, 0, 400, 50, "Mallowscript", pl::WindowTitleBar | pl::WindowInvisible, WINDOW_Main) != -1) {
    CreateCompilerGadgets();
    LayoutCompilerWindow();
    pl::SetGadgetText(GADGET_Compiler_Text, Language("Compiler", "Compiling"));
    pl::SetGadgetText(GADGET_Compiler_List, Language("Compiler", "Compiling"));
    CentreOnMainWindow(WINDOW_Compiler);
    pl::HideWindow(WINDOW_Compiler, false);
  }
  EnableCompileItems(false);
  pl::DisableWindow(WINDOW_Main, true);
  FlushEvents();
  CompilerBusy = 1;
}

void AddCompilerWindowLine(const std::string& text) {
  // Lines that arrive while no progress window is open are dropped.
  if (!pl::IsGadget(GADGET_Compiler_List)) return;
  pl::AppendTextViewLine(GADGET_Compiler_List, text);
  pl::ScrollTextViewToEnd(GADGET_Compiler_List);
}

void SetCompilerWindowProgress(const std::string& status, int permille) {
  if (!pl::IsWindow(WINDOW_Compiler)) return;
  // Each value can be left out: an empty status keeps the text and a negative permille keeps the
  // bar. A call with an empty status and 250 moves the bar to a quarter and leaves the text alone.
  if (!status.empty()) pl::SetGadgetText(GADGET_Compiler_Text, status);
  if (permille >= 0) pl::SetGadgetState(GADGET_Compiler_Progress, permille);
}

bool ShowErrorInCompilerWindow(const std::string& text) {
  if (!pl::IsWindow(WINDOW_Compiler)) return false;
  pl::SetGadgetText(GADGET_Compiler_Text, Language("Misc", "Error"));  // the whole text is in the details
  pl::SetEditorTextLayout(GADGET_Compiler_List, true, false);
  AddCompilerWindowLine(text);
  // Only the label changes. The gadget is still Abort, and its branch in CompilerWindowEvents
  // closes the window once CompilerBusy is 0.
  pl::SetGadgetText(GADGET_Compiler_Abort, Language("Misc", "Close"));
  // The details are opened for this error without touching ShowCompilerProgress, so the next
  // compile opens at the height the user chose.
  pl::SetGadgetState(GADGET_Compiler_Details, 1);
  pl::ResizeWindow(WINDOW_Compiler, pl::Ignore, pl::Ignore, pl::Ignore, CompilerWindowLargeHeight);
  pl::SetActiveWindow(WINDOW_Compiler);
  pl::SetActiveGadget(GADGET_Compiler_Abort);
  return true;
}

void OpenWarningsWindow() {
  // Closing an open window first stores its place and size in Prefs.Warning, and the new window is
  // then opened with exactly those.
  CloseWarningsWindow();
  WarningsSourceID = ActiveSource ? ActiveSource->ID : 0;
  const DialogWindowPosition& position = Prefs.Warning;
  int flags = pl::WindowTitleBar | pl::WindowCloseButton | pl::WindowResizable | pl::WindowInvisible;
  if (pl::OpenWindow(WINDOW_Warnings, position.X, position.Y, position.Width, position.Height, Language("Misc", "WarningsTitle"),
                     flags, WINDOW_Main) == -1)
    return;
  // A coordinate of -1 stands for no remembered place.
  if (position.X == -1 || position.Y == -1) CentreOnMainWindow(WINDOW_Warnings);
  // The message column takes what the other two leave: 600 wide gives 390, and 40 + 140 for line
  // and file leave 30 for borders and the scroll bar. It never starts below 180.
  pl::ListIconGadget(GADGET_Warnings_List, 0, 0, 10, 10, Language("Compiler", "Warning"), std::max(position.Width - 210, 180));
  pl::AddGadgetColumn(GADGET_Warnings_List, 1, Language("Misc", "Line"), 40);
  pl::AddGadgetColumn(GADGET_Warnings_List, 2, Language("Misc", "File"), 140);
  // The rows are added in list order, which GotoWarning depends on; sorting them here would send a
  // double-click to the wrong warning. Line breaks separate the columns, and a line of -1 is shown
  // as an empty cell.
  for (const WarningEntry& warning : WarningList)
    pl::AddGadgetItem(GADGET_Warnings_List, -1,
                      warning.Message + "\n" + (warning.Line == -1 ? "" : std::to_string(warning.Line)) + "\n" + warning.DisplayFile);
  pl::ButtonGadget(GADGET_Warnings_Close, 0, 0, 80, 20, Language("Misc", "Close"));
  AddCloseShortcuts(WINDOW_Warnings);
  EnsureWindowOnScreen(WINDOW_Warnings);
  pl::HideWindow(WINDOW_Warnings, false);
  LayoutWarningsWindow();
  pl::SetActiveWindow(WINDOW_Warnings);
  pl::SetActiveGadget(GADGET_Warnings_Close);
}

void ShowMacroErrorWindow(int errorLine, const std::vector<std::string>& macroLines) {
  CloseMacroErrorWindow();
  int flags = pl::WindowTitleBar | pl::WindowCloseButton | pl::WindowResizable | pl::WindowInvisible | pl::WindowParentCentered;
  if (pl::OpenWindow(WINDOW_MacroError, 0, 0, Prefs.MacroErrorWidth, Prefs.MacroErrorHeight, Language("Misc", "MacroErrorTitle"),
                     flags, WINDOW_Main) == -1)
    return;
  int view = GADGET_MacroError_Scintilla;
  pl::ScintillaGadget(view, 0, 0, 10, 10);
  SetupCodeView(view, false);
  pl::ButtonGadget(GADGET_MacroError_Close, 0, 0, 80, 20, Language("Misc", "Close"));
  AddCloseShortcuts(WINDOW_MacroError);
  // IndentMacroLines returns the text together with the error's line in that text, so the
  // selection below uses its result and not errorLine. A tab length below 1 is raised to 1.
  MacroErrorView shown = IndentMacroLines(macroLines, errorLine, Prefs.Global.RealTab != 0, std::max(Prefs.Global.TabLength, 1));
  SetCodeViewText(view, shown.Text, ActiveSource && ActiveSource->IsUtf8);
  LayoutMacroErrorWindow();
  pl::HideWindow(WINDOW_MacroError, false);
  intptr_t line = shown.ErrorViewLine;
  // The scroll leaves four lines of context above the error: line index 20 scrolls by 16. For an
  // index below 4 the amount is negative and the view stays at the top.
  pl::sci::LineScroll(view, 0, line - 4);
  pl::sci::EnsureVisible(view, line);
  pl::sci::SetSelection(view, pl::sci::PositionFromLine(view, line), pl::sci::GetLineEndPosition(view, line));
  pl::SetActiveWindow(WINDOW_MacroError);
  pl::SetActiveGadget(GADGET_MacroError_Close);
}

void UpdateWarningsWindowTexts() {
  if (!pl::IsWindow(WINDOW_Warnings)) return;
  pl::SetWindowTitle(WINDOW_Warnings, Language("Misc", "WarningsTitle"));
  pl::SetGadgetColumnTitle(GADGET_Warnings_List, 0, Language("Compiler", "Warning"));
  pl::SetGadgetColumnTitle(GADGET_Warnings_List, 1, Language("Misc", "Line"));
  pl::SetGadgetColumnTitle(GADGET_Warnings_List, 2, Language("Misc", "File"));
  pl::SetGadgetText(GADGET_Warnings_Close, Language("Misc", "Close"));
  // The Close label may need another width in the new language, so the button is measured and
  // centred again.
  LayoutWarningsWindow();
}

void UpdateMacroErrorWindowTexts() {
  if (!pl::IsWindow(WINDOW_MacroError)) return;
  pl::SetWindowTitle(WINDOW_MacroError, Language("Misc", "MacroErrorTitle"));
  pl::SetGadgetText(GADGET_MacroError_Close, Language("Misc", "Close"));
  ApplyStylesToCodeView(GADGET_MacroError_Scintilla);
}

void SelectSourceLine(SourceFile& source, int line) {
  // A source without an editor and a line below 1, such as the -1 of a warning without a line, are
  // ignored.
  if (source.Editor < 0 || line < 1) return;
  GotoSourcePosition(source, line, 1);
  int editor = source.Editor;
  intptr_t index = line - 1;
  pl::sci::SetSelection(editor, pl::sci::PositionFromLine(editor, index), pl::sci::GetLineEndPosition(editor, index));
  FocusSourceEditor(source);
}

void ConnectCompileWindows() {
  SetWindowHandler(WINDOW_Compiler, CompilerWindowEvents);
  SetWindowHandler(WINDOW_Warnings, WarningsWindowEvents);
  SetWindowHandler(WINDOW_MacroError, MacroErrorWindowEvents);
  // The build core reaches these windows only through the hooks, so they have to be set before the
  // first compile starts.
  Build.CompileProgress = SetCompilerWindowProgress;
  Build.AddCompilerWindowLine = AddCompilerWindowLine;
  Build.CloseCompilerWindow = CloseProgressWindow;
  Build.OpenCompilerWindow = OpenCompilerWindow;
  Build.OpenWarningsWindow = OpenWarningsWindow;
  // The warnings belong to the source that was active: they go with it.
  Services.SourceClosing = [](int64_t id) {
    // Closing any other source leaves the warnings open.
    if (id == WarningsSourceID) CloseWarningsWindow();
  };
}
