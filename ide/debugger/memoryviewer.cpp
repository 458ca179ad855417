// The memory viewer: a range of the debugged program's memory, asked for with
// a start and an end (or "+" and a length) and shown in the chosen display
// mode (memoryformat.cpp); copy and save as text, save the raw bytes. One per
// session, in window slot 3; the web view session never gets a block.
#include <algorithm>

#include "datawindows.h"
#include "debugger_private.h"
#include "dialogwindows.h"
#include "memoryformat.h"
#include "platform/gui/app.h"
#include "platform/gui/events.h"
#include "platform/gui/fonts.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/windows.h"
#include "platform/system/files.h"
#include "shell.h"

namespace {

// Shared by all sessions, so a raw file saved from one viewer is the name offered in the next.
std::string MemorySavePath;  // offered by Save (Raw): the program's folder, then the last raw file

int& Setting(const char* key) { return DebuggerSetting(key); }
std::string Text(const char* key) { return Language("Debugger", key); }

std::pair<int, int> Natural(int gadget, int minimumWidth) {
  int width = 0, height = 0;
  pl::GadgetRequiredSize(gadget, width, height);
  return {std::max(width, minimumWidth), height};
}

// The editor's font (runtime font 1, loaded by the editor) when there is one.
int ViewFont() {
  constexpr int EditorFont = 1;
  // Tested at each call: once the editor's font exists it is used, even if the fallback was loaded
  // before. The fallback is loaded once and kept.
  if (pl::IsFont(EditorFont)) return EditorFont;
  static int font = pl::LoadFont(-1, "Monospace", 10);
  return font;
}

void FillModeCombo(int combo) {
  // Read before the items are cleared, so that a change of language keeps the chosen mode.
  int selected = pl::GetGadgetState(combo);
  pl::ClearGadgetItems(combo);
  // The items must stand in the order of MemoryMode, because ShowMemoryBlock casts the selected
  // index to it. The three string views below follow as Ascii, Unicode and Utf8.
  for (const char* key : {"ViewHex", "ViewByte", "ViewChar", "ViewWord", "ViewLong", "ViewQuad", "ViewFloat", "ViewDouble"})
    pl::AddGadgetItem(combo, -1, Text(key));
  for (const char* suffix : {" (Ascii)", " (Unicode)", " (Utf-8)"}) pl::AddGadgetItem(combo, -1, Text("ViewString") + suffix);
  pl::SetGadgetState(combo, std::clamp(selected, 0, int(MemoryMode::Count) - 1));
}

constexpr int MinimumViewHeight = 60;  // pixels of the memory view at the window's smallest

// Runs on opening, on each resize and after a change of texts. It measures the gadgets anew each
// time, since their natural sizes depend on language and font.
void Layout(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  int window = d.Windows[MemorySlot];
  int w = pl::WindowWidth(window), h = pl::WindowHeight(window);
  auto [bw, bh] = Natural(g.MemoryDisplayButton, 100);
  // One height serves both rows, so the taller of button and combo box decides.
  bh = std::max(bh, Natural(g.MemoryModeCombo, 0).second);
  int lw = Natural(g.MemoryRangeLabel, 65).first, cw = Natural(g.MemoryDataCheckBox, 100).first;
  int c1 = Natural(g.MemoryCopyButton, 100).first, c2 = Natural(g.MemorySaveTextButton, 100).first;
  int c3 = Natural(g.MemorySaveRawButton, 100).first;
  // The bottom row's gadgets side by side, or in six equal shares each as wide as
  // the widest needs: the window is never so narrow that they cover each other.
  int mw = Natural(g.MemoryModeCombo, 150).first, basew = Natural(g.MemoryBaseCombo, bw).first;
  // The 70 are two margins and five gaps of 10 pixels each.
  int sideBySide = mw + basew + cw + c1 + c2 + c3 + 70;
  int widest = 0;
  for (int gadget : {g.MemoryModeCombo, g.MemoryBaseCombo, g.MemoryDataCheckBox, g.MemoryCopyButton, g.MemorySaveTextButton,
                     g.MemorySaveRawButton})
    widest = std::max(widest, Natural(gadget, 0).first);
  // The top row at its natural size sets the least width: its button starts at lw + 325 and needs
  // bw and a margin of 10. In height, 2 * bh + 40 is what the two rows and the spaces around them
  // take from the view below.
  pl::SetWindowMinimumSize(window, std::max(lw + bw + 335, std::min(sideBySide, 6 * widest + 50)), 2 * bh + 40 + MinimumViewHeight);
  if (w >= lw + bw + 335) {
    pl::ResizeGadget(g.MemoryRangeLabel, 10, 10, lw, bh);
    pl::ResizeGadget(g.MemoryRangeStart, lw + 15, 10, 140, bh);
    pl::ResizeGadget(g.MemoryRangeDash, lw + 155, 10, 20, bh);
    pl::ResizeGadget(g.MemoryRangeEnd, lw + 175, 10, 140, bh);
    pl::ResizeGadget(g.MemoryDisplayButton, lw + 325, 10, bw, bh);
  } else {
    // The width was read before the minimum was set, so a window opened with a smaller stored
    // width can still get here. The lower limits of 1 keep the sizes positive.
    int u = (w - 50) / 7;
    pl::ResizeGadget(g.MemoryRangeLabel, 10, 10, std::max(u - 5, 1), bh);
    pl::ResizeGadget(g.MemoryRangeStart, u + 10, 10, std::max(2 * (w - 50) / 7, 1), bh);
    pl::ResizeGadget(g.MemoryRangeDash, 3 * (w - 50) / 7 + 10, 10, 20, bh);
    pl::ResizeGadget(g.MemoryRangeEnd, 3 * (w - 50) / 7 + 30, 10, std::max(2 * (w - 50) / 7, 1), bh);
    pl::ResizeGadget(g.MemoryDisplayButton, 5 * (w - 50) / 7 + 40, 10, std::max(u, 1), bh);
  }
  int viewWidth = std::max(w - 20, 1), viewHeight = std::max(h - 2 * bh - 40, 1);
  // The text view and the table's box cover the same area; ShowTextView and ShowTable hide one and
  // show the other. The table lies inside the box, hence its position 0, 0.
  pl::ResizeGadget(g.MemoryTextView, 10, bh + 20, viewWidth, viewHeight);
  pl::ResizeGadget(g.MemoryTableBox, 10, bh + 20, viewWidth, viewHeight);
  pl::ResizeGadget(g.MemoryTable, 0, 0, viewWidth, viewHeight);
  int y = h - bh - 10;
  if (w >= sideBySide) {
    pl::ResizeGadget(g.MemoryModeCombo, 10, y, mw, bh);
    pl::ResizeGadget(g.MemoryBaseCombo, mw + 20, y, basew, bh);
    pl::ResizeGadget(g.MemoryDataCheckBox, w - c3 - c2 - c1 - cw - 40, y, cw, bh);
    pl::ResizeGadget(g.MemoryCopyButton, w - c3 - c2 - c1 - 30, y, c1, bh);
    pl::ResizeGadget(g.MemorySaveTextButton, w - c3 - c2 - 20, y, c2, bh);
    pl::ResizeGadget(g.MemorySaveRawButton, w - c3 - 10, y, c3, bh);
  } else {
    int v = std::max((w - 50) / 6, 1), k = 0;
    for (int gadget : {g.MemoryModeCombo, g.MemoryBaseCombo, g.MemoryDataCheckBox, g.MemoryCopyButton, g.MemorySaveTextButton,
                       g.MemorySaveRawButton}) {
      pl::ResizeGadget(gadget, k * (w - 50) / 6 + 10 * (k + 1), y, v, bh);
      k++;
    }
  }
}

void ShowTextView(DebuggerWindowGadgets& g, const std::string& text) {
  // The table only loses its items here; the gadget stays until ShowTable replaces it, so Layout
  // can go on resizing it.
  pl::ClearGadgetItems(g.MemoryTable);
  pl::HideGadget(g.MemoryTableBox, true);
  pl::HideGadget(g.MemoryTextView, false);
  pl::SetGadgetText(g.MemoryTextView, text);
}

// The view points into d.MemoryBlock without copying it, so it must not be kept past a change of
// the block.
MemoryBlockView BlockOf(const RunningDebugger& d) {
  return {reinterpret_cast<const uint8_t*>(d.MemoryBlock.data()), d.MemoryBlock.size(), d.MemoryAddress, d.Is64Bit != 0,
          d.IsUnicode != 0};
}

// A new table for every display, one plain column with the one-column preference.
void ShowTable(RunningDebugger& d, const MemoryTable& table) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  int window = d.Windows[MemorySlot];
  int width = std::max(pl::WindowWidth(window) - 20, 1), height = std::max(pl::WindowHeight(window) - 90, 1);
  // The new table gets a new number in g.MemoryTable, so code must read that field each time and
  // not hold on to an old value. The box's gadget list is opened to make the table its child, and
  // the CloseGadgetList below has to match it.
  pl::FreeGadget(g.MemoryTable);
  pl::OpenGadgetList(g.MemoryTableBox);
  if (Setting("MemoryOneColumnOnly")) {
    g.MemoryTable = pl::ListViewGadget(-1, 0, 0, width, height);
    for (const std::string& item : MemoryOneColumnItems(table)) pl::AddGadgetItem(g.MemoryTable, -1, item);
  } else {
    g.MemoryTable = pl::ListIconGadget(-1, 0, 0, width, height, "", 80, pl::ListGridLines | pl::ListMultiSelect);
    // Column 0, 80 pixels wide, holds the offset and the values share the rest. In a view 500
    // wide, two quads get (500 - 110) / 2 = 195 each, while sixteen bytes would get 24 and are
    // raised to 40, so the table scrolls.
    int perRow = int(table.ColumnTitles.size()), columnWidth = std::max((width - 110) / perRow, 40);
    for (int c = 0; c < perRow; c++) pl::AddGadgetColumn(g.MemoryTable, c + 1, table.ColumnTitles[size_t(c)], columnWidth);
    for (const std::vector<std::string>& row : table.Rows) {
      std::string line;
      // Line feeds separate the cells of an item; the first cell is the offset.
      for (size_t k = 0; k < row.size(); k++) line += (k ? "\n" : "") + row[k];
      pl::AddGadgetItem(g.MemoryTable, -1, line);
    }
  }
  pl::CloseGadgetList();
  pl::HideGadget(g.MemoryTableBox, false);
  pl::HideGadget(g.MemoryTextView, true);
}

