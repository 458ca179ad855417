// Installation loaders: the order of the folders decides which file of a name
// wins, so subsystems come first, then the residents, then the libraries.
#include "lib/loaders.h"
#include "base/errors.h"
#include "base/files.h"
#include "base/options.h"
#include "base/protocol.h"
#include "lib/descriptors.h"
#include "lib/imports.h"
#include "lib/residents.h"
#include <cstdlib>
#include <dirent.h>
#include <strings.h>

namespace {

// The entry of "subsystems/" that matches the name without case, in its own spelling.
std::string SubsystemFolderName(const std::string& name) {
  std::string spelled = name;
  if (DIR* directory = opendir((HomeDirectory + "subsystems/").c_str())) {
    while (dirent* entry = readdir(directory))
      if (strcasecmp(entry->d_name, name.c_str()) == 0) spelled = entry->d_name;
    closedir(directory);
  }
  return spelled;
}

void LoadSubsystem(const std::string& name) {
  std::string base = "subsystems/" + name + "/";
  PrintUnlessQuiet("Loading '%s' subsystem\n", name.c_str());
  ScanLibraryFolder(base + "libraries/", FolderMode::Libraries, 0);
  ScanLibraryFolder(base + "libraries/userlibraries/", FolderMode::Libraries, 0);
  ScanLibraryFolder(base + "libraries/javascript/", FolderMode::ImportFiles, 0);
  ScanLibraryFolder(base + "residents/", FolderMode::Residents, 0);
}

}  // namespace

void InitLibraryModules() {
  InitLibraryFolderLists();
  InitCommandTable();
  InitResidents();
  InitImports();
}

void ResetLibraryModules() {
  ResetLibraryUse();
  ResetImports();
}

void LoadSubsystems() {
  for (std::string& name : Options.Subsystems) {
    name = SubsystemFolderName(name);
    if (DirectoryExists(HomeDirectory + "subsystems/" + name + "/")) {
      LoadSubsystem(name);
    } else if (Options.Standby) {
      WriteSubsystemError(name);
      std::exit(1);
    } else {
      SetCompileErrorFormatted(329, {name});
    }
  }
  BindResidents();
}

void LoadResidentFiles() {
  ScanLibraryFolder("residents/", FolderMode::Residents, 114);
  BindResidents();
}

void LoadLibraryDescriptors() {
  ScanLibraryFolder("libraries/", FolderMode::Libraries, 88);
  ScanLibraryFolder("libraries/userlibraries/", FolderMode::Libraries, 88);
}

bool IsSubsystemUsed(const std::string& name) {
  for (const std::string& used : Options.Subsystems)
    if (strcasecmp(used.c_str(), name.c_str()) == 0) return true;
  return false;
}
