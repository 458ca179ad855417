// The library viewer's plug-ins: loading, checking and the log of their
// problems. A plug-in exports C functions taking and giving pointer-sized
// integers; "InitLibraryPlugin" writes the library id it serves into a buffer
// of 2,000 bytes.
#include "libraryplugins.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <list>
#include <memory>

#include "paneltools.h"
#include "platform/gui/gadgets.h"
#include "platform/system/files.h"
#include "platform/system/sharedlibrary.h"

namespace {

using PluginInit = intptr_t (*)(intptr_t);
using PluginDisplay = intptr_t (*)(intptr_t, intptr_t, intptr_t);
using PluginObject = intptr_t (*)(intptr_t);
using PluginSize = intptr_t (*)(intptr_t, intptr_t, intptr_t);
using PluginEnd = intptr_t (*)();

// Finds, checks and loads the viewer plug-ins, then wraps their C functions in LibraryViewerPlugin
// entries. LoadLibraryViewerPlugins lists the folder once and gives each file to LoadPlugin, which
// opens it, asks for its id, tests its functions and adds it to LibraryViewerList. Libraries holds
// the matching shared libraries, because the entries keep bare function pointers into them.
// UnloadLibraryViewerPlugins therefore ends the viewers, drops the entries and closes the
// libraries in that order.
constexpr size_t IdBufferSize = 2000;

bool PluginsLoaded = false;  // the folder was read in this run
std::string LogFile;         // the plug-in file the log's last section named; "" before the first message
std::string LogPath;
std::list<std::unique_ptr<pl::SharedLibrary>> Libraries;  // the loaded plug-ins, kept open until shutdown

// The log is rewritten whole for each message: the first one starts a new text with the date,
// later ones read the file back and append. A section heading appears when the plug-in differs
// from that of the message before, so several messages about one file share a heading.
void WriteLog(const std::string& plugin, const std::string& message) {
  std::string text;
  if (LogFile.empty()) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[64];
    std::strftime(date, sizeof date, "Date: %m/%d/%Y - %H:%M:%S", &local);
    text = "TorvaneDebugger - LibraryViewerPlugin - Log\n" + std::string(date) + "\n";
  } else {
    auto old = pl::ReadFileBytes(LogPath);
    // When the log cannot be read back the message is dropped, rather than replacing the earlier
    // ones.
    if (!old) return;
    text = *old;
  }
  if (plugin != LogFile) text += "\n====== FILE : " + plugin + " =======\n", LogFile = plugin;
  pl::WriteFileBytes(LogPath, text + message + "\n");
}

// Opens a plug-in file when it is a regular file (no link) that others may not
// write; the check and the load are of the same open file.
bool OpenCheckedPlugin(const std::string& path, pl::SharedLibrary& library) {
  // O_NOFOLLOW makes the open fail when the last part of the path is a link; links in the folders
  // above were resolved by LoadLibraryViewerPlugins.
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool isSafe = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && !(info.st_mode & S_IWOTH);
  // Loading through the descriptor's path takes the file just checked, even if another one has
  // since been put under the same name. The descriptor must stay open until the load is done.
  bool isOpen = isSafe && library.Open("/proc/self/fd/" + std::to_string(fd));
  close(fd);
  return isOpen;
}

