// mwformcode: the developer harness of the form code reader and writer. Reads a
// form file into the model and prints its dump, writes it back as a form file,
// or prints the generated code (with test code, as a runnable program).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "ide/formcode/formcode.h"

namespace {

constexpr const char* Usage =
    "usage: mwformcode dump FORM.mwf\n"
    "       mwformcode roundtrip FORM.mwf OUT.mwf\n"
    "       mwformcode code FORM.mwf [--test]\n";

int Fail(const std::string& message) {
  std::cerr << "mwformcode: " << message << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return std::cerr << Usage, 2;
  std::string command = argv[1];
  // The parse enters the form's folder; output paths keep their meaning.
  std::string input = std::filesystem::absolute(argv[2]).string();
  std::string output = argc > 3 ? std::filesystem::absolute(argv[3]).string() : "";
  FormWindow& window = FormNewWindow();
  FormParseResult result = ParseFormFile(window, input);
  if (!result.ok) return Fail(result.error);
  if (command == "dump") {
    std::cout << DumpFormModel(window);
  } else if (command == "roundtrip" && argc == 4) {
    if (!SaveFormFile(window, output, result.encoding)) return Fail("cannot write " + output);
  } else if (command == "code") {
    bool withTestCode = argc > 3 && std::strcmp(argv[3], "--test") == 0;
    std::cout << GenerateFormCode(window, true, withTestCode);
  } else {
    return std::cerr << Usage, 2;
  }
  return 0;
}
