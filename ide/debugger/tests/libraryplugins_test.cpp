// The id a library viewer plug-in writes into its buffer: trimmed, empty when
// the plug-in wrote nothing, and never read past the buffer's 2,000 bytes,
// however many the plug-in fills.
#include "debugger/libraryplugins.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// What the stand-in InitLibraryPlugin does with the buffer.
const char* WrittenId = nullptr;  // a zero-ended text to copy, or none
size_t FilledBytes = 0;           // else this many bytes of 'x', with no zero
intptr_t Answer = 1;

intptr_t Init(intptr_t buffer) {
  char* bytes = reinterpret_cast<char*>(buffer);
  if (WrittenId) std::strcpy(bytes, WrittenId);
  else std::memset(bytes, 'x', FilledBytes);
  return Answer;
}

TEST(LibraryPluginId, ReadWithinTheBuffer) {
  struct Case {
    const char* what;
    const char* written;
    size_t filled;
    intptr_t answer;
    std::string id;
    bool initialized;
  } cases[] = {
      {"blanks around the id", "  TEST_LIBRARY_Shapes ", 0, 1, "TEST_LIBRARY_Shapes", true},
      {"nothing written: the buffer's first blank", nullptr, 0, 1, "", true},
      {"every byte filled, no zero", nullptr, 2000, 1, std::string(2000, 'x'), true},
      {"filled past the buffer's end", nullptr, 2002, 1, std::string(2000, 'x'), true},
      {"a failed start", "ID", 0, 0, "ID", false},
  };
  for (const Case& c : cases) {
    WrittenId = c.written, FilledBytes = c.filled, Answer = c.answer;
    bool initialized = !c.initialized;
    EXPECT_EQ(ReadLibraryPluginId(Init, initialized), c.id) << c.what;
    EXPECT_EQ(initialized, c.initialized) << c.what;
  }
}

}  // namespace
