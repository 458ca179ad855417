// The line scanner: one pass over raw source bytes that records declarations,
// uses and calls of names, keywords, block ends, fold points, inline code,
// marker and issue comments as item chains per line. State lives for one
// ScanSourceText call; the scan drivers decide which lines it sees.
#include <cctype>
#include <new>

#include "scanner_private.h"

namespace {

// Passed as both position and length for items that belong to a line but to no stretch of its
// text, such as fold points and block ends.
constexpr int NoPosition = 0xFFFF;

// A cursor position as a (line, offset) pair for items noted before reading.
struct Mark {
  int Line;
  const char* LineStart;
  const char* At;
};

// The line start is kept with the cursor because reading on may pass line ends and move
// ScanLineStart. AddItemAt then still measures the offset from the line where the name began.
Mark Here(const ScanState& state, const char* cursor) {
  return {state.ScanLineNumber, state.ScanLineStart, cursor};
}

// Appends to a line of the range being filled; mostly to the line of the item
// added before, so a line of thousands of items is not walked for each.
ScanItem* AddLineItem(ScanState& state, int kind, int line, int position, int length) {
  // Names met outside the range being filled are dropped here, so null is an ordinary result and
  // callers test the item before writing to it. The check also keeps the line index inside the
  // range that ScanSourceText validated.
  if (line < state.FirstLine || line > state.LastLine) return nullptr;
  // The remembered item is a valid tail only for its own line. After a look-ahead has added items
  // to later lines, the next item of an earlier line gets null here instead of a tail from the
  // wrong chain.
  ScanItem* last = line == state.LastAddedLine ? state.LastAdded : nullptr;
  ScanItem* item = AddScanItem(state.ScanLineArray, kind, line, position, length, last);
  if (item) {
    state.LastAdded = item;
    state.LastAddedLine = line;
  }
  return item;
}

ScanItem* AddItemAt(ScanState& state, int kind, const Mark& mark, size_t length) {
  return AddLineItem(state, kind, mark.Line, int(mark.At - mark.LineStart), int(length));
}

ScanItem* AddItemWithoutPosition(ScanState& state, int kind) {
  return AddLineItem(state, kind, state.ScanLineNumber, NoPosition, NoPosition);
}

void AddFoldItems(ScanState& state, const char* cursor) {
  if (FoldWordAt(FoldStartWords, cursor)) AddItemWithoutPosition(state, ItemFoldStart);
  if (FoldWordAt(FoldEndWords, cursor)) AddItemWithoutPosition(state, ItemFoldEnd);
}

// ReadIdentifier also hands over literals, and this sorts them out: "12" and "1e5" are numbers,
// "12a" is not. One leading "*" is ignored, and a lone "*" is no number.
bool IsNumberText(std::string_view name) {
  if (!name.empty() && name[0] == '*') name.remove_prefix(1);
  // The loop below accepts "e" anywhere, so without this test names such as "e" or "E2" would pass
  // as numbers and get no item.
  if (name.empty() || name[0] == 'e' || name[0] == 'E') return false;
  for (char c : name) {
    if (!std::isdigit((unsigned char)c) && c != 'e' && c != 'E' && c != '-' && c != '+')
      return false;
  }
  return true;
}

bool OnlyBlanksBefore(const char* lineStart, const char* at) {
  for (const char* p = lineStart; p < at; p++) {
    if (!IsBlankChar(*p)) return false;
  }
  return true;
}

void SkipToLineEnd(const char*& cursor) {
  while (*cursor && !IsLineEndChar(*cursor)) cursor++;
}

// Keyword at the cursor: its number and length, or 0.
int MatchKeyword(const char* cursor, size_t& length) {
  // Keyword numbers start at 1, so an index of 0 means that no keyword begins with this byte and
  // the loop is not entered.
  int k = KeywordFirstIndex[(unsigned char)*cursor];
  for (; k && k <= KeywordCount; k++) {
    const std::string& keyword = KeywordLowerSpelling[k];
    size_t i = 0;
    while (i < keyword.size() && LowerAscii(cursor[i]) == keyword[i]) i++;
    if (i == keyword.size()) {
      // The keyword is only the beginning of a longer word, as "dim" is in "Dimension". The search
      // goes on, since a longer keyword may follow in the table.
      if (IsIdentifierChar(cursor[i])) continue;
      length = i;
      return k;
    }
    // The table has to be sorted by unsigned byte value. Once a keyword is greater than the text
    // at the first difference, those after it are greater too and cannot match.
    if ((unsigned char)keyword[i] > (unsigned char)LowerAscii(cursor[i])) break;
  }
  return 0;
}

// "#Name$": a constant reference or definition.
void ScanConstant(ScanState& state, const char*& cursor, std::string_view prefix,
                  bool allowDefinition) {
  Mark mark = Here(state, cursor);
  cursor++;
  const char* nameStart = cursor;
  SkipIdentifierChars(cursor);
  // A lone "#" makes no item, but the cursor has already passed it, so the calling loop still
  // moves forward.
  if (cursor == nameStart) return;
  if (*cursor == '$') cursor++;
  ScanItem* item = AddItemAt(state, ItemConstant, mark, size_t(cursor - mark.At));
  // The stored name keeps the "#" and a trailing "$", because the mark was taken before either was
  // read.
  if (item) item->Name.assign(mark.At, size_t(cursor - mark.At));
  SkipBlanks(cursor);
  if (!item) return;
  item->SetModulePrefix(prefix);
  // Value 1 says that "=" follows the name, as in "#Max = 10" at statement level. Inside
  // declaration lists the caller passes false, so a constant there gets 0.
  item->Value = allowDefinition && *cursor == '=' ? 1 : 0;
}

// "?Name": the address of a label.
void ScanLabelReference(ScanState& state, const char*& cursor, std::string_view prefix) {
  cursor++;
  SkipBlanks(cursor);
  // The mark is taken after the "?" and any blanks, so position and length cover the bare name,
  // unlike a constant, whose "#" is counted.
  Mark mark = Here(state, cursor);
  SkipIdentifierChars(cursor);
  if (cursor == mark.At) return;
  if (ScanItem* item = AddItemAt(state, ItemLabel, mark, size_t(cursor - mark.At))) {
    item->Name.assign(mark.At, size_t(cursor - mark.At));
    item->SetModulePrefix(prefix);
  }
}

// Skips a field access "\field$" or a member ".name$".
void SkipAccess(ScanState& state, const char*& cursor, bool withType) {
  // The field name is passed over here so that the loops do not meet it as an identifier and
  // record it as a variable.
  cursor++;
  SkipBlanks(cursor);
  SkipIdentifierChars(cursor);
  if (*cursor == '$') cursor++;
  if (withType) SkipTypeSuffix(state, cursor);
}

}  // namespace

