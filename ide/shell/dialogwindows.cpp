// The dialog manager's toolkit interface over the platform's windows and
// gadgets; see dialogwindows.h.
#include "dialogwindows.h"

#include <algorithm>
#include <map>

#include "dialogdefinitions.h"
#include "utilities.h"
#include "windownumbers.h"
#include "platform/gui/app.h"
#include "platform/gui/fonts.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/scintilla.h"
#include "platform/gui/windows.h"

namespace {

// Turns the layout tree's requests into toolkit calls, so the layout rules hold no platform code.
// Opening a dialog by name looks up its definition, connects the font-change callback once and
// hands the definition to the layout code together with the one shared backend. From then on the
// tree calls that backend to make windows and gadgets, ask for their natural sizes and place them.
// Gadgets start at 0, 0 without a size and get their real place in a later ResizeGadget. The
// backend keeps just one thing of its own, the direction of each splitter; the rest is read back
// from the toolkit.
int NumberOrAny(int id) { return id == -1 ? -1 : id; }

// An attribute that is missing or empty gives the fallback, so each gadget kind chooses its own
// default: without MAX a progress bar runs to 100 and a track bar to 10.
int Attribute(const DialogRecord& record, const char* name, int fallback) {
  std::string value = DialogAttribute(record, name);
  return value.empty() ? fallback : ParseDialogNumber(value);
}

// A made gadget's number: the definition's, or the one the toolkit picked.
int Made(const DialogRecord& record, int result) { return record.Id != -1 ? record.Id : result; }

// A column's title is never cut, whatever font the desktop uses or language it is in.
void WidenToTitle(int gadget, int column) {
  // Widens only: a title needing 120 turns a column of 100 into 120 and leaves one of 300 alone.
  // The title must already be in the column, because the toolkit measures what the gadget holds.
  int titleWidth = pl::GadgetColumnTitleWidth(gadget, column);
  if (titleWidth > pl::GetGadgetColumnWidth(gadget, column)) pl::SetGadgetColumnWidth(gadget, column, titleWidth);
}

class PlatformDialogBackend : public DialogBackend {
 public:
  int OpenWindow(int number, const std::string& title, int flags, int parent) override {
    return pl::OpenWindow(NumberOrAny(number), 0, 0, 0, 0, title, flags, parent);
  }
  void CloseWindow(int window) override { pl::CloseWindow(window); }
  void AddWindowShortcut(int window, int shortcut, int item) override { pl::AddKeyboardShortcut(window, shortcut, item); }
  DialogGeometry WindowGeometry(int window) override {
    return {pl::WindowX(window), pl::WindowY(window), pl::WindowWidth(window), pl::WindowHeight(window)};
  }
  void MoveWindow(int window, int x, int y) override { pl::ResizeWindow(window, x, y, pl::Ignore, pl::Ignore); }
  void ResizeWindow(int window, int width, int height) override {
    // A window is kept at least 1 by 1, so a layout that comes out empty or negative never reaches
    // the toolkit as such a size. The position is left as it is.
    pl::ResizeWindow(window, pl::Ignore, pl::Ignore, std::max(1, width), std::max(1, height));
  }
  void SetWindowMinimumSize(int window, int width, int height) override { pl::SetWindowMinimumSize(window, width, height); }
  int MainWindow() override { return pl::IsWindow(WINDOW_Main) ? WINDOW_Main : -1; }
  int WindowState(int window) override { return pl::GetWindowState(window); }
  void MaximizeWindow(int window) override { pl::SetWindowState(window, pl::WindowStateMaximized); }
  void ShowWindow(int window) override { pl::HideWindow(window, false); }
  bool IsWindowShown(int window) override { return pl::IsWindowVisible(window); }
  void DisableWindow(int window) override { pl::DisableWindow(window, true); }
  void SetWindowTitle(int window, const std::string& title) override { pl::SetWindowTitle(window, title); }

