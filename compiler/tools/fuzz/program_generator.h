// Grammar-aware program generator of the grammar fuzz target: the input bytes
// are read as a stream of choices that picks statements, operators and operand
// kinds, so every input is a program of the dialect, nested deep (thousands of
// levels) or chained long where the bytes ask for it, with include files and
// macros. An exhausted stream picks the shortest choices, so generation ends.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct IncludeFileText {
  std::string Name;   // as the program's IncludeFile line writes it
  std::string Text;
};

struct GeneratedProgram {
  std::string Main;
  std::vector<IncludeFileText> Includes;
};

GeneratedProgram GenerateProgram(const uint8_t* data, size_t size);