void ScanIdentifier(ScanState& state, const char*& cursor, bool inImport, std::string_view prefix);
int ScanDeclarationList(ScanState& state, const char*& cursor, const std::string& defaultType,
                        int scope, int mode);

void ScanComment(ScanState& state, const char*& cursor) {
  // Items come from a comment only while ScanLookAhead is 0. In a look-ahead the comment is still
  // stepped over, but it leaves no fold, marker or issue items.
  if (ScanPreferences.EnableFolding && state.ScanLookAhead == 0) AddFoldItems(state, cursor);
  const char* textStart = cursor + 1;
  const char* end = textStart;
  SkipToLineEnd(end);
  // A comment starting with "-" is a marker: ";- Setup" is stored as "Setup", and a bare ";-"
  // gives an item with an empty name. Markers take this branch only, so they are not searched for
  // issues.
  if (state.ScanLookAhead == 0 && *textStart == '-') {
    std::string_view raw(textStart + 1, size_t(end - textStart - 1));
    if (ScanItem* item = AddItemWithoutPosition(state, ItemMarkerComment))
      item->Name = TrimBlanks(DecodeSourceBytes(raw, state.ScanIsUtf8));
  } else if (state.ScanLookAhead == 0 && end > textStart && !IssueList.empty()) {
    std::string text =
        DecodeSourceBytes(std::string_view(textStart, size_t(end - textStart)), state.ScanIsUtf8);
    if (!TrimBlanks(text).empty()) {
      std::vector<IssueMatch> matches;
      FindIssuesInText(text, matches, false);
      // One comment can yield several issue items, each with the index of the issue definition it
      // matched in Value.
      for (auto& match : matches) {
        if (ScanItem* item = AddItemWithoutPosition(state, ItemIssue)) {
          item->Name = std::move(match.Text);
          item->Value = match.IssueIndex;
        }
      }
    }
  }
  cursor = end;
  // The line end belongs to the comment, so callers go on at the next line with the line number
  // and line start already advanced.
  PassLineEnd(state, cursor);
}

