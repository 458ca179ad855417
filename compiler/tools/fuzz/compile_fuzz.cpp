// Fuzz target of one whole compilation: the first byte picks COMPILE flags, the
// rest is the source. It is compiled twice as the standby COMPILE does it (reset
// in between): each answer must be one "SUCCESS" or one error block, and the
// second compile must repeat the first, or the reset forgot some state.
// Built and run by run_source_fuzz.sh, never by CI.
#include "answer_check.h"
#include "base/files.h"
#include "base/options.h"
#include "driver/standby.h"
#include "fuzz_session.h"
#include "line_mutator.h"
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

namespace {

// Bit i of the first byte turns on flag i; bit 7 writes the commented script.
constexpr const char* FlagByBit[] = {"DEBUGGER", "CHECKSYNTAX", "DLL", "ONERROR",
                                     "WARNINGS", "PROGRESS", "DPIAWARE"};

// Runs of 9 or more digits become "#": times in seconds differ between two compiles.
std::string WithoutTimes(const std::string& text) {
  std::string kept;
  for (size_t i = 0; i < text.size();) {
    size_t end = i;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    if (end - i >= 9) kept += '#', i = end;
    else if (end > i) kept.append(text, i, end - i), i = end;
    else kept += text[i++];
  }
  return kept;
}

std::string FlagFields(uint8_t bits) {
  std::string fields;
  for (size_t bit = 0; bit < std::size(FlagByBit); ++bit)
    if (bits & (1u << bit)) fields += std::string(FlagByBit[bit]) + "\t";
  return fields;
}

// The answer, the script and the page of one compile, with the outputs removed again.
std::string CompileOnce(const std::string& source, uint8_t flags) {
  Options.SourceFile = source;
  Options.Commented = (flags & 0x80) != 0;
  BeginCapture();
  HandleCompileCommand(FlagFields(flags));
  std::string answer = EndCapture();
  Options.Commented = false;
  std::string fault = CheckStandbyAnswer("COMPILE", answer);
  if (!fault.empty()) ReportFinding(fault, answer);
  std::string result = answer;
  for (const char* output : {"mallowscript.js", "mallowscript.html"}) {
    std::string text, path = FuzzWorkFolder() + output;
    if (ReadWholeFile(path, text)) result += std::string("\n==== ") + output + "\n" + text;
    std::remove(path.c_str());
  }
  return WithoutTimes(result);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartFuzzSession();
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  return MutateLines(data, size, maxSize, seed, 1);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  BeginInput();
  std::string source = FuzzWorkFolder() + "fuzz.mw";
  if (WriteWholeFile(source, std::string(reinterpret_cast<const char*>(data) + 1, size - 1))) {
    std::string first = CompileOnce(source, data[0]);
    std::string second = CompileOnce(source, data[0]);
    if (second != first) ReportFinding("the second compile differs from the first", first + "\n#### second:\n" + second);
  }
  EndInput();
  return 0;
}
