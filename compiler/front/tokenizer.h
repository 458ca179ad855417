// Tokenizer: reads the statement at SourceCursor one token at a time. A token is
// an optional word (name, number, literal) and the operator that follows it:
// `a+b` is the word a with '+', then the word b with the end of the statement.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Operator codes (TokenOperator); every other operator is its character code.
// ORDER OPERATOR: OperatorNames in tokenizer.cpp follows these codes.
enum OperatorCode : int {
  OpNone = -1,          // nothing valid read
  OpEnd = 0,            // end of statement: ':', ';', byte 0, LineEndMark
  OpNotEqual = 4,       // <>
  OpLessEqual = 5,      // <= or =<
  OpGreaterEqual = 6,   // >= or =>
  OpShiftLeft = 10,     // <<
  OpShiftRight = 13,    // >>
  OpTo = 18,
  OpStep = 19,
  OpExtends = 20,       // only inside Structure / Interface blocks
  OpAs = 21,            // only inside Import blocks
  OpXOr = 22,
  OpNot = 23,
  OpAnd = 24,
  OpOr = 25,
  OpAlign = 26,         // named, never produced
  OpModule = 27,        // ::
};

constexpr char LineEndMark = 1;

// ASCII character classes (no locale), one table lookup each: the tokenizer
// and the line scans ask them for every byte of the source.
struct CharacterClasses {
  enum : uint8_t { Letter = 1, Digit = 2, Underscore = 4, Blank = 8 };
  uint8_t Of[256] = {};
  constexpr CharacterClasses() {
    for (int c = 'a'; c <= 'z'; ++c) Of[c] = Of[c - 32] = Letter;
    for (int c = '0'; c <= '9'; ++c) Of[c] = Digit;
    Of[int('_')] = Underscore;
    Of[int(' ')] = Of[int('\t')] = Blank;
  }
  bool Is(char c, uint8_t classes) const { return Of[(unsigned char)c] & classes; }
};
inline constexpr CharacterClasses CharacterTable;
inline bool IsLetter(char c) { return CharacterTable.Is(c, CharacterClasses::Letter); }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsIdentifierStart(char c) {
  return CharacterTable.Is(c, CharacterClasses::Letter | CharacterClasses::Underscore);
}
inline bool IsIdentifierChar(char c) {
  return CharacterTable.Is(c, CharacterClasses::Letter | CharacterClasses::Digit | CharacterClasses::Underscore);
}
constexpr size_t LiteralLimit = 8192;

struct TokenizerState {
  std::string_view TokenText;       // word of the current token ("" when none): a view of the
                                    // statement's text, or of the tokenizer's own for a character
                                    // literal's value and a star set apart (PrefixTokenWithStar)
  bool TokenDollar = false;         // the word ended with '$'
  int TokenOperator = OpNone;       // operator after the word
  int OperatorPrecedence = 0;       // binding strength of TokenOperator, -1 after a bad word
  int64_t StringLiteralLength = -1; // length of the literal just read, -1 when none
  int64_t CharacterValue = 0;       // value of a character literal
  bool IsCharacterLiteral = false;  // the word is a character literal's value
  std::string LiteralBuffer;        // text of the string literal just read
  bool StatementEnded = false;      // a ':' or line-end mark ended the statement: another follows
  bool LineEnded = false;           // a line-end mark was met
  bool EscapedStringMode = false;   // the next literal takes backslash escapes (after '~')
  bool InStructureBlock = false;    // Extends is an operator
  bool InImportBlock = false;       // As is an operator
  bool BlankBeforeOperator = false; // blanks were skipped before the operator just read
  bool ReadingFirstWord = false;    // the statement's first token: a word after it is no error
  int OpenParentheses = 0;          // '(' of the statement not closed yet; cleared per statement
};
extern TokenizerState Tokens;

// Reads a word and the operator after it; returns the word's first byte (0 for none).
char ReadToken();
// Reads only the operator at SourceCursor.
void ReadOperator();
// Reads the next token and puts the cursor back; 1 when it has a word or is a literal.
int PeekToken();
// Makes the word just read `*word`, the pointer star written before it.
void PrefixTokenWithStar();
void ResetTokenBuffers();
// Case mapping of ASCII letters only.
std::string LowerCaseName(std::string_view text);
// Name of an operator code for messages ("" for plain characters).
const char* OperatorName(int code);
