// The procedure browser: the procedures, macros, marker and issue comments of
// the active source; a click jumps to the line. The multicoloured form adds a
// filter, per-name colours, copying the names, and the highlight of the entry
// holding the caret, checked on timer 6 of the main window.
#include <algorithm>
#include <tuple>

#include "colortable.h"
#include "editor/editor.h"
#include "mainwindow.h"
#include "paneltools_private.h"
#include "platform/gui/app.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/requesters.h"
#include "platform/gui/scintilla.h"
#include "preferences.h"
#include "shell.h"
#include "sources/sources.h"
#include "tools/data/paneldata.h"

namespace {

// The initial values also serve as the fallbacks in PreferenceLoad, which fills the members by
// position, so their order matters. Sort packs two flags: grouping adds 1 and sorting adds 2.
struct BrowserSettings {
  int32_t Sort = 0, Prototype = 0, Multicolor = 1, HideModuleName = 0, HighlightProcedure = 1;
  int32_t HighlightTimer = 1000, ScrollProcedure = 1, EnableFolding = 0, SwitchButtons = 0;
};
BrowserSettings Browser;
std::vector<ProcedureItemColor> ItemColors;  // the user's colours, kept in the preferences

// The tool while its gadgets exist; the form (multicoloured or plain) is fixed at creation.
PanelTool* BrowserTool = nullptr;
// Browser.Multicolor can change while the gadgets exist, so code that touches the filter or the
// buttons tests this copy instead.
bool IsMulticolor = false;
// What the list shows, in its order: the list reads its rows from them.
std::vector<ProcedureBrowserEntry> Entries;
// FillList needs the setting the old rows were shown with, as Browser.Prototype may have changed
// since.
bool ShownPrototype = false;            // whether the rows show the parameters
// This is the row drawn in the selection colours. It can differ from CurrentEntry, which is
// followed even with highlighting switched off.
int HighlightedEntry = -1, HighlightedKind = -1;
int CurrentEntry = -1;                  // the colour buttons act on it
// HighlightCurrentProcedure skips its search while the caret stays on this line.
int LastCaretLine = 0;
bool ForceHighlightUpdate = false;
std::string Filter;
int64_t ShownSourceId = 0;              // the source whose entries the list shows
// Holds the highlight option from before a filter was typed, so that clearing the filter can bring
// it back.
int SavedHighlightProcedure = 1;
int TimerBinding = -1;
int NormalFront = 0, NormalBack = 0xFFFFFF, MarkerFront = 0, HighlightFront = 0xFFFFFF, HighlightBack = 0x3584E4;

constexpr int HideModuleNamesImage = 215, HighlightProcedureImage = 216, ScrollProcedureImage = 218,
              EnableFoldingImage = 212, FrontColorImage = 214, BackColorImage = 210, RestoreColorImage = 217,
              CopyClipboardImage = 211, SwitchButtonsImage = 219;
// Resize puts four buttons of either set into the same four places, left to right in array order,
// so both arrays must keep four entries.
constexpr int OptionButtons[] = {GADGET_ProcedureBrowser_HideModuleNames, GADGET_ProcedureBrowser_HighlightProcedure,
                                 GADGET_ProcedureBrowser_ScrollProcedure, GADGET_ProcedureBrowser_EnableFolding};
constexpr int ColorButtons[] = {GADGET_ProcedureBrowser_FrontColor, GADGET_ProcedureBrowser_BackColor,
                                GADGET_ProcedureBrowser_RestoreColor, GADGET_ProcedureBrowser_CopyClipboard};

// Only the low 24 bits are kept, so the result is never negative and cannot be mistaken for the -1
// that marks an unset colour.
int Display(int32_t color) { return int(ToDisplayColor(uint32_t(color)) & 0xFFFFFF); }

// Create calls this for the multicoloured form, so the colours stay as they are until the tool is
// created again. Markers fall back to the normal text colour when the comment colour is disabled.
void TakeColors() {
  NormalFront = Display(ToolsPanelFrontColor), NormalBack = Display(ToolsPanelBackColor);
  const ColorEntry& comment = ColorOf(ColorIndex::CommentColor);
  MarkerFront = comment.Enabled ? Display(comment.Effective) : NormalFront;
  HighlightBack = Display(ColorOf(ColorIndex::SelectionColor).Effective);
  HighlightFront = Display(ColorOf(ColorIndex::SelectionFrontColor).Effective);
}

// Both counts are tested because they can differ for a moment: FillList replaces Entries before it
// tells the gadget about the new rows.
bool HasItem(int index) { return index >= 0 && size_t(index) < Entries.size() && index < pl::CountGadgetItems(GADGET_ProcedureBrowser); }

// Looking up, setting and removing a colour all use this key; a different key in one of them would
// miss the stored colours.
std::string ColorKey(const ProcedureBrowserEntry& entry) {
  return Browser.HideModuleName ? entry.Name.str() : WithoutModulePrefix(entry.ListedName());
}

// An entry's own colours: the user's colour for its name, else the marker's, else none.
bool EntryColors(int index, int& front, int& back) {
  const ProcedureBrowserEntry& entry = Entries[size_t(index)];
  bool isMarker = entry.Kind == EntryMarker;
  front = isMarker ? MarkerFront : NormalFront, back = NormalBack;
  if (const ProcedureItemColor* color = MatchProcedureItemColor(ItemColors, ColorKey(entry))) {
    // A side stored as -1 is unset and keeps the default, so a marker given only a background
    // still has the marker's text colour.
    if (color->BackColor != -1) back = Display(color->BackColor);
    if (color->FrontColor != -1) front = Display(color->FrontColor);
    return true;
  }
  return isMarker;
}

// A row's colours in the multicoloured form: the highlight's, or the entry's
// own, or none (the list's).
std::pair<int, int> RowColors(int index) {
  if (index == HighlightedEntry) return {HighlightFront, HighlightBack};
  int front, back;
  if (EntryColors(index, front, back)) return {front, back};
  return {pl::ColorDefault, pl::ColorDefault};
}

// A row as the list shows it.
void ReadRow(int item, pl::ListRow& row) {
  // The list may hold more rows than Entries for a moment; such a row is left as it came.
  if (item < 0 || size_t(item) >= Entries.size()) return;
  row.text = ProcedureEntryText(Entries[size_t(item)], ShownPrototype);
  if (IsMulticolor) std::tie(row.frontColor, row.backColor) = RowColors(item);
}

// An index of -1 or past the end is ignored, so callers can pass a highlight that does not exist.
void RowChanged(int index) {
  if (HasItem(index)) pl::GadgetItemsChanged(GADGET_ProcedureBrowser, index, 1, 1);
}

void HighlightEntry(int index, int kind) {
  int was = HighlightedEntry;
  // The new highlight is stored before the rows are reported, because ReadRow takes their colours
  // from it. Moving from row 3 to row 7 has both read again.
  HighlightedEntry = HasItem(index) ? index : -1, HighlightedKind = HighlightedEntry >= 0 ? kind : -1;
  if (was == HighlightedEntry) return;
  RowChanged(was);
  RowChanged(HighlightedEntry);
}

// A change of the user's colours: the rows whose colours it changes are read again.
template <typename Change> void ChangeItemColors(Change change) {
  // One stored colour may match several rows, so the colours of all rows are compared before and
  // after. The change must leave Entries alone, as the two passes are matched by index.
  std::vector<std::pair<int, int>> before;
  before.reserve(Entries.size());
  for (size_t i = 0; i < Entries.size(); i++) before.push_back(RowColors(int(i)));
  change();
  for (size_t i = 0; i < before.size(); i++)
    if (RowColors(int(i)) != before[i]) RowChanged(int(i));
}

void EnableColorButtons(int kind) {
  // Kinds beyond EntryMarker, and -1 for no entry, cannot be given a colour. The copy button is
  // left out because it acts on the whole list.
  bool enabled = kind >= 0 && kind <= EntryMarker;
  for (int gadget : {GADGET_ProcedureBrowser_FrontColor, GADGET_ProcedureBrowser_BackColor, GADGET_ProcedureBrowser_RestoreColor})
    pl::DisableGadget(gadget, !enabled);
}

int CaretLine() {
  SourceFile* source = ActiveCodeSource();
  return source ? int(source->CurrentLine) : 0;
}

// Index -1: the entry holding `line` (-1 the caret's) becomes the current one;
// else that entry, after a click.
void HighlightCurrentProcedure(int index, int kind, int line) {
  if (!IsMulticolor || Entries.empty()) return;
  // Clearing the last line makes a caret that has not moved count as moved, so the search below
  // runs again after a refill.
  if (ForceHighlightUpdate) ForceHighlightUpdate = false, LastCaretLine = 0;
  int best = index;
  if (index < 0) {
    int caret = line == -1 ? CaretLine() : line;
    // The timer calls this over and over; most calls can end here without a search.
    if (caret == LastCaretLine) return;
    LastCaretLine = caret;
    best = FindCurrentProcedureEntry(Entries, caret, Browser.Sort);
    kind = best >= 0 ? Entries[size_t(best)].Kind : -1;
  } else {
    // Storing the clicked line keeps the next timer call from searching again and replacing the
    // entry the user picked.
    LastCaretLine = line;
  }
  if (best < 0) {
    HighlightEntry(-1, -1);
    CurrentEntry = -1;
    EnableColorButtons(-1);
    return;
  }
  // While the caret moves inside one procedure the list is not scrolled, so the user's own
  // scrolling of it is left alone.
  if (best != CurrentEntry) {
    // A click highlights its entry even when the option is off; the caret does so only when it is
    // on.
    if (Browser.HighlightProcedure || index >= 0) {
      HighlightEntry(best, kind);
    }
    if (Browser.ScrollProcedure) pl::SetGadgetAttribute(GADGET_ProcedureBrowser, pl::ItemScrollTo, best);
    CurrentEntry = best;
  }
  EnableColorButtons(kind);
}

ProcedureListOptions ListOptions() {
  ProcedureListOptions options;
  options.Sort = Browser.Sort;
  options.HideModuleName = IsMulticolor && Browser.HideModuleName;
  // The filter text outlives the gadgets, so the plain form, which has no field to clear it, must
  // ignore it.
  options.Filter = IsMulticolor ? Filter : "";
  options.IsIssueInBrowser = [](int64_t issue) {
    // An issue index outside the current issue list counts as not shown.
    return issue >= 0 && size_t(issue) < Prefs.Issues.IssueList.size() && Prefs.Issues.IssueList[size_t(issue)].InBrowser;
  };
  return options;
}

// Only the rows between the unchanged head and tail of the list are told as
// changed, added or removed, so the list keeps its scroll position and an edit
// that adds one procedure to a long source touches one row.
void FillList(std::vector<ProcedureBrowserEntry> entries) {
  bool prototype = Browser.Prototype != 0;
  int selected = pl::GetGadgetState(GADGET_ProcedureBrowser);
  std::string selectedText = HasItem(selected) ? ProcedureEntryText(Entries[size_t(selected)], ShownPrototype) : "";
  // Old rows are compared as they were shown and new ones as they will be, so switching the
  // parameters on or off reports the rows whose text it changes.
  auto same = [&](size_t old, size_t now) { return HasSameEntryText(Entries[old], ShownPrototype, entries[now], prototype); };
  // From A B C D to A B X C D the head is 2 and the tail 2, which reports no old rows and one new
  // row at index 2. The tail is limited to what the head left over, so repeated texts are not
  // counted twice: A A to A A A gives head 2, tail 0 and one row added.
  size_t head = 0, tail = 0, oldCount = Entries.size(), newCount = entries.size();
  while (head < oldCount && head < newCount && same(head, head)) head++;
  while (tail < oldCount - head && tail < newCount - head && same(oldCount - 1 - tail, newCount - 1 - tail)) tail++;
  size_t oldEnd = oldCount - tail, newEnd = newCount - tail;
  // A highlighted row that moved is found again by the determination below.
  if (HighlightedEntry >= int(oldEnd)) HighlightedEntry += int(newCount) - int(oldCount);
  // Entries and the parameter setting must be in place before the gadget hears of the change,
  // since it reads its rows from them.
  Entries = std::move(entries);
  ShownPrototype = prototype;
  if (oldEnd > head || newEnd > head) pl::GadgetItemsChanged(GADGET_ProcedureBrowser, int(head), int(oldEnd - head), int(newEnd - head));
  if (!HasItem(HighlightedEntry)) HighlightedEntry = HighlightedKind = -1;
  // The selected entry is found again by its text, ignoring case; among equal texts the last row
  // wins.
  int remembered = -1;
  for (size_t row = 0; selected >= 0 && row < Entries.size(); row++) {
    std::string text = ProcedureEntryText(Entries[row], prototype);
    if (text.size() == selectedText.size() &&
        std::equal(selectedText.begin(), selectedText.end(), text.begin(), [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
      remembered = int(row);
  }
  // ListClicked takes any selected row for a click, so a selection left here could make the editor
  // jump.
  pl::SetGadgetState(GADGET_ProcedureBrowser, -1);
  if (IsMulticolor) {
    // Without a remembered row this is -1, so the entry at the caret counts as new and is
    // highlighted and scrolled to again where those options are on.
    CurrentEntry = remembered;
    ForceHighlightUpdate = true;
    HighlightCurrentProcedure(-1, -1, -1);
  }
}

void Create(PanelTool& tool) {
  IsMulticolor = Browser.Multicolor != 0;
  HighlightedEntry = CurrentEntry = -1;
  Entries.clear();
  if (IsMulticolor) {
    TakeColors();
    pl::StringGadget(GADGET_ProcedureBrowser_FilterInput, 0, 0, 10, 10, Filter);
    // A button with a State is a toggle that starts from that setting; one with a null State is a
    // plain push button.
    struct Button { int Gadget, Image; const char* Tip; int32_t* State; };
    for (const Button& b : std::initializer_list<Button>{
             {GADGET_ProcedureBrowser_HideModuleNames, HideModuleNamesImage, "HideModuleNames", &Browser.HideModuleName},
             {GADGET_ProcedureBrowser_HighlightProcedure, HighlightProcedureImage, "HighlightProcedure", &Browser.HighlightProcedure},
             {GADGET_ProcedureBrowser_ScrollProcedure, ScrollProcedureImage, "ScrollProcedure", &Browser.ScrollProcedure},
             {GADGET_ProcedureBrowser_EnableFolding, EnableFoldingImage, "EnableFolding", &Browser.EnableFolding},
             {GADGET_ProcedureBrowser_FrontColor, FrontColorImage, "FrontColor", nullptr},
             {GADGET_ProcedureBrowser_BackColor, BackColorImage, "BackColor", nullptr},
             {GADGET_ProcedureBrowser_RestoreColor, RestoreColorImage, "RestoreColor", nullptr},
             {GADGET_ProcedureBrowser_CopyClipboard, CopyClipboardImage, "CopyClipboard", nullptr},
             {GADGET_ProcedureBrowser_SwitchButtons, SwitchButtonsImage, "SwitchButtons", nullptr}}) {
      ToolImageButton(b.Gadget, b.Image, Language("ToolsPanel", b.Tip), b.State != nullptr);
      if (b.State) pl::SetGadgetState(b.Gadget, *b.State);
    }
    EnableColorButtons(-1);
    // A filter kept from an earlier creation still holds the highlight option off, as
    // SetProcedureFilter left it.
    if (!Filter.empty()) pl::DisableGadget(GADGET_ProcedureBrowser_HighlightProcedure, true);
    pl::ListIconGadget(GADGET_ProcedureBrowser, 0, 0, 10, 10, "Procedures", 100, pl::ListNoHeader);
  } else {
    pl::ListViewGadget(GADGET_ProcedureBrowser, 0, 0, 10, 10);
  }
  pl::SetGadgetItemReader(GADGET_ProcedureBrowser, 0, ReadRow);
  ApplyToolsPanelStyle(tool, GADGET_ProcedureBrowser);
  // This must be set before the refresh below, which does nothing while BrowserTool is null.
  BrowserTool = &tool;
  if (ActiveSource) UpdateProcedureBrowser(-1);
  if (IsMulticolor) {
    // A stored interval of 0 or less, or one that is very short, becomes 10 ms.
    pl::AddWindowTimer(WINDOW_Main, TimerProcedureHighlight, std::max(Browser.HighlightTimer, 10));
    TimerBinding = pl::BindEvent(pl::EventKind::Timer, WINDOW_Main, [](const pl::Event& event) {
      if (event.timer == TimerProcedureHighlight) HighlightCurrentProcedure(-1, -1, -1);
    });
  }
}

void Destroy(PanelTool&) {
  // Cleared first, so a refresh arriving while the gadgets go away finds no tool and leaves them
  // alone.
  BrowserTool = nullptr;
  // The plain form has no timer and keeps -1 here. Setting it back to -1 also lets Destroy run
  // twice without unbinding twice.
  if (TimerBinding != -1) {
    pl::RemoveWindowTimer(WINDOW_Main, TimerProcedureHighlight);
    pl::UnbindEventBinding(TimerBinding);
    TimerBinding = -1;
  }
  if (pl::IsGadget(GADGET_ProcedureBrowser)) pl::FreeGadget(GADGET_ProcedureBrowser);
  Entries.clear();
}

void ShowButtonSet() {
  for (int gadget : OptionButtons) pl::HideGadget(gadget, Browser.SwitchButtons != 0);
  for (int gadget : ColorButtons) pl::HideGadget(gadget, Browser.SwitchButtons == 0);
}

void Resize(PanelTool& tool, int width, int height) {
  bool own = IsInOwnWindow(tool);
  if (!IsMulticolor) {
    if (own) pl::ResizeGadget(GADGET_ProcedureBrowser, 5, 5, width - 10, height - 10);
    else pl::ResizeGadget(GADGET_ProcedureBrowser, 0, 0, width, height);
    return;
  }
  int w = 0, h = 0;
  // The switch button's natural size sets the size of all five buttons and the height of the
  // filter row.
  pl::GadgetRequiredSize(GADGET_ProcedureBrowser_SwitchButtons, w, h);
  pl::ResizeGadget(GADGET_ProcedureBrowser_FilterInput, 5, 5, width - 10, h);
  // With height 400 and h 24, the buttons start at 371. In its own window the list runs from 34 to
  // 361, in the panel from 34 to 366 and over the full width.
  if (own) pl::ResizeGadget(GADGET_ProcedureBrowser, 5, h + 10, width - 10, height - 2 * h - 25);
  else pl::ResizeGadget(GADGET_ProcedureBrowser, 0, h + 10, width, height - 2 * h - 20);
  int y = height - h - 5;
  const int* set = Browser.SwitchButtons ? ColorButtons : OptionButtons;
  // The four buttons and the switch button stand w + 6 apart. For width 300 and w 24 they start at
  // 151, 181, 211 and 241, and the switch button at 271.
  for (int i = 0; i < 4; i++) pl::ResizeGadget(set[i], width - (5 - i) * (w + 6) + 1, y, w, h);
  pl::ResizeGadget(GADGET_ProcedureBrowser_SwitchButtons, width - w - 5, y, w, h);
  ShowButtonSet();
  pl::SetGadgetColumnWidth(GADGET_ProcedureBrowser, 0, std::max(pl::GadgetWidth(GADGET_ProcedureBrowser) - 25, 10));
}

void ListClicked() {
  // The click's own event and the selection's change come in either order: the
  // first that finds a row selected jumps and clears the selection.
  int item = pl::GetGadgetState(GADGET_ProcedureBrowser);
  if (item < 0 || size_t(item) >= Entries.size()) return;
  // Events has already returned when there is no code source, so this is not null.
  SourceFile* source = ActiveCodeSource();
  // A copy, because the jump may lead to a refresh that replaces Entries while the entry is still
  // needed below.
  const ProcedureBrowserEntry entry = Entries[size_t(item)];
  GotoSourcePosition(*source, entry.Line, 1);
  // Entry lines count from 1 and the editor's from 0. The plain form unfolds the target every
  // time, the multicoloured one only with its option on.
  if (!IsMulticolor || Browser.EnableFolding) pl::sci::EnsureVisible(int(source->Editor), entry.Line - 1);
  pl::SetGadgetState(GADGET_ProcedureBrowser, -1);
  if (IsMulticolor) HighlightCurrentProcedure(item, entry.Kind, entry.Line);
}

void SetProcedureFilter(const std::string& text) {
  bool wasEmpty = Filter.empty();
  if (!text.empty()) {
    // Saved only when the filter goes from empty to filled. Typing "a" and then "ab" saves the
    // user's 1 once; saving again at "ab" would store the 0 set below.
    if (wasEmpty) SavedHighlightProcedure = Browser.HighlightProcedure;
    Browser.HighlightProcedure = 0;
    pl::SetGadgetState(GADGET_ProcedureBrowser_HighlightProcedure, 0);
    pl::DisableGadget(GADGET_ProcedureBrowser_HighlightProcedure, true);
  } else if (!wasEmpty) {
    Browser.HighlightProcedure = SavedHighlightProcedure;
    pl::DisableGadget(GADGET_ProcedureBrowser_HighlightProcedure, false);
    pl::SetGadgetState(GADGET_ProcedureBrowser_HighlightProcedure, Browser.HighlightProcedure);
  }
  // Stored before the refresh, which reads it through ListOptions.
  Filter = text;
  UpdateProcedureBrowser(-1);
}

void ChooseEntryColor(bool isBack) {
  if (CurrentEntry < 0 || size_t(CurrentEntry) >= Entries.size()) return;
  std::string name = ColorKey(Entries[size_t(CurrentEntry)]);
  const ProcedureItemColor* own = nullptr;
  for (const ProcedureItemColor& color : ItemColors)
    if (color.Name == WithoutModulePrefix(name)) own = &color;
  int32_t start = own ? (isBack ? own->BackColor : own->FrontColor) : -1;
  // The requester opens with the entry's own colour, or with the list's normal colour when that
  // side is unset. A negative result means it was cancelled.
  int chosen = pl::ColorRequester(start == -1 ? (isBack ? NormalBack : NormalFront) : Display(start));
  if (chosen < 0) return;
  int32_t color = int32_t(ToDisplayColor(uint32_t(chosen)));  // the same swap turns it back
  // Only one side is chosen at a time; the other is passed as -1.
  ChangeItemColors([&] { SetProcedureItemColor(ItemColors, name, isBack ? -1 : color, isBack ? color : -1); });
}

void Events(PanelTool& tool, int gadget) {
  // The shown tool hears every gadget of the main window that no one else takes.
  if (IsFocusChangeEvent() || gadget < GADGET_ProcedureBrowser || gadget > GADGET_ProcedureBrowser_SwitchButtons) return;
  if (!ActiveCodeSource()) return;
  if (gadget == GADGET_ProcedureBrowser) {
    ListClicked();
  } else if (!IsMulticolor) {
    return;
  } else if (gadget == GADGET_ProcedureBrowser_FilterInput) {
    // This branch returns at once, since the end of the method would move the focus from the field
    // to the editor after each key.
    if (PanelToolEventType == pl::GadgetChange) SetProcedureFilter(pl::GetGadgetText(GADGET_ProcedureBrowser_FilterInput));
    return;
  } else if (gadget == GADGET_ProcedureBrowser_HideModuleNames) {
    Browser.HideModuleName = pl::GetGadgetState(gadget);
    UpdateProcedureBrowser(-1);
  } else if (gadget == GADGET_ProcedureBrowser_HighlightProcedure) {
    Browser.HighlightProcedure = pl::GetGadgetState(gadget);
    // Switching off keeps CurrentEntry, so the colour buttons still have their target. Switching
    // on resets it, or the entry at the caret would count as unchanged and stay without its
    // highlight.
    if (!Browser.HighlightProcedure) HighlightEntry(-1, -1);
    else ForceHighlightUpdate = true, CurrentEntry = -1, HighlightCurrentProcedure(-1, -1, -1);
  } else if (gadget == GADGET_ProcedureBrowser_ScrollProcedure) {
    Browser.ScrollProcedure = pl::GetGadgetState(gadget);
  } else if (gadget == GADGET_ProcedureBrowser_EnableFolding) {
    Browser.EnableFolding = pl::GetGadgetState(gadget);
  } else if (gadget == GADGET_ProcedureBrowser_BackColor || gadget == GADGET_ProcedureBrowser_FrontColor) {
    ChooseEntryColor(gadget == GADGET_ProcedureBrowser_BackColor);
  } else if (gadget == GADGET_ProcedureBrowser_RestoreColor) {
    if (CurrentEntry >= 0 && size_t(CurrentEntry) < Entries.size()) {
      ChangeItemColors([] { RemoveProcedureItemColor(ItemColors, ColorKey(Entries[size_t(CurrentEntry)])); });
    }
  } else if (gadget == GADGET_ProcedureBrowser_CopyClipboard) {
    int modifiers = pl::KeyboardModifiers();
    std::string text = ProcedureNamesText(Entries, modifiers & 4, modifiers & 1);
    if (!text.empty()) pl::SetClipboardText(text);
  } else if (gadget == GADGET_ProcedureBrowser_SwitchButtons) {
    Browser.SwitchButtons = !Browser.SwitchButtons;
    // Resize both places the chosen button set and hides the other one, so a new layout is all the
    // switch needs.
    RelayoutTool(tool);
  }
  // In the panel a click gives the keyboard back to the editor; in a tool window the focus stays
  // there.
  if (!IsInOwnWindow(tool)) FocusActiveEditor();
}

void PreferenceLoad(PanelTool&, const pl::PreferenceReader& file) {
  pl::PreferenceReader reader = ToolGroup(file, "ProcedureBrowser");
  BrowserSettings d;
  // The values are matched to the members by position, so a new setting must go into the same
  // place here and in BrowserSettings. A missing key takes the default from d.
  Browser = {reader.ReadInteger("Sort", d.Sort), reader.ReadInteger("Prototype", d.Prototype),
             reader.ReadInteger("Multicolor", d.Multicolor), reader.ReadInteger("HideModuleName", d.HideModuleName),
             reader.ReadInteger("HighlightProcedure", d.HighlightProcedure), reader.ReadInteger("HighlightTimer", d.HighlightTimer),
             reader.ReadInteger("ScrollProcedure", d.ScrollProcedure), reader.ReadInteger("EnableFolding", d.EnableFolding),
             reader.ReadInteger("SwitchButtons", d.SwitchButtons)};
  // Emptied before the group is looked for, so a file without it leaves no colours from an earlier
  // load. Lines that cannot be parsed are skipped.
  ItemColors.clear();
  if (!reader.SelectGroup("ProcedureBrowser_ItemColor")) return;
  for (const std::string& key : reader.Keys())
    if (ProcedureItemColor color; ParseProcedureItemColor(reader.ReadString(key), color)) ItemColors.push_back(color);
}

void PreferenceSave(PanelTool&, pl::PreferenceWriter& writer) {
  writer.WriteComment("");
  writer.WriteGroup("ProcedureBrowser");
  for (auto [key, value] : std::initializer_list<std::pair<const char*, int32_t>>{
           {"Sort", Browser.Sort}, {"Prototype", Browser.Prototype}, {"Multicolor", Browser.Multicolor},
           {"HideModuleName", Browser.HideModuleName}, {"HighlightProcedure", Browser.HighlightProcedure},
           {"HighlightTimer", Browser.HighlightTimer}, {"ScrollProcedure", Browser.ScrollProcedure},
           {"EnableFolding", Browser.EnableFolding}, {"SwitchButtons", Browser.SwitchButtons}})
    writer.WriteInteger(key, value);
  writer.WriteComment("");
  writer.WriteGroup("ProcedureBrowser_ItemColor");
  // Keys are numbered from 1 at each save. Loading goes through whatever keys the group has and
  // does not depend on the numbers.
  for (size_t i = 0; i < ItemColors.size(); i++) writer.WriteString(std::to_string(i + 1), FormatProcedureItemColor(ItemColors[i]));
}

}  // namespace

void UpdateProcedureBrowser(int scrollPosition) {
  // The issues list is refreshed first, whether or not this tool exists or a code source is
  // active.
  UpdateIssuesList();
  SourceFile* source = ActiveCodeSource();
  if (!source) {
    Entries.clear();
    ShownSourceId = 0;
    // The reader is set again with a count of 0, which matches the emptied Entries.
    if (BrowserTool && pl::IsGadget(GADGET_ProcedureBrowser)) pl::SetGadgetItemReader(GADGET_ProcedureBrowser, 0, ReadRow);
    return;
  }
  if (!BrowserTool || !pl::IsGadget(GADGET_ProcedureBrowser)) return;
  const SourceScanData* scan = SourceScanDataOf(*source);
  // A source without scan data shows an empty list.
  std::vector<ProcedureBrowserEntry> entries = scan ? BuildProcedureList(*scan, ListOptions()) : std::vector<ProcedureBrowserEntry>{};
  entries.shrink_to_fit();  // kept while the source is shown: its room for the end lines goes
  FillList(std::move(entries));
  // RememberProcedureBrowserScroll uses this id to find the source the offset belongs to, so it
  // changes only after the list has been filled for the new source.
  ShownSourceId = source->ID;
  // The refill keeps the offset by itself; another source's comes back here.
  if (scrollPosition >= 0) pl::SetGadgetAttribute(GADGET_ProcedureBrowser, pl::TreeScrollY, scrollPosition);
}

// By the time this runs another source may already be active, so the offset goes to the source the
// list still shows. It must run before the refresh for the new one.
void RememberProcedureBrowserScroll() {
  SourceFile* shown = FindSourceByID(ShownSourceId);
  if (!shown || shown == ProjectSource || !BrowserTool || !pl::IsGadget(GADGET_ProcedureBrowser)) return;
  shown->ProcedureBrowserScroll = pl::GetGadgetAttribute(GADGET_ProcedureBrowser, pl::TreeScrollY);
}

namespace {

// Sorting, grouping, arguments and colours: four check boxes, one column at x = 10.
ToolPreferencePage ProcedureBrowserPage() {
  constexpr int SortBox = GADGET_Preferences_ProcedureBrowserSort, GroupBox = GADGET_Preferences_ProcedureBrowserGroup,
                PrototypeBox = GADGET_Preferences_ProcedureProtoType, MulticolorBox = GADGET_Preferences_ProcedureMulticolor;
  ToolPreferencePage page;
  // Settings, TakeSettings, Make and Read share this order: sort, prototype, multicolour. The
  // change test compares the vectors as a whole, so all four must change together.
  page.Settings = [] { return std::vector<int32_t>{Browser.Sort, Browser.Prototype, Browser.Multicolor}; };
  // Only the settings change here: the sorting and parameters show at the next refresh, the form
  // when the tool is next created.
  page.TakeSettings = [](const std::vector<int32_t>& v) { Browser.Sort = v[0], Browser.Prototype = v[1], Browser.Multicolor = v[2]; };
  page.Make = [](PanelTool& tool, const std::vector<int32_t>& v) {
    std::vector<int> column{pl::CheckBoxGadget(SortBox, 0, 0, 0, 0, Language("Preferences", "ProcedureSort")),
                            pl::CheckBoxGadget(GroupBox, 0, 0, 0, 0, Language("Preferences", "ProcedureGroup")),
                            pl::CheckBoxGadget(PrototypeBox, 0, 0, 0, 0, Language("Preferences", "ProcedurePrototype")),
                            pl::CheckBoxGadget(MulticolorBox, 0, 0, 0, 0, Language("Preferences", "ProcedureMulticolor"))};
    int w = WidestGadget(column), h = GadgetNaturalHeight(SortBox);
    // With a box height of 20 the rows start at 10, 35, 60 and 85.
    for (size_t i = 0; i < column.size(); i++) pl::ResizeGadget(column[i], 10, 10 + int(i) * (h + 5), w, h);
    tool.PreferencePageWidth = std::max(320, w + 20), tool.PreferencePageHeight = std::max(120, 4 * h + 35);
    // Sort holds both boxes: 3 checks the two of them, 2 only sorting, 1 only grouping. Read packs
    // them again as 2 * 1 + 1 = 3.
    pl::SetGadgetState(SortBox, v[0] > 1);
    pl::SetGadgetState(GroupBox, v[0] % 2);
    pl::SetGadgetState(PrototypeBox, v[1]);
    pl::SetGadgetState(MulticolorBox, v[2]);
  };
  page.Read = [] {
    return std::vector<int32_t>{2 * pl::GetGadgetState(SortBox) + pl::GetGadgetState(GroupBox), pl::GetGadgetState(PrototypeBox),
                                pl::GetGadgetState(MulticolorBox)};
  };
  return page;
}

}  // namespace

void RegisterProcedureBrowser() {
  PanelTool* tool = FindPanelTool("ProcedureBrowser");
  // Without a record for the tool there is nothing to fill, and the browser is never created.
  if (!tool) return;
  InstallPreferencePage(*tool, ProcedureBrowserPage());
  tool->Methods.Create = Create;
  tool->Methods.Destroy = Destroy;
  tool->Methods.Resize = Resize;
  tool->Methods.Events = Events;
  tool->Methods.PreferenceLoad = PreferenceLoad;
  tool->Methods.PreferenceSave = PreferenceSave;
}