// A call's look-ahead: the parameter text inside Import blocks and FullLength.
static void FinishCall(ScanState& state, ScanItem* item, const Mark& start, const char* cursor,
                       bool inImport) {
  // The arguments are only measured or copied here, on a second cursor. The line state is put back
  // afterwards because the caller scans the same arguments again, which is how names and calls
  // nested in them get their own items.
  SaveScanPosition(state);
  const char* copy = cursor;
  // In an Import block TypeText holds the type, a line feed and the parameter text. The line feed
  // is there even when the type is empty, so the two parts can be told apart.
  if (inImport)
    item->TypeText += "\n" + ReadParenthesizedText(state, copy);
  else
    SkipBracketed(state, copy, '(', ')');
  // Set only when the closing bracket was found; "Foo(a, b)" gives 9, counted from the name. The
  // casts keep the low 16 bits, so a length of 40000 is stored as -25536.
  if (copy > cursor && copy[-1] == ')') item->FullLength = int16_t(uint16_t(copy - start.At));
  RestoreScanPosition(state);
}

// The tests run in a fixed order: number, label, type suffix, "[", variable, built-in word or
// known function, and what is left is a call. After a call the cursor stays at "(", so the
// arguments are scanned by the caller.
void ScanIdentifier(ScanState& state, const char*& cursor, bool inImport, std::string_view prefix) {
  Mark start = Here(state, cursor);
  std::string_view name = ReadIdentifier(cursor);
  if (IsNumberText(name)) return;
  SkipBlanks(cursor);
  // ":" also separates statements, so a name counts as a label only when nothing but blanks stands
  // before it on its line. In "a = b : c" the "b" is a variable.
  if (*cursor == ':' && OnlyBlanksBefore(start.LineStart, start.At)) {
    if (ScanItem* item = AddItemAt(state, ItemLabel, start, name.size())) {
      item->Name = name;
      item->Value = 1;
      item->SetModulePrefix(prefix);
    }
    return;
  }
  std::string type = ReadTypeSuffix(state, cursor, name);
  SkipBlanks(cursor);
  // A name followed by "[" gets no item. The cursor stays on the bracket, so names inside it are
  // still scanned by the caller.
  if (*cursor == '[') return;
  if (*cursor != '(') {
    if (ScanItem* item = AddItemAt(state, ItemVariable, start, name.size())) {
      item->Name = name;
      item->TypeText = std::move(type);
      item->Value = ScopePlain;
      item->SetModulePrefix(prefix);
    }
    return;
  }
  std::string upper = UpperText(name);
  // What these words take as an argument is skipped up to the first ")", so names in it are not
  // recorded as uses. An unclosed bracket ends at the comment or line end.
  if (upper == "SIZEOF" || upper == "OFFSETOF" || upper == "DEFINED" || upper == "TYPEOF") {
    while (*cursor && *cursor != ')' && *cursor != ';' && !IsLineEndChar(*cursor)) cursor++;
    if (*cursor == ')') cursor++;
    return;
  }
  // Known functions get no call item. The name is a view into the source without a terminating
  // zero, so its length is passed along.
  if (FindKnownFunction(upper) >= 0 || FindApiFunction(name.data(), name.size()) >= 0) return;
  ScanItem* item = AddItemAt(state, ItemCall, start, name.size());
  if (!item) return;
  item->Name = name;
  item->TypeText = std::move(type);
  item->Value = ScopePlain;
  item->SetModulePrefix(prefix);
  FinishCall(state, item, start, cursor, inImport);
}

