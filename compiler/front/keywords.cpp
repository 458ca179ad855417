// Reserved words of the language, in ASCII order, found through an index made
// when the program is built. Only tells whether a word is reserved: statements
// are recognised by the statement table.
#include "front/keywords.h"
#include "decl/wordindex.h"
#include <iterator>
#include <string_view>

namespace {

// ORDER KEYWORD: the position is the keyword's id.
struct KeywordRow {
  std::string_view Word;
};
constexpr KeywordRow CompilerKeywordTable[] = {
    {"AND"}, {"AS"}, {"BREAK"}, {"CALLDEBUGGER"}, {"CASE"}, {"COMPILERCASE"}, {"COMPILERDEFAULT"},
    {"COMPILERELSE"}, {"COMPILERELSEIF"}, {"COMPILERENDIF"}, {"COMPILERENDSELECT"}, {"COMPILERIF"},
    {"COMPILERSELECT"}, {"CONTINUE"}, {"DATA"}, {"DATASECTION"}, {"DEBUG"}, {"DEBUGLEVEL"}, {"DECLARE"},
    {"DECLAREC"}, {"DECLARECDLL"}, {"DECLAREDLL"}, {"DECLAREMODULE"}, {"DEFAULT"}, {"DEFINE"}, {"DIM"},
    {"DISABLEDEBUGGER"}, {"DISABLEEXPLICIT"}, {"DISABLETORVLIBRARY"}, {"ELSE"}, {"ELSEIF"}, {"ENABLEDEBUGGER"},
    {"ENABLEEXPLICIT"}, {"END"}, {"ENDDATASECTION"}, {"ENDDECLAREMODULE"}, {"ENDENUMERATION"}, {"ENDIF"},
    {"ENDIMPORT"}, {"ENDMACRO"}, {"ENDMODULE"}, {"ENDPROCEDURE"}, {"ENDSELECT"}, {"ENDSTRUCTURE"}, {"ENDWITH"},
    {"ENUMERATION"}, {"ENUMERATIONBINARY"}, {"FAKERETURN"}, {"FOR"}, {"FOREVER"}, {"GLOBAL"}, {"GOSUB"},
    {"GOTO"}, {"IF"}, {"IMPORT"}, {"IMPORTC"}, {"INCLUDEFILE"}, {"INCLUDEPATH"}, {"MACRO"},
    {"MACROEXPANDEDCOUNT"}, {"MODULE"}, {"NEWLIST"}, {"NEXT"}, {"NOT"}, {"OR"}, {"PROCEDURE"}, {"PROCEDUREC"},
    {"PROCEDURECDLL"}, {"PROCEDUREDLL"}, {"PROCEDURERETURN"}, {"PROTECTED"}, {"PROTOTYPE"}, {"READ"},
    {"REDIM"}, {"REPEAT"}, {"RESTORE"}, {"RETURN"}, {"RUNTIME"}, {"SELECT"}, {"SHARED"}, {"STATIC"}, {"STEP"},
    {"STRUCTURE"}, {"TO"}, {"UNTIL"}, {"UNUSEMODULE"}, {"USEMODULE"}, {"WEND"}, {"WHILE"}, {"WITH"},
    {"XINCLUDEFILE"}, {"XOR"},
};
static_assert(std::size(CompilerKeywordTable) == 92);

constexpr WordIndex<CompilerKeywordTable> KeywordWords;

}  // namespace

int LookupCompilerKeyword(std::string_view word) { return KeywordWords.Find(word) != nullptr; }

int IsTypeLetter(const std::string& word) {
  if (word.size() != 1) return 0;
  char c = char(word[0] | 0x20);
  for (char letter : {'a', 'b', 'c', 'd', 'f', 'i', 'l', 'q', 's', 'u', 'w'})
    if (c == letter) return 1;
  return 0;
}
