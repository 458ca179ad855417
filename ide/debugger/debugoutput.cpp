// The debug output window of a session: the program's Debug lines, with copy,
// save, clear and drag. A start report makes a new hidden window; the first
// output shows it; closing it only hides it, the lines stay.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "datawindows.h"
#include "debugger_private.h"
#include "payload.h"
#include "platform/gui/app.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/menus.h"
#include "platform/gui/windows.h"
#include "platform/system/files.h"
#include "platform/system/textcodec.h"
#include "shell.h"

namespace {

// These arrive as Value1 of command 41 and are matched in HandleDebugOutputCommand, so the numbers
// are part of the message and cannot be changed on this side alone.
enum ControlAction { ShowOutput = 1, ClearOutput = 2, SaveOutput = 3, CopyOutput = 4, HideOutput = 5 };
// The menu item the Return key raises in this window; DispatchDebuggerWindowEvent compares it
// before evaluating the input line.
constexpr int ReturnShortcutEvent = 0;
constexpr int ReturnKey = 0xFF0D;

// Shared by all sessions. It changes only after a successful write; while it is empty,
// SaveOnRequest falls back to the folder of the session's main file.
std::string SavePath;  // where the save requesters start; the last file saved

int& Setting(const char* key) { return DebuggerSetting(key); }

constexpr int MinimumInputWidth = 60;    // pixels of the input line at the window's smallest
constexpr int MinimumOutputHeight = 60;  // pixels of the output at the window's smallest

// Measures the gadgets, sets the window's minimum size from them, then places the buttons on top,
// the output in the middle and the input line at the bottom. Natural sizes depend on texts and
// font, so it must run again after either changes, not only after a resize. The height h leaves
// out the status bar.
void Layout(RunningDebugger& d) {
  int window = d.Windows[DebugOutputSlot];
  int w = pl::WindowWidth(window), h = pl::WindowHeight(window) - pl::StatusBarHeight(d.DebugOutputStatusBar);
  // The size a gadget asks for, with only the width raised to the minimum.
  auto natural = [](int gadget, int minimum) {
    int width = 0, height = 0;
    pl::GadgetRequiredSize(gadget, width, height);
    return std::pair{std::max(width, minimum), height};
  };
  auto [copyWidth, buttonHeight] = natural(d.DebugCopyButton, 120);
  int saveWidth = natural(d.DebugSaveButton, 120).first, clearWidth = natural(d.DebugClearButton, 120).first;
  int displayWidth = natural(d.DebugDisplayButton, 60).first;
  int inputHeight = natural(d.DebugInputField, 0).second;
  auto [labelWidth, labelHeight] = natural(d.DebugInputLabel, 0);
  // Never so small that the bottom row's parts cover each other, or that the buttons
  // sharing the top row get less than their natural widths; the output keeps a few lines.
  int widestButton = std::max({natural(d.DebugCopyButton, 0).first, natural(d.DebugSaveButton, 0).first,
                               natural(d.DebugClearButton, 0).first});
  // Three times the widest, because the narrow layout below gives the buttons equal shares. The 40
  // is two margins and two gaps of 10. With natural widths 50, 70 and 90 the minimum is 310, and
  // (310 - 40) / 3 gives each button 90.
  int buttonsWidth = 3 * widestButton + 40;
  // The 30 is a margin of 10 on both sides and a gap of 5 on both sides of the input field,
  // matching the positions used below.
  int bottomWidth = labelWidth + displayWidth + 30 + MinimumInputWidth;
  int statusHeight = pl::StatusBarHeight(d.DebugOutputStatusBar);
  // The 35 is 10 above the buttons, 10 below them, 5 above the input line and 10 under it. The
  // status bar is added back because this is the height of the whole window.
  pl::SetWindowMinimumSize(window, std::max(buttonsWidth, bottomWidth),
                           buttonHeight + inputHeight + statusHeight + 35 + MinimumOutputHeight);
  // The lower bound of 1 keeps width and height positive when the window is smaller than the parts
  // around the output.
  pl::ResizeGadget(d.DebugOutputGadget, 10, buttonHeight + 20, std::max(w - 20, 1), std::max(h - buttonHeight - inputHeight - 35, 1));
  int bottom = h - inputHeight - 10;
  pl::ResizeGadget(d.DebugInputLabel, 10, bottom, labelWidth, labelHeight);
  pl::ResizeGadget(d.DebugInputField, labelWidth + 15, bottom, std::max(w - displayWidth - labelWidth - 30, 1), inputHeight);
  pl::ResizeGadget(d.DebugDisplayButton, w - displayWidth - 10, bottom, displayWidth, inputHeight);
  // Too narrow for the preferred widths, so the buttons share the row equally. With three widths
  // of 120 the limit is 400: at w = 390 each gets 116, at x = 10, 136 and 262.
  if (w < copyWidth + saveWidth + clearWidth + 40) {
    int each = (w - 40) / 3;
    pl::ResizeGadget(d.DebugCopyButton, 10, 10, each, buttonHeight);
    pl::ResizeGadget(d.DebugSaveButton, each + 20, 10, each, buttonHeight);
    pl::ResizeGadget(d.DebugClearButton, 2 * each + 30, 10, each, buttonHeight);
  } else {
    // Otherwise the buttons keep their widths and line up at the right edge: at w = 500 with
    // widths of 120 they start at 110, 240 and 370.
    pl::ResizeGadget(d.DebugCopyButton, w - clearWidth - saveWidth - copyWidth - 30, 10, copyWidth, buttonHeight);
    pl::ResizeGadget(d.DebugSaveButton, w - clearWidth - saveWidth - 20, 10, saveWidth, buttonHeight);
    pl::ResizeGadget(d.DebugClearButton, w - clearWidth - 10, 10, clearWidth, buttonHeight);
  }
}

// Joins what the list holds; pending text is not part of it until FlushDebugOutputText has run.
// For the lines a and b with "\n", afterLast decides between "a\nb\n" and "a\nb".
std::string AllText(const RunningDebugger& d, const char* separator, bool afterLast) {
  std::string text;
  int count = pl::CountGadgetItems(d.DebugOutputGadget);
  for (int i = 0; i < count; i++) {
    text += pl::GetGadgetItemText(d.DebugOutputGadget, i);
    if (afterLast || i + 1 < count) text += separator;
  }
  return text;
}

void ShowSaveError(const std::string& file) {
  std::string text = Language("Debugger", "SaveError");
  for (std::string field : {"%filename%", "%FILENAME%", "%FileName%"})
    for (size_t at; (at = text.find(field)) != std::string::npos;) text.replace(at, field.size(), file);
  DebugHost->MessageBox("Torvane Debugger", text, 0);
}

// The save requester with its overwrite question; "" when the user gave up.
std::string AskSaveFile(const std::string& start) {
  for (;;) {
    std::string file = DebugHost->AskSaveFileName(Language("Debugger", "SaveFileTitle"), start, Language("Debugger", "SaveFilePattern"));
    if (file.empty()) return "";
    // Only the part after the last slash is searched, so a dot in a folder name does not count:
    // "v1.2/log" becomes "v1.2/log.txt". This comes before the existence test, which must look at
    // the name that will really be written.
    if (file.substr(file.rfind('/') + 1).find('.') == std::string::npos) file += ".txt";
    if (pl::FileSize(file) == pl::FileMissing) return file;
    int answer = DebugHost->MessageBox("Torvane Debugger",
                                       Language("FileStuff", "FileExists") + "\n" + Language("FileStuff", "OverWrite"), 2);
    // 6 accepts the existing file, 7 goes round the loop and asks for another name, and any other
    // answer gives up.
    if (answer == 6) return file;
    if (answer != 7) return "";
  }
}

// A failed write leaves SavePath alone, so the next requester still starts at the last file that
// was really saved.
void SaveText(const std::string& file, const std::string& text) {
  if (pl::WriteFileBytes(file, text)) SavePath = file;
  else ShowSaveError(file);
}

// The page names a file; it is saved only where the user then chooses, since
// the page could otherwise overwrite any file of the user's.
void SaveOnRequest(RunningDebugger& d, const std::string& pageName) {
  // Lines still pending must be in the list before AllText reads it, or the file would lack the
  // newest output.
  FlushDebugOutputText(d);
  // The slash stays at the end of the folder so that a name can be appended. A path without a
  // slash gives "", since npos + 1 is 0.
  std::string folder = SavePath.empty() ? d.MainFile.substr(0, d.MainFile.rfind('/') + 1) : SavePath.substr(0, SavePath.rfind('/') + 1);
  // Of the page's name only the last part is used, as a suggestion: "../other/log.txt" becomes
  // "log.txt" in the folder chosen above.
  std::string file = AskSaveFile(folder + pageName.substr(pageName.rfind('/') + 1));
  if (!file.empty()) SaveText(file, AllText(d, "\n", false));
}

// The geometry is stored before the window is hidden. Treat d as possibly gone after the last
// call; the dispatcher returns without touching it again.
void CloseRequested(RunningDebugger& d) {
  RememberGeometry(d.Windows[DebugOutputSlot], "DebugWindow", "DebugWindowMaximize");
  HideDebugOutputWindow(d);
  FreeEndedDebugger(&d);
}

// Goes out with each request of this window and is compared with Value1 of the answers 36 and 37,
// so that answers to other askers are not taken here.
constexpr int32_t OutputEvaluation = 0x44454247;  // "DEBG": asked by this window
// Applies both to the combo box and to the history handed out and taken back between sessions.
constexpr int HistoryLimit = 30;

// Text of blanks and tabs alone gives "". In "  a b " the first other character is at 2 and the
// last at 4, so 3 characters remain: "a b".
std::string Trimmed(const std::string& text) {
  size_t start = text.find_first_not_of(" \t");
  return start == std::string::npos ? "" : text.substr(start, text.find_last_not_of(" \t") + 1 - start);
}

// Two zero bytes make one UTF-16 terminator, which lets two texts follow each other in one block,
// as the name and value of an assignment do.
std::string Utf16Z(const std::string& text) { return pl::EncodeText(text, pl::TextEncoding::Utf16Le) + std::string(2, '\0'); }

// The input line: "set name = value" sets a variable, anything else is evaluated.
void EvaluateInput(RunningDebugger& d) {
  if (d.State == StateEnded) return pl::StatusBarText(d.DebugOutputStatusBar, 0, Language("Debugger", "ExeEnded"));
  // Stays in the status bar until the answer arrives; TakeEvaluation clears or replaces it.
  pl::StatusBarText(d.DebugOutputStatusBar, 0, "...");
  std::string expression = Trimmed(pl::GetGadgetText(d.DebugInputField));
  std::string head = expression.substr(0, 4);
  // The cast is needed because toupper is undefined for negative values, which bytes of non-ASCII
  // text can be where char is signed.
  for (char& c : head) c = char(std::toupper(static_cast<unsigned char>(c)));
  size_t equals = expression.find('=');
  // The blank or tab after the word is required, so "settings = 1" is evaluated and not taken as
  // an assignment. Without an equals sign, "set x" is evaluated too.
  if ((head == "SET " || head == "SET\t") && equals != std::string::npos) {
    std::string assignment = Trimmed(expression.substr(4));
    // Searched again because the cut and the trimming move the text: "set  x = 5" becomes "x = 5",
    // with the sign now at 2. It is certain to be found, since the four characters cut off cannot
    // contain it.
    equals = assignment.find('=');
    SendDebuggerCommandData(d, 35, OutputEvaluation, 0, Utf16Z(assignment.substr(0, equals)) + Utf16Z(assignment.substr(equals + 1)));
  } else {
    SendDebuggerCommandData(d, 33, OutputEvaluation, -1, Utf16Z(expression));
  }
}

// The expression goes first into the input line's history, which keeps the last 30.
void RememberExpression(RunningDebugger& d, const std::string& expression) {
  int box = d.DebugInputField;
  // Runs backwards because a removal shifts the entries after it. Dropping duplicates before
  // trimming to the limit means that repeating one of 30 expressions pushes out no other: 29
  // remain and the new one makes 30 again.
  for (int i = pl::CountGadgetItems(box) - 1; i >= 0; i--)
    if (pl::GetGadgetItemText(box, i) == expression) pl::RemoveGadgetItem(box, i);
  while (pl::CountGadgetItems(box) >= HistoryLimit) pl::RemoveGadgetItem(box, pl::CountGadgetItems(box) - 1);
  // Position 0 keeps the newest first, so the trimming above takes the oldest from the end.
  pl::AddGadgetItem(box, 0, expression);
  pl::SetGadgetText(box, "");
  pl::SetActiveGadget(box);
}

// The value of an evaluation (36) or of a variable set (37), and the expression after it.
bool EvaluationLine(const RunningDebugger& d, std::string& line, std::string& expression) {
  bool hex = Setting("DebugIsHex") != 0;
  // Three zero bytes guarantee a whole 16-bit terminator after the data, whether its length is
  // even or odd.
  std::string block = d.Data + std::string(3, '\0');
  // The offset is limited to the block's size because substr throws beyond it.
  auto after = [&](size_t offset) { return PayloadReader(block.substr(std::min(offset, block.size()))).TextUtf16(); };
  int64_t quad = 0;
  int32_t word = 0;
  // A short block fills only part of quad, and the rest stays zero.
  std::memcpy(&quad, block.data(), std::min(block.size(), sizeof quad));
  // Needs four bytes: TakeEvaluation has already returned for empty data, so one byte plus the
  // padding is enough.
  std::memcpy(&word, block.data(), sizeof word);
  // Value2 tells how the value is stored. For the numeric kinds the expression follows the value,
  // after 8 or 4 bytes; for kind 4 it is the second of two texts. False makes the caller drop the
  // answer.
  switch (d.Value2) {
    case 1: expression = after(0); return true;
    case 2:
      line += hex ? DebuggerHex(uint64_t(quad), 64) : std::to_string(quad);
      expression = after(8);
      // Tests the data itself, not the padded block: 6 bytes of data make a block of 9, which
      // would wrongly pass as a complete 8-byte value.
      return d.Data.size() >= 8;
    case 3: {
      double value;
      std::memcpy(&value, &quad, sizeof value);
      line += FormatDebuggerDouble(16, value);
      expression = after(8);
      return d.Data.size() >= 8;
    }
    case 4: {
      PayloadReader r(block);
      line += r.TextUtf16();
      expression = r.TextUtf16();
      if (d.Command == 37) line = "\"" + line + "\"";
      return true;
    }
    case 5: return true;
    case 6:
      line += hex ? DebuggerHex(uint32_t(word), 32) : std::to_string(word);
      expression = after(4);
      return d.Data.size() >= 4;
    case 7: {
      float value;
      std::memcpy(&value, &word, sizeof value);
      line += FormatDebuggerFloat(value);
      expression = after(4);
      return d.Data.size() >= 4;
    }
    default: return false;
  }
}

// Takes the answers to EvaluateInput. Errors and the result of a variable set go to the status
// bar; the value of an evaluation joins the pending text and reaches the list with the next
// FlushDebugOutputText.
void TakeEvaluation(RunningDebugger& d) {
  EnsureDebugOutputWindow(d);
  // The flag is set only until the window is first shown, so an answer does not bring back a
  // window that was hidden afterwards.
  if (d.DebugOutputPopup) ShowDebugOutputWindow(d, false);
  std::string line = Setting("DebugTimeStamp") ? "[" + FormatDebuggerTime(d.Timestamp) + "] " : "";
  pl::StatusBarText(d.DebugOutputStatusBar, 0, "");
  if (d.Data.empty()) return;
  // Here the data is an error message in 8-bit text. The focus returns to the input line so the
  // expression can be corrected, and nothing enters the history.
  if (d.Value2 == 0) {
    pl::StatusBarText(d.DebugOutputStatusBar, 0, "Error: " + PayloadReader(d.Data + std::string(1, '\0')).Text8());
    if (pl::GetActiveGadget() != d.DebugInputField) pl::SetActiveGadget(d.DebugInputField);
    return;
  }
  std::string expression;
  if (!EvaluationLine(d, line, expression)) return;
  RememberExpression(d, expression);
  if (d.Command == 37) return pl::StatusBarText(d.DebugOutputStatusBar, 0, "Variable set to: " + line);
  if (d.HasPendingDebugText) d.PendingDebugText += "\n" + line;
  else d.PendingDebugText = line;
  // The flag is separate from the text because an empty line counts as output too: "" with the
  // flag set becomes one empty item.
  d.HasPendingDebugText = 1;
}

void GadgetEvent(RunningDebugger& d, int gadget, int type) {
  if (gadget == d.DebugDisplayButton) EvaluateInput(d);
  else if (gadget == d.DebugCopyButton) pl::SetClipboardText(AllText(d, "\n", false));
  else if (gadget == d.DebugClearButton) pl::ClearGadgetItems(d.DebugOutputGadget);
  else if (gadget == d.DebugSaveButton) {
    // The requester starts at the last saved file, and the saved text ends with a line break,
    // unlike the one SaveOnRequest writes.
    std::string file = AskSaveFile(SavePath);
    if (!file.empty()) SaveText(file, AllText(d, "\n", true));
  } else if (gadget == d.DebugOutputGadget && type == pl::GadgetDragStart) {
    pl::DragText(d.DebugOutputGadget, GetDebugOutputDragText(d));
  }
}

}  // namespace