  int CreateGadget(const DialogRecord& record, const std::string& text) override;
  void CloseGadgetList() override { pl::CloseGadgetList(); }
  void OpenGadgetList(int container) override { pl::OpenGadgetList(container); }
  // The page is appended, and Index is only used to open its list. Index must therefore equal the
  // number of pages added before, or the gadgets that follow land on another page.
  void AddPanelTab(int panel, int index, const std::string& title) override {
    pl::AddGadgetItem(panel, -1, title);
    pl::OpenGadgetList(panel, index);
  }
  void SetPanelTabTitle(int panel, int index, const std::string& title) override { pl::SetGadgetItemText(panel, index, title); }
  int PanelTabLabelHeight(int panel) override { return pl::GetGadgetAttribute(panel, pl::PanelTabLabelHeight); }
  int FrameLabelHeight(int frame) override { return pl::GetGadgetAttribute(frame, pl::FrameLabelHeight); }
  int CreateSplitter(const DialogRecord& record) override {
    int made = Made(record, pl::SplitterGadget(NumberOrAny(record.Id), 0, 0, 0, 0, record.Flags));
    // Keyed by the number Made settled on, since a record with Id -1 gets its number from the
    // toolkit. A number used again overwrites the old entry, so the direction is that of the
    // latest splitter.
    Vertical[made] = (record.Flags & 0x1) != 0;
    return made;
  }
  void OpenSplitterSide(int splitter, int side) override { pl::OpenGadgetList(splitter, side); }
  void SetSplitterMinimum(int splitter, int side, int size) override {
    pl::SetGadgetAttribute(splitter, side == 0 ? pl::SplitterFirstMinimum : pl::SplitterSecondMinimum, size);
  }
  // The sides' sizes follow from the divider, which the toolkit may not have placed yet.
  DialogSize SplitterSideSize(int splitter, int side) override {
    // A splitter not made by CreateSplitter has no entry and counts as one with its sides above
    // each other.
    bool vertical = Vertical[splitter];
    int width = pl::GadgetWidth(splitter), height = pl::GadgetHeight(splitter);
    int length = vertical ? width : height;
    int divider = pl::GetGadgetState(splitter);
    int first = pl::GetGadgetAttribute(splitter, pl::SplitterFirstMinimum);
    // A divider at 0 or below, or one that leaves less than 5 after it, is taken as not placed
    // yet; the first side's minimum stands in for it, or half the length without one. At length
    // 400 and divider 0, no minimum gives sides of 200 and 195, a minimum of 120 gives 120 and
    // 275. The inner max keeps the upper bound from going below 0 on a tiny splitter, as
    // std::clamp requires.
    if (divider <= 0 || divider > length - 5) divider = std::clamp(first > 0 ? first : length / 2, 0, std::max(0, length - 5));
    int sideLength = side == 0 ? divider : std::max(0, length - divider - 5);
    return vertical ? DialogSize{sideLength, height} : DialogSize{width, sideLength};
  }
  void SetScrollAreaInnerSize(int area, int width, int height) override {
    if (width != -1) pl::SetGadgetAttribute(area, pl::ScrollAreaInnerWidth, width);
    if (height != -1) pl::SetGadgetAttribute(area, pl::ScrollAreaInnerHeight, height);
  }
  void AddItem(int gadget, int position, const std::string& text, int flags) override {
    pl::AddGadgetItem(gadget, position, text, -1, flags);
  }
  void SetItemText(int gadget, int position, const std::string& text) override { pl::SetGadgetItemText(gadget, position, text); }
  void RemoveColumns(int gadget, int count) override {
    // Removes column 0 each time, because the remaining ones move down after a removal. Stops
    // early when the gadget has fewer columns than Count.
    for (int i = 0; i < count && pl::CountGadgetColumns(gadget) > 0; i++) pl::RemoveGadgetColumn(gadget, 0);
  }
  void AddColumn(int gadget, int position, const std::string& title, int width) override {
    pl::AddGadgetColumn(gadget, position, title, width);
    WidenToTitle(gadget, position);
  }
  void SetColumnTitle(int gadget, int column, const std::string& title) override {
    pl::SetGadgetColumnTitle(gadget, column, title);
    // A new title can be longer than the one the column was sized for. A shorter one does not
    // shrink the column again.
    WidenToTitle(gadget, column);
  }
  int GetSelection(int gadget) override { return pl::GetGadgetState(gadget); }
  void SetSelection(int gadget, int item) override { pl::SetGadgetState(gadget, item); }
  DialogSize RequiredSize(int gadget) override {
    DialogSize size;
    pl::GadgetRequiredSize(gadget, size.Width, size.Height);
    return size;
  }
  void ResizeGadget(int gadget, int x, int y, int width, int height) override {
    // A gadget may have a size of 0, unlike a window; a negative one, as when the space left is
    // smaller than the margins, becomes 0.
    pl::ResizeGadget(gadget, x, y, std::max(0, width), std::max(0, height));
  }
  void HideGadget(int gadget, bool hide) override { pl::HideGadget(gadget, hide); }
  void DisableGadget(int gadget) override { pl::DisableGadget(gadget, true); }
  void SetGadgetText(int gadget, const std::string& text) override { pl::SetGadgetText(gadget, text); }

