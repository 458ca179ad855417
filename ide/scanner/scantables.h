// Look-up tables about the dialect shared by the scanner, the highlighter,
// folding, block matching and auto-complete: identifier characters, keywords,
// fold words, keyword pairs, custom keywords, x86 mnemonics, the compiler's
// function, type and constant lists and the argument constants. Per process;
// rebuilt when the preferences or the compiler's lists change.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct NameIndexNode;

constexpr int KeywordCount = 98;

// Keyword numbers the code refers to (ORDER KEYWORD: the table in keywords.cpp).
enum KeywordNumber : int {
  KeywordAlign = 1,
  KeywordArray = 3,
  KeywordCompilerElseIf = 11,
  KeywordCompilerIf = 15,
  KeywordDeclare = 23,
  KeywordDeclareModule = 24,
  KeywordDefine = 26,
  KeywordDim = 27,
  KeywordDisableJS = 30,
  KeywordEnableJS = 36,
  KeywordEndDeclareModule = 39,
  KeywordEndEnumeration = 40,
  KeywordEndHeaderSection = 41,
  KeywordEndIf = 42,
  KeywordEndImport = 43,
  KeywordEndInterface = 44,
  KeywordEndMacro = 45,
  KeywordEndModule = 46,
  KeywordEndProcedure = 47,
  KeywordEndStructure = 49,
  KeywordEndWith = 50,
  KeywordEnumeration = 51,
  KeywordEnumerationBinary = 52,
  KeywordExtends = 53,
  KeywordGlobal = 57,
  KeywordHeaderSection = 58,
  KeywordImport = 60,
  KeywordInterface = 63,
  KeywordList = 64,
  KeywordMacro = 65,
  KeywordMap = 67,
  KeywordModule = 68,
  KeywordNewList = 69,
  KeywordNewMap = 70,
  KeywordProcedure = 74,
  KeywordProtected = 76,
  KeywordPrototype = 77,
  KeywordReDim = 79,
  KeywordShared = 84,
  KeywordStatic = 85,
  KeywordStructure = 87,
  KeywordUnuseModule = 92,
  KeywordUseModule = 93,
  KeywordWith = 96,
};

struct KeywordRow {
  const char* Spelling;
  const char* EndKeyword;        // closes the keyword's block, "" when none
  const char* CompletionSuffix;  // inserted after the keyword on completion
};
// Rows 1 to 98; row 0 is empty.
extern const KeywordRow KeywordTable[KeywordCount + 1];
extern std::string KeywordLowerSpelling[KeywordCount + 1];

// Fixed: "0"-"9", "A"-"Z", "a"-"z" and "_", indexed by byte or UTF-16 unit.
extern const std::array<uint8_t, 65536> IdentifierCharTable;
// The first-character indexes below are indexed by a word's first byte.
constexpr size_t FirstByteCount = 256;
extern int32_t KeywordFirstIndex[FirstByteCount];
extern NameIndexNode* KeywordNameIndex;
extern std::string KeywordSpelling;  // spelling of the last FindKeyword hit

inline bool IsIdentifierChar(unsigned char c) { return IdentifierCharTable[c]; }
// Lower case of ASCII letters only; the scanner's comparisons all use it.
inline unsigned char LowerAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// Fold words with first/last positions (from 1) per first character.
struct FoldWordList {
  std::vector<std::string> Words;  // Words[0] unused: positions count from 1
  std::vector<int32_t> First;      // FirstByteCount entries, 0: no word
  std::vector<int32_t> Last;
};
extern FoldWordList FoldStartWords;
extern FoldWordList FoldEndWords;
extern int32_t KeywordFoldFlag[KeywordCount + 1];  // 1 start, 2 end word
extern int EndMacroFolds;

// Keywords that may follow each other in a block: [k][0] is the count.
struct KeywordPairTables {
  std::vector<std::vector<int>> Forward;
  std::vector<std::vector<int>> Backward;
};
extern KeywordPairTables KeywordPairTable;

extern std::vector<std::string> CustomKeywordTable;  // [0] unused
extern int32_t CustomKeywordIndex[256];

extern std::vector<std::string> AsmKeywordTable;  // [0] unused
extern std::vector<int32_t> AsmKeywordIndex;      // FirstByteCount entries
extern NameIndexNode* AsmKeywordNameIndex;

void InitKeywordTables();
void InitAsmKeywordTable();  // part of InitKeywordTables
void BuildFoldingKeywordIndex();
// The keyword number of `word` (1 to 98) or 0. With a line given, Align and
// Extends count only where StructureKeywordContext (the highlighter's) agrees.
int FindKeyword(std::string_view word, const char* lineStart = nullptr,
                const char* wordStart = nullptr);
extern bool (*StructureKeywordContext)(const char* lineStart, const char* wordStart);
void LoadCustomKeywords();
// First fold word of `list` at `text` (followed by a non-identifier byte).
bool FoldWordAt(const FoldWordList& list, const char* text);

// ------------------------------------------------------ compiler's lists

struct FunctionListEntry {
  std::string Name;
  std::string Help;       // prototype and description
  std::string AsciiName;  // 8-bit copy, at most 255 bytes
};
extern std::vector<FunctionListEntry> KnownFunctionTable;
extern std::unordered_map<std::string, int> KnownFunctionMap;  // upper name: pos+1
extern std::vector<FunctionListEntry> ApiFunctionTable;
extern std::vector<int32_t> ApiFunctionIndex;  // FirstByteCount entries
extern std::vector<std::string> StructureNames, InterfaceNames, ConstantNames;
extern NameIndexNode* StructureNameIndex;
extern NameIndexNode* InterfaceNameIndex;

// Replace a list; each is sorted in the name index's key order.
void SetKnownFunctions(std::vector<FunctionListEntry> entries);
void SetApiFunctions(std::vector<FunctionListEntry> entries);
bool LoadApiFunctionFile(const std::string& fileName);
void SetStructureNames(std::vector<std::string> names);
void SetInterfaceNames(std::vector<std::string> names);
void SetConstantNames(std::vector<std::string> names);

int FindKnownFunction(std::string_view upperName);
int FindApiFunction(const char* text, size_t length);

struct ArgumentConstantEntry {
  std::vector<std::string> Constants;
  bool AllLibraryConstants = false;  // every name begins with "#TQ"
};
extern std::unordered_map<std::string, ArgumentConstantEntry> ArgumentConstantMap;
extern std::unordered_set<std::string> LibraryConstantSet;  // upper-case names
extern const char* const ArgumentConstantRows[];            // ends with ""
void LoadArgumentConstants();

// ------------------------------------------------------ indentation keywords

// One row of the indentation table: the keyword as the user wrote it and the
// change, in steps, of its own line (Before) and of the lines after it (After).
struct IndentKeywordRow {
  std::string Keyword;
  int32_t Length = 0;  // bytes of Keyword, set by SortIndentKeywords
  int32_t Before = 0;
  int32_t After = 0;
};
extern std::vector<IndentKeywordRow> IndentKeywords;  // sorted by SortIndentKeywords
// The first row of each first character (both cases); -1: no keyword.
extern int32_t IndentKeywordIndex[256];
// Takes a new table (the preferences' rows), sorts it without regard to letter
// case and indexes it by first character.
void SortIndentKeywords(std::vector<IndentKeywordRow> rows);
// The row of the keyword that starts `text` as a whole word, or -1.
int FindIndentKeyword(std::string_view text);