// Shows the block in the selected mode; Action 1 copies the shown data, 2 writes it to File.
bool ShowMemoryBlock(RunningDebugger& d, int action, const std::string& file = "") {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  auto mode = MemoryMode(std::clamp(pl::GetGadgetState(g.MemoryModeCombo), 0, int(MemoryMode::Count) - 1));
  bool isTable = IsMemoryTableMode(mode);
  // The number base and the Data lines have a meaning for tables only.
  pl::DisableGadget(g.MemoryBaseCombo, !isTable);
  pl::DisableGadget(g.MemoryDataCheckBox, !isTable);
  std::string text;
  if (isTable) {
    MemoryTable table = BuildMemoryTable(BlockOf(d), mode, g.MemoryBase);
    ShowTable(d, table);
    // A plain display needs no text, so it ends before one is built.
    if (!action) return true;
    // With the one-column preference the text follows the list as shown, and the Data check box
    // has no effect.
    if (Setting("MemoryOneColumnOnly"))
      for (const std::string& item : MemoryOneColumnItems(table)) text += item + "\n";
    else text = MemoryTableText(table, pl::GetGadgetState(g.MemoryDataCheckBox) != 0);
  } else {
    text = mode == MemoryMode::Hex ? MemoryHexView(BlockOf(d)) : MemoryStringView(BlockOf(d), mode);
    ShowTextView(g, text);
  }
  if (action == 1) pl::SetClipboardText(text);
  if (action == 2) return pl::WriteFileBytes(file, MemorySaveBytes(mode, text));
  return true;
}

