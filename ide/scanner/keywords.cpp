// Keyword tables: identifier characters, the 98 keywords with their end words
// and completion suffixes, fold words, keyword pairs and custom keywords.
// Per process; InitKeywordTables runs at start-up, the fold and custom tables
// are rebuilt whenever the preferences are loaded or applied.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "scanner_private.h"

// Finds keywords, fold words and custom keywords through one scheme: a list sorted without regard
// to case, and a table that leads from a first character to the first row starting with it. A
// keyword's number is its row in KeywordTable and also indexes KeywordFoldFlag and
// KeywordPairTable; row 0 is a filler, so 0 can mean "none". InitKeywordTables has to run before
// BuildFoldingKeywordIndex, which calls FindKeyword to number the pairs and flag the fold words.
// BuildFoldingKeywordIndex and LoadCustomKeywords read ScanPreferences, so a change there shows
// only after they run again.
int32_t KeywordFirstIndex[FirstByteCount];
NameIndexNode* KeywordNameIndex = nullptr;
// The table's spelling of the last keyword FindKeyword matched, with a "$" if the word had one. A
// search without a match leaves the earlier value, so read it only after a hit and before the next
// search.
std::string KeywordSpelling;
std::string KeywordLowerSpelling[KeywordCount + 1];
FoldWordList FoldStartWords;
FoldWordList FoldEndWords;
// By keyword number: 0 no folding, 1 starts a fold, 2 ends one. Fold words that are not keywords,
// such as ";{", have no entry here and are found by FoldWordAt alone.
int32_t KeywordFoldFlag[KeywordCount + 1];
int EndMacroFolds = 0;
KeywordPairTables KeywordPairTable;
std::vector<std::string> CustomKeywordTable;
// Only the slot of the upper-case first character is filled, so a lookup has to convert its
// character first. The fold word tables differ: they fill both cases.
int32_t CustomKeywordIndex[256];
// Decides whether Align or Extends is a keyword at a place in a line. While it is null,
// FindKeyword rejects both words whenever it is given the line.
bool (*StructureKeywordContext)(const char*, const char*) = nullptr;
ScannerPreferences ScanPreferences;

