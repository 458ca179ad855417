// Folding and line markers from the scan: fold levels (from which the component
// draws the fold symbols and block guides), the procedure background, the
// inline-code flag and issue line backgrounds of a range of lines; the stored
// fold state and the user's marked lines of any source.
#include <algorithm>

#include "colortable.h"
#include "editor_private.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/scintilla.h"
#include "preferences.h"
#include "sources/sources.h"

namespace {

constexpr int FoldMarginMarkers[] = {SC_MARKNUM_FOLDEROPEN,    SC_MARKNUM_FOLDER,     SC_MARKNUM_FOLDEREND,
                                     SC_MARKNUM_FOLDEROPENMID, SC_MARKNUM_FOLDERSUB,  SC_MARKNUM_FOLDERTAIL,
                                     SC_MARKNUM_FOLDERMIDTAIL};

// What is open at the start of a line: macro, procedure and inline-code sections.
struct FoldWalkState {
  bool InMacro = false, InProcedure = false, InInline = false;
};

uint8_t Packed(const FoldWalkState& state) { return uint8_t(state.InMacro | state.InProcedure << 1 | state.InInline << 2); }
FoldWalkState Unpacked(uint8_t bits) { return {bool(bits & 1), bool(bits & 2), bool(bits & 4)}; }

// The sections open after one item; a macro's body opens none of its own.
void FollowItem(FoldWalkState& state, int kind) {
  if (kind == ItemMacro) state.InMacro = true;
  if (kind == ItemMacroEnd) state.InMacro = false;
  if (state.InMacro) return;
  if (kind == ItemProcedure) state.InProcedure = true;
  if (kind == ItemProcedureEnd) state.InProcedure = false;
  if (kind == ItemInlineCodeStart) state.InInline = true;
  if (kind == ItemInlineCodeEnd) state.InInline = false;
}

// The sections open at the start of `line`. Each pass over the lines leaves the
// state of every line it saw, so an edit near the end of a long source does not
// walk the whole text again; lines after an edit count as unknown.
FoldWalkState StateAtLine(EditorRecord& editor, int line) {
  auto& states = editor.SectionStates;
  if (states.size() < size_t(editor.ScanData.LineCount) + 1) states.resize(size_t(editor.ScanData.LineCount) + 1, 0);
  int known = std::clamp(editor.SectionStatesKnown, 0, line);
  FoldWalkState state = known == 0 ? FoldWalkState{} : Unpacked(states[size_t(known)]);
  for (int i = known; i < line; i++) {
    states[size_t(i)] = Packed(state);
    for (const ScanItem* item = editor.ScanData.Lines[i].FirstItem; item; item = item->Next) FollowItem(state, item->Kind);
  }
  states[size_t(line)] = Packed(state);
  editor.SectionStatesKnown = line;
  return state;
}

bool SetMarker(int gadget, int line, int& markers, int marker, bool on) {
  bool isOn = markers & (1 << marker);
  if (isOn == on) return false;
  if (on) pl::sci::MarkerAdd(gadget, line, marker);
  else pl::sci::MarkerDelete(gadget, line, marker);
  markers ^= 1 << marker;
  return true;
}

// The issue of the line that gives its background: the lowest priority wins.
int IssueMarkerOf(const ScanItem* item, int& issuePriority, int issueMarker) {
  if (item->Value < 0 || size_t(item->Value) >= IssueList.size()) return issueMarker;
  const Issue& issue = IssueList[size_t(item->Value)];
  if (issue.Marker == -1 || issue.Priority >= issuePriority) return issueMarker;
  issuePriority = issue.Priority;
  return issue.Marker;
}

}  // namespace

void UpdateFoldingAndMarkers(EditorRecord& editor, int firstLine, int lastLine) {
  const SourceScanData& scan = editor.ScanData;
  ForgetSectionStatesFrom(editor, firstLine);
  if (!editor.Source.IsCode || !Prefs.Folding.EnableFolding || !scan.Lines) return;
  int gadget = editor.Gadget;
  int last = std::min(int(pl::sci::GetLineCount(gadget)), scan.LineCount) - 1;
  if (last < 0) return;
  firstLine = std::clamp(firstLine, 0, last);
  if (lastLine < 0 || lastLine > last) lastLine = last;
  int level = firstLine > 0 ? (pl::sci::GetFoldLevel(gadget, firstLine) & FoldLevelMask) : FoldLevelBase;
  level = std::max(level, FoldLevelBase);
  FoldWalkState state = StateAtLine(editor, firstLine);
  bool markersChanged = false;
  bool allVisible = pl::sci::GetAllLinesVisible(gadget);  // saves a question per line
  for (int line = firstLine; line <= last; line++) {
    if (line > lastLine + 2 && level == (pl::sci::GetFoldLevel(gadget, line) & FoldLevelMask)) break;
    editor.SectionStates[size_t(line)] = Packed(state);
    editor.SectionStatesKnown = line;
    int startLevel = level, header = 0, issueMarker = -1, issuePriority = 5;
    bool inlineHere = state.InInline, procedureHere = state.InProcedure;
    for (const ScanItem* item = scan.Lines[line].FirstItem; item; item = item->Next) {
      bool inMacro = state.InMacro;
      FollowItem(state, item->Kind);
      if (!inMacro && item->Kind == ItemFoldStart) level++, header = FoldHeaderFlag;
      if (!inMacro && item->Kind == ItemFoldEnd) level = std::max(level - 1, FoldLevelBase);
      if (!inMacro && item->Kind == ItemProcedure) procedureHere = true;
      if (!inMacro && item->Kind == ItemInlineCodeEnd) inlineHere = false;
      if (item->Kind == ItemMacroEnd && EndMacroFolds) level = std::max(level - 1, FoldLevelBase);
      if (item->Kind == ItemIssue) issueMarker = IssueMarkerOf(item, issuePriority, issueMarker);
    }
    pl::sci::SetFoldLevel(gadget, line, startLevel | header);
    int markers = pl::sci::MarkerGet(gadget, line);
    for (int marker = FirstIssueMarker; marker <= LastIssueMarker; marker++)
      markersChanged |= SetMarker(gadget, line, markers, marker, marker == issueMarker);
    markersChanged |= SetMarker(gadget, line, markers, MarkerProcedure, UseProcedureBackColor && procedureHere);
    markersChanged |= SetMarker(gadget, line, markers, MarkerInlineCode, inlineHere);
    if (!allVisible && !pl::sci::GetLineVisible(gadget, line)) {
      intptr_t parent = pl::sci::GetFoldParent(gadget, line);
      if (parent < 0 || (pl::sci::GetLineVisible(gadget, parent) && pl::sci::GetFoldExpanded(gadget, parent)))
        pl::sci::ShowLines(gadget, line, line);
    }
  }
  if (markersChanged) pl::RedrawGadget(gadget);
}

