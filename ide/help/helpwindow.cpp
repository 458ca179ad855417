// The help window #WINDOW_Help: contents tree, keyword index and search on the
// left, the page in a read-only editing component on the right, and the buttons
// Up, Back, << and >>. The pack is loaded when the window first opens and kept for
// the run; the page history starts empty at every opening.
#include <Scintilla.h>

#include "colortable.h"
#include "dialogwindows.h"
#include "editor/editor.h"
#include "help.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/requesters.h"
#include "platform/gui/scintilla.h"
#include "platform/gui/windows.h"
#include "preferences.h"
#include "shell.h"

namespace {

constexpr int MenuHelpSearch = 769;        // the window's Return
constexpr int MenuHelpClose = 1;           // Escape closes the window, as it closes the IDE's others
constexpr int LinkClickEvent = 0x40001;    // posted by the link click for GADGET_Help_Editor
// PlaceButtons pairs this order with its list of x positions, so the order here is the order on
// screen from left to right.
constexpr int HelpButtons[] = {GADGET_Help_Parent, GADGET_Help_Back, GADGET_Help_Previous, GADGET_Help_Next};

HelpPack Pack;                        // the loaded pack, kept for the run
bool HelpPackLoaded = false;          // cleared by a language change
std::string HelpPackLanguage;         // "CurrentLanguage" at the last load attempt
std::vector<std::string> History;     // pages shown, the last one on screen
std::vector<std::string> SearchResultPages;  // one per row of GADGET_Help_SearchResults
HelpPageView ShownPage;               // text, runs and links of the page on screen
int ButtonHeight = 25;                // the Up button's required height, shared by the four

// The name is appended without a separator, so InstallationDirectory has to end with one.
std::string HelpPackPath() { return InstallationDirectory + "mallowscript.help"; }

// Does nothing once a load has succeeded. After a failed load HelpPackLoaded stays false, so the
// next opening of the window tries again and reports again.
void LoadHelpPack() {
  if (HelpPackLoaded) return;
  // Set before the attempt, so that a failed load counts too: UpdateHelpWindowLanguage compares
  // against it and does not reopen the window again for the same language.
  HelpPackLanguage = Prefs.Global.CurrentLanguage;
  if (!LoadHelpPackFile(HelpPackPath(), Pack)) {
    pl::MessageRequester("Mallowscript", Language("Misc", "ReadError") + " '" + HelpPackPath() + "' !");
    return;
  }
  HelpPackLoaded = true;
}

// ---------------------------------------------------------------- the page view

void SetupHelpView(int gadget) {
  int text = PreferenceColor(int(ColorIndex::NormalTextColor));
  int function = PreferenceColor(int(ColorIndex::TorvKeywordColor));
  int constant = PreferenceColor(int(ColorIndex::ConstantColor));
  int comment = PreferenceColor(int(ColorIndex::CommentColor));
  int keyword = PreferenceColor(int(ColorIndex::BasicKeywordColor));
  // STYLE_DEFAULT has to be complete before StyleClearAll, which copies it to the other styles. A
  // setting made for a single style before that call would be lost, so those all follow it.
  pl::sci::StyleSetFont(gadget, STYLE_DEFAULT, "Sans", 10);
  pl::sci::StyleSetFore(gadget, STYLE_DEFAULT, text);
  pl::sci::StyleSetBack(gadget, STYLE_DEFAULT, PreferenceColor(int(ColorIndex::BackgroundColor)));
  pl::sci::StyleClearAll(gadget);
  const struct {
    int Style, Color;
  } colors[] = {{HelpStyleFunctionColor, function}, {HelpStyleConstantColor, constant}, {HelpStyleCommentColor, comment},
                {HelpStyleKeywordColor, keyword},   {HelpStyleRed, 0x990000},        {HelpStyleGreen, 0x009900},
                {HelpStyleBlue, 0x000099},          {HelpStyleOrange, 0x999900},     {HelpStyleExampleFunction, function},
                {HelpStyleExampleConstant, constant}, {HelpStyleExampleComment, comment}, {HelpStyleExampleKeyword, keyword},
                {HelpStyleFunctionName, function},  {HelpStyleLink, function}};
  for (const auto& row : colors) pl::sci::StyleSetFore(gadget, row.Style, row.Color);
  const std::string& codeFont = Prefs.Editor.EditorFontName;
  // The loop runs over consecutive numbers: the example styles must stay together from
  // HelpStyleExample to HelpStyleExampleKeyword, and a style numbered between them gets the
  // editor's font as well.
  for (int style = HelpStyleExample; style <= HelpStyleExampleKeyword; style++)
    pl::sci::StyleSetFont(gadget, style, codeFont, Prefs.Editor.EditorFontSize);
  for (int style : {int(HelpStyleKeywordColor), int(HelpStyleBold), int(HelpStyleTitle), int(HelpStyleFunctionName)})
    pl::sci::StyleSetBold(gadget, style, true);
  pl::sci::StyleSetFont(gadget, HelpStyleTitle, "Sans", 14);
  pl::sci::Send(gadget, SCI_STYLESETUNDERLINE, HelpStyleLink, 1);
  pl::sci::Send(gadget, SCI_SETCARETSTYLE, CARETSTYLE_INVISIBLE);
  // Scintilla gives margin 1 a width of its own by default, so it has to be set to 0 explicitly
  // for the text to start at the left edge.
  pl::sci::SetMarginWidth(gadget, 0, 0);
  pl::sci::SetMarginWidth(gadget, 1, 0);
  pl::sci::SetWrapMode(gadget, SC_WRAP_WORD);
  // With UTF-8 text the component's positions are byte offsets into the string given to it. The
  // run lengths and link ranges of a HelpPageView count the same way, so no conversion is needed.
  pl::sci::SetCodePageUtf8(gadget);
  pl::sci::SetReadOnly(gadget, true);
}

// A left press on a link's text: the window's handler shows its page. Posted, so
// that the text is not replaced inside the component's own event; the press is
// kept from the component.
bool OnHelpViewPress(int gadget, int button, int x, int y) {
  if (button != 1) return false;
  // The CLOSE form gives -1 when no character is near the point, so a press in the empty space
  // beside or below the text does not hit the nearest link.
  intptr_t position = pl::sci::Send(gadget, SCI_CHARPOSITIONFROMPOINTCLOSE, uintptr_t(x), y);
  if (position < 0) return false;
  for (size_t i = 0; i < ShownPage.Links.size(); i++) {
    const HelpLink& link = ShownPage.Links[i];
    // End is the first position after the link: a link with Start 4 and End 7 is hit at 4, 5 and
    // 6.
    if (link.Start <= position && position < link.End) {
      pl::Event event;
      event.kind = pl::EventKind::Gadget;
      event.window = WINDOW_Help;
      event.gadget = gadget;
      event.type = LinkClickEvent;
      // The event carries the link's index, not its target. OnHelpGadget looks it up in ShownPage
      // and checks the range again, because the page may have changed before the event is handled.
      event.value = intptr_t(i);
      pl::PostEvent(event);
      return true;
    }
  }
  return false;
}

void ShowPageView(const HelpPageView& view) {
  int gadget = GADGET_Help_Editor;
  // Scintilla ignores changes of the text while it is read-only, so the flag is lifted for the
  // replacement and set again afterwards.
  pl::sci::SetReadOnly(gadget, false);
  pl::sci::SetText(gadget, view.Text);
  pl::sci::StartStyling(gadget, 0);
  // SetStyling continues where the previous call stopped, beginning at the 0 given to
  // StartStyling. The runs must therefore be in text order and without gaps, or later styles land
  // on the wrong characters.
  for (const HelpStyleRun& run : view.Runs) pl::sci::SetStyling(gadget, run.Length, run.Style);
  pl::sci::SetReadOnly(gadget, true);
  pl::sci::GotoPos(gadget, 0);
}

// ---------------------------------------------------------------- contents

// The first contents entry of the page, or -1.
int ContentsEntryOf(const std::string& page) {
  for (size_t i = 0; i < Pack.Contents.size(); i++)
    if (Pack.Contents[i].Page == page) return int(i);
  return -1;
}

// The entry must be a valid index into Pack.Contents; GoToEntry and OnHelpGadget check it before
// calling.
void ShowContentsEntry(int entry) { ShowHelpPage(Pack.Contents[size_t(entry)].Page, true); }

// The contents entry of the page on screen, or -1.
int CurrentContentsEntry() { return History.empty() ? -1 : ContentsEntryOf(History.back()); }

// The entry Up leads to: the nearest one above, one level up; or -1.
int ParentEntry() {
  int current = CurrentContentsEntry();
  // Without a current entry the loop would start at -2 and so does not run, which keeps current =
  // -1 from being used as an index.
  for (int i = current - 1; i >= 0; i--)
    if (Pack.Contents[size_t(i)].Level == Pack.Contents[size_t(current)].Level - 1) return i;
  return -1;
}

// The neighbour of the same level, one step back (-1) or on (+1); or -1.
int NeighbourEntry(int step) {
  int current = CurrentContentsEntry();
  int next = current + step;
  // The test of current is needed as well as that of next: with no current entry and a step of +1,
  // next is 0 and would look valid.
  if (current < 0 || next < 0 || next >= int(Pack.Contents.size())) return -1;
  return Pack.Contents[size_t(next)].Level == Pack.Contents[size_t(current)].Level ? next : -1;
}

// A button with nowhere to go is disabled.
void UpdateHelpButtons() {
  pl::DisableGadget(GADGET_Help_Parent, ParentEntry() < 0);
  pl::DisableGadget(GADGET_Help_Back, History.size() < 2);
  pl::DisableGadget(GADGET_Help_Previous, NeighbourEntry(-1) < 0);
  pl::DisableGadget(GADGET_Help_Next, NeighbourEntry(+1) < 0);
}

// Accepts the -1 of ParentEntry and NeighbourEntry and then does nothing.
void GoToEntry(int entry) {
  if (entry >= 0) ShowContentsEntry(entry);
}

// The last history entry is the page on screen, so it is dropped and the one before it shown. That
// page is already in the list, hence no adding; going back cannot be undone by a forward step.
void GoBack() {
  if (History.size() < 2) return;
  History.pop_back();
  ShowHelpPage(History.back(), false);
}

// Fills the list and SearchResultPages in step, one row for each result, because OnHelpGadget uses
// the selected row as an index into SearchResultPages.
void Search() {
  SearchResultPages.clear();
  pl::ClearGadgetItems(GADGET_Help_SearchResults);
  for (const HelpSearchResult& result : SearchHelpPages(Pack, pl::GetGadgetText(GADGET_Help_SearchValue))) {
    SearchResultPages.push_back(result.Page);
    pl::AddGadgetItem(GADGET_Help_SearchResults, -1, result.Title);
  }
}

// ---------------------------------------------------------------- layout

void PlaceButtons() {
  // All four buttons get the width of the widest, at least 80, so a long translation widens them
  // together.
  int width = 80, height = 0;
  for (int button : HelpButtons) {
    int w = 0, h = 0;
    pl::GadgetRequiredSize(button, w, h);
    width = std::max(width, w);
    if (button == GADGET_Help_Parent) height = h;
  }
  ButtonHeight = std::max(height, 20);
  // The gaps are 5, 10 and 5 pixels, setting << and >> apart from Up and Back. For a width of 80
  // the buttons start at 5, 90, 180 and 265.
  const int x[] = {5, width + 10, 2 * width + 20, 3 * width + 25};
  for (int i = 0; i < 4; i++) pl::ResizeGadget(HelpButtons[i], x[i], 5, width, ButtonHeight);
}

// Also called from OnHelpGadget when the panel's pages change size, since the page size read here
// may not be current yet when HelpWindowResize sets the panel's.
void HelpPanelResize() {
  int pw = pl::GetGadgetAttribute(GADGET_Help_Panel, pl::PanelItemWidth);
  int ph = pl::GetGadgetAttribute(GADGET_Help_Panel, pl::PanelItemHeight);
  pl::ResizeGadget(GADGET_Help_Tree, 0, 0, pw, ph);
  pl::ResizeGadget(GADGET_Help_Index, 0, 0, pw, ph);
  int fw = 0, fh = 0, bw = 0, bh = 0;
  pl::GadgetRequiredSize(GADGET_Help_SearchValue, fw, fh);
  pl::GadgetRequiredSize(GADGET_Help_SearchGo, bw, bh);
  bw = std::max(bw, 100);
  pl::ResizeGadget(GADGET_Help_SearchValue, 10, 10, pw - 20, fh);
  pl::ResizeGadget(GADGET_Help_SearchGo, (pw - bw) / 2, fh + 20, bw, bh);
  // Stacked with gaps of 10: with a field and a button 25 high, the field is at 10, the button at
  // 45 and the results at 80. The height is held at 0 when the page is too small for them.
  pl::ResizeGadget(GADGET_Help_SearchResults, 0, fh + bh + 30, pw, std::max(ph - fh - bh - 30, 0));
}

void HelpWindowResize() {
  int width = pl::WindowWidth(WINDOW_Help), height = pl::WindowHeight(WINDOW_Help);
  // The 15 are the 10 down to the panel's top beyond ButtonHeight and 5 left free at the bottom.
  // For a height of 400 and buttons of 25 the panel runs from 35 to 395.
  int h = std::max(height - ButtonHeight - 15, 0);
  pl::ResizeGadget(GADGET_Help_Panel, 5, ButtonHeight + 10, 400, h);
  HelpPanelResize();
  pl::ResizeGadget(GADGET_Help_Editor, 410, ButtonHeight + 10, std::max(width - 410, 0), h);
}

// << and >> are not set here as their texts do not depend on the language. The caller places the
// buttons again, because new texts can need another width.
void SetWindowTexts() {
  pl::SetWindowTitle(WINDOW_Help, Language("Help", "Title"));
  pl::SetGadgetText(GADGET_Help_Parent, Language("Help", "Parent"));
  pl::SetGadgetText(GADGET_Help_Back, Language("Help", "Back"));
  pl::SetGadgetText(GADGET_Help_SearchGo, Language("Help", "StartSearch"));
  const char* tabs[] = {"Contents", "Index", "Search"};
  for (int i = 0; i < 3; i++) pl::SetGadgetItemText(GADGET_Help_Panel, i, Language("Help", tabs[i]));
}

void CreateGadgets() {
  pl::ButtonGadget(GADGET_Help_Parent, 5, 5, 80, 25, Language("Help", "Parent"));
  pl::ButtonGadget(GADGET_Help_Back, 90, 5, 80, 25, Language("Help", "Back"));
  pl::ButtonGadget(GADGET_Help_Previous, 185, 5, 80, 25, "<<");
  pl::ButtonGadget(GADGET_Help_Next, 270, 5, 80, 25, ">>");
  // Must run before the panel and the editor are created, as their top edge uses the ButtonHeight
  // it measures.
  PlaceButtons();
  pl::PanelGadget(GADGET_Help_Panel, 5, ButtonHeight + 10, 400, 300);
  // Gadgets created after a panel item go onto that item's page, so each tab is added just before
  // its contents. CloseGadgetList ends this, and the editor lands on the window itself.
  pl::AddGadgetItem(GADGET_Help_Panel, -1, Language("Help", "Contents"));
  pl::TreeGadget(GADGET_Help_Tree, 0, 0, 390, 270);
  pl::AddGadgetItem(GADGET_Help_Panel, -1, Language("Help", "Index"));
  pl::ListViewGadget(GADGET_Help_Index, 0, 0, 390, 270);
  pl::AddGadgetItem(GADGET_Help_Panel, -1, Language("Help", "Search"));
  pl::StringGadget(GADGET_Help_SearchValue, 10, 10, 370, 25, "");
  pl::ButtonGadget(GADGET_Help_SearchGo, 0, 45, 100, 25, Language("Help", "StartSearch"));
  pl::ListViewGadget(GADGET_Help_SearchResults, 0, 80, 390, 190);
  pl::CloseGadgetList();
  // The pages get their size from the toolkit after the panel's: their gadgets follow then.
  pl::SetGadgetAttribute(GADGET_Help_Panel, pl::PanelPageResizeEvents, 1);
  pl::ScintillaGadget(GADGET_Help_Editor, 410, ButtonHeight + 10, 200, 300);
  pl::SetScintillaPressHandler(GADGET_Help_Editor, OnHelpViewPress);
  SetupHelpView(GADGET_Help_Editor);
}

// One row for each entry in pack order, because OnHelpGadget and ShowHelpPage use row numbers as
// indices into Pack.Contents and Pack.Index. Adding rows without an entry, or sorting them, would
// open wrong pages.
void FillContentsAndIndex() {
  for (const HelpContentsEntry& entry : Pack.Contents)
    pl::AddGadgetItem(GADGET_Help_Tree, -1, entry.Title, -1, std::max(entry.Level, 0));
  for (const HelpIndexEntry& entry : Pack.Index) pl::AddGadgetItem(GADGET_Help_Index, -1, entry.Keyword);
}

// The state and size are read before CloseWindow, while the window still exists. A minimized
// window stores nothing, and a maximized one stores just that fact, so the previous normal
// position and size stay in the settings.
void CloseHelpWindow() {
  HelpSettings& settings = Prefs.Help;
  int state = pl::GetWindowState(WINDOW_Help);
  if (Prefs.Global.MemorizeWindow && state != pl::WindowStateMinimized) {
    settings.IsMaximized = state == pl::WindowStateMaximized;
    if (!settings.IsMaximized) {
      settings.X = pl::WindowX(WINDOW_Help), settings.Y = pl::WindowY(WINDOW_Help);
      settings.Width = pl::WindowWidth(WINDOW_Help), settings.Height = pl::WindowHeight(WINDOW_Help);
    }
  }
  pl::CloseWindow(WINDOW_Help);
  ShownPage = {};
}

// A selected row of a list: its index, or -1.
int SelectedRow(int gadget) { return pl::GetGadgetState(gadget); }

void OnHelpGadget(const WindowEvent& event) {
  bool isClick = event.Type == pl::GadgetLeftClick;
  switch (event.Gadget) {
    case GADGET_Help_Tree:
    case GADGET_Help_Index:
    case GADGET_Help_SearchResults: {
      // A click and a change of selection are both accepted. If both arrive for one action, the
      // page is shown twice but enters the history once, as ShowHelpPage does not repeat the last
      // entry.
      if (!isClick && event.Type != pl::GadgetChange) return;
      int row = SelectedRow(event.Gadget);
      if (row < 0) return;
      if (event.Gadget == GADGET_Help_Tree && size_t(row) < Pack.Contents.size()) ShowContentsEntry(row);
      if (event.Gadget == GADGET_Help_Index && size_t(row) < Pack.Index.size()) ShowHelpPage(Pack.Index[size_t(row)].Page, true);
      if (event.Gadget == GADGET_Help_SearchResults && size_t(row) < SearchResultPages.size())
        ShowHelpPage(SearchResultPages[size_t(row)], true);
      return;
    }
    case GADGET_Help_Editor:
      if (event.Type == LinkClickEvent && size_t(event.Value) < ShownPage.Links.size())
        ShowHelpPage(ShownPage.Links[size_t(event.Value)].Target, true);
      return;
    case GADGET_Help_Panel:
      if (event.Type == pl::GadgetResize) HelpPanelResize();
      return;
  }
  if (!isClick) return;
  switch (event.Gadget) {
    case GADGET_Help_Parent: return GoToEntry(ParentEntry());
    case GADGET_Help_Back: return GoBack();
    case GADGET_Help_Previous: return GoToEntry(NeighbourEntry(-1));
    case GADGET_Help_Next: return GoToEntry(NeighbourEntry(+1));
    case GADGET_Help_SearchGo: return Search();
  }
}

int64_t HelpWindowEvents(const WindowEvent& event) {
  switch (event.Kind) {
    case WindowEventKind::Menu:
      // Return is a shortcut of the whole window, so the focus is checked: it starts a search just
      // when the cursor is in the search field.
      if (event.MenuItem == MenuHelpSearch && pl::GetActiveGadget() == GADGET_Help_SearchValue) Search();
      if (event.MenuItem == MenuHelpClose) CloseHelpWindow();
      break;
    case WindowEventKind::CloseWindow: CloseHelpWindow(); break;
    case WindowEventKind::SizeWindow: HelpWindowResize(); break;
    case WindowEventKind::Gadget: OnHelpGadget(event); break;
    default: break;
  }
  return 0;
}

}  // namespace