 private:
  std::map<int, bool> Vertical;  // splitter -> its sides are next to each other
};

// Makes the gadget of a record's kind and returns its number through Made, so callers get the
// definition's number whenever it has one. Text is passed on only by the kinds that show it.
// Containers, panels and scroll areas leave their own gadget list open, which the caller closes
// with CloseGadgetList once the children are made.
int PlatformDialogBackend::CreateGadget(const DialogRecord& record, const std::string& text) {
  int n = NumberOrAny(record.Id), flags = record.Flags;
  int made = -1;
  switch (record.Kind) {
    case DialogKind::Button: made = pl::ButtonGadget(n, 0, 0, 0, 0, text, flags); break;
    case DialogKind::CheckBox: made = pl::CheckBoxGadget(n, 0, 0, 0, 0, text, flags); break;
    case DialogKind::Image: made = pl::ImageGadget(n, 0, 0, 0, 0, -1); break;
    case DialogKind::Option: made = pl::OptionGadget(n, 0, 0, 0, 0, text); break;
    case DialogKind::ListView: made = pl::ListViewGadget(n, 0, 0, 0, 0, flags); break;
    case DialogKind::ListIcon: made = pl::ListIconGadget(n, 0, 0, 0, 0, text, 300, flags); break;
    case DialogKind::Tree: made = pl::TreeGadget(n, 0, 0, 0, 0, flags); break;
    case DialogKind::Container: made = pl::ContainerGadget(n, 0, 0, 0, 0, flags); break;
    case DialogKind::ComboBox: made = pl::ComboBoxGadget(n, 0, 0, 0, 0, flags); break;
    case DialogKind::Text: made = pl::TextGadget(n, 0, 0, 0, 0, text, flags); break;
    case DialogKind::String: made = pl::StringGadget(n, 0, 0, 0, 0, text, flags); break;
    case DialogKind::Panel: made = pl::PanelGadget(n, 0, 0, 0, 0); break;
    case DialogKind::ScrollArea:
      // An inner size that is missing or negative starts as 0, so INNERWIDTH -1 gives 0;
      // SetScrollAreaInnerSize can change it later.
      made = pl::ScrollAreaGadget(n, 0, 0, 0, 0, std::max(0, Attribute(record, "INNERWIDTH", 0)),
                                  std::max(0, Attribute(record, "INNERHEIGHT", 0)), Attribute(record, "STEP", 10), flags);
      break;
    case DialogKind::Frame: made = pl::FrameGadget(n, 0, 0, 0, 0, text); break;
    case DialogKind::Editor:
      made = pl::EditorGadget(n, 0, 0, 0, 0, flags);
      // The editor is made without a text, so it is set afterwards, and only for a translated
      // record. Made is needed here already, as the number must be the one the gadget is known by.
      if (record.Translated) pl::SetGadgetText(Made(record, made), text);
      break;
    case DialogKind::Scintilla: made = pl::ScintillaGadget(n, 0, 0, 0, 0, nullptr); break;
    case DialogKind::ScrollBar:
      made = pl::ScrollBarGadget(n, 0, 0, 0, 0, Attribute(record, "MIN", 0), Attribute(record, "MAX", 100),
                                 Attribute(record, "PAGE", 10), (flags & 1) != 0);
      break;
    case DialogKind::ProgressBar: made = pl::ProgressBarGadget(n, 0, 0, 0, 0, Attribute(record, "MIN", 0), Attribute(record, "MAX", 100)); break;
    case DialogKind::TrackBar: made = pl::TrackBarGadget(n, 0, 0, 0, 0, Attribute(record, "MIN", 0), Attribute(record, "MAX", 10)); break;
    case DialogKind::ExplorerList: made = pl::ExplorerListGadget(n, 0, 0, 0, 0, text, flags); break;
    case DialogKind::ExplorerTree: made = pl::ExplorerTreeGadget(n, 0, 0, 0, 0, text, flags); break;
    case DialogKind::ExplorerCombo: made = pl::ExplorerComboGadget(n, 0, 0, 0, 0, text, flags); break;
    case DialogKind::Shortcut: made = pl::ShortcutGadget(n, 0, 0, 0, 0, 0); break;
    case DialogKind::ButtonImage: made = pl::ButtonImageGadget(n, 0, 0, 0, 0, -1, flags); break;
    case DialogKind::HyperLink: made = pl::HyperLinkGadget(n, 0, 0, 0, 0, text, Attribute(record, "COLOR", 0)); break;
    // Kinds without a case here make nothing. 0 is the value DialogElement::HasGadget reads as
    // having no gadget, so it must not go through Made, which could turn it into the record's Id.
    default: return 0;
  }
  return Made(record, made);
}

// Every element keeps a pointer to its backend, so this object has to outlive all dialog trees; a
// static one does. Sharing it also keeps the splitter directions of all dialogs in one map.
PlatformDialogBackend Backend;  // per process
// Set at the first known dialog, so RelayoutOpenDialogs is registered once however many dialogs
// are opened.
bool IsFontChangeConnected = false;

}  // namespace

