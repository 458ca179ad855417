// Fuzz target of one whole compilation: the first byte picks COMPILE flags, the
// rest is the source. It is compiled as the standby COMPILE does it (reset
// afterwards) and its answer must be one "SUCCESS" or one error block.
// Built and run by run_source_fuzz.sh, never by CI.
#include "answer_check.h"
#include "base/files.h"
#include "base/options.h"
#include "driver/standby.h"
#include "fuzz_session.h"
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

namespace {

// Bit i of the first byte turns on flag i; bit 7 writes the commented script.
constexpr const char* FlagByBit[] = {"DEBUGGER", "CHECKSYNTAX", "DLL", "ONERROR",
                                     "WARNINGS", "PROGRESS", "DPIAWARE"};

std::string FlagFields(uint8_t bits) {
  std::string fields;
  for (size_t bit = 0; bit < std::size(FlagByBit); ++bit)
    if (bits & (1u << bit)) fields += std::string(FlagByBit[bit]) + "\t";
  return fields;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartFuzzSession();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  ResetForNextInput();
  std::string source = FuzzWorkFolder() + "fuzz.mw";
  if (!WriteWholeFile(source, std::string(reinterpret_cast<const char*>(data) + 1, size - 1))) return 0;
  Options.SourceFile = source;
  Options.Commented = (data[0] & 0x80) != 0;
  BeginCapture();
  HandleCompileCommand(FlagFields(data[0]));
  std::string answer = EndCapture();
  Options.Commented = false;
  std::string fault = CheckStandbyAnswer("COMPILE", answer);
  if (!fault.empty()) ReportFinding(fault, answer);
  return 0;
}