// Both functions return references to the live data, not copies: the pack changes when another
// language is loaded, and the history is emptied by the next opening.
const HelpPack& LoadedHelpPack() { return Pack; }
const std::vector<std::string>& HelpPageHistory() { return History; }

void OpenHelpWindow() {
  // A window that is already open keeps its page and history.
  if (pl::IsWindow(WINDOW_Help)) return BringWindowToFront(WINDOW_Help);
  const HelpSettings& settings = Prefs.Help;
  // Opened invisible, so that creating the gadgets, loading the pack and filling the lists is not
  // seen on screen.
  int flags = pl::WindowTitleBar | pl::WindowCloseButton | pl::WindowResizable | pl::WindowMinimizeButton |
              pl::WindowMaximizeButton | pl::WindowInvisible;
  // A stored position of -1, -1 means that there is none yet, and the window is centered.
  if (settings.X == -1 && settings.Y == -1) flags |= pl::WindowScreenCentered;
  if (settings.IsMaximized) flags |= pl::WindowMaximized;
  if (pl::OpenWindow(WINDOW_Help, settings.X, settings.Y, settings.Width, settings.Height, Language("Help", "Title"), flags) == -1)
    return;
  SetWindowHandler(WINDOW_Help, HelpWindowEvents);
  CreateGadgets();
  LoadHelpPack();
  // Has to follow both CreateGadgets, which makes the lists, and LoadHelpPack, which supplies
  // their rows.
  FillContentsAndIndex();
  pl::AddKeyboardShortcut(WINDOW_Help, 0xFF0D, MenuHelpSearch);
  pl::AddKeyboardShortcut(WINDOW_Help, 0xFF1B, MenuHelpClose);
  EnsureWindowOnScreen(WINDOW_Help);
  pl::HideWindow(WINDOW_Help, false);
  // The gadgets were created with provisional sizes; this fits them to the window's actual size,
  // which can differ from the stored one when it is maximized.
  HelpWindowResize();
  History.clear();
  UpdateHelpButtons();
  BringWindowToFront(WINDOW_Help);
}