namespace {

// The mode decides three things: a parameter list ends at its own ")" and accepts Array, List and
// Map before a name, and a shared list turns "name()" into a call item.
enum DeclarationMode { DeclarationStatement = 0, ParameterList = 1, SharedList = 2 };

// At a line end or comment inside a list: follows a continued line, else false.
bool ContinueListLine(ScanState& state, const char*& cursor) {
  // On false the cursor still stands on the ";" or line end, which the main loop then handles as
  // usual.
  if (!LineContinuesAt(state.ScanLineStart, cursor)) return false;
  if (*cursor == ';')
    ScanComment(state, cursor);
  else
    PassLineEnd(state, cursor);
  return true;
}

// Dim, NewList and NewMap announce a collection in every mode, but Array, List and Map only among
// parameters. Elsewhere -1 sends the word on as an ordinary declared name.
int CollectionKind(int keyword, int mode) {
  if (keyword == KeywordNewList || (mode == ParameterList && keyword == KeywordList))
    return ItemList;
  if (keyword == KeywordDim || (mode == ParameterList && keyword == KeywordArray)) return ItemArray;
  if (keyword == KeywordNewMap || (mode == ParameterList && keyword == KeywordMap)) return ItemMap;
  return -1;
}

void FillDeclared(ScanItem* item, std::string_view name, std::string type,
                  const std::string& defaultType, int scope, std::string_view prefix) {
  item->Name = name;
  // A type of its own beats the one given at the keyword: in "Define.l a, b.s" only "a" takes the
  // default.
  item->TypeText = type.empty() ? defaultType : std::move(type);
  item->Value = scope;
  item->SetModulePrefix(prefix);
}

// One declared name of a list; returns how many names it declared (0 or 1).
int ScanDeclaredName(ScanState& state, const char*& cursor, const std::string& defaultType,
                     int scope, int mode) {
  std::string_view prefix = ReadModulePrefix(cursor);
  Mark mark = Here(state, cursor);
  std::string_view name = ReadIdentifier(cursor);
  if (name.empty()) return 0;
  int keyword = FindKeyword(name);
  if (keyword) {
    if (ScanItem* item = AddItemAt(state, ItemKeyword, mark, name.size())) item->Value = keyword;
  }
  int collection = keyword ? CollectionKind(keyword, mode) : -1;
  if (collection >= 0) {
    SkipBlanks(cursor);
    Mark nameMark = Here(state, cursor);
    std::string_view declared = ReadIdentifier(cursor);
    if (declared.empty()) return 0;
    std::string type = ReadTypeSuffix(state, cursor, declared);
    if (ScanItem* item = AddItemAt(state, collection, nameMark, declared.size()))
      FillDeclared(item, declared, std::move(type), defaultType, scope, prefix);
    // The name counts even when its line is outside the range and no item was made, so the result
    // describes the text and not the stored items.
    return 1;
  }
  std::string type = ReadTypeSuffix(state, cursor, name);
  int kind = ItemVariable;
  if (mode == SharedList) {
    const char* look = cursor;
    SkipBlanks(look);
    // Only an empty pair of brackets turns the name into a call and moves the cursor past it. With
    // anything between them the name stays a variable and the cursor stays before the "(".
    if (*look == '(') {
      look++;
      SkipBlanks(look);
      if (*look == ')') {
        kind = ItemCall;
        cursor = look + 1;
      }
    }
  }
  if (ScanItem* item = AddItemAt(state, kind, mark, name.size()))
    FillDeclared(item, name, std::move(type), defaultType, scope, prefix);
  return 1;
}

// The rest of a list entry up to its ",": false when the list ends here.
bool ScanRestOfEntry(ScanState& state, const char*& cursor, int mode) {
  // Only a comma at depth 0 ends the entry. In "a = Max(b, c), d" the first comma is met at depth
  // 1 and passed, the second returns true so that "d" is declared next; "b" and "c" become uses.
  int depth = 0;
  for (;;) {
    SkipBlanks(cursor);
    std::string_view prefix = ReadModulePrefix(cursor);
    char c = *cursor;
    if (c == 0 || c == ':') return false;
    if (c == ';' || IsLineEndChar(c)) {
      if (!ContinueListLine(state, cursor)) return false;
    } else if (c == '(' || c == '{' || c == '[') {
      depth++;
      cursor++;
    } else if (c == ')' || c == '}' || c == ']') {
      // The bracket that closes the parameter list is left unread. In the other modes a surplus
      // closing bracket is stepped over and the depth stays at 0.
      if (mode == ParameterList && depth == 0 && c == ')') return false;
      if (depth >= 1) depth--;
      cursor++;
    } else if (c == '"' || c == '\'' || (c == '~' && cursor[1] == '"')) {
      if (!SkipQuotedText(cursor)) return false;
    } else if (c == ',') {
      cursor++;
      if (depth == 0) return true;
    } else if (c == '\\' || c == '.') {
      SkipAccess(state, cursor, c == '\\');
    } else if (c == '@') {
      cursor++;
      SkipBlanks(cursor);
      if (NameStartsAt(cursor)) ScanIdentifier(state, cursor, false, prefix);
    } else if (c == '?') {
      ScanLabelReference(state, cursor, prefix);
    } else if (c == '#') {
      ScanConstant(state, cursor, prefix, false);
    } else if (c == '$' || c == '%') {
      // Hexadecimal and binary digits are consumed with their sign; otherwise the "FF" of "$FF"
      // would be recorded as a variable.
      cursor++;
      while (c == '$' ? IsIdentifierChar(*cursor) : (*cursor == '0' || *cursor == '1')) cursor++;
    } else if (NameStartsAt(cursor)) {
      ScanIdentifier(state, cursor, false, prefix);
    } else {
      cursor++;
    }
  }
}

}  // namespace

