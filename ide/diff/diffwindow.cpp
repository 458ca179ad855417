// The diff window: at most one, with two views side by side or stacked, a
// directory list above them or alone, the toolbar and its commands, the busy
// text shown while comparing, and closing with the stored geometry.
#include "diff_private.h"

#include <algorithm>
#include <tuple>

#include "dialogwindows.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/menus.h"
#include "platform/gui/scintilla.h"
#include "platform/gui/windows.h"
#include "preferences.h"
#include "shell.h"
#include "sources/opensources.h"

// Holds the shared DiffState and turns window, toolbar and list events into actions on it. Events
// enter through DiffWindowEvents; RunCommand and GadgetEvent then reload, refill or restyle what
// is affected. DiffState.Mode has to match the gadgets that exist, so SetDiffWindowMode changes
// both together, and the layout and toolbar code read the mode to know what to address. While
// IsBusy is set, commands are dropped and closing is put off until the comparison has ended.
// Closing releases the texts but keeps the file names and the source ID.
DiffToolState DiffState;

namespace {

constexpr int ReturnKey = 0xFF0D;
constexpr int Margin = 5;

// A separator may leave ToolTipKey null because CreateDiffToolbar moves on before reading it. A
// toggle also needs its state set at the end of that method, as Colors and Vertical have.
struct ToolbarButton {
  int Command;   // 0: a separator
  int Image;     // the theme image
  const char* ToolTipKey;
  bool IsToggle;
};
constexpr ToolbarButton ToolbarButtons[] = {
    {DiffShowTool, 198, "ShowTool", false}, {DiffOpenLeft, 189, "Open1", false},
    {DiffOpenRight, 190, "Open2", false},   {0, 0, nullptr, false},
    {DiffColors, 192, "Colors", true},      {DiffVertical, 194, "Vertical", true},
    {DiffHideFiles, 195, "HideFiles", false}, {0, 0, nullptr, false},
    {DiffSwap, 193, "Swap", false},         {DiffRefresh, 191, "Refresh", false},
    {0, 0, nullptr, false},                 {DiffPrevious, 196, "Up", false},
    {DiffNext, 197, "Down", false},
};

bool HasList() { return DiffState.Mode != DiffWindowMode::TwoViews; }
bool HasViews() { return DiffState.Mode != DiffWindowMode::ListOnly; }

int GadgetAreaHeight() { return pl::WindowHeight(WINDOW_Diff) - pl::ToolbarHeight(DiffState.Toolbar); }

// Also called for a language change, hence the release of the old toolbar. Toggle states are set
// here, but disabling is left to UpdateDiffToolbar, which has to run afterwards.
void CreateDiffToolbar() {
  if (DiffState.Toolbar != -1) pl::FreeToolbar(DiffState.Toolbar);
  DiffState.Toolbar = pl::CreateToolbar(-1, WINDOW_Diff);
  for (const ToolbarButton& button : ToolbarButtons) {
    if (!button.Command) {
      pl::ToolbarSeparator(DiffState.Toolbar);
      continue;
    }
    pl::ToolbarImageButton(DiffState.Toolbar, button.Command, button.Image, button.IsToggle);
    pl::ToolbarToolTip(DiffState.Toolbar, button.Command, DiffText(button.ToolTipKey));
  }
  pl::SetToolbarButtonState(DiffState.Toolbar, DiffColors, Prefs.Diff.Colors != 0);
  pl::SetToolbarButtonState(DiffState.Toolbar, DiffVertical, Prefs.Diff.Vertical != 0);
}

void CreateViewContainer(int container, int title, int view) {
  pl::ContainerGadget(container, 0, 0, 100, 100);
  pl::TextGadget(title, 0, 0, 100, 20, "", pl::TextBorder);
  pl::ScintillaGadget(view, 0, 20, 100, 80, [](int gadget, const SCNotification& notification) {
    if (notification.nmhdr.code == SCN_UPDATEUI || notification.nmhdr.code == SCN_ZOOM) SyncDiffViews(gadget);
  });
  pl::CloseGadgetList();
}

// The two titled views in their splitter, in the window's own gadget list. Moving a
// gadget out of a splitter side is not possible, so a layout that drops the list
// splitter frees it with the views inside and makes the views again.
void CreateViewArea() {
  pl::UseGadgetList(WINDOW_Diff);
  CreateViewContainer(GADGET_Diff_Container1, GADGET_Diff_Title1, GADGET_Diff_File1);
  CreateViewContainer(GADGET_Diff_Container2, GADGET_Diff_Title2, GADGET_Diff_File2);
  // The preference is the inverse of the splitter flag: Vertical set means no SplitterVertical,
  // and ToggleVertical negates it in the same way.
  pl::SplitterGadget(GADGET_Diff_Splitter, Margin, Margin, 100, 100, Prefs.Diff.Vertical ? 0 : pl::SplitterVertical);
  pl::SetSplitterSide(GADGET_Diff_Splitter, 0, GADGET_Diff_Container1);
  pl::SetSplitterSide(GADGET_Diff_Splitter, 1, GADGET_Diff_Container2);
  pl::SetGadgetAttribute(GADGET_Diff_Splitter, pl::SplitterFirstMinimum, 80);
  pl::SetGadgetAttribute(GADGET_Diff_Splitter, pl::SplitterSecondMinimum, 80);
  // New views start unscrolled. Values left from freed views would make SyncDiffViews take a
  // scroll for already mirrored, or mirror one that never happened.
  DiffState.MirrorXOffset = 0;
  DiffState.MirrorFirstLine = 0;
  DiffState.MirrorZoom = pl::sci::GetZoom(GADGET_Diff_File1);
  PrepareDiffView(GADGET_Diff_File1);
  PrepareDiffView(GADGET_Diff_File2);
}

void CreateDirectoryList() {
  pl::UseGadgetList(WINDOW_Diff);
  // The title lies outside the list splitter and survives when that is freed with the list, so it
  // may already exist.
  if (!pl::IsGadget(GADGET_Diff_FileTitle)) pl::TextGadget(GADGET_Diff_FileTitle, 0, 0, 100, 30, "", pl::TextBorder);
  pl::ListIconGadget(GADGET_Diff_Files, 0, 0, 100, 100, DiffText("Filename"), 250, pl::ListGridLines);
  pl::AddGadgetColumn(GADGET_Diff_Files, 1, DiffText("State"), 100);
  pl::AddGadgetColumn(GADGET_Diff_Files, 2, DiffText("Date1"), 130);
  pl::AddGadgetColumn(GADGET_Diff_Files, 3, DiffText("Date2"), 130);
}

// The list above the views, both in the list splitter.
void CreateListSplitter() {
  pl::UseGadgetList(WINDOW_Diff);
  pl::SplitterGadget(GADGET_Diff_Splitter2, Margin, Margin, 100, 100, 0);
  pl::SetSplitterSide(GADGET_Diff_Splitter2, 0, GADGET_Diff_Files);
  pl::SetSplitterSide(GADGET_Diff_Splitter2, 1, GADGET_Diff_Splitter);
  pl::HideGadget(GADGET_Diff_Splitter, false);
  pl::SetGadgetAttribute(GADGET_Diff_Splitter2, pl::SplitterFirstMinimum, 80);
  pl::SetGadgetAttribute(GADGET_Diff_Splitter2, pl::SplitterSecondMinimum, 80);
}

void StoreGeometry() {
  if (!Prefs.Global.MemorizeWindow) return;
  int state = pl::GetWindowState(WINDOW_Diff);
  // A minimised window keeps the last stored geometry. A maximised one changes only the flag, so
  // the normal position and size remain for the next opening.
  if (state == pl::WindowStateMinimized) return;
  DialogWindowPosition& output = Prefs.Diff.Output;
  output.IsMaximized = state == pl::WindowStateMaximized;
  if (!output.IsMaximized)
    output = {pl::WindowX(WINDOW_Diff), pl::WindowY(WINDOW_Diff), pl::WindowWidth(WINDOW_Diff),
              pl::WindowHeight(WINDOW_Diff), 0};
}

// With Swapped set, the left button gives true != true, so it opens the second input. The first
// side of a source comparison is looked up by ID, and nothing happens if no source is found.
void OpenShownFile(bool isLeft) {
  bool isFirst = isLeft != DiffState.Swapped;
  if (DiffState.CompareKind == DiffCompareKind::TwoFiles) {
    OpenSourceFile(isFirst ? DiffState.FileName1 : DiffState.FileName2, true);
  } else if (isFirst) {
    if (SourceFile* source = FindSourceByID(DiffState.ComparedSourceID)) ChangeActiveSource(source);
  } else {
    OpenSourceFile(DiffState.FileName2, true);
  }
}

// A source is compared with its own file: after a Save As that is the new one.
void CompareSourceWithItsFileAgain(bool raise) {
  // Falls back to the file compared last when the source is gone or has no name yet.
  SourceFile* source = FindSourceByID(DiffState.ComparedSourceID);
  std::string file = source && !source->FileName.empty() ? source->FileName : DiffState.FileName2;
  DiffSourceWithFile(source, file, DiffState.Swapped, raise);
}

void RefreshComparison() {
  if (HasList())
    CompareDirectories(DiffState.Directory1, DiffState.Directory2, DiffState.Pattern, DiffState.Swapped,
                       DiffState.Mode);
  if (!HasViews()) return;
  if (DiffState.CompareKind == DiffCompareKind::TwoFiles) {
    if (!DiffState.FileName1.empty())
      LoadAndCompareFiles(DiffState.FileName1, DiffState.FileName2, DiffState.Swapped, DiffState.Mode);
  } else {
    CompareSourceWithItsFileAgain(true);
  }
}

void ToggleColors() {
  if (!HasViews()) return;
  Prefs.Diff.Colors = !Prefs.Diff.Colors;
  pl::SetToolbarButtonState(DiffState.Toolbar, DiffColors, Prefs.Diff.Colors != 0);
  FillDiffView(true, false);
  FillDiffView(false, false);
}

void ToggleVertical() {
  if (!HasViews()) return;
  Prefs.Diff.Vertical = !Prefs.Diff.Vertical;
  pl::SetSplitterVertical(GADGET_Diff_Splitter, !Prefs.Diff.Vertical);
  pl::SetToolbarButtonState(DiffState.Toolbar, DiffVertical, Prefs.Diff.Vertical != 0);
  LayoutDiffViews();
}

// Neither reads nor compares again: inputs and blocks keep their first and second roles, and only
// the side they are shown on changes. The views need a full refill because their content is built
// for the swapped state.
void Swap() {
  DiffState.Swapped = !DiffState.Swapped;
  if (HasList()) FillDirectoryList();
  if (!HasViews()) return;
  SetDiffTitles();
  FillDiffView(true, true);
  FillDiffView(false, true);
  GoToDifference(GADGET_Diff_File1, true, true);
}

// A double-click or Return on a row that exists on both sides shows that pair.
void OpenSelectedPair() {
  if (!HasList()) return;
  int row = pl::GetGadgetState(GADGET_Diff_Files);
  if (row < 0 || row >= int(DiffState.Results.size())) return;
  const DirCompareEntry& entry = DiffState.Results[size_t(row)];
  if (entry.State != DirCompareState::Modified && entry.State != DirCompareState::Unchanged) return;
  // Names are appended directly, so both directories must end with a separator. ListAndViews
  // brings the views in if only the list was shown.
  LoadAndCompareFiles(DiffState.Directory1 + entry.Name, DiffState.Directory2 + entry.Name, false,
                      DiffWindowMode::ListAndViews);
}

void RunCommand(int command) {
  bool inViews = HasViews();
  switch (command) {
    case DiffOpenLeft: if (inViews) OpenShownFile(true); break;
    case DiffOpenRight: if (inViews) OpenShownFile(false); break;
    case DiffRefresh: RefreshComparison(); break;
    case DiffColors: ToggleColors(); break;
    case DiffSwap: Swap(); break;
    case DiffVertical: ToggleVertical(); break;
    case DiffHideFiles:
      if (DiffState.Mode == DiffWindowMode::ListAndViews) SetDiffWindowMode(DiffWindowMode::ListOnly);
      break;
    case DiffShowTool: OpenDiffDialog(); break;
    case DiffPrevious:
    case DiffNext: GoToDifference(pl::GetActiveGadget(), command == DiffNext, false); break;
    case DiffReturn:
      // The shortcut belongs to the whole window, so Return in a view arrives here too and must
      // not open the selected pair.
      if (HasList() && pl::GetActiveGadget() == GADGET_Diff_Files) OpenSelectedPair();
      break;
    default: break;
  }
}

void GadgetEvent(const WindowEvent& event) {
  if (event.Gadget == GADGET_Diff_Splitter) {
    // Dragging this splitter resizes the containers but not the title and view inside them.
    LayoutDiffViews();
  } else if (event.Gadget == GADGET_Diff_Files) {
    if (event.Type == pl::GadgetLeftDoubleClick) OpenSelectedPair();
    else UpdateDiffToolbar();
  }
}

}  // namespace

