// Copies beside the page that web builds and app builds share: the program's
// resource folder and the runtime libraries of the installation.
#include "app/app.h"
#include "base/errors.h"
#include "base/files.h"
#include "base/options.h"
#include "base/protocol.h"

// Copies two folders into the web directory: the program's resource folder, under its own last
// path part, and the installation's JavaScript libraries, under the path set in the options. The
// two functions do not depend on each other. Neither returns a result; a failed copy is reported
// as a compile error.
void CopyResourceDirectory(const std::string& webDirectory) {
  PrintUnlessQuiet("Copying resource directory (%s)...\n", Options.ResourceDirectory.c_str());
  std::string folder = Options.ResourceDirectory;
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  std::string source = JoinPath(SourceDirectory, folder);
  // The trailing separators are gone by now, so "data/res/" is copied to "res" below the web
  // directory.
  std::string target = JoinPath(webDirectory, FilePart(folder));
  if (!CopyDirectory(source, target, "*", CopyRecursive | CopyOnlyWithin)) SetCompileErrorFormattedAlways(328, {source});
}

void CopyRuntimeLibraries(const std::string& webDirectory) {
  ReportCreatingApp(20);
  std::string destination = JoinPath(webDirectory, Options.CopyLibrariesPath);
  if (Options.Android || Options.IOS)
    PrintUnlessQuiet("Copying javascript dependencies...\n");
  else
    PrintUnlessQuiet("Copying javascript dependencies to '%s'...\n", destination.c_str());
  MakeFolders(destination);
  // HomeDirectory is joined without a separator, so it must already end with one.
  if (!CopyDirectory(HomeDirectory + "libraries/javascript", destination, "*", CopyRecursive))
    SetCompileErrorFormattedAlways(311, {destination});
}
