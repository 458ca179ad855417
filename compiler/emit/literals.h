// Literal pool: every distinct string literal of a program, numbered in order of
// first use, declared once in the script as "_S<n>". Per compilation.
#pragma once
#include <string>
#include <string_view>

constexpr const char* NullStringMarker = "!_TQ_NullConstant_!";   // value of #Null$

// Number of the text's entry, made on first use (texts compare byte for byte).
int AddStringLiteral(std::string_view text);
// "_S<n>", or "\"\"" for the null-string entry.
std::string LiteralPoolName(int number);
void ResetStringLiterals();
// The text as it stands between the double quotes of a pooled literal.
std::string PooledStringText(const std::string& text);
// One "var _S<n>=\"...\";" line per entry (the null entry excepted).
void WriteStringConstants();
