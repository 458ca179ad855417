// One checked compile of a fuzz input (see compile_check.h).
#include "compile_check.h"
#include "answer_check.h"
#include "base/files.h"
#include "base/options.h"
#include "driver/standby.h"
#include "fuzz_session.h"
#include <cstdio>
#include <ctime>
#include <iterator>

namespace {

// Processor time allowed for one compile of the sanitized build: linear in the
// program's size, far above what any linear compile needs, far below a quadratic
// one on the longest inputs (a 100,000-term chain took 40 s while it was
// quadratic). Processor time, not elapsed time, so that a busy machine does not
// make a linear compile look slow; libFuzzer's own time-out still catches a hang.
constexpr double AllowedSeconds = 2.0, AllowedSecondsPerMegabyte = 20.0;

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

}  // namespace

std::string CompileAndCheck(const std::string& source, uint8_t flags, size_t programBytes) {
  Options.SourceFile = source;
  Options.Commented = (flags & 0x80) != 0;
  std::clock_t start = std::clock();
  BeginCapture();
  HandleCompileCommand(FlagFields(flags));
  std::string answer = EndCapture();
  double took = double(std::clock() - start) / CLOCKS_PER_SEC;
  double allowed = AllowedSeconds + AllowedSecondsPerMegabyte * double(programBytes) / 1e6;
  if (took > allowed)
    ReportFinding("the compile took " + std::to_string(took) + " s of processor time for " + std::to_string(programBytes) +
                  " bytes (allowed: " + std::to_string(allowed) + " s)", answer.substr(0, 4000));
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
