// Reserved words of the language, in ASCII order, with a first-letter index
// built once at start. Only tells whether a word is reserved: statements are
// recognised by the statement table.
#include "front/keywords.h"
#include <array>
#include <iterator>
#include <string_view>

namespace {

// ORDER KEYWORD: the position is the keyword's id.
constexpr std::string_view CompilerKeywordTable[] = {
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

// A word against an upper-case keyword, letter case ignored: clearing bit 5
// maps only the two cases of a letter onto the keyword's letter.
bool SameAsKeyword(std::string_view keyword, const std::string& word) {
  if (keyword.size() != word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if ((word[i] & ~0x20) != keyword[i]) return false;
  return true;
}

}  // namespace

void BuildKeywordIndex() {
  FirstLetterIndex.fill(-1);
  for (int i = int(std::size(CompilerKeywordTable)) - 1; i >= 0; --i)
    FirstLetterIndex[(unsigned char)CompilerKeywordTable[i][0]] = i;
}

int LookupCompilerKeyword(const std::string& word) {
  if (word.empty()) return 0;
  char first = char(word[0] & ~0x20);
  int at = FirstLetterIndex[(unsigned char)first];
  if (at < 0) return 0;
  for (int i = at; i < int(std::size(CompilerKeywordTable)) && CompilerKeywordTable[i][0] == first; ++i)
    if (SameAsKeyword(CompilerKeywordTable[i], word)) return 1;
  return 0;
}

int IsTypeLetter(const std::string& word) {
  if (word.size() != 1) return 0;
  char c = char(word[0] | 0x20);
  for (char letter : {'a', 'b', 'c', 'd', 'f', 'i', 'l', 'q', 's', 'u', 'w'})
    if (c == letter) return 1;
  return 0;
}