void OpenDebugOutputWindow(RunningDebugger& Debugger) {
  int flags = pl::WindowInvisible | pl::WindowResizable | pl::WindowCloseButton | pl::WindowTitleBar |
              pl::WindowMinimizeButton | pl::WindowMaximizeButton;
  std::string title = Language("Debugger", "DebugWindowTitle") + " - " + DebuggerTitleFileName(Debugger.MainFile);
  int window = pl::OpenWindow(-1, Setting("DebugWindowX"), Setting("DebugWindowY"), Setting("DebugWindowWidth"),
                              Setting("DebugWindowHeight"), title, flags);
  // The slot is left untouched, so callers must test it after asking for a window; while it is 0,
  // EnsureDebugOutputWindow tries again.
  if (window == -1) return;
  RunningDebugger& d = Debugger;
  d.Windows[DebugOutputSlot] = window;
  // Positions and sizes here are placeholders; Layout sets the real ones once all gadgets and the
  // status bar exist.
  d.DebugOutputGadget = pl::ListViewGadget(-1, 0, 0, 10, 10, pl::ListMultiSelect);
  d.DebugInputField = pl::ComboBoxGadget(-1, 0, 0, 10, 10, pl::ComboEditable);
  d.DebugDisplayButton = pl::ButtonGadget(-1, 0, 0, 10, 10, Language("Debugger", "Display"));
  d.DebugInputLabel = pl::TextGadget(-1, 0, 0, 10, 10, Language("Debugger", "Debug") + ":");
  d.DebugCopyButton = pl::ButtonGadget(-1, 0, 0, 10, 10, Language("Debugger", "Copy"));
  d.DebugSaveButton = pl::ButtonGadget(-1, 0, 0, 10, 10, Language("Debugger", "Save"));
  d.DebugClearButton = pl::ButtonGadget(-1, 0, 0, 10, 10, Language("Debugger", "Clear"));
  d.DebugOutputStatusBar = pl::CreateStatusBar(-1, window);
  pl::AddStatusBarField(d.DebugOutputStatusBar, pl::StatusFieldRest);
  // Evaluating expressions needs a channel to the program, which the web page has not.
  pl::DisableGadget(d.DebugInputField, !d.Channel);
  pl::DisableGadget(d.DebugDisplayButton, !d.Channel);
  if (Prefs.Debugger.DebugOutFontHandle != -1) pl::SetGadgetFont(d.DebugOutputGadget, Prefs.Debugger.DebugOutFontHandle);
  if (Setting("DebugWindowMaximize")) pl::SetWindowState(window, pl::WindowStateMaximized);
  // Comes after the texts, the font and the maximized state, because it reads both the gadgets'
  // natural sizes and the window's size.
  Layout(d);
  pl::SetWindowSticky(window, Setting("StayOnTop") != 0);
  pl::AddKeyboardShortcut(window, ReturnKey, ReturnShortcutEvent);
  AddDebuggerShortcuts(window);
  // Arms the first output to show the window, which stays hidden until then.
  d.DebugOutputPopup = 1;
  d.DebugOutputVisible = 0;
}

