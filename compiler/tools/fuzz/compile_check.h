// One compile of a fuzz input as the standby COMPILE does it, with its checks:
// the answer must be one "SUCCESS" or one error block, and the compile must take
// time in proportion to the program's size. Shared by the source and grammar
// fuzz targets.
#pragma once
#include <cstdint>
#include <string>

// Compiles the source file with the COMPILE flags the bits pick (bit 7: the
// commented script) and returns the answer, script and page with their times
// blotted out; the outputs are removed again. `programBytes` counts the source
// and its includes. A wrong answer or a compile slower than the time allowed
// for that size is a finding.
std::string CompileAndCheck(const std::string& sourceFile, uint8_t flags, size_t programBytes);
