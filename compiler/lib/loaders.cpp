// Installation loaders. The folders are checked here; reading the resident and
// descriptor formats joins these functions as those tables arrive.
#include "lib/loaders.h"
#include "base/errors.h"
#include "base/files.h"
#include "base/options.h"
#include "base/protocol.h"
#include <cstdint>
#include <cstdlib>

void LoadSubsystems() {
  for (const std::string& name : Options.Subsystems) {
    std::string folder = HomeDirectory + "subsystems/" + name + "/";
    if (DirectoryExists(folder)) {
      PrintUnlessQuiet("Loading '%s' subsystem\n", name.c_str());
    } else if (Options.Standby) {
      WriteSubsystemError(name);
      std::exit(1);
    } else {
      SetCompileErrorFormatted(329, {name});
    }
  }
}

void LoadResidentFiles() {
  if (!DirectoryExists(HomeDirectory + "residents/")) SetError(114);
}

void LoadLibraryDescriptors() {
  if (!DirectoryExists(HomeDirectory + "libraries/") ||
      !DirectoryExists(HomeDirectory + "libraries/userlibraries/"))
    SetError(88);
}

namespace {
// Four-character tags are stored first-character-highest, so on disk they read reversed.
std::string Tag(const char* text) { return {text[3], text[2], text[1], text[0]}; }
std::string Long(uint32_t value) {
  return {char(value & 0xFF), char((value >> 8) & 0xFF), char((value >> 16) & 0xFF), char(value >> 24)};
}
}  // namespace

void WriteResidentFile(const std::string& path) {
  // Structures, constants, macros and prototypes: every section is written,
  // empty while the source declares none of them.
  std::string image = Tag("TORV") + Long(0) + Tag("RES9");
  for (const char* section : {"SRCT", "CNST", "MACR", "PROT"}) image += Tag(section) + Long(0);
  if (!WriteWholeFile(path, image)) SetErrorText("Can't create the resident file (" + path + ").");
}