std::string DiffText(const char* key) { return Language("Diff", key); }

// A second call only raises the window and leaves mode and content alone. If the window cannot be
// created the method returns quietly, so callers have to test IsWindow afterwards, as
// ShowComparison does.
void OpenDiffWindow() {
  if (pl::IsWindow(WINDOW_Diff)) return BringWindowToFront(WINDOW_Diff);
  const DialogWindowPosition& output = Prefs.Diff.Output;
  int width = std::max(output.Width, 200), height = std::max(output.Height, 200);
  int flags = pl::WindowTitleBar | pl::WindowCloseButton | pl::WindowMinimizeButton | pl::WindowMaximizeButton |
              pl::WindowResizable | pl::WindowInvisible;
  if (output.X == -1 && output.Y == -1) flags |= pl::WindowScreenCentered;
  if (pl::OpenWindow(WINDOW_Diff, output.X, output.Y, width, height, DiffText("Title"), flags, WINDOW_Main) == -1)
    return;
  pl::SetWindowMinimumSize(WINDOW_Diff, 200, 200);
  DiffState.Toolbar = -1;
  CreateDiffToolbar();
  pl::AddKeyboardShortcut(WINDOW_Diff, ReturnKey, DiffReturn);
  pl::TextGadget(GADGET_Diff_Busy, 0, 0, 10, 10, DiffText("Busy"));
  pl::HideGadget(GADGET_Diff_Busy, true);
  DiffState.Mode = DiffWindowMode::TwoViews;
  // CloseDiffWindow leaves IsCloseAsked set after a delayed close; without this reset the next
  // comparison would close its window as soon as it ended.
  DiffState.IsBusy = DiffState.IsCloseAsked = false;
  CreateViewArea();
  UpdateDiffToolbar();
  EnsureWindowOnScreen(WINDOW_Diff);
  pl::HideWindow(WINDOW_Diff, false);
  if (output.IsMaximized) pl::SetWindowState(WINDOW_Diff, pl::WindowStateMaximized);
  LayoutDiffWindow();
}