// The save requester with its overwrite question; "" when the user gave up.
std::string AskSaveName(const std::string& start, bool appendTextExtension) {
  // Repeats until a name is settled: answer 6 accepts the existing file, 7 asks for another name,
  // and any other answer gives up.
  for (;;) {
    int chosen = 1;
    std::string file = DebugHost->AskSaveFile(Text("SaveFileTitle"), start, Text("SaveFilePattern"), 1, chosen);
    if (file.empty()) return "";
    // Done before the test for an existing file, so that the question concerns the name really
    // written. Only the part after the last slash is searched for a point: "/tmp/a.b/dump" becomes
    // "/tmp/a.b/dump.txt", while "dump.bin" stays as it is.
    if (appendTextExtension && chosen == 0 && file.substr(file.rfind('/') + 1).find('.') == std::string::npos) file += ".txt";
    if (pl::FileSize(file) == pl::FileMissing) return file;
    int answer = DebugHost->MessageBox("Torvane Debugger", Language("FileStuff", "FileExists") + "\n" + Language("FileStuff", "OverWrite"), 2);
    if (answer == 6) return file;
    if (answer != 7) return "";
  }
}

void SaveError(const std::string& file) {
  DebugHost->MessageBox("Torvane Debugger", LanguagePattern("Debugger", "SaveError", "%filename%", file), 0);
}

