// The library viewer: the libraries of the running program, the objects of
// the chosen one in the columns the program names, and the chosen object's
// text beside a viewer's display of its data (a built-in image or XML viewer,
// or a plug-in). One per session, in window slot 7; the web view session shows
// "No Information".
#include <algorithm>

#include "datawindows.h"
#include "debugger_private.h"
#include "dialogwindows.h"
#include "libraryplugins.h"
#include "paneltools.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/windows.h"
#include "platform/system/files.h"
#include "shell.h"

namespace {

// Runs the library viewer window as a chain of questions and answers. Opening it asks for the
// libraries (24); the list (29) fills the combo and selects the first library, which asks for its
// objects (25); the object list (30) fills the rows, and choosing one asks for its text (26) and
// viewer data (27). Answers arrive later in HandleLibraryViewerCommand, so each is compared with
// the present choice and dropped when it no longer fits. CurrentLibrary also decides which viewer
// owns the shown object, so that object must be freed before the library changes.
int& Setting(const char* key) { return DebuggerSetting(key); }
std::string Text(const char* key) { return Language("Debugger", key); }

bool IsStopped(const RunningDebugger& d) { return d.State == 3 || d.State == 7 || d.State == 8 || d.State == 9; }

// The id as the program holds it in memory, lowest byte first and as wide as its pointers:
// 0x12345678 in a 32-bit program gives 78 56 34 12.
std::string IdBytes(const RunningDebugger& d, int64_t id) {
  std::string bytes(d.Is64Bit ? 8 : 4, '\0');
  for (size_t k = 0; k < bytes.size(); k++) bytes[k] = char(uint64_t(id) >> (8 * k));
  return bytes;
}

// Null without a list, with no library chosen (-1) or with an index past the end. The pointer
// leads into g.Libraries and ends when a new list arrives.
const DebuggerLibraryInfo* CurrentInfo(DebuggerWindowGadgets& g) {
  if (!g.Libraries || g.CurrentLibrary < 0 || size_t(g.CurrentLibrary) >= g.Libraries->size()) return nullptr;
  return &(*g.Libraries)[size_t(g.CurrentLibrary)];
}

// The viewer of the current library when it sends viewer data; the plug-ins
// are read the first time such a library is shown.
LibraryViewerPlugin* CurrentViewer(DebuggerWindowGadgets& g) {
  const DebuggerLibraryInfo* info = CurrentInfo(g);
  if (!info || !(info->LibraryFlags & 4)) return nullptr;
  // Returns at once after its first call, so it may run on each lookup.
  LoadLibraryViewerPlugins(InstallPath);
  return FindLibraryViewer(info->LibraryIdString);
}

// The viewer is found through CurrentLibrary and g.Libraries, so both must still name the library
// that made the object. The viewer removes its object first, while the container holding it still
// exists. With nothing shown this does nothing, so it may be called twice.
void FreeShownObject(DebuggerWindowGadgets& g) {
  if (!g.ShownLibraryObject) return;
  if (LibraryViewerPlugin* viewer = CurrentViewer(g)) viewer->RemoveObject(g.ShownLibraryObject);
  pl::FreeGadget(g.LibraryViewerDisplay);
  g.ShownLibraryObject = nullptr, g.LibraryViewerDisplay = 0;
}

void ClearDisplay(DebuggerWindowGadgets& g) {
  pl::ClearGadgetItems(g.LibraryViewerList);
  pl::SetGadgetText(g.LibraryViewerText, "");
  // A list keeps its first column: it goes back to an empty title.
  for (int column = pl::CountGadgetColumns(g.LibraryViewerList) - 1; column > 0; column--) pl::RemoveGadgetColumn(g.LibraryViewerList, column);
  pl::SetGadgetColumnTitle(g.LibraryViewerList, 0, "");
  g.LibraryObjectIds.clear();
  g.CurrentLibraryObject = -1, g.CurrentLibraryObjectId = -1;
  // CurrentLibrary is left alone by ClearDisplay, because this call still needs it to find the
  // viewer; callers change it afterwards.
  FreeShownObject(g);
}

// Expects a list with one untitled column, as ClearDisplay or a new window leaves it; otherwise
// the new columns would join those of the library before. An index outside the list changes
// nothing.
void SelectLibrary(RunningDebugger& d, int index) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  if (!g.Libraries || index < 0 || size_t(index) >= g.Libraries->size()) return;
  int column = 0;
  for (const LibraryColumn& entry : LibraryColumns((*g.Libraries)[size_t(index)].ColumnTitles)) {
    if (column == 0) pl::SetGadgetColumnTitle(g.LibraryViewerList, 0, entry.Title), pl::SetGadgetColumnWidth(g.LibraryViewerList, 0, entry.Width);
    else pl::AddGadgetColumn(g.LibraryViewerList, column, entry.Title, entry.Width);
    column++;
  }
  SendDebuggerCommand(d, 25, index);
  // Must be set for the answer to count: TakeObjects drops an object list whose library is not the
  // current one.
  g.CurrentLibrary = index, g.CurrentLibraryObject = -1, g.CurrentLibraryObjectId = -1;
}

