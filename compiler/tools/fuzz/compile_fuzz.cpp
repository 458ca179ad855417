// Fuzz target of one whole compilation: the first byte picks COMPILE flags, the
// rest is the source. It is compiled twice as the standby COMPILE does it (reset
// in between): each answer must be one "SUCCESS" or one error block, and the
// second compile must repeat the first, or the reset forgot some state.
// Built and run by run_source_fuzz.sh.
#include "compile_check.h"
#include "base/files.h"
#include "fuzz_session.h"
#include "line_mutator.h"
#include <cstddef>
#include <cstdint>
#include <string>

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
    std::string first = CompileAndCheck(source, data[0], size - 1);
    std::string second = CompileAndCheck(source, data[0], size - 1);
    if (second != first) ReportFinding("the second compile differs from the first", first + "\n#### second:\n" + second);
  }
  EndInput();
  return 0;
}