void ForgetSectionStatesFrom(EditorRecord& editor, int line) {
  editor.SectionStatesKnown = std::min(editor.SectionStatesKnown, std::max(line, 0));
}

// Folding off, or a plain-text source: every line at the base level and shown,
// without fold and guide markers; plain text also loses the scan's markers.
void ClearFoldingAndMarkers(EditorRecord& editor) {
  int gadget = editor.Gadget;
  intptr_t count = pl::sci::GetLineCount(gadget);
  for (intptr_t line = 0; line < count; line++) pl::sci::SetFoldLevel(gadget, line, FoldLevelBase);
  pl::sci::ShowLines(gadget, 0, count - 1);
  for (int marker : FoldMarginMarkers) pl::sci::MarkerDeleteAll(gadget, marker);
  if (editor.Source.IsCode) return;
  for (int marker = 0; marker <= 31; marker++)
    if (marker != MarkerInlineCode && marker != MarkerUser) pl::sci::MarkerDeleteAll(gadget, marker);
  for (int indicator : {int(IndicatorMatch), int(IndicatorMismatch)}) {
    pl::sci::SetIndicatorCurrent(gadget, indicator);
    pl::sci::IndicatorClearRange(gadget, 0, pl::sci::GetLength(gadget));
  }
}

void ScanAndFoldWholeSource(EditorRecord& editor) {
  editor.ScanData.IsUtf8 = editor.Source.IsUtf8;
  if (!editor.Source.IsCode) return;
  ScanWholeSource(editor.Scan);
  BuildModuleNameIndex(editor.ScanData, &editor.Scan);
  UpdateFoldingAndMarkers(editor, 0, -1);
}

std::string EncodeSourceFolding(const SourceFile& source) {
  EditorRecord* editor = FindEditor(source);
  if (!editor) return "";
  std::vector<bool> expanded;
  int gadget = editor->Gadget;
  for (intptr_t line = 0, count = pl::sci::GetLineCount(gadget); line < count; line++)
    if (pl::sci::GetFoldLevel(gadget, line) & FoldHeaderFlag) expanded.push_back(pl::sci::GetFoldExpanded(gadget, line));
  return EncodeFoldingState(expanded, source.IsCode != 0);
}

void RestoreFoldingState(SourceFile& source, const std::string& encoded) {
  EditorRecord* editor = FindEditor(source);
  if (!editor || !source.IsCode || encoded.empty()) return;
  std::string text;  // blanks, line ends and other characters outside the alphabet do not count
  for (char c : encoded)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-') text += c;
  int gadget = editor->Gadget;
  std::vector<intptr_t> headers;
  for (intptr_t line = 0, count = pl::sci::GetLineCount(gadget); line < count; line++)
    if (pl::sci::GetFoldLevel(gadget, line) & FoldHeaderFlag) headers.push_back(line);
  std::vector<bool> expanded = DecodeFoldingState(text, headers.size());
  size_t open = 0;
  for (size_t i = 0; i < headers.size(); i++) {
    if (pl::sci::GetFoldExpanded(gadget, headers[i]) != expanded[i]) pl::sci::ToggleFold(gadget, headers[i]);
    open += expanded[i];
  }
  source.FoldsExpanded = headers.size() - open < open;
}

std::string GetMarkedLinesList(const SourceFile& source) {
  EditorRecord* editor = FindEditor(source);
  if (!editor) return "";
  std::string list;
  for (intptr_t line = pl::sci::MarkerNext(editor->Gadget, 0, 1 << MarkerUser); line >= 0;
       line = pl::sci::MarkerNext(editor->Gadget, line + 1, 1 << MarkerUser))
    list += (list.empty() ? "" : ",") + std::to_string(line + 1);
  return list;
}

void RestoreLineMarkers(SourceFile& source, const std::string& list) {
  EditorRecord* editor = FindEditor(source);
  if (!editor) return;
  pl::sci::MarkerDeleteAll(editor->Gadget, MarkerUser);
  size_t start = 0;
  while (start < list.size()) {
    size_t comma = list.find(',', start);
    std::string field = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (field.empty()) break;
    long value = std::strtol(field.c_str(), nullptr, 10);
    if (value >= 1) pl::sci::MarkerAdd(editor->Gadget, value - 1, MarkerUser);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}