void SelectObject(RunningDebugger& d, int index) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  // Row -1, when nothing is selected, ends here too, and the object shown before stays.
  if (index < 0 || size_t(index) >= g.LibraryObjectIds.size()) return;
  // The id is stored before the requests go out, since the answers are matched against it.
  g.CurrentLibraryObject = index, g.CurrentLibraryObjectId = g.LibraryObjectIds[size_t(index)];
  pl::SetGadgetText(g.LibraryViewerText, "");
  FreeShownObject(g);
  const DebuggerLibraryInfo* info = CurrentInfo(g);
  if (!info) return;
  // The flags are independent: a library with both (2 + 4 = 6) gets two requests, one with neither
  // shows nothing beside the list.
  if (info->LibraryFlags & 2) SendDebuggerCommandData(d, 26, g.CurrentLibrary, 0, IdBytes(d, g.CurrentLibraryObjectId));
  if (info->LibraryFlags & 4) SendDebuggerCommandData(d, 27, g.CurrentLibrary, 0, IdBytes(d, g.CurrentLibraryObjectId));
}

void FillLibraryCombo(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  pl::ClearGadgetItems(g.LibraryViewerCombo);
  if (!g.Libraries || g.Libraries->empty()) {
    // The placeholder row stands for no library. CurrentLibrary stays -1, and picking the row ends
    // in SelectLibrary, which returns without a list.
    pl::AddGadgetItem(g.LibraryViewerCombo, -1, Text("NoLibraryInfo"));
    pl::SetGadgetState(g.LibraryViewerCombo, 0);
    return;
  }
  for (const DebuggerLibraryInfo& library : *g.Libraries) pl::AddGadgetItem(g.LibraryViewerCombo, -1, library.LibraryTitle);
  pl::SetGadgetState(g.LibraryViewerCombo, 0);
  SelectLibrary(d, 0);
}

// The right side of the splitter holds either the container, for viewers that fit their object to
// a size, or the scroll area, for objects with a size of their own. The new side is shown and
// placed before the old one is hidden.
void SetRightPart(DebuggerWindowGadgets& g, bool container) {
  if (g.RightPartIsContainer == container) return;
  g.RightPartIsContainer = container;
  pl::HideGadget(container ? g.LibraryViewerContainer : g.LibraryViewerArea, false);
  pl::SetSplitterSide(g.LibraryObjectSplitter, 1, container ? g.LibraryViewerContainer : g.LibraryViewerArea);
  pl::HideGadget(container ? g.LibraryViewerArea : g.LibraryViewerContainer, true);
}

// Needs a shown object and a viewer with SetObjectSize; the callers test both. The object gets the
// container less 4 in each direction and never under 1: 300 by 200 gives 296 by 196.
void FitContainedObject(DebuggerWindowGadgets& g, LibraryViewerPlugin& viewer) {
  int w = std::max(pl::GadgetWidth(g.LibraryViewerContainer) - 4, 1), h = std::max(pl::GadgetHeight(g.LibraryViewerContainer) - 4, 1);
  pl::ResizeGadget(g.LibraryViewerDisplay, 0, 0, w, h);
  viewer.SetObjectSize(g.ShownLibraryObject, w, h);
}

