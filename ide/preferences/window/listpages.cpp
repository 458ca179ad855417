// The preferences pages with lists and editors of their own: language,
// shortcuts, colours, editor font, keywords, fold words, indentation,
// auto-complete lists, issues, compilers, tools and the tools-panel options.
// Each list is filled from the working copy when its page is made and read
// back into it on every edit.
#include <algorithm>
#include <cctype>

#include "catalog.h"
#include "platform/gui/app.h"
#include "platform/gui/drawing.h"
#include "platform/gui/fonts.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/images.h"
#include "platform/gui/requesters.h"
#include "platform/system/files.h"
#include "paneltools.h"
#include "platform/system/regex.h"
#include "preferences.h"
#include "preferenceswindow.h"
#include "preferenceswindow_private.h"
#include "shell.h"
#include "utilities.h"
#include "windownumbers.h"

// Fills the list-based preferences pages from the working copy Copy and writes the user's edits
// back into it. FillListPages does the filling; ListPageEvent, DropEvent, TextDropEvent and
// ListDrop route each event to a helper that changes Copy and then refreshes the gadgets. List
// rows stand in the same order as the containers behind them, so a gadget's row number serves
// directly as an index. A private drag keeps its origin in two variables between ListDragStart and
// ListDrop. FreeColorImages releases the swatch images and the preview font.
#define G(name) GADGET_Preferences_##name