void SaveText(RunningDebugger& d) {
  std::string file = AskSaveName(pl::CurrentDirectory(), false);
  // ShowMemoryBlock writes the file, so the saved text matches the mode, base and Data setting
  // chosen now.
  if (!file.empty() && !ShowMemoryBlock(d, 2, file)) SaveError(file);
}

void SaveRaw(RunningDebugger& d) {
  std::string file = AskSaveName(MemorySavePath, true);
  if (file.empty()) return;
  // Writes the block's bytes whatever the display mode. The name is remembered only after success,
  // so a failed attempt leaves the earlier offer in place.
  if (pl::WriteFileBytes(file, d.MemoryBlock)) MemorySavePath = file;
  else SaveError(file);
}

// Only sends the request. The answer comes later as command 12 and goes to TakeMemory; until then
// the present block stays shown and can be saved.
void RequestMemory(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  MemoryRequest request = BuildMemoryRequest(pl::GetGadgetText(g.MemoryRangeStart), pl::GetGadgetText(g.MemoryRangeEnd));
  SendDebuggerCommandData(d, 8, request.Value1, 0, request.Payload);
}

void GadgetEvent(RunningDebugger& d, int gadget) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  bool hasBlock = d.HasMemoryBlock != 0;
  if (gadget == g.MemoryBaseCombo) {
    int base = std::max(pl::GetGadgetState(g.MemoryBaseCombo), 0);
    // The new base is stored even without a block, so that the next block arriving is shown in it;
    // only the redraw depends on having one.
    if (base != g.MemoryBase && (g.MemoryBase = base, hasBlock)) ShowMemoryBlock(d, 0);
  } else if (gadget == g.MemoryModeCombo) {
    // Nothing to store here: ShowMemoryBlock reads the mode from the combo box when a block comes.
    if (hasBlock) ShowMemoryBlock(d, 0);
  } else if (gadget == g.MemoryDisplayButton) {
    RequestMemory(d);
  } else if (gadget == g.MemoryCopyButton) {
    if (hasBlock) ShowMemoryBlock(d, 1);
  } else if (gadget == g.MemorySaveTextButton) {
    if (hasBlock) SaveText(d);
  } else if (gadget == g.MemorySaveRawButton) {
    if (hasBlock) SaveRaw(d);
  }
}