// Viewer data: the new display is in place before the old one goes.
void ShowViewerData(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  void* oldObject = g.ShownLibraryObject;
  int oldDisplay = g.LibraryViewerDisplay;
  // Cleared here so that a failed display leaves no trace of the old one in the fields; the copies
  // above are used to free it at the end.
  g.ShownLibraryObject = nullptr, g.LibraryViewerDisplay = 0;
  // Empty data means no new display, so the old one is just taken away.
  LibraryViewerPlugin* viewer = d.Data.empty() ? nullptr : CurrentViewer(g);
  if (viewer && viewer->DisplayObject) {
    bool contained = bool(viewer->SetObjectSize);
    pl::OpenGadgetList(contained ? g.LibraryViewerContainer : g.LibraryViewerArea);
    // The container opens a gadget list of its own inside the one opened above, hence the two
    // closing calls after the viewer has built its display.
    g.LibraryViewerDisplay = pl::ContainerGadget(-1, 0, 0, 10, 10);
    void* object = viewer->DisplayObject(*viewer, g.LibraryViewerDisplay, d.Data.data(), int64_t(d.Data.size()));
    pl::CloseGadgetList();
    pl::CloseGadgetList();
    // A viewer that returns null shows nothing: its empty container goes and the right part keeps
    // its present side.
    if (!object) {
      pl::FreeGadget(g.LibraryViewerDisplay);
      g.LibraryViewerDisplay = 0;
    } else {
      g.ShownLibraryObject = object;
      SetRightPart(g, contained);
      if (contained) {
        FitContainedObject(g, *viewer);
      } else {
        // Without SetObjectSize both size functions must exist; LoadPlugin refuses a plug-in that
        // lacks them.
        int w = viewer->GetObjectWidth(object), h = viewer->GetObjectHeight(object);
        pl::ResizeGadget(g.LibraryViewerDisplay, 0, 0, std::max(w, 1), std::max(h, 1));
        pl::SetGadgetAttribute(g.LibraryViewerArea, pl::ScrollAreaInnerWidth, w);
        pl::SetGadgetAttribute(g.LibraryViewerArea, pl::ScrollAreaInnerHeight, h);
      }
    }
  }
  if (oldObject) {
    // The current viewer is also the old object's viewer, because each change of library frees the
    // shown object first.
    if (LibraryViewerPlugin* old = CurrentViewer(g)) old->RemoveObject(oldObject);
    pl::FreeGadget(oldDisplay);
  }
}

void TakeObjects(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  // An answer for a library the user has since left is dropped; its rows would not fit the present
  // columns.
  if (d.Value1 != g.CurrentLibrary) return;
  pl::ClearGadgetItems(g.LibraryViewerList);
  pl::SetGadgetText(g.LibraryViewerText, "");
  FreeShownObject(g);
  g.LibraryObjectIds.clear();
  int found = -1;
  for (const LibraryObject& object : ReadLibraryObjects(d.Data, d.Value2, d.Is64Bit)) {
    // The choice is kept by id, not by row, so an object that moved from row 2 to row 5 is
    // selected again at 5. The id -1 stands for no choice and must not match.
    if (object.Id == g.CurrentLibraryObjectId && g.CurrentLibraryObjectId != -1) found = int(g.LibraryObjectIds.size());
    g.LibraryObjectIds.push_back(object.Id);
    pl::AddGadgetItem(g.LibraryViewerList, -1, object.Row);
  }
  g.CurrentLibraryObject = found;
  if (found == -1) {
    g.CurrentLibraryObjectId = -1;
    return;
  }
  pl::SetGadgetState(g.LibraryViewerList, found);
  // Asks for text and data again, since the object may have changed while the program ran.
  SelectObject(d, found);
}

void TakeShowRequest(RunningDebugger& d) {
  OpenLibraryViewer(d);
  DebuggerWindowGadgets& g = GadgetsOf(d);
  // Opening can fail, and then there is no window to fill.
  if (!d.Windows[LibrarySlot]) return;
  // -1 names no library and keeps the one chosen in the combo.
  int index = d.Value2 == -1 ? pl::GetGadgetState(g.LibraryViewerCombo) : d.Value2;
  if (index == g.CurrentLibrary) {
    // The same library keeps its columns; a new object list is enough to find the requested
    // object.
    SendDebuggerCommand(d, 25, g.CurrentLibrary);
  } else {
    pl::SetGadgetState(g.LibraryViewerCombo, index);
    // Runs while CurrentLibrary still names the old library, whose viewer must remove the shown
    // object.
    ClearDisplay(g);
    if (index != -1) SelectLibrary(d, index);
  }
  size_t width = d.Is64Bit ? 8 : 4;
  // Stands after the selection because ClearDisplay and SelectLibrary reset the id. The object
  // itself is selected later, when TakeObjects finds this id in the list now asked for.
  g.CurrentLibraryObjectId = -1;
  if (d.Value1 == 2 && d.Data.size() >= width) {
    uint64_t id = 0;
    // Reads from the highest byte down, the reverse of IdBytes: 78 56 34 12 gives 0x12345678.
    for (size_t k = width; k-- > 0;) id = id << 8 | uint8_t(d.Data[k]);
    // A 32-bit id is widened with its sign: F0 FF FF FF becomes -16.
    g.CurrentLibraryObjectId = d.Is64Bit ? int64_t(id) : int64_t(int32_t(uint32_t(id)));
  }
}