// The waiting loop of a comparison pumps events, so these can arrive in the middle of one.
// Resizing and closing are handled even then; menu and gadget events are dropped, not queued.
int64_t DiffWindowEvents(const WindowEvent& event) {
  switch (event.Kind) {
    case WindowEventKind::SizeWindow: LayoutDiffWindow(); break;
    case WindowEventKind::CloseWindow: CloseDiffWindow(); break;
    case WindowEventKind::Menu:
      if (!DiffState.IsBusy) RunCommand(event.MenuItem);
      break;
    case WindowEventKind::Gadget:
      if (!DiffState.IsBusy) GadgetEvent(event);
      break;
    default: break;
  }
  return 0;
}

void LayoutDiffWindow() {
  if (!pl::IsWindow(WINDOW_Diff)) return;
  int width = pl::WindowWidth(WINDOW_Diff), height = GadgetAreaHeight();
  if (!HasList()) {
    pl::ResizeGadget(GADGET_Diff_Splitter, Margin, Margin, width - 2 * Margin, height - 2 * Margin);
  } else {
    int titleWidth, titleHeight;
    pl::GadgetRequiredSize(GADGET_Diff_FileTitle, titleWidth, titleHeight);
    titleHeight = std::max(titleHeight, 30);
    pl::ResizeGadget(GADGET_Diff_FileTitle, Margin, Margin, width - 2 * Margin, titleHeight);
    int below = DiffState.Mode == DiffWindowMode::ListAndViews ? GADGET_Diff_Splitter2 : GADGET_Diff_Files;
    // With a title 30 high and an area of 370, the lower gadget starts at 37 and is 328 high,
    // ending at 365 and leaving the margin of 5 below.
    pl::ResizeGadget(below, Margin, titleHeight + 7, width - 2 * Margin, height - titleHeight - 12);
  }
  int busyWidth, busyHeight;
  pl::GadgetRequiredSize(GADGET_Diff_Busy, busyWidth, busyHeight);
  pl::ResizeGadget(GADGET_Diff_Busy, (width - busyWidth) / 2, (height - busyHeight) / 2, busyWidth, busyHeight);
  LayoutDiffViews();
}