void ShowHelpPage(const std::string& page, bool addToHistory) {
  if (!pl::IsWindow(WINDOW_Help)) return;
  // An unknown page leaves the view, the history and the buttons as they are.
  const HelpPageEntry* entry = FindHelpPage(Pack, page);
  if (!entry) return;
  // The page argument may refer to a link target inside ShownPage, which this assignment replaces.
  // From here on entry->Name is used instead; it belongs to Pack.
  ShownPage = RenderHelpPage(HelpPageText(Pack, *entry));
  ShowPageView(ShownPage);
  // Stores the pack's spelling, not the caller's: a link may write Reference/Dim for
  // reference/dim, and the exact comparison in ContentsEntryOf relies on one form.
  if (addToHistory && (History.empty() || History.back() != entry->Name)) History.push_back(entry->Name);
  int contents = ContentsEntryOf(entry->Name);
  if (contents >= 0) pl::SetGadgetState(GADGET_Help_Tree, contents);
  std::string title = Language("Help", "Title");
  if (contents >= 0) title += " - " + Pack.Contents[size_t(contents)].Title;
  pl::SetWindowTitle(WINDOW_Help, title);
  UpdateHelpButtons();
}

void UpdateHelpWindowLanguage() {
  if (!pl::IsWindow(WINDOW_Help)) return;
  SetWindowTexts();
  PlaceButtons();
  HelpWindowResize();
  if (Prefs.Global.CurrentLanguage == HelpPackLanguage) return;
  // A copy is needed, because OpenHelpWindow clears History. Before any page was shown, the
  // reference page is chosen.
  std::string page = History.empty() ? "reference/reference" : History.back();
  CloseHelpWindow();
  // Must be cleared before OpenHelpWindow, or LoadHelpPack would keep the pack of the old
  // language.
  HelpPackLoaded = false;
  OpenHelpWindow();
  // The history is empty after reopening, so the page becomes its first entry and Back is
  // disabled.
  ShowHelpPage(page, true);
}
