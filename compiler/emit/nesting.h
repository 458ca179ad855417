// How deep a script nests: browsers' parsers give up on scripts nested much
// beyond a thousand levels of blocks and parentheses (about 1,600 in the
// engines measured), so deeper programs are refused at compile time.
#pragma once
#include <cstdint>
#include <string_view>

constexpr int DeepestScriptNesting = 1000;

// V8 parses an `if ... else if` chain by recursion, so a long Select or ElseIf
// chain runs out of its stack too: each `} else if (` link takes about 9/25 of
// the stack of a nested block, and the parser stops at about 1,595 nested
// blocks. Other engines parse far longer chains, so links are weighed against
// that stop itself, not against the margin above.
constexpr int DeepestV8Nesting = 1595;
inline int ElseIfLinkLevels(int links) { return int(int64_t(links) * 9 / 25); }

// The deepest level of (), [] and {} the text reaches, counted from its start;
// string literals and line comments are skipped.
int ScriptNestingDepth(std::string_view text);
