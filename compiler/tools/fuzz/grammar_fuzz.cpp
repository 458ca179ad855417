// Fuzz target of whole compilations of generated programs: the first byte picks
// COMPILE flags, the rest is the choice stream of the program generator. The
// program and its includes are written into the work folder and compiled twice
// with the checks of compile_check.h; the second compile must repeat the first.
// Built and run by run_source_fuzz.sh and, for a short pass, by CI.
#include "base/files.h"
#include "compile_check.h"
#include "fuzz_session.h"
#include "program_generator.h"
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartFuzzSession();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  GeneratedProgram program = GenerateProgram(data + 1, size - 1);
  BeginInput();
  size_t bytes = program.Main.size();
  bool written = true;
  for (const IncludeFileText& include : program.Includes) {
    written = written && WriteWholeFile(FuzzWorkFolder() + include.Name, include.Text);
    bytes += include.Text.size();
  }
  std::string source = FuzzWorkFolder() + "fuzz.mw";
  if (written && WriteWholeFile(source, program.Main)) {
    std::string first = CompileAndCheck(source, data[0], bytes);
    std::string second = CompileAndCheck(source, data[0], bytes);
    if (second != first) ReportFinding("the second compile differs from the first", first + "\n#### second:\n" + second);
  }
  EndInput();
  return 0;
}
