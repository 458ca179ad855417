// Writes the test source: the fixed declarations the placeholder arguments
// refer to, then one call per library command of the loaded descriptors.
#include "driver/test_file.h"
#include "base/errors.h"
#include "lib/descriptors.h"
#include <fstream>

bool CreateTestFile(const std::string& name) {
  std::ofstream file(name, std::ios::trunc);
  if (!file) {
    PrintUnlessQuiet("Test file '%s' creation failed.\n", name.c_str());
    return false;
  }
  file << "Procedure TestProcedure()\n"
          "Dim Array(1)\n"
          "NewList List()\n"
          "NewMap Map()\n"
          "Structure TestStructure : a.i : EndStructure\n";
  for (const std::string& line : CommandTestLines()) file << line << "\n";
  file << "EndProcedure\n";
  file.close();
  PrintUnlessQuiet("Test file '%s' successfully created.\n", name.c_str());
  return true;
}