void Layout(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  int window = d.Windows[LibrarySlot];
  int w = pl::WindowWidth(window), h = pl::WindowHeight(window);
  int bw = 0, bh = 0, cw = 0, ch = 0, tw = 0, th = 0;
  pl::GadgetRequiredSize(g.LibraryViewerUpdate, bw, bh);
  pl::GadgetRequiredSize(g.LibraryViewerCombo, cw, ch);
  pl::GadgetRequiredSize(g.LibraryViewerLabel, tw, th);
  bw = std::max(bw, 100), bh = std::max(bh, ch), tw = std::max(tw, 120);
  pl::ResizeGadget(g.LibraryViewerLabel, 10, 10, tw, bh);
  // The label starts at 10 and gaps of 10 part the gadgets. In a window 600 wide with a label of
  // 120 and a button of 100, the combo starts at 140, is 340 wide and ends at 480, and the button
  // starts at 490.
  pl::ResizeGadget(g.LibraryViewerCombo, tw + 20, 10, std::max(w - tw - bw - 40, 1), bh);
  pl::ResizeGadget(g.LibraryViewerUpdate, w - bw - 10, 10, bw, bh);
  pl::ResizeGadget(g.LibraryMainSplitter, 10, bh + 15, std::max(w - 20, 1), std::max(h - bh - 25, 1));
}

void CloseWindow(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  int window = d.Windows[LibrarySlot];
  int state = pl::GetWindowState(window);
  // A minimized window has no useful place or size, so nothing is stored. A maximized one stores
  // just that fact, which keeps the last normal measures for later.
  if (Setting("MemorizeWindows") && state != pl::WindowStateMinimized) {
    Setting("LibraryViewerMaximize") = state == pl::WindowStateMaximized;
    if (state != pl::WindowStateMaximized) {
      Setting("LibraryViewerX") = pl::WindowX(window), Setting("LibraryViewerY") = pl::WindowY(window);
      Setting("LibraryViewerWidth") = pl::WindowWidth(window), Setting("LibraryViewerHeight") = pl::WindowHeight(window);
      Setting("LibraryViewerSplitter1") = pl::GetGadgetState(g.LibraryMainSplitter);
      Setting("LibraryViewerSplitter2") = pl::GetGadgetState(g.LibraryObjectSplitter);
    }
  }
  // Comes before the window closes, because the viewer's object lives in one of its gadgets.
  // g.Libraries is kept, so the next opening fills the combo without asking the program.
  FreeShownObject(g);
  pl::CloseWindow(window);
  d.Windows[LibrarySlot] = 0;
  g.LibraryObjectIds.clear();
}

void GadgetEvent(RunningDebugger& d, const WindowEvent& event) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  int gadget = event.Gadget;
  if (gadget == g.LibraryViewerCombo) {
    int item = pl::GetGadgetState(g.LibraryViewerCombo);
    // An event that leaves the choice as it was is ignored; going on would clear the display for
    // nothing.
    if (item == g.CurrentLibrary) return;
    ClearDisplay(g);
    if (item != -1) SelectLibrary(d, item);
  } else if (gadget == g.LibraryViewerUpdate) {
    // The chosen object's id stays, so TakeObjects selects it again in the new list.
    if (g.CurrentLibrary != -1) SendDebuggerCommand(d, 25, g.CurrentLibrary);
  } else if (gadget == g.LibraryViewerList) {
    int row = pl::GetGadgetState(g.LibraryViewerList);
    if (row != g.CurrentLibraryObject) SelectObject(d, row);
  } else if (gadget == g.LibraryMainSplitter || gadget == g.LibraryObjectSplitter) {
    LibraryViewerPlugin* viewer = g.ShownLibraryObject ? CurrentViewer(g) : nullptr;
    if (viewer && viewer->SetObjectSize) FitContainedObject(g, *viewer);
  } else if (g.ShownLibraryObject) {
    LibraryViewerPlugin* viewer = CurrentViewer(g);
    if (viewer && viewer->ProcessEvents) viewer->ProcessEvents(g.ShownLibraryObject, gadget, event.Type);
  }
}

}  // namespace