// ORDER KEYWORD: numbered 1 to 98 in alphabetical order without regard to case;
// KeywordNumber in scantables.h names some of the rows.
const KeywordRow KeywordTable[KeywordCount + 1] = {
    {"", "", ""},
    {"Align", "", " "},                            // 1
    {"And", "", " "},                              // 2
    {"Array", "", " "},                            // 3
    {"As", "", " "},                               // 4
    {"Break", "", ""},                             // 5
    {"CallDebugger", "", ""},                      // 6
    {"Case", "", " "},                             // 7
    {"CompilerCase", "", " "},                     // 8
    {"CompilerDefault", "", ""},                   // 9
    {"CompilerElse", "", ""},                      // 10
    {"CompilerElseIf", "", " "},                   // 11
    {"CompilerEndIf", "", ""},                     // 12
    {"CompilerEndSelect", "", ""},                 // 13
    {"CompilerError", "", " "},                    // 14
    {"CompilerIf", "CompilerEndIf", " "},          // 15
    {"CompilerSelect", "CompilerEndSelect", " "},  // 16
    {"CompilerWarning", "", " "},                  // 17
    {"Continue", "", ""},                          // 18
    {"Data", "", " "},                             // 19
    {"DataSection", "EndDataSection", ""},         // 20
    {"Debug", "", " "},                            // 21
    {"DebugLevel", "", " "},                       // 22
    {"Declare", "", ""},                           // 23
    {"DeclareModule", "EndDeclareModule", " "},    // 24
    {"Default", "", ""},                           // 25
    {"Define", "", " "},                           // 26
    {"Dim", "", " "},                              // 27
    {"DisableDebugger", "", ""},                   // 28
    {"DisableExplicit", "", ""},                   // 29
    {"DisableJS", "", ""},                         // 30
    {"DisableTorvLibrary", "", ""},                // 31
    {"Else", "", ""},                              // 32
    {"ElseIf", "", " "},                           // 33
    {"EnableDebugger", "", ""},                    // 34
    {"EnableExplicit", "", ""},                    // 35
    {"EnableJS", "", ""},                          // 36
    {"End", "", ""},                               // 37
    {"EndDataSection", "", ""},                    // 38
    {"EndDeclareModule", "", ""},                  // 39
    {"EndEnumeration", "", ""},                    // 40
    {"EndHeaderSection", "", ""},                  // 41
    {"EndIf", "", ""},                             // 42
    {"EndImport", "", ""},                         // 43
    {"EndInterface", "", ""},                      // 44
    {"EndMacro", "", ""},                          // 45
    {"EndModule", "", ""},                         // 46
    {"EndProcedure", "", ""},                      // 47
    {"EndSelect", "", ""},                         // 48
    {"EndStructure", "", ""},                      // 49
    {"EndWith", "", ""},                           // 50
    {"Enumeration", "EndEnumeration", " "},        // 51
    {"EnumerationBinary", "EndEnumeration", " "},  // 52
    {"Extends", "", " "},                          // 53
    {"For", "Next", " "},                          // 54
    {"ForEach", "Next", " "},                      // 55
    {"ForEver", "", ""},                           // 56
    {"Global", "", " "},                           // 57
    {"HeaderSection", "EndHeaderSection", ""},     // 58
    {"If", "EndIf", " "},                          // 59
    {"Import", "EndImport", " "},                  // 60
    {"IncludeFile", "", " "},                      // 61
    {"IncludePath", "", " "},                      // 62
    {"Interface", "EndInterface", " "},            // 63
    {"List", "", " "},                             // 64
    {"Macro", "EndMacro", " "},                    // 65
    {"MacroExpandedCount", "", ""},                // 66
    {"Map", "", " "},                              // 67
    {"Module", "EndModule", " "},                  // 68
    {"NewList", "", " "},                          // 69
    {"NewMap", "", " "},                           // 70
    {"Next", "", ""},                              // 71
    {"Not", "", " "},                              // 72
    {"Or", "", " "},                               // 73
    {"Procedure", "EndProcedure", " "},            // 74
    {"ProcedureReturn", "", " "},                  // 75
    {"Protected", "", " "},                        // 76
    {"Prototype", "", " "},                        // 77
    {"Read", "", " "},                             // 78
    {"ReDim", "", " "},                            // 79
    {"Repeat", "Until ", ""},                      // 80
    {"Restore", "", " "},                          // 81
    {"Runtime", "", ""},                           // 82
    {"Select", "EndSelect", " "},                  // 83
    {"Shared", "", " "},                           // 84
    {"Static", "", " "},                           // 85
    {"Step", "", " "},                             // 86
    {"Structure", "EndStructure", " "},            // 87
    {"Swap", "", " "},                             // 88
    {"To", "", " "},                               // 89
    {"UndefineMacro", "", " "},                    // 90
    {"Until", "", " "},                            // 91
    {"UnuseModule", "", " "},                      // 92
    {"UseModule", "", " "},                        // 93
    {"Wend", "", ""},                              // 94
    {"While", "Wend", " "},                        // 95
    {"With", "EndWith", " "},                      // 96
    {"XIncludeFile", "", " "},                     // 97
    {"XOr", "", " "},                              // 98
};
// Catches a row added or lost, but not a row out of order, which would make FindKeyword stop too
// early and miss words.
static_assert(std::size(KeywordTable) == KeywordCount + 1);

