// Fuzz target of the installation's binary readers: the first byte picks the
// descriptor, resident or import reader, the rest is the file image. Built and
// run by run_reader_fuzz.sh, never by CI.
#include "base/errors.h"
#include "lib/descriptors.h"
#include "lib/imports.h"
#include "lib/loaders.h"
#include "lib/residents.h"
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string image(reinterpret_cast<const char*>(data) + 1, size - 1);
  InitLibraryModules();
  ClearPendingError();
  switch (data[0] % 3) {
    case 0:
      LoadLibraryImage(image, "fuzz.mwl");
      for (const LibraryCommand* command : CommandList()) (void)FindLibraryCommand(command->Name);
      (void)FunctionListLines();
      (void)CommandTestLines();
      break;
    case 1: {
      ResidentDeclarations declarations;
      if (ReadResidentImage(image, declarations)) (void)ResidentFileImage(declarations);
      break;
    }
    default:
      LoadImportImage(image);
      (void)ImportListLines();
  }
  ClearPendingError();
  return 0;
}