void LayoutDiffViews() {
  int titleWidth, titleHeight;
  // The first title is measured for both sides, so the two views start at the same height. In a
  // container 200 high with a title of 18, the view starts at 20 and gets 180.
  pl::GadgetRequiredSize(GADGET_Diff_Title1, titleWidth, titleHeight);
  titleHeight = std::max(titleHeight, 18);
  for (auto [container, title, view] : {std::tuple{GADGET_Diff_Container1, GADGET_Diff_Title1, GADGET_Diff_File1},
                                        std::tuple{GADGET_Diff_Container2, GADGET_Diff_Title2, GADGET_Diff_File2}}) {
    int width = pl::GadgetWidth(container), height = pl::GadgetHeight(container);
    pl::ResizeGadget(title, 0, 0, width, titleHeight);
    pl::ResizeGadget(view, 0, titleHeight + 2, width, std::max(height - titleHeight - 2, 0));
  }
}

// Switches by freeing and creating gadgets, with Mode holding the old value until they are in
// place. A list added to TwoViews and views that are made again start out empty; the caller has to
// fill them.
void SetDiffWindowMode(DiffWindowMode mode) {
  if (mode == DiffState.Mode || !pl::IsWindow(WINDOW_Diff)) return;
  DiffWindowMode from = DiffState.Mode;
  if (from == DiffWindowMode::ListAndViews) {
    pl::FreeGadget(GADGET_Diff_Splitter2);  // with the list and the views in it
    // The views went with the splitter, so every way out of this mode needs new ones, even
    // ListOnly, which then hides them.
    CreateViewArea();
    if (mode == DiffWindowMode::ListOnly) CreateDirectoryList();
  } else if (from == DiffWindowMode::ListOnly && mode == DiffWindowMode::TwoViews) {
    pl::FreeGadget(GADGET_Diff_Files);
  } else if (from == DiffWindowMode::TwoViews) {
    CreateDirectoryList();
  }
  if (mode == DiffWindowMode::TwoViews) {
    if (pl::IsGadget(GADGET_Diff_FileTitle)) pl::FreeGadget(GADGET_Diff_FileTitle);
    pl::HideGadget(GADGET_Diff_Splitter, false);
  } else if (mode == DiffWindowMode::ListAndViews) {
    CreateListSplitter();
  } else {
    pl::HideGadget(GADGET_Diff_Splitter, true);
  }
  DiffState.Mode = mode;
  UpdateDiffToolbar();
  LayoutDiffWindow();
  // Only this change replaces a filled list by a new empty one.
  if (from == DiffWindowMode::ListAndViews && mode == DiffWindowMode::ListOnly) FillDirectoryList();
}