namespace {

// Only ASCII letters, digits and "_" are set. The table spans all 16-bit values, so a wide
// character can index it without a range check; everything from 128 up reads as 0.
constexpr std::array<uint8_t, 65536> MakeIdentifierCharTable() {
  std::array<uint8_t, 65536> table{};
  for (int c = 0; c < 128; c++) {
    table[size_t(c)] =
        (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
  }
  return table;
}

}  // namespace

const std::array<uint8_t, 65536> IdentifierCharTable = MakeIdentifierCharTable();

namespace {

// The pairs of keywords that follow each other in one block, in table order.
// Repeated rows are kept: the block matcher counts them.
const char* const KeywordPairs[][2] = {
    {"Case", "Case"},
    {"Case", "Default"},
    {"Case", "EndSelect"},
    {"CompilerCase", "CompilerCase"},
    {"CompilerCase", "CompilerDefault"},
    {"CompilerCase", "CompilerEndSelect"},
    {"CompilerDefault", "CompilerEndSelect"},
    {"CompilerElse", "CompilerEndIf"},
    {"CompilerElseIf", "CompilerElse"},
    {"CompilerElseIf", "CompilerElseIf"},
    {"CompilerElseIf", "CompilerEndIf"},
    {"CompilerIf", "CompilerElse"},
    {"CompilerIf", "CompilerElseIf"},
    {"CompilerIf", "CompilerEndIf"},
    {"CompilerSelect", "CompilerCase"},
    {"CompilerSelect", "CompilerEndSelect"},
    {"Data", "Data"},
    {"Data", "EndDataSection"},
    {"DataSection", "Data"},
    {"DataSection", "EndDataSection"},
    {"DeclareModule", "EndDeclareModule"},
    {"Default", "EndSelect"},
    {"Else", "EndIf"},
    {"ElseIf", "ElseIf"},
    {"ElseIf", "Else"},
    {"ElseIf", "EndIf"},
    {"Enumeration", "EndEnumeration"},
    {"EnumerationBinary", "EndEnumeration"},
    {"For", "Next"},
    {"ForEach", "Next"},
    {"If", "ElseIf"},
    {"If", "Else"},
    {"If", "EndIf"},
    {"Import", "EndImport"},
    {"Import", "EndImport"},
    {"Interface", "EndInterface"},
    {"Macro", "EndMacro"},
    {"Module", "EndModule"},
    {"Procedure", "EndProcedure"},
    {"Procedure", "EndProcedure"},
    {"Procedure", "EndProcedure"},
    {"Procedure", "EndProcedure"},
    {"Repeat", "Until"},
    {"Repeat", "ForEver"},
    {"Select", "Case"},
    {"Select", "EndSelect"},
    {"Structure", "EndStructure"},
    {"HeaderSection", "EndHeaderSection"},
    {"While", "Wend"},
    {"With", "EndWith"},
};
// Fixes the number of rows with the repeated ones included: Import/EndImport stands twice and
// Procedure/EndProcedure four times, and dropping a repeat as redundant would change the counts in
// the pair tables.
static_assert(std::size(KeywordPairs) == 50);

// ProcedureC, ProcedureDLL and ProcedureCDLL need entries of their own, because FoldWordAt matches
// whole words and "Procedure" does not cover them.
const char* const DefaultFoldStartWords[] = {
    ";{",     "Macro",         "Procedure",  "ProcedureC", "ProcedureDLL", "ProcedureCDLL",
    "Module", "DeclareModule", "CompilerIf", "EnableJS",   "HeaderSection"};
const char* const DefaultFoldEndWords[] = {";}",        "EndMacro",         "EndProcedure",
                                           "EndModule", "EndDeclareModule", "CompilerEndIf",
                                           "DisableJS", "EndHeaderSection"};

constexpr size_t MaxFoldWords = 100;
constexpr size_t MaxCustomKeywordFileSize = 50000;

bool LessNoCase(const std::string& a, const std::string& b) { return LowerText(a) < LowerText(b); }

// Sets the entries of a first-character table for both cases of `c`.
void SetBothCases(int32_t* table, unsigned char c, int32_t value) {
  // For a character without case the three writes hit the same slot. Filling both cases lets
  // FoldWordAt index with the text's byte as it stands.
  table[c] = value;
  table[std::tolower(c)] = value;
  table[std::toupper(c)] = value;
}

// Builds one row per keyword: column 0 counts its partners and the columns after it hold their
// numbers. The width is one more than the longest row; Procedure and EndProcedure have 4 partners
// each, which makes 5. The keyword index must be ready, or FindKeyword gives 0 for every word and
// all pairs land in row 0.
void BuildPairTables() {
  int firstCount[KeywordCount + 1] = {}, secondCount[KeywordCount + 1] = {};
  int pairs[std::size(KeywordPairs)][2];
  for (size_t i = 0; i < std::size(KeywordPairs); i++) {
    pairs[i][0] = FindKeyword(KeywordPairs[i][0]);
    pairs[i][1] = FindKeyword(KeywordPairs[i][1]);
    firstCount[pairs[i][0]]++;
    secondCount[pairs[i][1]]++;
  }
  int width = 1 + std::max(*std::max_element(firstCount, firstCount + KeywordCount + 1),
                           *std::max_element(secondCount, secondCount + KeywordCount + 1));
  KeywordPairTable.Forward.assign(KeywordCount + 1, std::vector<int>(width, 0));
  KeywordPairTable.Backward.assign(KeywordCount + 1, std::vector<int>(width, 0));
  for (auto& pair : pairs) {
    auto& forward = KeywordPairTable.Forward[pair[0]];
    // Raising the count first also yields the next free column, so the first partner goes into
    // column 1.
    forward[++forward[0]] = pair[1];
    auto& backward = KeywordPairTable.Backward[pair[1]];
    backward[++backward[0]] = pair[0];
  }
}

// Sorts one fold word list and indexes it by first character; `flag` marks
// the keywords among its words.
void IndexFoldWords(FoldWordList& list, const std::vector<std::string>& words, int flag) {
  list.Words.assign(1, "");
  for (const auto& word : words) {
    // The size includes the filler in row 0, so up to 100 words are taken. Words beyond that are
    // dropped in the order of the preferences, before sorting.
    if (!word.empty() && list.Words.size() <= MaxFoldWords) list.Words.push_back(word);
  }
  std::sort(list.Words.begin() + 1, list.Words.end(), LessNoCase);
  list.First.assign(FirstByteCount, 0);
  list.Last.assign(FirstByteCount, 0);
  int count = int(list.Words.size()) - 1;
  for (int position = 1; position <= count; position++) {
    unsigned char c = (unsigned char)std::tolower((unsigned char)list.Words[position][0]);
    // A new first character closes the range before it and opens its own. With ";{", "Macro" and
    // "Module" at 1 to 3, position 2 sets Last of ";" to 1 and First of "m" to 2.
    if (position == 1 ||
        c != (unsigned char)std::tolower((unsigned char)list.Words[position - 1][0])) {
      if (position > 1)
        SetBothCases(list.Last.data(), (unsigned char)list.Words[position - 1][0], position - 1);
      SetBothCases(list.First.data(), c, position);
    }
    if (int k = FindKeyword(list.Words[position])) KeywordFoldFlag[k] = flag;
  }
  // No later word closes the last range, so it is closed here; in the example Last of "m" becomes
  // 3.
  if (count > 0) SetBothCases(list.Last.data(), (unsigned char)list.Words[count][0], count);
}

// Keeps a custom keyword made only of identifier characters, "*" and "$".
void AddCustomKeyword(std::string word, std::vector<std::string>& words) {
  // Tabs go wherever they stand, so "a", tab, "b" becomes "ab", while a blank inside the word
  // makes the test below reject it. Nothing empty is added, which lets LoadCustomKeywords read the
  // first character of each word unchecked.
  word.erase(std::remove(word.begin(), word.end(), '\t'), word.end());
  size_t first = word.find_first_not_of(' '), last = word.find_last_not_of(' ');
  if (first == std::string::npos) return;
  word = word.substr(first, last - first + 1);
  for (unsigned char c : word) {
    if (!IsIdentifierChar(c) && c != '*' && c != '$') return;
  }
  words.push_back(word);
}

}  // namespace

// Changes only the preferences passed in; the fold tables follow when BuildFoldingKeywordIndex
// runs on them.
void SetDefaultFoldWords(ScannerPreferences& preferences) {
  preferences.FoldStartWords.assign(std::begin(DefaultFoldStartWords),
                                    std::end(DefaultFoldStartWords));
  preferences.FoldEndWords.assign(std::begin(DefaultFoldEndWords), std::end(DefaultFoldEndWords));
}

void InitKeywordTables() {
  // LoadCustomKeywords runs this function again, so the old tree has to go before the names are
  // inserted anew.
  NameIndexFree(KeywordNameIndex);
  std::fill(std::begin(KeywordFirstIndex), std::end(KeywordFirstIndex), 0);
  for (int k = 1; k <= KeywordCount; k++) {
    KeywordLowerSpelling[k] = LowerText(KeywordTable[k].Spelling);
    NameIndexInsert(KeywordNameIndex, KeywordTable[k].Spelling, k);
    unsigned char c = KeywordLowerSpelling[k][0];
    // The first row whose letter differs from the row before starts that letter: "Break" is row 5,
    // so the slot for "b" holds 5, and the loop below copies it to "B". This relies on the table's
    // alphabetical order.
    if (k == 1 || c != (unsigned char)KeywordLowerSpelling[k - 1][0]) KeywordFirstIndex[c] = k;
  }
  for (int c = 'A'; c <= 'Z'; c++) KeywordFirstIndex[c] = KeywordFirstIndex[c - 'A' + 'a'];
  InitAsmKeywordTable();
}

// Case and one closing "$" are ignored, and the scan ends at the first row sorting after the word.
// "Cat" starts at row 6, CallDebugger, passes Case and stops at CompilerCase with 0. A lone "$" or
// an empty word gives 0 as well.
int FindKeyword(std::string_view word, const char* lineStart, const char* wordStart) {
  bool hadDollar = !word.empty() && word.back() == '$';
  if (hadDollar) word.remove_suffix(1);
  if (word.empty()) return 0;
  std::string lower = LowerText(word);
  int result = 0;
  for (int k = KeywordFirstIndex[(unsigned char)lower[0]]; k && k <= KeywordCount; k++) {
    if (lower < KeywordLowerSpelling[k]) break;
    if (lower == KeywordLowerSpelling[k]) {
      result = k;
      KeywordSpelling = KeywordTable[k].Spelling;
      break;
    }
  }
  if (result && hadDollar) KeywordSpelling += '$';
  // Both words count as keywords only in the right context. A caller that passes no line, as the
  // table builders here do, gets the number without that check.
  if ((result == KeywordAlign || result == KeywordExtends) && lineStart && wordStart &&
      !(StructureKeywordContext && StructureKeywordContext(lineStart, wordStart)))
    return 0;
  return result;
}

void BuildFoldingKeywordIndex() {
  // The pairs depend on fixed tables only, so they are built once and kept when the preferences
  // change.
  if (KeywordPairTable.Forward.empty()) BuildPairTables();
  EndMacroFolds = 0;
  std::fill(std::begin(KeywordFoldFlag), std::end(KeywordFoldFlag), 0);
  IndexFoldWords(FoldStartWords, ScanPreferences.FoldStartWords, 1);
  // The end words come second, so a keyword in both lists ends up with flag 2.
  IndexFoldWords(FoldEndWords, ScanPreferences.FoldEndWords, 2);
  for (size_t i = 1; i < FoldEndWords.Words.size(); i++) {
    if (LowerText(FoldEndWords.Words[i]) == "endmacro") EndMacroFolds = 1;
  }
}

bool FoldWordAt(const FoldWordList& list, const char* text) {
  // First is empty until BuildFoldingKeywordIndex has run, and indexing it would read out of
  // range.
  if (list.First.empty()) return false;
  unsigned char c = *text;
  int first = list.First[c];
  if (!first) return false;
  for (int p = first; p <= list.Last[c]; p++) {
    const std::string& word = list.Words[p];
    size_t i = 0;
    while (i < word.size() && LowerAscii(text[i]) == LowerAscii(word[i])) i++;
    // The character after the word must not continue an identifier. At "ProcedureC" the row
    // "Procedure" matches in full but is refused for the "C", and the loop goes on to the row
    // "ProcedureC". The text needs a terminating zero, which ends the comparison when the text is
    // shorter than the word.
    if (i == word.size() && !IsIdentifierChar(text[i])) return true;
  }
  return false;
}

void LoadCustomKeywords() {
  InitKeywordTables();
  std::vector<std::string> words;
  for (const auto& word : ScanPreferences.CustomKeywords) AddCustomKeyword(word, words);
  const std::string& fileName = ScanPreferences.CustomKeywordFile;
  std::ifstream file(fileName);
  if (!fileName.empty() && file) {
    file.seekg(0, std::ios::end);
    // A file of 50000 bytes or more is ignored as a whole. If the position cannot be read, tellg
    // gives -1, which as size_t is the largest value and fails the test too.
    if (size_t(file.tellg()) < MaxCustomKeywordFileSize) {
      file.seekg(0);
      for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        AddCustomKeyword(line, words);
      }
    }
  }
  std::sort(words.begin(), words.end(), LessNoCase);
  // The filler keeps words at positions from 1, so that 0 in CustomKeywordIndex can mean that no
  // word starts with the character. Words given twice stay in the table twice.
  CustomKeywordTable.assign(1, "");
  CustomKeywordTable.insert(CustomKeywordTable.end(), words.begin(), words.end());
  std::fill(std::begin(CustomKeywordIndex), std::end(CustomKeywordIndex), 0);
  for (size_t p = 1; p < CustomKeywordTable.size(); p++) {
    unsigned char c = std::toupper((unsigned char)CustomKeywordTable[p][0]);
    // The words are sorted without regard to case, so those sharing a first letter stand together
    // and this stores the first of them.
    if (p == 1 || c != std::toupper((unsigned char)CustomKeywordTable[p - 1][0]))
      CustomKeywordIndex[c] = int32_t(p);
  }
}