std::vector<std::string> DebugOutputHistory(const RunningDebugger& Debugger) {
  std::vector<std::string> history;
  for (int i = 0; i < pl::CountGadgetItems(Debugger.DebugInputField) && i < HistoryLimit; i++)
    history.push_back(pl::GetGadgetItemText(Debugger.DebugInputField, i));
  return history;
}

void SetDebugOutputHistory(RunningDebugger& Debugger, const std::vector<std::string>& History) {
  EnsureDebugOutputWindow(Debugger);
  // Appends in the given order, so a list with the newest first stays that way. Entries already in
  // the box are neither removed nor compared.
  for (size_t i = 0; i < History.size() && i < size_t(HistoryLimit); i++) pl::AddGadgetItem(Debugger.DebugInputField, -1, History[i]);
}

void UpdateDebugOutputWindowTexts(RunningDebugger& Debugger) {
  RunningDebugger& d = Debugger;
  int window = d.Windows[DebugOutputSlot];
  // Without a window there is nothing to do: a later opening reads the current texts itself.
  if (!window) return;
  pl::SetWindowTitle(window, Language("Debugger", "DebugWindowTitle") + " - " + DebuggerTitleFileName(d.MainFile));
  for (auto [gadget, key] : {std::pair{d.DebugDisplayButton, "Display"}, {d.DebugCopyButton, "Copy"}, {d.DebugSaveButton, "Save"},
                             {d.DebugClearButton, "Clear"}})
    pl::SetGadgetText(gadget, Language("Debugger", key));
  pl::SetGadgetText(d.DebugInputLabel, Language("Debugger", "Debug") + ":");
  pl::SetGadgetFont(d.DebugOutputGadget, Prefs.Debugger.DebugOutFontHandle);
  // New texts and a new font change the natural sizes, so the gadgets are placed again at the end.
  Layout(d);
}