void CloseViewer(RunningDebugger& d) {
  int window = d.Windows[MemorySlot];
  int state = pl::GetWindowState(window);
  // A minimized window leaves the stored placement alone, and a maximized one stores just that
  // state, so the last normal position and size survive for the next opening.
  if (Setting("MemorizeWindows") && state != pl::WindowStateMinimized) {
    Setting("MemoryViewerMaximize") = state == pl::WindowStateMaximized;
    if (state != pl::WindowStateMaximized) {
      Setting("MemoryViewerX") = pl::WindowX(window), Setting("MemoryViewerY") = pl::WindowY(window);
      Setting("MemoryViewerWidth") = pl::WindowWidth(window), Setting("MemoryViewerHeight") = pl::WindowHeight(window);
    }
  }
  // Kept even when window placement is not. It has to be read before CloseWindow, while the combo
  // box still exists.
  Setting("MemoryDisplayType") = pl::GetGadgetState(GadgetsOf(d).MemoryModeCombo);
  d.MemoryBlock.clear();
  d.HasMemoryBlock = 0;
  pl::CloseWindow(window);
  // Zero marks the viewer as closed; the other functions test the slot before touching its
  // gadgets.
  d.Windows[MemorySlot] = 0;
}

void TakeMemory(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  // A negative size counts as no data.
  size_t size = size_t(std::max(d.DataSize, 0));
  // The two values are the halves of the block's address. Both zero means the request failed, and
  // Data then holds the reason, if there is one.
  if (d.Value1 || d.Value2) {
    d.MemoryBlock = d.Data.substr(0, size);
    d.HasMemoryBlock = 1;
    // The casts to uint32_t prevent sign extension of the halves. In a 64-bit program, Value1 -16
    // and Value2 1 give 1FFFFFFF0; without the cast the low half would overwrite the high one with
    // ones.
    d.MemoryAddress = d.Is64Bit ? uint64_t(uint32_t(d.Value1)) | uint64_t(uint32_t(d.Value2)) << 32 : uint32_t(d.Value1);
    ShowMemoryBlock(d, 0);
    return;
  }
  // The old block goes too, so that copy and save cannot work on data that is no longer shown.
  d.MemoryBlock.clear();
  d.HasMemoryBlock = 0;
  std::string text = Text("InvalidMemory");
  if (size) {
    std::string reason = d.Data.substr(0, size);
    // The reason ends at its first zero byte, if it has one.
    text += "\n\nArgument error:\n  " + reason.substr(0, reason.find('\0'));
  }
  ShowTextView(g, text);
}

// Command 43 with Value1 2: the start and the length, unsigned, of the program's pointer size.
void PresetRange(RunningDebugger& d) {
  size_t width = d.Is64Bit ? 8 : 4;
  // Data too short for both numbers leaves the range fields as they are.
  if (d.Data.size() < 2 * width) return;
  auto number = [&](size_t at) {
    uint64_t value = 0;
    // Built from the highest byte down, as the numbers are little-endian: the bytes 00 10 40 00
    // give 401000 hexadecimal, so "4198400" is entered. The cast to uint8_t keeps bytes from 128
    // up from spreading their sign.
    for (size_t k = width; k-- > 0;) value = value << 8 | uint8_t(d.Data[at + k]);
    return std::to_string(value);
  };
  DebuggerWindowGadgets& g = GadgetsOf(d);
  pl::SetGadgetText(g.MemoryRangeStart, number(0));
  // The plus makes BuildMemoryRequest send the second number as a length. Nothing is requested
  // yet; that takes the Display button.
  pl::SetGadgetText(g.MemoryRangeEnd, "+ " + number(width));
}

}  // namespace

