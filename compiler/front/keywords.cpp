// Reserved words of the language, in ASCII order, with a first-letter index
// built once at start. Only tells whether a word is reserved: statements are
// recognised by the statement table.
#include "front/keywords.h"
#include <array>
#include <iterator>

namespace {

// ORDER KEYWORD: the position is the keyword's id.
constexpr const char* CompilerKeywordTable[] = {
    "AND", "AS", "BREAK", "CALLDEBUGGER", "CASE", "COMPILERCASE", "COMPILERDEFAULT",
    "COMPILERELSE", "COMPILERELSEIF", "COMPILERENDIF", "COMPILERENDSELECT", "COMPILERIF",
    "COMPILERSELECT", "CONTINUE", "DATA", "DATASECTION", "DEBUG", "DEBUGLEVEL", "DECLARE",
    "DECLAREC", "DECLARECDLL", "DECLAREDLL", "DECLAREMODULE", "DEFAULT", "DEFINE", "DIM",
    "DISABLEDEBUGGER", "DISABLEEXPLICIT", "DISABLETORVLIBRARY", "ELSE", "ELSEIF", "ENABLEDEBUGGER",
    "ENABLEEXPLICIT", "END", "ENDDATASECTION", "ENDDECLAREMODULE", "ENDENUMERATION", "ENDIF",
    "ENDIMPORT", "ENDMACRO", "ENDMODULE", "ENDPROCEDURE", "ENDSELECT", "ENDSTRUCTURE", "ENDWITH",
    "ENUMERATION", "ENUMERATIONBINARY", "FAKERETURN", "FOR", "FOREVER", "GLOBAL", "GOSUB", "GOTO",
    "IF", "IMPORT", "IMPORTC", "INCLUDEFILE", "INCLUDEPATH", "MACRO", "MACROEXPANDEDCOUNT",
    "MODULE", "NEWLIST", "NEXT", "NOT", "OR", "PROCEDURE", "PROCEDUREC", "PROCEDURECDLL",
    "PROCEDUREDLL", "PROCEDURERETURN", "PROTECTED", "PROTOTYPE", "READ", "REDIM", "REPEAT",
    "RESTORE", "RETURN", "RUNTIME", "SELECT", "SHARED", "STATIC", "STEP", "STRUCTURE", "TO",
    "UNTIL", "UNUSEMODULE", "USEMODULE", "WEND", "WHILE", "WITH", "XINCLUDEFILE", "XOR",
};
static_assert(std::size(CompilerKeywordTable) == 92);

std::array<int, 256> FirstLetterIndex;   // first keyword starting with a byte, -1 none; per process

// strcasecmp's order of an upper-case keyword and a word, inline: most
// names differ from every keyword in their first two letters.
int CompareWithKeyword(const char* keyword, const char* word) {
  for (;; ++keyword, ++word) {
    int k = (unsigned char)*keyword + ((*keyword >= 'A' && *keyword <= 'Z') ? 32 : 0);
    int w = (unsigned char)*word + ((*word >= 'A' && *word <= 'Z') ? 32 : 0);
    if (k != w || !k) return k - w;
  }
}

}  // namespace

void BuildKeywordIndex() {
  FirstLetterIndex.fill(-1);
  for (int i = int(std::size(CompilerKeywordTable)) - 1; i >= 0; --i)
    FirstLetterIndex[(unsigned char)CompilerKeywordTable[i][0]] = i;
}

int LookupCompilerKeyword(const std::string& word) {
  if (word.empty()) return 0;
  unsigned char first = (unsigned char)word[0];
  if (first >= 'a' && first <= 'z') first -= 32;
  int at = FirstLetterIndex[first];
  if (at < 0) return 0;
  for (int i = at; i < int(std::size(CompilerKeywordTable)); ++i) {
    int order = CompareWithKeyword(CompilerKeywordTable[i], word.c_str());
    if (order >= 0) return order == 0;
  }
  return 0;
}

int IsTypeLetter(const std::string& word) {
  if (word.size() != 1) return 0;
  char c = char(word[0] | 0x20);
  for (char letter : {'a', 'b', 'c', 'd', 'f', 'i', 'l', 'q', 's', 'u', 'w'})
    if (c == letter) return 1;
  return 0;
}