void OpenLibraryViewer(RunningDebugger& Debugger) {
  RunningDebugger& d = Debugger;
  // One window per session: a second call brings the open one forward and asks for nothing.
  if (int window = d.Windows[LibrarySlot]) return pl::SetActiveWindow(window);
  DebuggerWindowGadgets& g = GadgetsOf(d);
  int flags = pl::WindowInvisible | pl::WindowResizable | pl::WindowCloseButton | pl::WindowTitleBar | pl::WindowMinimizeButton |
              pl::WindowMaximizeButton;
  int window = pl::OpenWindow(-1, Setting("LibraryViewerX"), Setting("LibraryViewerY"), std::max(Setting("LibraryViewerWidth"), 300),
                              std::max(Setting("LibraryViewerHeight"), 250),
                              Text("LibraryViewerTitle") + " - " + DebuggerTitleFileName(d.MainFile), flags);
  // The slot stays 0, which the rest of the code reads as no window.
  if (window == -1) return;
  d.Windows[LibrarySlot] = window;
  g.LibraryViewerContainer = pl::ContainerGadget(-1, 0, 0, 10, 10);
  pl::CloseGadgetList();
  // The scroll area is the right side at first, in step with RightPartIsContainer being false; the
  // container waits hidden until a viewer needs it.
  pl::HideGadget(g.LibraryViewerContainer, true);
  g.LibraryViewerLabel = pl::TextGadget(-1, 0, 0, 0, 0, Text("SelectLibrary") + ":", pl::TextRight);
  g.LibraryViewerCombo = pl::ComboBoxGadget(-1, 0, 0, 0, 0);
  g.LibraryViewerUpdate = pl::ButtonGadget(-1, 0, 0, 0, 0, Text("Update"));
  g.LibraryViewerList = pl::ListIconGadget(-1, 0, 0, 10, 10, "", 10, pl::ListGridLines);
  g.LibraryViewerText = pl::EditorGadget(-1, 0, 0, 10, 10, pl::EditorReadOnly);
  g.LibraryViewerArea = pl::ScrollAreaGadget(-1, 0, 0, 10, 10, 200, 200, 10);
  pl::CloseGadgetList();
  g.RightPartIsContainer = false;
  g.LibraryObjectSplitter = pl::SplitterGadget(-1, 0, 0, 100, 100, pl::SplitterVertical | pl::SplitterFirstFixed);
  pl::SetSplitterSide(g.LibraryObjectSplitter, 0, g.LibraryViewerText);
  pl::SetSplitterSide(g.LibraryObjectSplitter, 1, g.LibraryViewerArea);
  g.LibraryMainSplitter = pl::SplitterGadget(-1, 0, 0, 100, 100, pl::SplitterFirstFixed);
  pl::SetSplitterSide(g.LibraryMainSplitter, 0, g.LibraryViewerList);
  pl::SetSplitterSide(g.LibraryMainSplitter, 1, g.LibraryObjectSplitter);
  AddDebuggerShortcuts(window);
  EnsureWindowOnScreen(window);
  if (Setting("LibraryViewerMaximize")) pl::SetWindowState(window, pl::WindowStateMaximized);
  pl::HideWindow(window, false);
  // Gives the splitters their real size before their stored positions are set, as they are created
  // at 100 by 100.
  Layout(d);
  // A stored position under 20, such as 0 before the first use, becomes 80 in the settings
  // themselves; 20 is also the least either side may shrink to.
  for (const char* key : {"LibraryViewerSplitter1", "LibraryViewerSplitter2"})
    if (Setting(key) < 20) Setting(key) = 80;
  pl::SetGadgetState(g.LibraryMainSplitter, Setting("LibraryViewerSplitter1"));
  pl::SetGadgetState(g.LibraryObjectSplitter, Setting("LibraryViewerSplitter2"));
  for (int splitter : {g.LibraryMainSplitter, g.LibraryObjectSplitter})
    for (int side : {pl::SplitterFirstMinimum, pl::SplitterSecondMinimum}) pl::SetGadgetAttribute(splitter, side, 20);
  // Comes before FillLibraryCombo, which sets CurrentLibrary again when a list is at hand.
  g.CurrentLibrary = g.CurrentLibraryObject = -1, g.CurrentLibraryObjectId = -1;
  FillLibraryCombo(d);
  // A list kept from an earlier opening or already received is used as it is.
  if (!g.Libraries) SendDebuggerCommand(d, 24);
  UpdateLibraryViewerState(d);
  pl::SetWindowSticky(window, Setting("StayOnTop") != 0);
}