void OpenMemoryViewer(RunningDebugger& Debugger) {
  RunningDebugger& d = Debugger;
  // One viewer per session: a second request only brings the open window forward.
  if (int window = d.Windows[MemorySlot]) return pl::SetActiveWindow(window);
  DebuggerWindowGadgets& g = GadgetsOf(d);
  g.MemoryBase = std::clamp(Setting("MemoryIsHex"), 0, 2);
  // The window stays invisible until it has its gadgets and its place on the screen.
  int flags = pl::WindowInvisible | pl::WindowResizable | pl::WindowCloseButton | pl::WindowTitleBar | pl::WindowMinimizeButton |
              pl::WindowMaximizeButton;
  int window = pl::OpenWindow(-1, Setting("MemoryViewerX"), Setting("MemoryViewerY"), std::max(Setting("MemoryViewerWidth"), 200),
                              std::max(Setting("MemoryViewerHeight"), 150),
                              Text("MemoryWindowTitle") + " - " + DebuggerTitleFileName(d.MainFile), flags);
  // The slot stays 0 on failure, which is why HandleMemoryViewerCommand tests it again before
  // presetting the range.
  if (window == -1) return;
  d.Windows[MemorySlot] = window;
  g.MemoryRangeLabel = pl::TextGadget(-1, 0, 0, 0, 0, Text("Range") + ":");
  g.MemoryRangeDash = pl::TextGadget(-1, 0, 0, 0, 0, "-");
  g.MemoryRangeStart = pl::StringGadget(-1, 0, 0, 0, 0, "");
  g.MemoryRangeEnd = pl::StringGadget(-1, 0, 0, 0, 0, "");
  g.MemoryDisplayButton = pl::ButtonGadget(-1, 0, 0, 0, 0, Text("Display"));
  g.MemoryTextView = pl::EditorGadget(-1, 0, 0, 0, 0, pl::EditorReadOnly);
  pl::SetGadgetFont(g.MemoryTextView, ViewFont());
  // The container takes the gadgets created next, so the table becomes its child. CloseGadgetList
  // then returns to the window, where the remaining gadgets belong.
  g.MemoryTableBox = pl::ContainerGadget(-1, 0, 0, 0, 0);
  g.MemoryTable = pl::ListIconGadget(-1, 0, 0, 0, 0, "", 80, pl::ListGridLines | pl::ListMultiSelect);
  pl::CloseGadgetList();
  g.MemoryModeCombo = pl::ComboBoxGadget(-1, 0, 0, 0, 0);
  g.MemoryCopyButton = pl::ButtonGadget(-1, 0, 0, 0, 0, Text("CopyText"));
  g.MemorySaveTextButton = pl::ButtonGadget(-1, 0, 0, 0, 0, Text("SaveText"));
  g.MemorySaveRawButton = pl::ButtonGadget(-1, 0, 0, 0, 0, Text("SaveRaw"));
  g.MemoryDataCheckBox = pl::CheckBoxGadget(-1, 0, 0, 0, 0, "Data");
  g.MemoryBaseCombo = pl::ComboBoxGadget(-1, 0, 0, 0, 0);
  // The order matches MemoryBase, since the item's index is used as the base.
  for (const char* base : {"DEC", "HEX", "OCT"}) pl::AddGadgetItem(g.MemoryBaseCombo, -1, base);
  pl::SetGadgetState(g.MemoryBaseCombo, g.MemoryBase);
  pl::SetGadgetState(g.MemoryModeCombo, Setting("MemoryDisplayType"));
  FillModeCombo(g.MemoryModeCombo);
  pl::HideGadget(g.MemoryTableBox, true);
  pl::SetWindowSticky(window, Setting("StayOnTop") != 0);
  AddDebuggerShortcuts(window);
  EnsureWindowOnScreen(window);
  if (Setting("MemoryViewerMaximize")) pl::SetWindowState(window, pl::WindowStateMaximized);
  pl::HideWindow(window, false);
  // Comes after the window is maximized, so that the sizes are taken from its final state.
  Layout(d);
  UpdateMemoryViewerState(d);
}