void ShowDiffBusy(bool isBusy) {
  if (!pl::IsWindow(WINDOW_Diff)) return;
  pl::SetGadgetText(GADGET_Diff_Busy, DiffText("Busy"));
  pl::HideGadget(GADGET_Diff_Busy, !isBusy);
  // In ListAndViews the view splitter sits inside the list splitter and is hidden along with it,
  // so it is not touched here.
  if (DiffState.Mode == DiffWindowMode::TwoViews) pl::HideGadget(GADGET_Diff_Splitter, isBusy);
  else pl::HideGadget(GADGET_Diff_FileTitle, isBusy);
  if (DiffState.Mode == DiffWindowMode::ListAndViews) pl::HideGadget(GADGET_Diff_Splitter2, isBusy);
  if (DiffState.Mode == DiffWindowMode::ListOnly) pl::HideGadget(GADGET_Diff_Files, isBusy);
  // Also when the content returns: a title filled while hidden was measured at no height.
  LayoutDiffWindow();
}

// Swap, refresh and the step commands stay available in each mode; the four commands in the loop
// act on the views and do nothing without them.
void UpdateDiffToolbar() {
  if (DiffState.Toolbar == -1) return;
  bool isListOnly = DiffState.Mode == DiffWindowMode::ListOnly;
  for (int command : {DiffOpenLeft, DiffOpenRight, DiffColors, DiffVertical})
    pl::DisableToolbarButton(DiffState.Toolbar, command, isListOnly);
  pl::DisableToolbarButton(DiffState.Toolbar, DiffHideFiles, DiffState.Mode != DiffWindowMode::ListAndViews);
}