void EnsureDebugOutputWindow(RunningDebugger& Debugger) {
  if (!Debugger.Windows[DebugOutputSlot]) OpenDebugOutputWindow(Debugger);
}

void ShowDebugOutputWindow(RunningDebugger& Debugger, bool Activate) {
  EnsureDebugOutputWindow(Debugger);
  int window = Debugger.Windows[DebugOutputSlot];
  if (!window) return;
  pl::HideWindow(window, false);
  // Only an activating call takes the focus. Output that shows the window by itself just raises
  // it, so typing elsewhere goes on undisturbed.
  if (Activate) pl::SetActiveWindow(window);
  else pl::RaiseWindow(window);
  pl::StatusBarText(Debugger.DebugOutputStatusBar, 0, "");
  Debugger.DebugOutputVisible = 1;
  Debugger.DebugOutputPopup = 0;
}

// The popup flag is not set again, so later output still fills the list but does not reopen the
// window.
void HideDebugOutputWindow(RunningDebugger& Debugger) {
  if (int window = Debugger.Windows[DebugOutputSlot]) pl::HideWindow(window, true);
  Debugger.DebugOutputVisible = 0;
}

// A shown window closed for the next run's or at the end keeps its place, as the user's close does.
void CloseDebugOutputWindow(RunningDebugger& Debugger) {
  int window = Debugger.Windows[DebugOutputSlot];
  // For a window the user closed, CloseRequested has already stored the geometry; one that was not
  // shown has no new place to keep.
  if (window && Debugger.DebugOutputVisible) RememberGeometry(window, "DebugWindow", "DebugWindowMaximize");
  if (window) pl::CloseWindow(window);
  // The gadget fields keep their old numbers, so the slot is what tells whether they can be used.
  Debugger.Windows[DebugOutputSlot] = 0;
  Debugger.DebugOutputVisible = Debugger.DebugOutputPopup = 0;
}

