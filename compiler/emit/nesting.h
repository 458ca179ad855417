// How deep a script nests: browsers' parsers give up on scripts nested much
// beyond a thousand levels of blocks and parentheses (about 1,600 in the
// engines measured), so deeper programs are refused at compile time.
#pragma once
#include <string_view>

constexpr int DeepestScriptNesting = 1000;

// The deepest level of (), [] and {} the text reaches, counted from its start;
// string literals and line comments are skipped.
int ScriptNestingDepth(std::string_view text);