void CloseDiffWindow() {
  if (!pl::IsWindow(WINDOW_Diff)) return;
  if (DiffState.IsBusy) {  // the comparison reads the inputs: it closes the window when done
    DiffState.IsCloseAsked = true;
    return;
  }
  // Reads the position from the window, so it has to precede CloseWindow.
  StoreGeometry();
  pl::CloseWindow(WINDOW_Diff);
  DiffState.Toolbar = -1;
  DiffState.Blocks = {};
  DiffState.First = {};
  DiffState.Second = {};
  DiffState.Mode = DiffWindowMode::TwoViews;
}

void CloseDiffOfSource(int64_t sourceId) {
  if (pl::IsWindow(WINDOW_Diff) && DiffState.CompareKind == DiffCompareKind::SourceWithFile &&
      DiffState.ComparedSourceID == sourceId)
    CloseDiffWindow();
}

// Passing false updates the views without raising the window; while a comparison runs,
// DiffSourceWithFile returns at once and nothing is updated.
void RefreshDiffOfSource(int64_t sourceId) {
  if (pl::IsWindow(WINDOW_Diff) && DiffState.CompareKind == DiffCompareKind::SourceWithFile &&
      DiffState.ComparedSourceID == sourceId && HasViews())
    CompareSourceWithItsFileAgain(false);
}

void UpdateDiffWindowLanguage() {
  if (!pl::IsWindow(WINDOW_Diff)) return;
  pl::SetWindowTitle(WINDOW_Diff, DiffText("Title"));
  pl::SetGadgetText(GADGET_Diff_Busy, DiffText("Busy"));
  if (HasViews()) {
    FillDiffView(true, false);
    FillDiffView(false, false);
  }
  // Tooltip texts are set only when the toolbar is made, so a new language needs a new one. The
  // layout comes last because it measures the title and busy texts and the toolbar's height.
  CreateDiffToolbar();
  if (HasList()) FillDirectoryList();
  UpdateDiffToolbar();
  LayoutDiffWindow();
}