// Moves the pending text into the list, one item per line, and empties it. Without a window the
// text is discarded.
void FlushDebugOutputText(RunningDebugger& Debugger) {
  if (!Debugger.HasPendingDebugText) return;
  std::string& text = Debugger.PendingDebugText;
  int gadget = Debugger.DebugOutputGadget;
  if (Debugger.Windows[DebugOutputSlot]) {
    // Empty lines are kept: "a\n\nb" gives three items. For the last line end is npos, and substr
    // then stops at the end of the text.
    for (size_t start = 0;;) {
      size_t end = text.find('\n', start);
      pl::AddGadgetItem(gadget, -1, text.substr(start, end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    // Within a batch the scrolling is left to whoever handles the batch, so it happens once and
    // not for every flush.
    if (!Debugger.IsTakingBatch) ScrollDebugOutputToEnd(Debugger);
  }
  text.clear();
  Debugger.HasPendingDebugText = 0;
}

void ScrollDebugOutputToEnd(RunningDebugger& Debugger) {
  if (Debugger.Windows[DebugOutputSlot])
    pl::SetGadgetAttribute(Debugger.DebugOutputGadget, pl::ItemScrollTo, pl::CountGadgetItems(Debugger.DebugOutputGadget) - 1);
}

void HandleDebugOutputCommand(RunningDebugger& Debugger) {
  // Answers 36 and 37 with another Value1 fall through to the next test and are ignored here.
  if ((Debugger.Command == 36 || Debugger.Command == 37) && Debugger.Value1 == OutputEvaluation) return TakeEvaluation(Debugger);
  if (Debugger.Command != 41) return;
  switch (Debugger.Value1) {
    case ShowOutput: ShowDebugOutputWindow(Debugger, true); break;
    case ClearOutput:
      // Pending lines were written before the clear, so they must go into the list first;
      // otherwise they would appear after it.
      FlushDebugOutputText(Debugger);
      pl::ClearGadgetItems(Debugger.DebugOutputGadget);
      break;
    case SaveOutput:
      // A request without a file name is ignored.
      if (Debugger.DataSize > 0) SaveOnRequest(Debugger, Debugger.Data);
      break;
    case CopyOutput:
      FlushDebugOutputText(Debugger);
      pl::SetClipboardText(AllText(Debugger, "\n", false));
      break;
    case HideOutput: HideDebugOutputWindow(Debugger); break;
    default: break;
  }
}

void TakeDebugValue(RunningDebugger& Debugger) {
  RunningDebugger& d = Debugger;
  if (Setting("DebugOutputToErrorLog")) return;
  EnsureDebugOutputWindow(d);
  if (d.DebugOutputPopup) ShowDebugOutputWindow(d, false);
  std::string line = Setting("DebugTimeStamp") ? "[" + FormatDebuggerTime(d.Timestamp) + "] " : "";
  bool hex = Setting("DebugIsHex") != 0;
  // Value1 is the low half and Value2 the high half. Going through uint32_t prevents sign
  // extension: Value1 = -1 with Value2 = 0 gives 4294967295, where a direct conversion would fill
  // the high half with ones.
  uint64_t both = uint64_t(uint32_t(d.Value1)) | uint64_t(uint32_t(d.Value2)) << 32;
  // For command 5, Value1 is the type and the value is in Value2, or in the data for a string.
  // Commands 6 and 7 need both fields for their 64 bits.
  if (d.Command == 5 && d.Value1 == TypeLong) {
    line += hex ? DebuggerHex(uint32_t(d.Value2), 32) : std::to_string(d.Value2);
  } else if (d.Command == 5 && d.Value1 == TypeString) {
    line += PayloadReader(d.Data + std::string(3, '\0')).TextUtf16();  // the text as it is, not quoted like a value
  } else if (d.Command == 5 && d.Value1 == TypeFloat) {
    float value;
    uint32_t bits = uint32_t(d.Value2);
    // Copies the bits instead of converting the number: 0x3F800000 becomes 1.0, not 1065353216.
    std::memcpy(&value, &bits, sizeof value);
    line += FormatDebuggerFloat(value);
  } else if (d.Command == 6) {
    double value;
    std::memcpy(&value, &both, sizeof value);
    line += FormatDebuggerDouble(16, value);
  } else if (d.Command == 7) {
    line += hex ? DebuggerHex(both, 64) : std::to_string(int64_t(both));
  }
  if (d.HasPendingDebugText) d.PendingDebugText += "\n" + line;
  else d.PendingDebugText = line;
  d.HasPendingDebugText = 1;
}

// Returns the list's items only, so text that is still pending is missing unless it was flushed
// before.
std::vector<std::string> DebugOutputLines(const RunningDebugger& Debugger) {
  std::vector<std::string> lines;
  if (!Debugger.Windows[DebugOutputSlot]) return lines;
  int count = pl::CountGadgetItems(Debugger.DebugOutputGadget);
  for (int i = 0; i < count; i++) lines.push_back(pl::GetGadgetItemText(Debugger.DebugOutputGadget, i));
  return lines;
}

// The selected lines from the current one on, or every line.
std::string GetDebugOutputDragText(const RunningDebugger& Debugger) {
  int gadget = Debugger.DebugOutputGadget, current = pl::GetGadgetState(gadget);
  int count = pl::CountGadgetItems(gadget);
  std::string selected;
  bool hasLaterSelection = false;
  for (int i = std::max(current, 0); current != -1 && i < count; i++)
    if (pl::GetGadgetItemState(gadget, i) & pl::ItemSelected) {
      selected += pl::GetGadgetItemText(gadget, i) + "\n";
      hasLaterSelection |= i > current;
    }
  return hasLaterSelection ? selected : AllText(Debugger, "\n", true);
}

// Finds the session and slot that own the event's window and passes the event on. The result is 0
// when no session has that window, so the caller can look elsewhere.
int DispatchDebuggerWindowEvent(const WindowEvent& Event) {
  for (RunningDebugger& d : RunningDebuggers) {
    // A slot without a window holds 0, so an event with window 0 would otherwise match the first
    // missing window.
    if (Event.Window <= 0) break;
    for (int slot : {VariableSlot, HistorySlot, WatchListSlot})
      if (d.Windows[size_t(slot)] == Event.Window) return DataWindowEvent(d, slot, Event);
    if (d.Windows[MemorySlot] == Event.Window) return MemoryViewerEvent(d, Event);
    if (d.Windows[ProfilerSlot] == Event.Window) return ProfilerWindowEvent(d, Event);
    if (d.Windows[AsmSlot] == Event.Window) return AsmWindowEvent(d, Event);
    if (d.Windows[LibrarySlot] == Event.Window) return LibraryViewerEvent(d, Event);
    if (d.Windows[PurifierSlot] == Event.Window) return PurifierWindowEvent(d, Event);
    if (d.Windows[DataBreakpointSlot] == Event.Window) return DataBreakpointsWindowEvent(d, Event);
    if (d.Windows[DebugOutputSlot] != Event.Window) continue;
    switch (Event.Kind) {
      case WindowEventKind::CloseWindow: CloseRequested(d); break;
      case WindowEventKind::SizeWindow: Layout(d); break;
      case WindowEventKind::Gadget: GadgetEvent(d, Event.Gadget, Event.Type); break;
      case WindowEventKind::Menu:
        // The shortcut covers the whole window, so Return evaluates only while the input line has
        // the focus.
        if (Event.MenuItem == ReturnShortcutEvent && pl::GetActiveGadget() == d.DebugInputField) EvaluateInput(d);
        break;
      default: break;
    }
    // Leaves the loop at once, because closing the window may have removed d from the sessions
    // being walked.
    return 1;
  }
  return 0;
}
