// Line mutator of the fuzz targets: splits the input into lines, changes one
// thing about them and joins them again.
#include "line_mutator.h"
#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Edits a fuzz input in place, either through libFuzzer's own mutator, which the fuzzing runtime
// defines at link time, or by one change to its lines. One generator seeded by the caller drives
// the choice between the two and then the line edit, so the same seed and bytes give the same line
// edit again. Splitting and joining are exact inverses, so untouched lines keep their bytes unless
// the result is cut to fit.
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

// Block openers and closers, declarations and standby commands: one per line.
constexpr const char* Skeletons[] = {
    "If x", "ElseIf y", "Else", "EndIf", "For i = 1 To 3", "Next", "ForEach l()", "While x", "Wend",
    "Repeat", "Until x", "ForEver", "Select x", "Case 1", "Default", "EndSelect", "Break", "Continue",
    "Procedure p(a, b$ = \"d\")", "Procedure.s q(*s.S)", "ProcedureReturn a", "EndProcedure",
    "Declare p(a, b$ = \"d\")", "Macro m(a)", "EndMacro", "m(1)", "UndefineMacro m", "Structure S",
    "Structure T Extends S", "StructureUnion", "EndStructureUnion", "EndStructure", "x.l", "s.S",
    "Interface I", "EndInterface", "Prototype.l f(a)", "Module M", "EndModule", "DeclareModule M",
    "EndDeclareModule", "UseModule M", "UnuseModule M", "M::p(1)", "CompilerIf Defined(S, #PB_Structure)",
    "CompilerElse", "CompilerEndIf", "CompilerSelect #TQ_Compiler_OS", "CompilerCase 1",
    "CompilerEndSelect", "DataSection", "EndDataSection", "Data.l 1, 2", "Data.s \"a\"", "Read.l x",
    "Read.s s$", "Restore l", "l:", "Goto l", "Gosub l", "Return", "Enumeration", "EnumerationBinary",
    "EndEnumeration", "#A", "#B = 2", "Global g.d", "Protected p", "Static t", "Shared g",
    "Define.q q = 1", "Dim a(3)", "ReDim a(4)", "NewList l()", "NewMap m.s()", "AddElement(l())",
    "With s", "EndWith", "Debug x", "DebugLevel 1", "CallDebugger", "EnableExplicit",
    "DisableExplicit", "EnableJS", "DisableJS", "! var j = 1;", "x = SizeOf(S) + OffsetOf(S\\x)",
    "s$ = Str(x) + Chr(65)", "Swap a, b", "IncludeFile \"fuzz.mw\"", "XIncludeFile \"prog.mw\"",
    "Import \"lib\"", "EndImport", "End", "SOURCE\tprog.mw", "COMPILE\tPROGRESS\tWARNINGS",
    "COMPILE\tCHECKSYNTAX\tDEBUGGER", "CONSTANTLIST", "STRUCTURELIST", "STRUCTURE\tS",
    "INTERFACE\tI", "CONSTANT\tC=1", "HELPDIRECTORY\tLen",
};

// The result holds one line more than the text has newlines, so "a\n" gives "a" and "", and empty
// input gives one empty line. MutateOnce relies on that, as it takes remainders by the line count.
// Zero bytes stay inside their line.
std::vector<std::string> SplitLines(const uint8_t* data, size_t size) {
  std::vector<std::string> lines;
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t from = 0;
  for (size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
    lines.push_back(text.substr(from, end - from));
  lines.push_back(text.substr(from));
  return lines;
}

void MutateOnce(std::vector<std::string>& lines, std::minstd_rand& random) {
  size_t count = lines.size(), at = random() % count, other = random() % count;
  switch (random() % 5) {
    case 0: lines.insert(lines.begin() + at, lines[other]); break;
    // A sole line stays, so this choice can leave the input unchanged.
    case 1: if (count > 1) lines.erase(lines.begin() + at); break;
    case 2: std::swap(lines[at], lines[other]); break;
    case 3: lines.insert(lines.begin() + at, Skeletons[random() % std::size(Skeletons)]); break;
    default: lines[at] = Skeletons[random() % std::size(Skeletons)];
  }
}

}  // namespace

size_t MutateLines(uint8_t* data, size_t size, size_t maxSize, unsigned seed, size_t keep) {
  std::minstd_rand random(seed);
  // Seed 2 first draws 96542, which is even, and goes on to the line edit; seed 1 draws 48271 and
  // goes to libFuzzer, which may also change the kept bytes. The size test stops the subtractions
  // of `keep` below from wrapping.
  if (random() % 2 || size <= keep) return LLVMFuzzerMutate(data, size, maxSize);
  std::vector<std::string> lines = SplitLines(data + keep, size - keep);
  MutateOnce(lines, random);
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  // An edit can outgrow the buffer: with maxSize 10 and keep 1, a text of 12 bytes is cut to 9,
  // perhaps in mid-line, and 10 is returned.
  size_t length = std::min(text.size(), maxSize - keep);
  std::memcpy(data + keep, text.data(), length);
  return keep + length;
}
