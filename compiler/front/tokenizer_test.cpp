// Tokenizer rows: a statement text to the operator codes it reads, literals,
// words and their errors.
#include "base/errors.h"
#include "front/reader.h"
#include "front/tokenizer.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Reads every token of a text; returns "word/op" pairs joined by blanks.
std::string Tokenize(const std::string& text) {
  static std::string area;
  area = text;
  ClearPendingError();
  ResetTokenBuffers();
  SourceCursor = area.c_str();
  std::string out;
  for (int guard = 0; guard < 20; ++guard) {
    ReadToken();
    out += (out.empty() ? "" : " ") + std::string(Tokens.TokenText) + "/" + std::to_string(Tokens.TokenOperator);
    if (Tokens.TokenOperator == OpEnd || Tokens.TokenOperator == OpNone) break;
  }
  return out;
}

}  // namespace

TEST(Tokenizer, OperatorCodes) {
  struct Row { const char* text; const char* tokens; } rows[] = {
      {"a<>b", "a/4 b/0"},        {"a< >b", "a/4 b/0"},      {"a<=b", "a/5 b/0"},
      {"a=<b", "a/5 b/0"},        {"a>=b", "a/6 b/0"},       {"a=>b", "a/6 b/0"},
      {"a<<2", "a/10 2/0"},       {"a>>2", "a/13 2/0"},      {"(x)", "/40 x/41 /0"},
      {"Mod::Item", "Mod/27 Item/0"}, {"Mod ::Item", "Mod/0"}, {"a And b", "a/24 b/0"},
      {"i To 5 Step 2", "i/18 5/19 2/0"}, {"x$+1", "x$/43 1/0"}, {"1$", "1/36 /0"},
      {"a aNd b", "a/24 b/0"},    {"a XOR b", "a/22 b/0"},
  };
  for (const Row& row : rows) EXPECT_EQ(Tokenize(row.text), row.tokens) << row.text;
}

TEST(Tokenizer, UnaryMinusAndSeparators) {
  std::string text = "x=-1";
  SourceCursor = text.c_str();
  ResetTokenBuffers();
  ReadToken();
  ReadToken();
  EXPECT_EQ(Tokens.TokenOperator, '-');
  EXPECT_EQ(Tokens.OperatorPrecedence, 9);
  Tokenize("x-1");
  text = "x-1";
  SourceCursor = text.c_str();
  ReadToken();
  EXPECT_EQ(Tokens.OperatorPrecedence, 3);
  Tokenize("a : b");
  text = "a : b";
  SourceCursor = text.c_str();
  ReadToken();
  EXPECT_TRUE(Tokens.StatementEnded);
}

TEST(Tokenizer, Literals) {
  Reader.Utf8Source = false;
  Tokenize("\"abc\"");
  EXPECT_EQ(Tokens.StringLiteralLength, 3);
  Tokenize("\"\"");
  EXPECT_EQ(Tokens.StringLiteralLength, 0);
  Tokenize("\"\xE9\"");
  EXPECT_EQ(Tokens.LiteralBuffer, "\xC3\xA9");
  Reader.Utf8Source = true;
  Tokenize("\"\xE9\"");
  EXPECT_EQ(Tokens.LiteralBuffer, "\xE9");
  Reader.Utf8Source = false;
  EXPECT_EQ(Tokenize("'A'"), "65/0");
  EXPECT_EQ(Tokenize("''"), "0/0");
  Tokenize(std::string("\"") + std::string(8192, 'x') + "\"");
  EXPECT_FALSE(ErrorPending());
  Tokenize(std::string("\"") + std::string(8193, 'x') + "\"");
  EXPECT_EQ(CompileError.Code, 252);
  ClearPendingError();
}

TEST(Tokenizer, Errors) {
  struct Row { std::string text; int code; bool escaped; } rows[] = {
      {"\"abc", 108, false},        {"'ab'", 54, false},        {std::string(129, 'n'), 295, false},
      {std::string(128, 'n'), 0, false}, {"a Extends b", 79, false}, {"a As b", 79, false},
      {"a Andy b", 79, false},      {"a Stepping b", 79, false}, {"a To1 b", 79, false},
      {"a " + std::string(300, 'o'), 79, false},
      {"\"a\\qb\"", 320, true},    {"\"a\\tb\"", 0, true},
  };
  for (const Row& row : rows) {
    ClearPendingError();
    std::string area = row.text;
    ResetTokenBuffers();
    Tokens.EscapedStringMode = row.escaped;
    SourceCursor = area.c_str();
    ReadToken();
    if (Tokens.TokenOperator != OpEnd && !ErrorPending()) ReadToken();
    EXPECT_EQ(CompileError.Code, row.code) << row.text;
  }
  ClearPendingError();
  std::string area = "\"a\\tb\"";
  ResetTokenBuffers();
  Tokens.EscapedStringMode = true;
  SourceCursor = area.c_str();
  ReadToken();
  EXPECT_EQ(Tokens.LiteralBuffer, "a\tb");
}

TEST(Tokenizer, PeekThenRead) {
  std::string area = "abc + 1";
  ResetTokenBuffers();
  SourceCursor = area.c_str();
  EXPECT_EQ(PeekToken(), 1);
  ReadToken();
  EXPECT_EQ(Tokens.TokenText, "abc");
  EXPECT_EQ(Tokens.TokenOperator, '+');
}

// A word is a view of the text it was read from: it stays as read after the
// tokens that follow, and a pointer's star joins it with or without a blank.
TEST(Tokenizer, WordsAreViewsOfTheText) {
  std::string area = "first + *second - * third";
  ResetTokenBuffers();
  SourceCursor = area.c_str();
  ReadToken();
  std::string_view first = Tokens.TokenText;
  ReadToken();   // the '*' alone
  ReadToken();
  PrefixTokenWithStar();
  EXPECT_EQ(Tokens.TokenText, "*second");
  EXPECT_EQ(Tokens.TokenText.data(), area.c_str() + 8);
  ReadToken();
  ReadToken();
  PrefixTokenWithStar();
  EXPECT_EQ(Tokens.TokenText, "*third");
  EXPECT_EQ(first, "first");
  EXPECT_EQ(first.data(), area.c_str());
}

// The class table: ASCII letters only, the bytes next to A-Z and a-z and every
// byte above 127 (Latin-1 letters, UTF-8 sequences) are none.
TEST(Tokenizer, CharacterClasses) {
  struct Row { char c; bool letter, start, word, blank; } rows[] = {
      {'a', 1, 1, 1, 0},  {'Z', 1, 1, 1, 0},  {'_', 0, 1, 1, 0},  {'7', 0, 0, 1, 0},
      {'@', 0, 0, 0, 0},  {'[', 0, 0, 0, 0},  {'`', 0, 0, 0, 0},  {'{', 0, 0, 0, 0},
      {'$', 0, 0, 0, 0},  {' ', 0, 0, 0, 1},  {'\t', 0, 0, 0, 1}, {'\0', 0, 0, 0, 0},
      {char(0xC1), 0, 0, 0, 0}, {char(0xE9), 0, 0, 0, 0}, {char(0xFA), 0, 0, 0, 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(IsLetter(row.c), row.letter) << int(row.c);
    EXPECT_EQ(IsIdentifierStart(row.c), row.start) << int(row.c);
    EXPECT_EQ(IsIdentifierChar(row.c), row.word) << int(row.c);
    EXPECT_EQ(CharacterTable.Is(row.c, CharacterClasses::Blank), row.blank) << int(row.c);
  }
  EXPECT_EQ(Tokenize("a\t+ b"), "a/43 b/0");
}