// After a preference change the title names the main file without its folder.
void UpdateLibraryViewerLanguage(RunningDebugger& Debugger) {
  RunningDebugger& d = Debugger;
  int window = d.Windows[LibrarySlot];
  if (!window) return;
  DebuggerWindowGadgets& g = GadgetsOf(d);
  pl::SetWindowTitle(window, Text("LibraryViewerTitle") + " - " + d.MainFile.substr(d.MainFile.rfind('/') + 1));
  pl::SetGadgetText(g.LibraryViewerLabel, Text("SelectLibrary") + ":");
  pl::SetGadgetText(g.LibraryViewerUpdate, Text("Update"));
  // The new texts may need other widths.
  Layout(d);
}

void UpdateLibraryViewerState(RunningDebugger& Debugger) {
  RunningDebugger& d = Debugger;
  if (!d.Windows[LibrarySlot]) return;
  DebuggerWindowGadgets& g = GadgetsOf(d);
  bool ended = d.State == StateEnded, stopped = IsStopped(d);
  pl::DisableGadget(g.LibraryViewerCombo, ended);
  pl::DisableGadget(g.LibraryViewerList, ended);
  // While the program is stopped the list is refreshed by the request below, so the button has
  // nothing to add.
  pl::DisableGadget(g.LibraryViewerUpdate, !CanAskProgram(d) || stopped);
  if (stopped && g.CurrentLibrary != -1) SendDebuggerCommand(d, 25, g.CurrentLibrary);
}

void HandleLibraryViewerCommand(RunningDebugger& Debugger) {
  RunningDebugger& d = Debugger;
  DebuggerWindowGadgets& g = GadgetsOf(d);
  bool isOpen = d.Windows[LibrarySlot] != 0;
  switch (d.Command) {
    case 44: TakeShowRequest(d); break;
    case 29:
      // Must come before the list is dropped and before CurrentLibrary becomes -1, since the shown
      // object's viewer is found through both.
      if (isOpen) ClearDisplay(g), g.CurrentLibrary = -1;
      g.Libraries.reset();
      // The list is stored even with the window closed, for the next opening; an empty answer
      // leaves no list.
      if (d.Value1 >= 1 && !d.Data.empty()) g.Libraries = ReadLibraryList(d.Data, d.Value1);
      if (isOpen) FillLibraryCombo(d), UpdateLibraryViewerState(d);
      break;
    case 30:
      if (isOpen) TakeObjects(d);
      break;
    case 31:
      // The id arrives ahead of the text or data it belongs to. In a 64-bit program Value1 is the
      // low half and Value2 the high half: 0x10 and 1 give 0x100000010. The casts to unsigned keep
      // a low half with its top bit set from filling the high half.
      g.IncomingLibraryObjectId = d.Is64Bit ? int64_t(uint64_t(uint32_t(d.Value1)) | uint64_t(uint32_t(d.Value2)) << 32) : d.Value1;
      break;
    case 32:
      // An answer for an object no longer chosen is dropped, so quick clicks through the list
      // cannot show the text of an earlier row.
      if (isOpen && g.IncomingLibraryObjectId == g.CurrentLibraryObjectId) {
        std::string text = d.DataSize >= 2 ? d.Data.substr(0, size_t(d.DataSize)) : "";
        // Cuts at the first zero byte; without one the whole text stays.
        pl::SetGadgetText(g.LibraryViewerText, text.substr(0, text.find('\0')));
      }
      break;
    case 33:
      if (isOpen && g.IncomingLibraryObjectId == g.CurrentLibraryObjectId) ShowViewerData(d);
      break;
    default: break;
  }
}

int LibraryViewerEvent(RunningDebugger& Debugger, const WindowEvent& Event) {
  switch (Event.Kind) {
    case WindowEventKind::CloseWindow:
      CloseWindow(Debugger);
      // Comes last because the session may be gone after it; nothing below touches Debugger.
      FreeEndedDebugger(&Debugger);
      break;
    case WindowEventKind::SizeWindow: Layout(Debugger); break;
    case WindowEventKind::Gadget: GadgetEvent(Debugger, Event); break;
    default: break;
  }
  return 1;
}

// Closes without FreeEndedDebugger, unlike the user's closing of the window, so the caller can go
// on using the session.
void CloseLibraryViewer(RunningDebugger& Debugger) {
  if (Debugger.Windows[LibrarySlot]) CloseWindow(Debugger);
}