int ScanDeclarationList(ScanState& state, const char*& cursor, const std::string& defaultType,
                        int scope, int mode) {
  int count = 0;
  for (;;) {
    if (*cursor == 0 || *cursor == ':') break;
    SkipBlanks(cursor);
    if (*cursor == ';' || IsLineEndChar(*cursor)) {
      if (!ContinueListLine(state, cursor)) break;
      SkipBlanks(cursor);  // an indented name on a continued line is declared too
    }
    // Covers an empty parameter list, and one ending after a comma, without trying to read a name
    // from the ")".
    if (mode == ParameterList && *cursor == ')') break;
    count += ScanDeclaredName(state, cursor, defaultType, scope, mode);
    if (!ScanRestOfEntry(state, cursor, mode)) break;
  }
  return count;
}

namespace {

// Module, DeclareModule, UseModule, UnuseModule, Macro: a name item.
ScanItem* ScanNamedItem(ScanState& state, const char*& cursor, int kind) {
  // Null means either that no name follows or that its line is outside the range. The callers stop
  // reading the header in both cases.
  SkipBlanks(cursor);
  Mark mark = Here(state, cursor);
  std::string_view name = ReadIdentifier(cursor);
  if (name.empty()) return nullptr;
  ScanItem* item = AddItemAt(state, kind, mark, name.size());
  if (item) item->Name = name;
  return item;
}

// Structure Name [Extends [Module::]Base]: the base is read on a copy.
void ScanTypeHeader(ScanState& state, const char*& cursor, int kind) {
  SkipBlanks(cursor);
  const char* nameStart = cursor;
  ScanItem* item = ScanNamedItem(state, cursor, kind);
  if (!item) return;
  // Without a base the full length equals the name's. With one it reaches to the end of the base:
  // "B Extends A" gives 11.
  item->FullLength = item->Length;
  // The real cursor stays behind the name, so the main loop scans "Extends" and the base again
  // like other text.
  const char* copy = cursor;
  SkipBlanks(copy);
  if (UpperText(ReadIdentifier(copy)) != "EXTENDS") return;
  SkipBlanks(copy);
  std::string_view module = ReadModulePrefix(copy);
  std::string_view base = ReadIdentifier(copy);
  if (base.empty()) return;
  item->TypeText =
      module.empty() ? std::string(base) : std::string(module) + "::" + std::string(base);
  item->FullLength = int16_t(uint16_t(copy - nameStart));
}

// Declare, Prototype, Macro: the parameter list is read as text only.
void ScanSignatureItem(ScanState& state, const char*& cursor, int kind, bool typed) {
  if (typed) SkipTypeSuffix(state, cursor);
  if (ScanItem* item = ScanNamedItem(state, cursor, kind))
    item->TypeText = ReadParenthesizedText(state, cursor);
}

// Procedure[.type] Name(parameters): the parameters become items of their own.
void ScanProcedureHeader(ScanState& state, const char*& cursor) {
  SkipTypeSuffix(state, cursor);
  ScanItem* item = ScanNamedItem(state, cursor, ItemProcedure);
  if (!item) return;
  // The parameters are read twice, first as items on a copy, then as text from the real cursor. A
  // list can run over several lines, so the line state must be put back before the second reading
  // or it would count those lines twice.
  SaveScanPosition(state);
  const char* copy = cursor;
  SkipBlanks(copy);
  if (*copy == '(') {
    copy++;
    ScanDeclarationList(state, copy, "", ScopeProtected, ParameterList);
  }
  RestoreScanPosition(state);
  item->TypeText = ReadParenthesizedText(state, cursor);
}

// Define/Global/Protected/Static/Shared[.type] name, ...
void ScanDeclarationStatement(ScanState& state, const char*& cursor, int keyword) {
  // Noted before the list is read, since a continued list moves ScanLineNumber on and the default
  // type belongs to the line of the statement.
  int line = state.ScanLineNumber;
  // ScanKeyword counts a "$" behind the keyword as part of it, so it is found just before the
  // cursor. It is passed on in place of a name ending in "$".
  std::string defaultType = ReadTypeSuffix(state, cursor, cursor[-1] == '$' ? "$" : "");
  int scope = keyword == KeywordDefine      ? ScopePlain
              : keyword == KeywordGlobal    ? ScopeGlobal
              : keyword == KeywordProtected ? ScopeProtected
              : keyword == KeywordStatic    ? ScopeStatic
                                            : ScopeShared;
  int mode = keyword == KeywordShared ? SharedList : DeclarationStatement;
  int count = ScanDeclarationList(state, cursor, defaultType, scope, mode);
  // A Define that names nothing, such as "Define.l", is recorded as a change of default type. The
  // other keywords leave no item in that case.
  if (keyword == KeywordDefine && count == 0) {
    if (ScanItem* item = AddLineItem(state, ItemDefaultType, line, NoPosition, NoPosition))
      item->TypeText = defaultType;
  }
}

// Dim/ReDim/NewList/NewMap [Module::]name[.type][[...]](...): a collection, or
// a variable or call when a field access follows.
void ScanCollectionStatement(ScanState& state, const char*& cursor, int keyword) {
  SkipBlanks(cursor);
  std::string_view prefix = ReadModulePrefix(cursor);
  Mark mark = Here(state, cursor);
  std::string_view name = ReadIdentifier(cursor);
  if (name.empty()) return;
  // What follows the name decides the kind of item, so it is read ahead on a copy. The real cursor
  // moves only past the name and type, which leaves the size expressions to the main loop.
  SaveScanPosition(state);
  const char* copy = cursor;
  SkipTypeSuffix(state, copy);
  SkipBlanks(copy);
  bool closed = true, parenthesized = false;
  const char* afterGroup = nullptr;
  if (*copy == '[') {
    closed = SkipBracketed(state, copy, '[', ']');
    SkipBlanks(copy);
  }
  if (*copy == '(' && closed) {
    parenthesized = true;
    closed = SkipBracketed(state, copy, '(', ')');
    afterGroup = copy;
    SkipBlanks(copy);
  }
  int kind = keyword == KeywordNewList ? ItemList : keyword == KeywordNewMap ? ItemMap : ItemArray;
  // "Dim a(5)" stays an array, "ReDim p\Items(9)" makes "p" a variable, and "NewList a()\Sub()"
  // makes "a" a call with a full length of 3. An unclosed bracket keeps the collection kind.
  bool access = closed && *copy == '\\';
  if (access) kind = parenthesized ? ItemCall : ItemVariable;
  std::string type = ReadTypeSuffix(state, cursor, access ? "" : name);
  if (ScanItem* item = AddItemAt(state, kind, mark, name.size())) {
    item->Name = name;
    item->TypeText = std::move(type);
    item->Value = ScopePlain;
    item->SetModulePrefix(prefix);
    if (kind == ItemCall && afterGroup && afterGroup[-1] == ')')
      item->FullLength = int16_t(uint16_t(afterGroup - mark.At));
  }
  RestoreScanPosition(state);
}

// The condition of CompilerIf: to its line end, ";" or ":", strings passed
// whole so that a ";" or ":" inside one does not end it early.
void SkipCondition(const char*& cursor) {
  // Names in the condition get no items. The cursor stops on the delimiter, which the main loop
  // handles.
  while (*cursor && !IsLineEndChar(*cursor) && *cursor != ';' && *cursor != ':') {
    if (*cursor == '"' || *cursor == '\'' || (cursor[0] == '~' && cursor[1] == '"'))
      SkipQuotedText(cursor);
    else
      cursor++;
  }
}

// Enumeration [Name [:: Name]] [#First [:: ...]]: skipped without items.
void SkipEnumerationHeader(const char*& cursor) {
  SkipBlanks(cursor);
  if (IsIdentifierChar(*cursor)) {
    ReadIdentifier(cursor);
    SkipBlanks(cursor);
    if (cursor[0] == ':' && cursor[1] == ':') {
      cursor += 2;
      SkipBlanks(cursor);
      ReadIdentifier(cursor);
    }
  }
  SkipBlanks(cursor);
  if (*cursor == '#' || IsIdentifierChar(*cursor)) {
    cursor++;
    ReadIdentifier(cursor);
    SkipBlanks(cursor);
    if (cursor[0] == ':' && cursor[1] == ':') {
      cursor += 2;
      SkipBlanks(cursor);
      if (*cursor == '#' || IsIdentifierChar(*cursor)) {
        cursor++;
        ReadIdentifier(cursor);
      }
    }
  }
}

// The cursor comes in just behind the keyword. Keywords not listed here keep only the items that
// ScanKeyword made.
void RunKeywordHandler(ScanState& state, const char*& cursor, int keyword) {
  switch (keyword) {
    case KeywordCompilerIf:
    case KeywordCompilerElseIf: SkipCondition(cursor); break;
    case KeywordModule: ScanNamedItem(state, cursor, ItemModule); break;
    case KeywordDeclareModule: ScanNamedItem(state, cursor, ItemDeclareModule); break;
    case KeywordUseModule: ScanNamedItem(state, cursor, ItemUseModule); break;
    case KeywordUnuseModule: ScanNamedItem(state, cursor, ItemUnuseModule); break;
    case KeywordEndModule: AddItemWithoutPosition(state, ItemModuleEnd); break;
    case KeywordEndDeclareModule: AddItemWithoutPosition(state, ItemDeclareModuleEnd); break;
    case KeywordStructure: ScanTypeHeader(state, cursor, ItemStructure); break;
    case KeywordInterface: ScanTypeHeader(state, cursor, ItemInterface); break;
    case KeywordEndMacro: AddItemWithoutPosition(state, ItemMacroEnd); break;
    case KeywordEndProcedure: AddItemWithoutPosition(state, ItemProcedureEnd); break;
    case KeywordEnableJS:
    case KeywordHeaderSection: AddItemWithoutPosition(state, ItemInlineCodeStart); break;
    case KeywordDisableJS:
    case KeywordEndHeaderSection: AddItemWithoutPosition(state, ItemInlineCodeEnd); break;
    case KeywordDeclare: ScanSignatureItem(state, cursor, ItemDeclare, true); break;
    case KeywordPrototype: ScanSignatureItem(state, cursor, ItemPrototype, true); break;
    case KeywordMacro: ScanSignatureItem(state, cursor, ItemMacro, false); break;
    case KeywordProcedure: ScanProcedureHeader(state, cursor); break;
    case KeywordDefine:
    case KeywordGlobal:
    case KeywordProtected:
    case KeywordStatic:
    case KeywordShared: ScanDeclarationStatement(state, cursor, keyword); break;
    case KeywordDim:
    case KeywordReDim:
    case KeywordNewList:
    case KeywordNewMap: ScanCollectionStatement(state, cursor, keyword); break;
    // Outside parameter lists the name, type and brackets after these words are passed without
    // items, so that the name is not taken for a variable or call.
    case KeywordArray:
    case KeywordList:
    case KeywordMap:
      SkipBlanks(cursor);
      if (!ReadIdentifier(cursor).empty()) {
        SkipTypeSuffix(state, cursor);
        SkipBracketed(state, cursor, '(', ')');
      }
      break;
    // ScanTokens hands this flag to ScanIdentifier, so calls up to EndImport keep their parameter
    // text.
    case KeywordImport: state.ScanInImport = true; break;
    case KeywordEndImport: state.ScanInImport = false; break;
    case KeywordEnumeration:
    case KeywordEnumerationBinary: SkipEnumerationHeader(cursor); break;
    default: break;
  }
}

// A keyword at the cursor: its item, fold item and handler. False when none.
bool ScanKeyword(ScanState& state, const char*& cursor) {
  size_t length = 0;
  int keyword = MatchKeyword(cursor, length);
  if (!keyword) return false;
  Mark mark = Here(state, cursor);
  if (cursor[length] == '$') length++;
  if (ScanItem* item = AddItemAt(state, ItemKeyword, mark, length)) item->Value = keyword;
  if (ScanPreferences.EnableFolding && KeywordFoldFlag[keyword] == 1)
    AddItemWithoutPosition(state, ItemFoldStart);
  if (ScanPreferences.EnableFolding && KeywordFoldFlag[keyword] == 2)
    AddItemWithoutPosition(state, ItemFoldEnd);
  cursor += length;
  RunKeywordHandler(state, cursor, keyword);
  return true;
}

// What the character under the cursor starts, after any name was scanned.
void ScanOtherCharacter(ScanState& state, const char*& cursor, std::string_view prefix) {
  char c = *cursor;
  switch (c) {
    case '$':
    case '%':
      cursor++;
      while (c == '$' ? IsIdentifierChar(*cursor) : (*cursor == '0' || *cursor == '1')) cursor++;
      break;
    case '@':
      cursor++;
      SkipBlanks(cursor);
      if (NameStartsAt(cursor)) ScanIdentifier(state, cursor, false, prefix);
      break;
    case '?': ScanLabelReference(state, cursor, prefix); break;
    case '\\': SkipAccess(state, cursor, true); break;
    case '.': SkipAccess(state, cursor, false); break;
    case '#': ScanConstant(state, cursor, prefix, true); break;
    case '\r':
    case '\n': PassLineEnd(state, cursor); break;
    case '"':
    case '\'': SkipQuotedText(cursor); break;
    case '~':
      if (cursor[1] == '"')
        SkipQuotedText(cursor);
      else
        cursor++;
      break;
    case '!':
      // A "!" that comes first on its line makes the rest of it, up to a comment, foreign text
      // whose names are not recorded. Elsewhere it is a plain character.
      if (OnlyBlanksBefore(state.ScanLineStart, cursor)) {
        while (*cursor && !IsLineEndChar(*cursor) && *cursor != ';') cursor++;
      } else {
        cursor++;
      }
      break;
    case ';': ScanComment(state, cursor); break;
    default: cursor++; break;
  }
}

void ScanTokens(ScanState& state, const char* cursor, const char* end) {
  // The helpers stop at a zero byte or a line end and do not know "end", so the text must be
  // readable up to such a byte. The cursor can come out beyond "end", hence "<" and not "!=".
  while (cursor < end) {
    SkipBlanks(cursor);
    if (cursor >= end) break;
    std::string_view prefix = ReadModulePrefix(cursor);
    if (ScanKeyword(state, cursor)) continue;
    // ScanComment does its own fold test on the ";", so testing here as well would add the fold
    // items twice.
    if (ScanPreferences.EnableFolding && *cursor != ';') AddFoldItems(state, cursor);
    if (NameStartsAt(cursor)) ScanIdentifier(state, cursor, state.ScanInImport, prefix);
    if (cursor < end) ScanOtherCharacter(state, cursor, prefix);
  }
}

// Gives the items of a chain the lengths of an equal chain's items.
void CopyItemLengths(ScanItem* to, const ScanItem* from) {
  for (; to && from; to = to->Next, from = from->Next) {
    to->Length = from->Length;
    to->FullLength = from->FullLength;
  }
}

}  // namespace