namespace prefswindow {
namespace {

// Private drags of the window's lists, by what they carry.
enum DragKind : int { ToolbarRowDrag = 2, AvailableToolDrag = 3, UsedToolDrag = 4 };
// Set by ListDragStart and read by ListDrop; -1 means that no row was selected when the drag
// began.
int DragSource = -1;       // the row the last drag started from
// A DragKind value, or 0 when no drag is pending; ListDrop sets it back to 0 once a drop was
// handled.
int DragKindStarted = 0;   // what that drag carries

// Applies to the fold start words and the fold end words separately, so each list can hold 100.
constexpr int MaxFoldWords = 100;
constexpr int PreviewFont = -1;  // a font of the window's own, numbered by the toolkit
// Stands in for a colour that is not set (a negative value) and is also the colour a new issue
// starts with.
constexpr uint32_t NoColorGrey = 0xC0C0C0;

std::array<int, ColorCount> SwatchImages{};  // 0: none yet
std::array<int, 2> ToolsPanelSwatches{};
int EditorPreviewFont = 0;

// The alpha byte is forced to 255, so the stored colour is drawn solid whatever its top byte
// holds.
uint32_t Opaque(int32_t color) { return 0xFF000000u | ColorToDisplay(color); }

// A black-framed swatch of the colour in an image gadget.
void DrawColorSwatch(int gadget, int& image, int width, int height, int32_t color) {
  // The caller owns the image through the reference: it is made on the first call, drawn over on
  // later ones and freed by FreeColorImages. A page that is not made yet costs nothing, as the
  // function leaves before creating an image.
  if (!Made(gadget)) return;
  if (!image || !pl::IsImage(image)) {
    double scale = pl::DesktopScale();
    // The size follows the desktop scale: 45 by 22 at a scale of 1.5 gives 67 by 33 pixels, the
    // fraction being cut off.
    image = pl::CreateImage(-1, int(width * scale), int(height * scale), 0xFF000000u);
    // A failed creation is stored as 0, not -1, so the next call takes it as "none yet" and tries
    // again.
    if (image == -1) return void(image = 0);
  }
  if (!pl::StartDrawingImage(image)) return;
  // The size is asked of the drawing output, because a reused image was created in an earlier call
  // and the scaled size is not kept.
  int w = pl::OutputWidth(), h = pl::OutputHeight();
  pl::Box(0, 0, w, h, 0xFF000000u);
  // The black box before it covers the whole image; this one is inset by a pixel on each side,
  // which leaves the frame.
  pl::Box(1, 1, w - 2, h - 2, Opaque(color < 0 ? int32_t(NoColorGrey) : color));
  pl::StopDrawing();
  // The gadget is given the image again after each drawing, so it shows the new contents even when
  // the handle is the same.
  pl::SetGadgetState(gadget, image);
}

// The gadgets of a colour row are numbered in runs, so row i is the first gadget of each run plus
// i; i must lie in 0 to ColorCount - 1. A colour of -1 greys out the label and the select button,
// while the checkbox keeps working.
void SetColorRow(int i) {
  int32_t color = Copy.Colors[size_t(i)];
  DrawColorSwatch(G(FirstColor) + i, SwatchImages[size_t(i)], 45, 22, color);
  if (Made(G(FirstColorCheck) + i)) pl::SetGadgetState(G(FirstColorCheck) + i, Copy.ColorsEnabled[size_t(i)] != 0);
  for (int g : {G(FirstColorText) + i, G(FirstSelectColor) + i})
    if (Made(g)) pl::DisableGadget(g, color == -1);
}

void FillRows(int gadget, const std::vector<std::string>& rows) {
  if (!Made(gadget)) return;
  pl::ClearGadgetItems(gadget);
  for (const std::string& row : rows) pl::AddGadgetItem(gadget, -1, row);
}

void ScrollToEnd(int gadget) {
  // Selecting the last row brings it into view, and selecting -1 afterwards leaves no row marked.
  // With an empty list both calls pass -1.
  int last = pl::CountGadgetItems(gadget) - 1;
  pl::SetGadgetState(gadget, last);
  pl::SetGadgetState(gadget, -1);
}

// The words list of a list gadget, cut to a limit (0: none).
void AddWords(int list, std::vector<std::string>& words, const std::vector<std::string>& added, size_t limit) {
  // Words are taken in order until the limit is reached: with 98 words, a limit of 100 and five
  // more to add, the first two go in and the other three are dropped without a message.
  for (const std::string& word : added) {
    if (limit && words.size() >= limit) break;
    words.push_back(word);
  }
  // The list is written again from the vector, which keeps row i and words[i] the same entry, as
  // RemoveSelectedRows relies on.
  FillRows(list, words);
  ScrollToEnd(list);
}

void RemoveSelectedRows(int list, std::vector<std::string>& words) {
  // Runs from the last row to the first, because erasing a word shifts those after it and would
  // make the row numbers still to be tested point at the wrong words. The gadget itself stays
  // untouched until the loop is done, so its selection can still be read.
  for (int i = pl::CountGadgetItems(list) - 1; i >= 0; i--)
    if (pl::GetGadgetItemState(list, i) & pl::ItemSelected) words.erase(words.begin() + i);
  FillRows(list, words);
}

// ---- Language

void ShowLanguageInfo() {
  // Besides showing the catalog's details this stores the selected language in the working copy,
  // so it serves both as the click handler and as the last step of FillLanguages. Without a valid
  // row nothing is shown or stored.
  int index = Made(G(Languages)) ? pl::GetGadgetState(G(Languages)) : -1;
  if (index < 0 || size_t(index) >= AvailableLanguages.size()) return;
  const LanguageCatalogInfo& info = AvailableLanguages[size_t(index)];
  Copy.Values.Global.CurrentLanguage = info.Language;
  Copy.Values.Global.LanguageFile = index == 0 ? "" : info.FileName;  // the built-in texts have no file
  pl::SetGadgetText(G(LanguageInfo), Text("Preferences", "LastUpdated") + ": " + info.LastUpdated + "\n" +
                                         Text("Preferences", "Creator") + ": " + info.Creator + "\n" +
                                         Text("Preferences", "Email") + ": " + info.Email);
}

void FillLanguages() {
  if (!NeedsFill(G(Languages))) return;
  // The catalogs are scanned before the rows are made, since AvailableLanguages supplies both the
  // rows and the index that ShowLanguageInfo uses later.
  ScanLanguageCatalogs(InstallPath);
  pl::ClearGadgetItems(G(Languages));
  int selected = 0;
  std::string current = Copy.Values.Global.CurrentLanguage;
  // Both names are compared in upper case, so a stored "english" still finds the row "English".
  // When no name fits, row 0 stays selected.
  std::transform(current.begin(), current.end(), current.begin(), ::toupper);
  for (size_t i = 0; i < AvailableLanguages.size(); i++) {
    pl::AddGadgetItem(G(Languages), -1, AvailableLanguages[i].Language);
    std::string name = AvailableLanguages[i].Language;
    std::transform(name.begin(), name.end(), name.begin(), ::toupper);
    if (name == current) selected = int(i);
  }
  pl::SetGadgetState(G(Languages), selected);
  // Shows the details for the row just selected and writes that row's spelling of the name and its
  // file into the copy.
  ShowLanguageInfo();
}

// ---- Shortcuts

// The shortcut column is as wide as its widest text, at least its 90 pixels of the
// window's layout; the action column takes the rest, short of the scroll bar, and
// at least its 200.
void SizeShortcutColumns() {
  // With a list 500 wide and a widest shortcut of 120, the action column gets 500 - 120 - 30 =
  // 350. In a list 300 wide the remainder would be 150, so the minimum of 200 applies. This has to
  // run again after a shortcut text changes.
  int shortcutWidth = std::max(90, pl::GadgetColumnRequiredWidth(G(ShortcutList), 1));
  pl::SetGadgetColumnWidth(G(ShortcutList), 1, shortcutWidth);
  pl::SetGadgetColumnWidth(G(ShortcutList), 0, std::max(200, pl::GadgetWidth(G(ShortcutList)) - shortcutWidth - 30));
}

void ShortcutSet() {
  int row = pl::GetGadgetState(G(ShortcutList));
  if (row < 0) return;
  int32_t shortcut = pl::GetGadgetState(G(SelectShortcut));
  // The test sees the working table, as the window shows it.
  std::array<int32_t, ShortcutCount> inForce = PrefsShortcutTable;
  // The global table is lent the copy's shortcuts for the two calls that follow and put back
  // before the message appears. Returning or showing the requester between the swap and the
  // restore would leave unapplied shortcuts in force.
  PrefsShortcutTable = Copy.Shortcuts;
  bool used = IsShortcutInUse(shortcut, row, nullptr);
  std::string owner = used ? ShortcutOwnerText(shortcut) : "";
  PrefsShortcutTable = inForce;
  if (used) {
    ShowMessageRequester("Mallowscript", Text("Shortcuts", "AllreadyUsed") + "\n\"" + owner + "\"", 0);
    return;
  }
  // The change goes into the copy alone; the keys of the running windows change when the
  // preferences are applied.
  Copy.Shortcuts[size_t(row)] = shortcut;
  pl::SetGadgetItemText(G(ShortcutList), row, ShortcutToText(shortcut), 1);
  SizeShortcutColumns();
}

// ---- Editing: the editor font preview

void ShowEditorFont() {
  if (!Made(G(CurrentFont))) return;
  const EditorSettings& e = Copy.Values.Editor;
  // The first call passes -1 to get a new font number; later calls pass the number already held,
  // so the preview keeps one font instead of collecting one for each change.
  int font = pl::LoadFont(EditorPreviewFont ? EditorPreviewFont : PreviewFont, e.EditorFontName, e.EditorFontSize, e.EditorFontStyle);
  // If the font cannot be loaded the preview is left as it was and EditorPreviewFont is not
  // overwritten with -1.
  if (font == -1) return;
  EditorPreviewFont = font;
  pl::SetGadgetFont(G(CurrentFont), font);
}

void SelectEditorFont() {
  EditorSettings& e = Copy.Values.Editor;
  // An empty result means that the requester was cancelled; an empty font name is treated the same
  // way. The name, size and style enter the copy together, and only after the trial load below
  // succeeded.
  std::optional<pl::FontChoice> choice = PreferenceRequesters.Font({e.EditorFontName, e.EditorFontSize, e.EditorFontStyle});
  if (!choice || choice->name.empty()) return;
  if (pl::LoadFont(-1, choice->name, choice->size, choice->style) == -1) return;  // the preview keeps its font
  e.EditorFontName = choice->name, e.EditorFontSize = choice->size, e.EditorFontStyle = choice->style;
  ShowEditorFont();
}

// ---- Indentation

void FillIndentList() {
  if (!NeedsFill(G(IndentList))) return;
  pl::ClearGadgetItems(G(IndentList));
  // Column 0 holds the keyword, column 1 the Before value and column 2 the After value.
  // IndentEvent copies the columns to the edit fields in this order.
  for (const IndentKeyword& k : Copy.Values.Indentation.IndentKeywords) {
    int row = pl::AddGadgetItem(G(IndentList), -1, k.Keyword);
    pl::SetGadgetItemText(G(IndentList), row, std::to_string(k.Before), 1);
    pl::SetGadgetItemText(G(IndentList), row, std::to_string(k.After), 2);
  }
}

std::string Trimmed(std::string text) {
  // Cuts blanks only, not tabs: "  If  " has its first letter at 2 and its last at 3, which gives
  // "If". A text of nothing but blanks has no first position and becomes empty.
  size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

void IndentEvent(int gadget) {
  auto& keywords = Copy.Values.Indentation.IndentKeywords;
  int row = pl::GetGadgetState(G(IndentList));
  if (gadget == G(IndentList)) {
    // The three edit fields must have consecutive gadget numbers starting at IndentKeyword, in
    // column order. Losing the selection empties them.
    for (int column = 0; column < 3; column++)
      pl::SetGadgetText(G(IndentKeyword) + column, row < 0 ? "" : pl::GetGadgetItemText(G(IndentList), row, column));
  } else if (gadget == G(IndentAdd)) {
    std::string keyword = Trimmed(pl::GetGadgetText(G(IndentKeyword)));
    if (keyword.empty()) return;
    // The second member is the keyword's length in bytes, taken after trimming; it has to be set
    // again whenever the text changes.
    IndentKeyword entry{keyword, int32_t(keyword.size()), FieldNumber(pl::GetGadgetText(G(IndentBefore))),
                        FieldNumber(pl::GetGadgetText(G(IndentAfter)))};
    // The entry replaces the selected row only if the keyword is the same, case included. With
    // "If" selected, adding "If" changes its numbers, while adding "While" appends a new row and
    // leaves "If" alone. The row test comes first because keywords[-1] must not be read.
    if (row < 0 || keywords[size_t(row)].Keyword != keyword) {
      keywords.push_back(entry);
      FillIndentList();
      pl::SetGadgetState(G(IndentList), int(keywords.size()) - 1);
      for (int column = 0; column < 3; column++) pl::SetGadgetText(G(IndentKeyword) + column, "");
    } else {
      keywords[size_t(row)] = entry;
      FillIndentList();
      pl::SetGadgetState(G(IndentList), row);
    }
  } else if (gadget == G(IndentRemove) && row >= 0) {
    keywords.erase(keywords.begin() + row);
    FillIndentList();
    for (int column = 0; column < 3; column++) pl::SetGadgetText(G(IndentKeyword) + column, "");
  }
}

// ---- Auto-complete lists

void FillCheckList(int gadget, const char* const* names, const int32_t* switches, int count) {
  if (!NeedsFill(gadget)) return;
  pl::ClearGadgetItems(gadget);
  for (int i = 0; i < count; i++) {
    // The label comes from the catalog under "Option_" and the name, so each name in the table
    // needs a catalog entry in the group "Preferences".
    pl::AddGadgetItem(gadget, -1, Text("Preferences", std::string("Option_") + names[i]));
    pl::SetGadgetItemState(gadget, i, switches[i] ? pl::ItemChecked : 0);
  }
}

void ReadCheckList(int gadget, int32_t* switches, int count) {
  // The loop ends at the shorter of the two counts, so a list that has no rows yet leaves the
  // stored switches as they are.
  for (int i = 0; i < count && i < pl::CountGadgetItems(gadget); i++)
    switches[i] = (pl::GetGadgetItemState(gadget, i) & pl::ItemChecked) != 0;
}

void FillAddFrom() {
  if (!NeedsFill(G(SourceOnly))) return;
  const AutoCompleteSettings& a = Copy.Values.AutoComplete;
  // Two switches are shown as four option buttons. ProjectItems 0 with AllFileItems 0 is
  // SourceOnly, and 0 with 1 is AllFiles; ProjectItems 1 with 0 is ProjectOnly, and 1 with 1 is
  // ProjectAllFiles. ReadAddFrom must keep the same mapping.
  int option = !a.ProjectItems ? (a.AllFileItems ? G(AllFiles) : G(SourceOnly)) : (a.AllFileItems ? G(ProjectAllFiles) : G(ProjectOnly));
  pl::SetGadgetState(option, 1);
}

void ReadAddFrom() {
  AutoCompleteSettings& a = Copy.Values.AutoComplete;
  // The first three buttons are asked in turn and AllFiles is what remains, so both switches are
  // set in every case.
  if (pl::GetGadgetState(G(SourceOnly))) a.ProjectItems = 0, a.AllFileItems = 0;
  else if (pl::GetGadgetState(G(ProjectOnly))) a.ProjectItems = 1, a.AllFileItems = 0;
  else if (pl::GetGadgetState(G(ProjectAllFiles))) a.ProjectItems = 1, a.AllFileItems = 1;
  else a.ProjectItems = 0, a.AllFileItems = 1;
}

// ---- Issues

int32_t IssueColor = int32_t(NoColorGrey);
// The image behind the editor's colour field, 0 until it is first drawn. The colour itself is held
// in IssueColor, since an image gadget can only give back its image.
int IssueSwatch = 0;

void FillIssueRow(int row) {
  // The row must exist in both the list and the gadget, so callers add an empty gadget row first.
  // The priority number, 0 to 4, is shown as the catalog text "Prio0" to "Prio4".
  const IssueSetting& issue = Copy.Values.Issues.IssueList[size_t(row)];
  pl::SetGadgetItemText(G(IssueList), row, issue.Name, 0);
  pl::SetGadgetItemText(G(IssueList), row, issue.Expression, 1);
  pl::SetGadgetItemText(G(IssueList), row, Text("ToolsPanel", "Prio" + std::to_string(issue.Priority)), 2);
}

void EnableIssueEditor(bool enable) {
  // NewIssue is left out of this list on purpose of use: it works without a selected row, whereas
  // the gadgets named here edit or delete one.
  for (int g : {G(IssueName), G(IssueExpr), G(IssuePriority), G(IssueColor), G(SelectIssueColor), G(IssueCodeNoColor),
                G(IssueCodeBack), G(IssueCodeLine), G(IssueInTool), G(IssueInBrowser), G(UpdateIssue), G(DeleteIssue)})
    if (Made(g)) pl::DisableGadget(g, !enable);
}

void FillIssues() {
  if (!NeedsFill(G(IssueList))) return;
  pl::ClearGadgetItems(G(IssueList));
  for (size_t i = 0; i < Copy.Values.Issues.IssueList.size(); i++) {
    pl::AddGadgetItem(G(IssueList), -1, "");
    FillIssueRow(int(i));
  }
  // The priorities are added only to an empty box; filling the issue list a second time would
  // otherwise give ten entries instead of five, and the entry index is the priority.
  if (pl::CountGadgetItems(G(IssuePriority)) == 0)
    for (int p = 0; p < 5; p++) pl::AddGadgetItem(G(IssuePriority), -1, Text("ToolsPanel", "Prio" + std::to_string(p)));
  DrawColorSwatch(G(IssueColor), IssueSwatch, 45, 20, int32_t(NoColorGrey));
  // The rows were just made and none is selected, so there is nothing to edit until a click on the
  // list turns the editor on.
  EnableIssueEditor(false);
}

void IssueEvent(int gadget) {
  auto& issues = Copy.Values.Issues.IssueList;
  int row = pl::GetGadgetState(G(IssueList));
  if (gadget == G(IssueList)) {
    // A click on a row loads the issue into the editor fields; nothing is written back until
    // UpdateIssue or NewIssue reads them.
    EnableIssueEditor(row >= 0);
    if (row < 0) return;
    const IssueSetting& issue = issues[size_t(row)];
    pl::SetGadgetText(G(IssueName), issue.Name);
    pl::SetGadgetText(G(IssueExpr), issue.Expression);
    pl::SetGadgetState(G(IssuePriority), issue.Priority);
    pl::SetGadgetState(G(IssueInTool), issue.InTool);
    pl::SetGadgetState(G(IssueInBrowser), issue.InBrowser);
    IssueColor = issue.Color;
    DrawColorSwatch(G(IssueColor), IssueSwatch, 45, 20, IssueColor);
    pl::SetGadgetState(issue.CodeMode == 0 ? G(IssueCodeNoColor) : issue.CodeMode == 1 ? G(IssueCodeBack) : G(IssueCodeLine), 1);
  } else if (gadget == G(SelectIssueColor)) {
    int color = PreferenceRequesters.Color(IssueColor);
    // A cancelled requester gives -1 and changes nothing. A chosen colour waits in IssueColor and
    // reaches the issue only with the next update.
    if (color != -1) IssueColor = color, DrawColorSwatch(G(IssueColor), IssueSwatch, 45, 20, color);
  } else if (gadget == G(DeleteIssue) && row >= 0) {
    // The vector and the gadget lose the same row, so the rows below it still match their issues
    // without a refill.
    issues.erase(issues.begin() + row);
    pl::RemoveGadgetItem(G(IssueList), row);
    EnableIssueEditor(false);
  } else if (gadget == G(NewIssue) || (gadget == G(UpdateIssue) && row >= 0)) {
    pl::Regex expression;
    // The expression is compiled only to test it. This and the limit check stand before the first
    // change to the list, so a refused entry leaves no half-filled row behind.
    if (!expression.Compile(pl::GetGadgetText(G(IssueExpr)))) {
      ShowMessageRequester("Mallowscript", Text("Preferences", "InvalidExpr") + "\n" + expression.Error(), 0);
      return;
    }
    bool lineMode = pl::GetGadgetState(G(IssueCodeLine)) != 0;
    // Code mode 2 colours the line and is limited to six issues: when six are listed, a seventh
    // new one is refused with a message. The other two modes have no limit.
    if (lineMode && std::count_if(issues.begin(), issues.end(), [](const IssueSetting& i) { return i.CodeMode == 2; }) >= 6) {
      ShowMessageRequester("Mallowscript", LanguagePattern("Preferences", "IssueCodeLineLimit", "%limit%", "6"), 0);
      return;
    }
    if (gadget == G(NewIssue)) {
      issues.push_back({});
      row = pl::AddGadgetItem(G(IssueList), -1, "");
      IssueColor = int32_t(NoColorGrey);  // a new issue starts grey
    }
    // The reference is taken after push_back, which may move the vector's elements and would leave
    // an earlier reference dangling.
    IssueSetting& issue = issues[size_t(row)];
    issue.Name = pl::GetGadgetText(G(IssueName));
    issue.Expression = pl::GetGadgetText(G(IssueExpr));
    // An empty priority box reports -1, which is raised to 0 so that the value stays a valid
    // "Prio" number.
    issue.Priority = std::max(0, pl::GetGadgetState(G(IssuePriority)));
    issue.Color = IssueColor;
    issue.InTool = pl::GetGadgetState(G(IssueInTool)) != 0;
    issue.InBrowser = pl::GetGadgetState(G(IssueInBrowser)) != 0;
    // The modes are 0 for no colour, 1 for the background and 2 for the line, the same numbers a
    // click on a row turns back into option buttons.
    issue.CodeMode = pl::GetGadgetState(G(IssueCodeNoColor)) ? 0 : pl::GetGadgetState(G(IssueCodeBack)) ? 1 : 2;
    FillIssueRow(row);
  }
}

// ---- Compilers

void FillCompilers() {
  // Rebuilds both the list of additional compilers and the box for choosing the default one. Each
  // listed compiler gets a row in the list, but only those with a known version enter the box, so
  // a row number of the box is no index into ExtraCompilerList.
  pl::ClearGadgetItems(G(CompilerList));
  pl::ClearGadgetItems(G(SelectCustomCompiler));
  pl::AddGadgetItem(G(SelectCustomCompiler), -1, DefaultCompiler.VersionText);
  for (const CompilerInfo& info : Copy.Values.ExtraCompilerList) {
    int row = pl::AddGadgetItem(G(CompilerList), -1, info.IsValid ? info.VersionText : Text("Compiler", "UnknownVersion"));
    pl::SetGadgetItemText(G(CompilerList), row, info.Executable, 1);
    if (info.IsValid) pl::AddGadgetItem(G(SelectCustomCompiler), -1, info.VersionText);
  }
  // Clearing the box lost its selection, so the stored version is set again by its text.
  pl::SetGadgetText(G(SelectCustomCompiler), Copy.Values.CompilerDefaults.CompilerVersion);
  pl::SetGadgetText(G(DefaultCompiler), DefaultCompiler.VersionText + "\n" + DefaultCompiler.Executable);
}

// The compiler program a path names: the file itself, or the one in the folder or
// in its "compilers" subfolder; empty when there is none.
std::string CompilerProgramAt(const std::string& path) {
  // The candidates are tried in this order and the first with a positive size wins. A folder
  // reports a negative size, so for "/opt/mw" the search goes on to "/opt/mw/mwcompiler" and then
  // to "/opt/mw/compilers/mwcompiler". An empty file does not count either.
  for (const std::string& candidate : {path, path + "/mwcompiler", path + "/compilers/mwcompiler"})
    if (pl::FileSize(candidate) > 0) return NormalizePath(candidate);
  return "";
}

// Adds a program to the additional compilers, unless it is the IDE's own compiler
// (the list loses its selection and the user is told why) or listed already (its row
// is selected). A path without a program is added as it stands, with no version.
void AddCompiler(std::string path) {
  if (path.empty()) return;
  // One trailing slash is removed before the names are joined on; the length test keeps the root
  // folder "/" from becoming an empty path.
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  std::string program = CompilerProgramAt(path);
  if (!program.empty() && IsSameFile(program, DefaultCompiler.Executable)) {
    pl::SetGadgetState(G(CompilerList), -1);
    ShowMessageRequester("Mallowscript", Text("Preferences", "OwnCompiler"), 0);
    return;
  }
  // When a folder led to a program, the program's path is stored and compared, so dropping the
  // folder and dropping the program inside it yield the same entry.
  std::string executable = program.empty() ? path : program;
  auto& list = Copy.Values.ExtraCompilerList;
  auto listed = std::find_if(list.begin(), list.end(), [&](const CompilerInfo& info) { return IsSameFile(info.Executable, executable); });
  if (listed != list.end()) {
    pl::SetGadgetState(G(CompilerList), int(listed - list.begin()));
  } else {
    CompilerInfo info;
    info.Executable = executable;
    // The version reader is an optional hook. If it is not set, or there is no program, info keeps
    // its initial version fields.
    if (!program.empty() && Host.ReadCompilerVersion) Host.ReadCompilerVersion(info);
    list.push_back(info);
    FillCompilers();
  }
  pl::SetActiveGadget(G(CompilerList));
}

void CompilerEvent(int gadget) {
  auto& list = Copy.Values.ExtraCompilerList;
  if (gadget == G(AddCompiler)) {
    AddCompiler(pl::GetGadgetText(G(CompilerExe)));
    // The field is emptied after each attempt, also when the compiler was refused or already
    // listed.
    pl::SetGadgetText(G(CompilerExe), "");
  } else if (gadget == G(RemoveCompiler)) {
    int row = pl::GetGadgetState(G(CompilerList));
    if (row >= 0) list.erase(list.begin() + row), FillCompilers();
  } else if (gadget == G(ClearCompilers)) {
    list.clear();
    FillCompilers();
  } else if (gadget == G(SelectCompiler)) {
    std::string start = pl::GetGadgetText(G(CompilerExe));
    auto chosen = pl::OpenFileRequester(Text("Preferences", "SelectCompiler"), start.empty() ? "mwcompiler" : start,
                                        Text("Compiler", "AllFilesPattern"), 0);
    // Choosing a file only fills the path field; the list changes when AddCompiler is pressed.
    if (!chosen.empty()) pl::SetGadgetText(G(CompilerExe), chosen.front());
  }
}

// ---- Tools panel: used tools and options

std::string ToolName(const PanelToolEntry* tool) { return Text("ToolsPanel", tool->LongNameKey); }

// The rows of both lists from the working copy; every change of the used tools shows them again.
void ShowToolRows() {
  pl::ClearGadgetItems(G(AvailableTools));
  // The available tools come from Prefs, not from the copy, because the copy's used tools are
  // pointers to these very entries. PanelToolList must therefore keep its elements in place while
  // the window is open.
  for (const PanelToolEntry& tool : Prefs.ToolsPanel.PanelToolList) pl::AddGadgetItem(G(AvailableTools), -1, ToolName(&tool));
  pl::ClearGadgetItems(G(UsedTools));
  for (const PanelToolEntry* tool : Copy.Values.ToolsPanel.UsedPanelTools) pl::AddGadgetItem(G(UsedTools), -1, ToolName(tool));
  // Refilling both lists drops their selection, so the buttons start disabled. The caller selects
  // a row again where it wants one, and ToolsEvent then enables what fits.
  for (int g : {G(AddTool), G(RemoveTool), G(MoveToolUp), G(MoveToolDown)}) pl::DisableGadget(g, true);
  pl::EnablePrivateDrop(G(UsedTools), AvailableToolDrag);
  pl::EnablePrivateDrop(G(UsedTools), UsedToolDrag);
  pl::EnablePrivateDrop(G(AvailableTools), UsedToolDrag);
}

void FillTools() {
  if (NeedsFill(G(AvailableTools))) ShowToolRows();
}

// Declared early because DropTool ends by calling it, while its definition follows below.
void ToolsEvent(int gadget);

// A tool dragged into the used tools goes in at the row under the drop (at the end
// without one), unless it is used already; a used tool dragged within them moves to
// that row; dragged onto the available tools it is no longer used.
void DropTool(int gadget, int kind, int source) {
  auto& used = Copy.Values.ToolsPanel.UsedPanelTools;
  // The row under the drop is read first, since ShowToolRows clears the lists and the position
  // would be gone.
  int target = pl::GetGadgetState(gadget);
  if (kind == AvailableToolDrag && gadget == G(UsedTools)) {
    if (source < 0 || source >= int(Prefs.ToolsPanel.PanelToolList.size())) return;
    // The source row is turned into the address of the entry; the used tools are compared by that
    // address, not by name.
    PanelToolEntry* tool = &*std::next(Prefs.ToolsPanel.PanelToolList.begin(), source);
    auto at = std::find(used.begin(), used.end(), tool);
    if (at != used.end()) {
      // A tool already in use keeps its place and is only selected, so it cannot appear twice.
      target = int(at - used.begin());
    } else {
      if (target < 0 || target > int(used.size())) target = int(used.size());
      used.insert(used.begin() + target, tool);
    }
  } else if (kind == UsedToolDrag && source >= 0 && source < int(used.size())) {
    PanelToolEntry* tool = used[size_t(source)];
    // The tool is taken out before it is put in at the target row. With A B C D, dragging A onto
    // row 2 leaves B C D and then gives B C A D; dragging D onto row 1 gives A D B C. In both
    // cases the tool ends on the row it was dropped on.
    used.erase(used.begin() + source);
    if (gadget == G(AvailableTools)) {
      ShowToolRows();
      // No gadget has the number -1, so this call changes no list; it only brings the buttons and
      // the shown tool page up to date.
      return ToolsEvent(-1);
    }
    // Checked against the size after the removal; a drop below the last row, which gives -1, puts
    // the tool at the end.
    if (target < 0 || target > int(used.size())) target = int(used.size());
    used.insert(used.begin() + target, tool);
  } else {
    return;
  }
  ShowToolRows();
  pl::SetGadgetState(G(UsedTools), target);
  ToolsEvent(G(UsedTools));
}

void ToolsEvent(int gadget) {
  auto& used = Copy.Values.ToolsPanel.UsedPanelTools;
  int available = pl::GetGadgetState(G(AvailableTools)), row = pl::GetGadgetState(G(UsedTools));
  // Captures available by reference, so it follows the value read again further down. It may only
  // be called while available is 0 or more.
  auto availableTool = [&]() -> PanelToolEntry* {
    auto it = Prefs.ToolsPanel.PanelToolList.begin();
    std::advance(it, available);
    return &*it;
  };
  // The work is in two halves: first the pressed button changes the used tools, then the
  // selection, the buttons and the tool page are set from the result. A click on a list runs
  // through the second half only.
  if (gadget == G(AddTool) && available >= 0) {
    PanelToolEntry* tool = availableTool();
    if (std::find(used.begin(), used.end(), tool) == used.end()) used.push_back(tool);
    ShowToolRows();
    // The added tool stays selected among the available ones, so the second half sees it as used
    // and disables AddTool.
    pl::SetGadgetState(G(AvailableTools), available);
  } else if (gadget == G(RemoveTool) && row >= 0) {
    used.erase(used.begin() + row);
    ShowToolRows();
  } else if ((gadget == G(MoveToolUp) && row > 0) || (gadget == G(MoveToolDown) && row >= 0 && row + 1 < int(used.size()))) {
    int other = gadget == G(MoveToolUp) ? row - 1 : row + 1;
    std::swap(used[size_t(row)], used[size_t(other)]);
    ShowToolRows();
    pl::SetGadgetState(G(UsedTools), other);
    row = other;
  }
  // The rows may have been rebuilt above, so both selections are read again instead of trusting
  // the values from before the change.
  available = pl::GetGadgetState(G(AvailableTools)), row = pl::GetGadgetState(G(UsedTools));
  // At most one of the two lists keeps a selection after a click: the clicked list clears the
  // other, which decides whose tool page is shown.
  if (gadget == G(AvailableTools) && available >= 0) pl::SetGadgetState(G(UsedTools), -1), row = -1;
  if (gadget == G(UsedTools) && row >= 0) pl::SetGadgetState(G(AvailableTools), -1), available = -1;
  bool usedTool = available >= 0 && std::find(used.begin(), used.end(), availableTool()) != used.end();
  pl::DisableGadget(G(AddTool), available < 0 || usedTool);
  pl::DisableGadget(G(RemoveTool), row < 0);
  pl::DisableGadget(G(MoveToolUp), row <= 0);
  pl::DisableGadget(G(MoveToolDown), row < 0 || row + 1 >= int(used.size()));
  const PanelToolEntry* selected = row >= 0 ? used[size_t(row)] : available >= 0 ? availableTool() : nullptr;
  // An empty id stands for no tool selected.
  ShowToolPage(selected ? selected->ToolId : "");
}

}  // namespace

// After the lists were filled again: the tool whose page is shown stays selected.
void SelectToolOfShownPage() {
  // The used tools are searched first and the available ones after them, so a tool that is in both
  // lists is selected among the used ones. Going through ToolsEvent clears the other list and sets
  // the buttons as a click would.
  const PanelTool* shown = ShownToolPage();
  if (!shown || !Made(G(UsedTools))) return;
  auto isShown = [shown](const PanelToolEntry* tool) { return tool->ToolId == shown->ToolId; };
  const auto& used = Copy.Values.ToolsPanel.UsedPanelTools;
  if (auto at = std::find_if(used.begin(), used.end(), isShown); at != used.end()) {
    pl::SetGadgetState(G(UsedTools), int(at - used.begin()));
    return ToolsEvent(G(UsedTools));
  }
  int row = 0;
  for (const PanelToolEntry& tool : Prefs.ToolsPanel.PanelToolList) {
    if (isShown(&tool)) {
      pl::SetGadgetState(G(AvailableTools), row);
      return ToolsEvent(G(AvailableTools));
    }
    row++;
  }
}

namespace {

// The history database and its size, rewritten after each Apply.
void FillHistoryFileText() {
  if (!Made(G(HistoryFile))) return;
  // FileSize gives a negative number when there is no file, which is shown as a size of 0.
  int64_t size = std::max<int64_t>(0, pl::FileSize(HistoryDatabaseFileName));
  pl::SetGadgetText(G(HistoryFile), Text("Preferences", "HistoryFile") + ": " + HistoryDatabaseFileName + "\n" +
                                        Text("Preferences", "HistoryFileSize") + ": " + FormatByteSize(size));
}

void FillToolsPanelOptions() {
  // Index 0 is the front colour and index 1 the back colour. This runs again after a colour was
  // chosen or a scheme applied, and the two images are drawn over.
  DrawColorSwatch(G(ToolsPanelFrontColor), ToolsPanelSwatches[0], 45, 21, Copy.ToolsPanelColors[0]);
  DrawColorSwatch(G(ToolsPanelBackColor), ToolsPanelSwatches[1], 45, 21, Copy.ToolsPanelColors[1]);
  // The delay field and its label are hidden whenever this page is filled.
  if (Made(G(ToolsPanelDelay))) pl::HideGadget(G(ToolsPanelDelay), true), pl::HideGadget(G(ToolsPanelDelayText), true);
}

}  // namespace

std::string Text(std::string_view Group, std::string_view Key) { return Language(Group, Key); }

void FillShortcutList() {
  if (!NeedsFill(G(ShortcutList))) return;
  pl::ClearGadgetItems(G(ShortcutList));
  // One row is added for each slot, in slot order, without leaving any out. ShortcutSet and the
  // list's click handler index Copy.Shortcuts with the row, so sorting or filtering the rows here
  // would change the wrong command.
  for (int slot = 0; slot < ShortcutCount; slot++) {
    int row = pl::AddGadgetItem(G(ShortcutList), -1, ShortcutCommandText(slot));
    pl::SetGadgetItemText(G(ShortcutList), row, ShortcutToText(Copy.Shortcuts[size_t(slot)]), 1);
  }
  SizeShortcutColumns();
  // A value of 0 stands for no shortcut, as nothing is selected yet.
  pl::SetGadgetState(G(SelectShortcut), 0);
}

void FillColorRows() {
  if (!NeedsFill(G(ColorSchemes))) return;
  for (int i = 0; i < ColorCount; i++) SetColorRow(i);
  LoadColorSchemes(InstallPath);
  pl::ClearGadgetItems(G(ColorSchemes));
  // Stays -1 when the colours match no scheme, which leaves the box without a selection. If
  // several schemes match, the last one is selected.
  int matching = -1, index = 0;
  for (const ColorScheme& scheme : ColorSchemes) {
    pl::AddGadgetItem(G(ColorSchemes), -1, scheme.Name);
    if (ColorsMatchScheme(scheme)) matching = index;
    index++;
  }
  // Only the shown text of the last scheme is replaced by the catalog's; its position in
  // ColorSchemes, which the choice relies on, does not change.
  if (index > 0) pl::SetGadgetItemText(G(ColorSchemes), index - 1, Text("Preferences", "Accessibility"));
  pl::SetGadgetState(G(ColorSchemes), matching);
}

void FreeColorImages() {
  // The handles go back to 0 after freeing, so DrawColorSwatch makes new images when the pages are
  // shown again instead of drawing on freed ones.
  for (int& image : SwatchImages)
    if (image && pl::IsImage(image)) pl::FreeImage(image), image = 0;
  for (int* image : {&ToolsPanelSwatches[0], &ToolsPanelSwatches[1], &IssueSwatch})
    if (*image && pl::IsImage(*image)) pl::FreeImage(*image), *image = 0;
  if (EditorPreviewFont && pl::IsFont(EditorPreviewFont)) pl::FreeFont(EditorPreviewFont);
  // Back to 0, so the next preview asks for a new font number.
  EditorPreviewFont = 0;
}

void FillListPages() {
  FillLanguages();
  FillShortcutList();
  if (NeedsFill(G(CurrentFont))) ShowEditorFont();
  FillColorRows();
  if (NeedsFill(G(KeywordList))) {
    FillRows(G(KeywordList), Copy.Values.CustomKeywordList);
    // The first switch admits files and the second text. The keyword list takes both, through
    // DropEvent and TextDropEvent; the fold lists below take text only, and the path fields files
    // only.
    pl::EnableGadgetDrop(G(KeywordList), true, true);
    pl::EnableGadgetDrop(G(KeywordFile), true, false);
  }
  if (NeedsFill(G(GetSourcePath))) pl::EnableGadgetDrop(G(SourcePath), true, false);
  if (NeedsFill(G(FoldStartList))) {
    FillRows(G(FoldStartList), Copy.Values.Folding.FoldStartWords);
    pl::EnableGadgetDrop(G(FoldStartList), false, true);
  }
  if (NeedsFill(G(FoldEndList))) {
    FillRows(G(FoldEndList), Copy.Values.Folding.FoldEndWords);
    pl::EnableGadgetDrop(G(FoldEndList), false, true);
  }
  FillIndentList();
  // The counts 13 and 7 are used again when ListPageEvent reads these lists back, so both places
  // must change together with the name tables.
  FillCheckList(G(CodeOptions), AutoCompleteKindNames, Copy.Values.AutoComplete.AutoCompleteItemKinds.data(), 13);
  FillCheckList(G(TQOptions), AutoCompleteSourceNames, Copy.Values.AutoComplete.AutoCompleteSources.data(), 7);
  FillAddFrom();
  FillIssues();
  if (NeedsFill(G(CompilerList))) {
    FillCompilers();
    pl::EnableGadgetDrop(G(CompilerList), true, false);
    pl::EnableGadgetDrop(G(CompilerExe), true, false);
  }
  FillTools();
  if (NeedsFill(G(ToolsPanelFrontColor))) FillToolsPanelOptions();
  FillToolbarPage();
  FillThemesPage();
  if (NeedsFill(G(HistoryFile))) FillHistoryFileText();
}

// Keywords of a dropped file: one per line, tabs removed and blanks cut; a line
// holding anything but identifier characters is skipped.
std::vector<std::string> KeywordLines(const std::string& file) {
  std::vector<std::string> words;
  std::optional<std::string> text = pl::ReadFileBytes(file);
  // A file that cannot be read adds no words and raises no message.
  if (!text) return words;
  size_t start = 0;
  // The test includes the end position so that a last line without a line break is handled too;
  // start then becomes size + 1 and the loop ends. "If", "End If" and a tabbed "Next" on three
  // lines give "If" and "Next", as the blank inside "End If" rules it out.
  while (start <= text->size()) {
    size_t end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    std::string line = text->substr(start, end - start);
    std::erase(line, '\t');
    // Removes the carriage return that Windows line ends leave before the line break; otherwise
    // each word of such a file would fail the character test.
    std::erase(line, '\r');
    line = Trimmed(line);
    bool word = !line.empty() && std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
    if (word) words.push_back(line);
    start = end + 1;
  }
  return words;
}

// The words of a dropped text: its runs of identifier characters.
std::vector<std::string> IdentifierWords(const std::string& text) {
  std::vector<std::string> words;
  auto isWordChar = [](unsigned char c) { return std::isalnum(c) || c == '_'; };
  for (size_t i = 0; i < text.size();) {
    // The text "If a<10" gives "If", "a" and "10": a run that starts with a digit counts as well.
    // Where no run starts, i moves on by one character.
    size_t end = i;
    while (end < text.size() && isWordChar(static_cast<unsigned char>(text[end]))) end++;
    if (end > i) words.push_back(text.substr(i, end - i)), i = end;
    else i++;
  }
  return words;
}

bool ListDragStart(int Gadget) {
  int kind = Gadget == G(ToolbarList) ? ToolbarRowDrag : Gadget == G(AvailableTools) ? AvailableToolDrag
             : Gadget == G(UsedTools) ? UsedToolDrag : 0;
  // False tells the caller that the gadget is none of the three lists with private drags.
  if (!kind) return false;
  DragSource = pl::GetGadgetState(Gadget);
  DragKindStarted = kind;
  // Without a selected row no drag begins, yet the event counts as handled.
  if (DragSource >= 0) pl::DragPrivate(Gadget, kind);
  return true;
}

bool ListDrop(int Gadget) {
  // A toolbar drop is accepted only if the drag began in the toolbar list. For the two tool lists
  // DropTool itself checks whether the kind fits the target.
  if (Gadget == G(ToolbarList) && DragKindStarted == ToolbarRowDrag) MoveToolbarRow(DragSource);
  else if (Gadget == G(UsedTools) || Gadget == G(AvailableTools)) DropTool(Gadget, DragKindStarted, DragSource);
  else return false;
  // The drag is used up, so a second drop without a new start finds kind 0 and moves nothing.
  DragKindStarted = 0;
  return true;
}

bool DropEvent(int Gadget, const std::string& Files) {
  // Files holds one path per line. The targets below use the first path only, except the compiler
  // list, which takes them all.
  std::string first = Files.substr(0, Files.find('\n'));
  if (first.empty()) return false;
  Settings& v = Copy.Values;
  if (Gadget == G(SourcePath)) {
    // A size of -2 marks a folder, which is taken as it is; for a file its folder is used.
    std::string folder = pl::FileSize(first) == -2 ? first : pl::GetPathPart(first);
    pl::SetGadgetText(G(SourcePath), folder);
    v.Global.SourceDirectory = folder;
  } else if (Gadget == G(KeywordFile)) {
    pl::SetGadgetText(G(KeywordFile), first);
    v.CustomKeywordFile = first;
  } else if (Gadget == G(KeywordList)) {
    // The words inside the dropped file are added, not its name; the limit 0 means that the
    // keyword list has none.
    AddWords(G(KeywordList), v.CustomKeywordList, KeywordLines(first), 0);
  } else if (Gadget == G(CompilerList)) {
    size_t start = 0;
    while (start < Files.size()) {
      // After the last path no line break is found, and the smaller value, the end of the text,
      // closes the loop.
      size_t end = std::min(Files.find('\n', start), Files.size());
      AddCompiler(Files.substr(start, end - start));
      start = end + 1;
    }
  } else if (Gadget == G(CompilerExe)) {
    pl::SetGadgetText(G(CompilerExe), first);
  } else {
    return false;
  }
  return true;
}

bool TextDropEvent(int Gadget, const std::string& Dropped) {
  Settings& v = Copy.Values;
  // No limit for keywords, while the two fold lists stop at MaxFoldWords.
  if (Gadget == G(KeywordList)) AddWords(Gadget, v.CustomKeywordList, IdentifierWords(Dropped), 0);
  else if (Gadget == G(FoldStartList)) AddWords(Gadget, v.Folding.FoldStartWords, IdentifierWords(Dropped), MaxFoldWords);
  else if (Gadget == G(FoldEndList)) AddWords(Gadget, v.Folding.FoldEndWords, IdentifierWords(Dropped), MaxFoldWords);
  else return false;
  return true;
}

bool ListPageEvent(int Gadget, int Type) {
  Settings& v = Copy.Values;
  // Returns true when the event belonged to one of these pages, even if it changed nothing, so the
  // caller need not look further. The comma form runs the handler and then yields true.
  if (Gadget == G(Languages)) return ShowLanguageInfo(), true;
  if (Gadget == G(ShortcutList)) {
    int row = pl::GetGadgetState(G(ShortcutList));
    pl::SetGadgetState(G(SelectShortcut), row < 0 ? 0 : Copy.Shortcuts[size_t(row)]);
    return true;
  }
  if (Gadget == G(ShortcutSet)) return ShortcutSet(), true;
  if (Gadget == G(SelectFont)) return SelectEditorFont(), true;
  if (Gadget >= G(FirstSelectColor) && Gadget < G(FirstSelectColor) + ColorCount) {
    int i = Gadget - G(FirstSelectColor);
    // The requester returns -1 when it is cancelled, and the copy keeps its colour.
    int color = PreferenceRequesters.Color(Copy.Colors[size_t(i)]);
    if (color != -1) Copy.Colors[size_t(i)] = color, SetColorRow(i);
    return true;
  }
  if (Gadget >= G(FirstColorCheck) && Gadget < G(FirstColorCheck) + ColorCount) {
    Copy.ColorsEnabled[size_t(Gadget - G(FirstColorCheck))] = pl::GetGadgetState(Gadget) != 0;
    return true;
  }
  if (Gadget == G(ColorSchemes)) {
    int item = pl::GetGadgetState(G(ColorSchemes));
    if (item < 0 || size_t(item) >= ColorSchemes.size()) return true;
    auto scheme = ColorSchemes.begin();
    std::advance(scheme, item);
    // The scheme is first written into ColorTable and the tools-panel colours; the next line then
    // carries each PrefsColor into the copy and redraws its row. Leaving out that loop would
    // change the table but not what gets applied.
    ApplyColorScheme(&*scheme, Copy.ToolsPanelColors);  // into the table's working colours
    for (int i = 0; i < ColorCount; i++) Copy.Colors[size_t(i)] = ColorTable[size_t(i)].PrefsColor, SetColorRow(i);
    FillToolsPanelOptions();
    return true;
  }
  // Joins the gadgets of one word list with the vector they edit, so three lists share the same
  // add and remove code. A Limit of 0 means no limit.
  struct WordList {
    int List, Field, Add, Remove;
    std::vector<std::string>* Words;
    size_t Limit;
  };
  for (WordList w : {WordList{G(KeywordList), G(KeywordText), G(KeywordAdd), G(KeywordRemove), &v.CustomKeywordList, 0},
                     WordList{G(FoldStartList), G(FoldStartText), G(FoldStartAdd), G(FoldStartRemove), &v.Folding.FoldStartWords, MaxFoldWords},
                     WordList{G(FoldEndList), G(FoldEndText), G(FoldEndAdd), G(FoldEndRemove), &v.Folding.FoldEndWords, MaxFoldWords}}) {
    if (Gadget == w.Add) {
      std::string text = pl::GetGadgetText(w.Field);
      // An empty field adds nothing; the field is cleared in either case, also when the list is
      // full.
      if (!text.empty()) AddWords(w.List, *w.Words, {text}, w.Limit);
      pl::SetGadgetText(w.Field, "");
      return true;
    }
    if (Gadget == w.Remove) return RemoveSelectedRows(w.List, *w.Words), true;
    if (Gadget == w.List) return true;
  }
  if (Gadget == G(GetKeywordFile)) {
    auto chosen = pl::OpenFileRequester(Text("Preferences", "OpenKeywordFile"), pl::GetGadgetText(G(KeywordFile)),
                                        Text("Compiler", "AllFilesPattern"), 0);
    // The path goes into both the field and the copy; a cancelled requester leaves both alone.
    if (!chosen.empty()) pl::SetGadgetText(G(KeywordFile), chosen.front()), v.CustomKeywordFile = chosen.front();
    return true;
  }
  if (Gadget == G(GetSourcePath)) {
    std::string chosen = pl::PathRequester("", pl::GetGadgetText(G(SourcePath)));
    if (!chosen.empty()) pl::SetGadgetText(G(SourcePath), chosen), v.Global.SourceDirectory = chosen;
    return true;
  }
  if (Gadget == G(SelectWebBrowser)) {
    std::string chosen = PreferenceRequesters.File("Select Web Browser", Prefs.CompilerDefaults.WebBrowser);
    if (!chosen.empty()) pl::SetGadgetText(G(WebBrowser), chosen), v.CompilerDefaults.WebBrowser = chosen;
    return true;
  }
  if (Gadget == G(SelectJDK)) {
    std::string chosen = PreferenceRequesters.Folder("Select JDK", Prefs.CompilerDefaults.JDK);
    if (!chosen.empty()) pl::SetGadgetText(G(JDK), chosen), v.CompilerDefaults.JDK = chosen;
    return true;
  }
  // This relies on the indentation gadgets being numbered without a gap from IndentList to
  // IndentRemove. Events of the edit fields in between reach IndentEvent too and do nothing there.
  if (Gadget >= G(IndentList) && Gadget <= G(IndentRemove)) return IndentEvent(Gadget), true;
  if (Gadget == G(CodeOptions)) return ReadCheckList(Gadget, v.AutoComplete.AutoCompleteItemKinds.data(), 13), true;
  if (Gadget == G(TQOptions)) return ReadCheckList(Gadget, v.AutoComplete.AutoCompleteSources.data(), 7), true;
  if (Gadget == G(SourceOnly) || Gadget == G(ProjectOnly) || Gadget == G(ProjectAllFiles) || Gadget == G(AllFiles))
    return ReadAddFrom(), true;
  if (Gadget == G(IssueList) || Gadget == G(NewIssue) || Gadget == G(UpdateIssue) || Gadget == G(DeleteIssue) ||
      Gadget == G(SelectIssueColor))
    return IssueEvent(Gadget), true;
  if (Gadget == G(AddCompiler) || Gadget == G(RemoveCompiler) || Gadget == G(ClearCompilers) || Gadget == G(SelectCompiler))
    return CompilerEvent(Gadget), true;
  if (Gadget == G(AvailableTools) || Gadget == G(UsedTools) || Gadget == G(AddTool) || Gadget == G(RemoveTool) ||
      Gadget == G(MoveToolUp) || Gadget == G(MoveToolDown))
    return ToolsEvent(Gadget), true;
  if (Gadget == G(SelectToolsPanelFont)) {
    ToolsPanelSettings& t = v.ToolsPanel;
    auto choice = PreferenceRequesters.Font({t.Font, t.Fontsize, t.FontStyle});
    // Only the description of the font is stored; ApplyPreferences loads the font itself when it
    // finds that the setting changed.
    if (choice && !choice->name.empty()) t.Font = choice->name, t.Fontsize = choice->size, t.FontStyle = choice->style;
    return true;
  }
  if (Gadget == G(ToolsPanelFrontColorSelect) || Gadget == G(ToolsPanelBackColorSelect)) {
    size_t which = Gadget == G(ToolsPanelFrontColorSelect) ? 0 : 1;
    int color = PreferenceRequesters.Color(Copy.ToolsPanelColors[which]);
    if (color != -1) Copy.ToolsPanelColors[which] = color, FillToolsPanelOptions();
    return true;
  }
  (void)Type;
  // The toolbar page is asked first and the themes page only if the toolbar page did not handle
  // the event; false from both means that the gadget is on none of these pages.
  return ToolbarPageEvent(Gadget) || ThemesPageEvent(Gadget);
}

}  // namespace prefswindow