// For a text of blanks alone the first erase removes everything, and the second gets npos + 1,
// which is 0, and so works on an empty text too.
std::string Trimmed(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// On every early return the unique_ptr drops the library again; it moves into Libraries when all
// checks have passed.
void LoadPlugin(const std::string& path) {
  auto library = std::make_unique<pl::SharedLibrary>();
  if (!OpenCheckedPlugin(path, *library)) {
    bool refused = pl::FileSize(path) >= 0;
    WriteLog(path, refused ? "Cannot load the DLL! (not a regular file, or writable by others)" : "Cannot load the DLL!");
    return;
  }
  auto init = library->Lookup<PluginInit>("InitLibraryPlugin");
  if (!init) return WriteLog(path, "Function: InitLibraryPlugin(*IdBuffer)"), WriteLog(path, "  Init function missing! Not a valid LibraryViewer Plugin DLL.");
  bool isInitialized = false;
  // The init function runs before the other exports are looked up, so a plug-in refused further
  // down has already been started.
  std::string id = ReadLibraryPluginId(init, isInitialized);
  if (!isInitialized)
    return WriteLog(path, "Function: InitLibraryPlugin(*IdBuffer)"), WriteLog(path, "  Returnvalue was 0! Plugin not correctly initialized.");
  if (id.empty())
    return WriteLog(path, "Function: InitLibraryPlugin(*IdBuffer)"),
           WriteLog(path, "  *IdBuffer is empty. A Library ID String must be put there.");
  auto display = library->Lookup<PluginDisplay>("DisplayObject");
  auto remove = library->Lookup<PluginObject>("RemoveObject");
  auto width = library->Lookup<PluginObject>("GetObjectWidth"), height = library->Lookup<PluginObject>("GetObjectHeight");
  auto setSize = library->Lookup<PluginSize>("SetObjectSize");
  auto events = library->Lookup<PluginSize>("ProcessEvents");
  auto end = library->Lookup<PluginEnd>("EndViewer");
  bool isValid = true;
  const char* missing = "  Required Function missing! Cannot use this plugin";
  if (!display) WriteLog(path, "Function: DisplayObject(WindowID, *data, size)"), WriteLog(path, missing), isValid = false;
  if (!remove) WriteLog(path, "Function: RemoveObject(*Object)"), WriteLog(path, missing), isValid = false;
  // The size functions are needed just when SetObjectSize is missing. With it, a missing one is
  // logged as ignored and the plug-in stays usable.
  for (auto [function, name] : {std::pair{width, "Function: GetObjectWidth(*Object)"}, {height, "Function: GetObjectHeight(*Object)"}}) {
    if (function) continue;
    WriteLog(path, name);
    if (setSize) {
      WriteLog(path, "  SetObjectSize() is already implemented. This function is ignored.");
    } else {
      WriteLog(path, missing), WriteLog(path, "  Optionally, SetObjectSize() could be implemented instead.");
      isValid = false;
    }
  }
  if (!isValid) {
    // The plug-in was initialized, so it gets its closing call while its library is still loaded.
    if (end) end();
    return;
  }
  LibraryViewerPlugin viewer;
  viewer.LibraryId = id;
  // Marks the entry as a plug-in, which keeps FindLibraryViewer from attaching built-in functions
  // to it.
  viewer.Library = 1;
  viewer.DisplayObject = [display](LibraryViewerPlugin&, int container, const void* data, int64_t size) {
    intptr_t window = reinterpret_cast<intptr_t>(pl::GadgetNative(container));
    return reinterpret_cast<void*>(display(window, reinterpret_cast<intptr_t>(data), intptr_t(size)));
  };
  viewer.RemoveObject = [remove](void* object) { remove(reinterpret_cast<intptr_t>(object)); };
  // Set as a pair or not at all, so a caller that has one may use the other.
  if (width && height) {
    viewer.GetObjectWidth = [width](void* object) { return int(width(reinterpret_cast<intptr_t>(object))); };
    viewer.GetObjectHeight = [height](void* object) { return int(height(reinterpret_cast<intptr_t>(object))); };
  }
  if (setSize)
    viewer.SetObjectSize = [setSize](void* object, int w, int h) { setSize(reinterpret_cast<intptr_t>(object), w, h); };
  if (events)
    viewer.ProcessEvents = [events](void* object, int gadget, int type) { events(reinterpret_cast<intptr_t>(object), gadget, type); };
  if (end) viewer.EndViewer = [end] { end(); };
  LibraryViewerList.push_back(std::move(viewer));
  // Must outlive the entry above, whose lambdas call straight into this library.
  Libraries.push_back(std::move(library));
}

}  // namespace

// The id the plug-in wrote, read within the buffer: a plug-in that fills every
// byte gives all 2,000 of them, never more.
std::string ReadLibraryPluginId(intptr_t (*Init)(intptr_t), bool& IsInitialized) {
  std::vector<char> buffer(IdBufferSize + 2, '\0');
  // Blanks go to the even bytes and zeros stay at the odd ones, so an untouched buffer reads as
  // one blank and trims to an empty id. A plug-in that writes "AB" without a terminator gives "AB
  // " and, trimmed, "AB". The two spare bytes past the limit stay zero.
  for (size_t k = 0; k < IdBufferSize; k += 2) buffer[k] = ' ';
  IsInitialized = Init(reinterpret_cast<intptr_t>(buffer.data())) != 0;
  return Trimmed(std::string(buffer.data(), strnlen(buffer.data(), IdBufferSize)));
}

void LoadLibraryViewerPlugins(const std::string& Installation) {
  if (PluginsLoaded) return;
  // Set before the work, so a folder that cannot be resolved is not tried again in this run.
  PluginsLoaded = true;
  char resolved[PATH_MAX];
  if (!realpath(Installation.c_str(), resolved)) return;
  std::string Folder = std::string(resolved) + "/debugger/";
  std::vector<std::string> names;
  for (const pl::DirectoryEntry& entry : pl::ListDirectory(Folder))
    if (!entry.isDirectory && entry.name.size() > 3 && entry.name.compare(entry.name.size() - 3, 3, ".so") == 0) names.push_back(entry.name);
  LogPath = Folder + "LibraryViewer.log";
  // The log of an earlier run goes, so a log file found afterwards tells of problems in this run.
  std::remove(LogPath.c_str());
  for (const std::string& name : names) LoadPlugin(Folder + name);
}

LibraryViewerPlugin* FindLibraryViewer(const std::string& LibraryId) {
  for (LibraryViewerPlugin& viewer : LibraryViewerList) {
    if (viewer.LibraryId != LibraryId) continue;
    // Built-in entries get their functions at the first lookup; a plug-in has Library set and is
    // left as it is. The pointer returned leads into LibraryViewerList and ends with
    // UnloadLibraryViewerPlugins.
    if (!viewer.Library && !viewer.DisplayObject) AttachBuiltinLibraryViewer(viewer);
    return &viewer;
  }
  return nullptr;
}

// PluginsLoaded stays true, so the plug-ins are not read again afterwards. Objects still shown
// must be removed before this, since their viewers are gone after it.
void UnloadLibraryViewerPlugins() {
  for (LibraryViewerPlugin& viewer : LibraryViewerList)
    if (viewer.EndViewer) viewer.EndViewer();
  LibraryViewerList.clear();
  Libraries.clear();
}