DialogBackend& GuiDialogBackend() { return Backend; }

// An unknown name returns null before anything is connected or opened. The result is also null
// when the definition's first record is not a window, so callers must test it in either case.
DialogWindow* OpenDialogWindow(std::string_view Name, int ParentWindow, DialogWindowPosition* Position) {
  const DialogDefinition* definition = FindDialogDefinition(Name);
  if (!definition) return nullptr;
  if (!IsFontChangeConnected) IsFontChangeConnected = true, pl::OnDefaultFontChanged(RelayoutOpenDialogs);
  return OpenDialogWindow(*definition, ParentWindow, Position, Backend);
}

// Collects the desktops as edges instead of sizes: one of 1920 by 1080 at 1920, 0 becomes 1920, 0,
// 3840, 1080. OnScreenPosition then decides on the place from these.
void EnsureWindowOnScreen(int Window) {
  std::vector<DesktopEdges> desktops;
  for (int i = 0; i < pl::DesktopCount(); i++) {
    pl::Rect area = pl::DesktopArea(i);
    desktops.push_back({area.x, area.y, area.x + area.width, area.y + area.height});
  }
  // The height is not passed, since only the title band has to be reachable; a window reaching
  // below the desktop does not count as lost.
  WindowPlace place = OnScreenPosition(pl::WindowX(Window), pl::WindowY(Window), pl::WindowWidth(Window), desktops);
  // Moves only when the place differs, so a window that is already reachable is not touched. The
  // size stays the same.
  if (place.X != pl::WindowX(Window) || place.Y != pl::WindowY(Window)) pl::ResizeWindow(Window, place.X, place.Y, pl::Ignore, pl::Ignore);
}

void BringWindowToFront(int Window) { pl::SetActiveWindow(Window); }