// The text must begin at the start of firstLine. True means that a line changed or that the old
// items could not be kept for comparison. False also comes back for a bad range and whenever
// detectChanges is off, so then it says nothing about the content.
bool ScanSourceText(SourceScanData& scanData, const char* text, size_t length, int firstLine,
                    int lastLine, bool detectChanges) {
  int32_t wasIndexValid = scanData.IndexValid;
  // Cleared before the range check, so the index counts as invalid on each way out except a
  // compared scan that found no change.
  scanData.IndexValid = 0;
  if (!scanData.Lines || lastLine >= scanData.LineCount || firstLine < 0 || lastLine < firstLine)
    return false;
  ScanState state;
  state.ScanLineArray = scanData.Lines.get();
  state.FirstLine = firstLine;
  state.LastLine = lastLine;
  state.ScanLineNumber = firstLine;
  state.ScanLineStart = text;
  state.ScanIsUtf8 = scanData.IsUtf8 != 0;
  std::vector<ScanLineEntry> saved;
  ScanLineEntry* lines = scanData.Lines.get();
  bool changed = false;
  if (detectChanges) {
    // Without room for the old chains they are freed and the lines reported
    // changed, so that the callers refresh rather than miss a change.
    try {
      // Copying the entries hands the old chains over to "saved". That is why the loop below
      // clears the lines without freeing them while changes are being detected.
      saved.assign(lines + firstLine, lines + lastLine + 1);
    } catch (const std::bad_alloc&) {
      detectChanges = false;
      changed = true;
    }
  }
  for (int line = firstLine; line <= lastLine; line++) {
    if (!detectChanges) FreeLineItems(lines[line].FirstItem);
    lines[line] = ScanLineEntry{};
  }
  ScanTokens(state, text, text + length);
  // A line that scanned as before (its lengths aside: blanks in a parameter
  // list) keeps its old items, so that the module index, which names them,
  // stays valid when no line changed.
  for (size_t i = 0; i < saved.size(); i++) {
    ScanLineEntry& now = lines[firstLine + int(i)];
    // Once a line differs, "changed" stays set and the later lines all take their new chains. If
    // the second of three lines differs, the first keeps its old items and the other two get new
    // ones.
    if (!changed && !SameItemChains(saved[i].FirstItem, now.FirstItem)) changed = true;
    if (!changed) {
      // The old items take over the fresh lengths before the new chain is freed. After the
      // assignment below, the line owns the old chain again and no chain is left without an owner.
      CopyItemLengths(saved[i].FirstItem, now.FirstItem);
      FreeLineItems(now.FirstItem);
      now = saved[i];
    } else {
      FreeLineItems(saved[i].FirstItem);
    }
  }
  // Puts back the earlier value instead of 1, so an index that was already invalid does not become
  // valid through an unchanged scan.
  if (detectChanges && !changed) scanData.IndexValid = wasIndexValid;
  return changed;
}