void UpdateMemoryViewerState(RunningDebugger& Debugger) {
  if (!Debugger.Windows[MemorySlot]) return;
  DebuggerWindowGadgets& g = GadgetsOf(Debugger);
  // An ended program can take no new range, but copy and save below depend on the channel alone,
  // so the last block stays available while that is set.
  bool ended = Debugger.State == StateEnded;
  for (int gadget : {g.MemoryRangeStart, g.MemoryRangeEnd}) pl::DisableGadget(gadget, ended);
  pl::DisableGadget(g.MemoryDisplayButton, !CanAskProgram(Debugger));
  // Without a program to ask there is never a block to copy or save.
  for (int button : {g.MemoryCopyButton, g.MemorySaveTextButton, g.MemorySaveRawButton}) pl::DisableGadget(button, !Debugger.Channel);
}

// After a preference change the title names the main file without its folder.
void UpdateMemoryViewerTexts(RunningDebugger& Debugger) {
  RunningDebugger& d = Debugger;
  int window = d.Windows[MemorySlot];
  if (!window) return;
  DebuggerWindowGadgets& g = GadgetsOf(d);
  pl::SetWindowTitle(window, Text("MemoryWindowTitle") + " - " + d.MainFile.substr(d.MainFile.rfind('/') + 1));
  pl::SetGadgetText(g.MemoryRangeLabel, Text("Range") + ":");
  pl::SetGadgetText(g.MemoryDisplayButton, Text("Display"));
  pl::SetGadgetText(g.MemoryDataCheckBox, "Data");
  pl::SetGadgetText(g.MemoryCopyButton, Text("CopyText"));
  pl::SetGadgetText(g.MemorySaveTextButton, Text("SaveText"));
  pl::SetGadgetText(g.MemorySaveRawButton, Text("SaveRaw"));
  // Fills in the translated mode names and keeps the selection. The new texts may need other
  // widths, hence the Layout that follows.
  FillModeCombo(g.MemoryModeCombo);
  Layout(d);
}

void SetMemorySavePath(const std::string& Path) { MemorySavePath = Path; }

void HandleMemoryViewerCommand(RunningDebugger& Debugger) {
  RunningDebugger& d = Debugger;
  if (d.Command == 43) {
    if (d.Value1 == 1 || d.Value1 == 2) OpenMemoryViewer(d);
    // OpenMemoryViewer may have failed to open a window, and without one there are no range fields
    // to fill.
    if (d.Value1 == 2 && d.Windows[MemorySlot]) PresetRange(d);
    return;
  }
  // A block that arrives after the viewer was closed is dropped.
  if (d.Command == 12 && d.Windows[MemorySlot]) TakeMemory(d);
}

int MemoryViewerEvent(RunningDebugger& Debugger, const WindowEvent& Event) {
  switch (Event.Kind) {
    case WindowEventKind::CloseWindow:
      // CloseViewer has to come first, as it still reads and changes the session; after
      // FreeEndedDebugger nothing here touches Debugger again.
      CloseViewer(Debugger);
      FreeEndedDebugger(&Debugger);
      break;
    case WindowEventKind::SizeWindow: Layout(Debugger); break;
    case WindowEventKind::Gadget: GadgetEvent(Debugger, Event.Gadget); break;
    default: break;
  }
  return 1;
}

// Closes the window and stores its settings without the FreeEndedDebugger call that follows when
// the user closes it, so the caller keeps the session. Does nothing if no viewer is open.
void CloseMemoryViewer(RunningDebugger& Debugger) {
  if (Debugger.Windows[MemorySlot]) CloseViewer(Debugger);
}
