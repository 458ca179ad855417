// Library descriptors and the command table: the descriptors of the installation
// and of the selected subsystems are loaded once per process; the use marks, the
// disabled marks and the ordered list of used libraries live per compilation.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "decl/names.h"

struct LibraryRecord;

// Flag bits of a stored command.
constexpr uint32_t CommandReturnsString = 0x10;
constexpr uint32_t CommandCompileTime = 0x80;
constexpr uint32_t CommandHasDebugVariant = 0x100;
constexpr uint32_t CommandStartUp = 0x200;
constexpr uint32_t CommandEnd = 0x400;
constexpr uint32_t CommandOverload = 0x2000;
constexpr uint32_t CommandDeprecated = 0x80000000u;
// The command waits for something (the next event): its script function returns a
// promise, which the call awaits.
constexpr uint32_t CommandWaits = 0x1000000;
// ExtraFlags bits set by the loader.
constexpr uint32_t ExtraFoldsChr = 0x8;
constexpr uint32_t ExtraDebuggerOnly = 0x200;

struct LibraryCommand {
  std::string Name;                 // as stored; the script name is "mallow_" + Name
  std::string_view HelpText;        // the syntax line shown to the IDE, in the library's image
  int UseCount = 0;                 // per compilation; -1 for start-up and end commands
  LibraryRecord* Owner = nullptr;   // the "Internal" pseudo-library for the compile-time functions
  int ParameterCount = 0;
  uint32_t Flags = 0;               // as stored
  uint32_t ExtraFlags = 0;
  std::vector<uint8_t> Parameters;  // kind codes, translated from the stored bytes
  int ParameterSize = 0;            // 8 per parameter, plus 8 for a string result
  uint64_t OrderKey = 0;            // the name's first eight characters in lower case, set when placed
};

struct LibraryRecord {
  std::string Name;
  int Version = 0;                      // 3, 4 or 5
  int CommandCount = 0;
  LibraryCommand* StartCommand = nullptr;
  LibraryCommand* EndCommand = nullptr;
  std::string Image;                    // the descriptor file, which Data, DebugData and help texts view
  std::string UnpackedData;             // the JavaScript of a packed library, which Data views
  std::string_view Data;                // the library's JavaScript, unpacked
  std::string_view DebugData;           // the debugger's JavaScript, or empty
  std::vector<std::string> ScriptFiles; // page scripts and styles, and "cordova " plug-in lines
  std::vector<std::string> Dependencies;
  std::string HelpDirectory;
  int8_t ExtraByte1 = 0, ExtraByte2 = 0;  // kept as read, not interpreted
  bool Used = false;                    // per compilation
  bool Disabled = false;                // per compilation (DisableTorvLibrary)
  bool Resolved = false;                // per ResolveUsedLibraries
};

// Start-up: the loaded-file lists, then the command table (emptied).
void InitLibraryFolderLists();
void InitCommandTable();
// A compile-time function: a command of the "Internal" pseudo-library, which is
// in no library list, so using it never loads a library. Placed in name order.
// The help text is kept as a view: a literal.
void RegisterCompileTimeFunction(const std::string& name, std::string_view help, int argumentCount);

// Reads one descriptor; error 96 / 279 / 307 / 95 as the file deserves.
void LoadLibraryFile(const std::string& path);
// The same for a file already read; the path only names it in messages.
void LoadLibraryImage(std::string image, const std::string& path);
// Every file of a folder of the installation. Skips files already loaded under
// the same name, so an earlier (subsystem) folder shadows a later one.
enum class FolderMode { Libraries, ImportFiles, Residents };
void ScanLibraryFolder(const std::string& folder, FolderMode mode, int errorCode);

// Command lookup without case; none while a module prefix is pending, for
// disabled libraries and for start-up, end and overload records. The name's
// hash serves the other tables too.
LibraryCommand* FindLibraryCommand(const HashedName& name);
// Finds the command and marks its library used (unless in a dry run).
LibraryCommand* UseLibraryCommand(const HashedName& name);
// The overload variants that follow a command in name order.
const std::vector<LibraryCommand*>& CommandOverloads(const LibraryCommand* command);
LibraryRecord* FindLibrary(const std::string& name);
void MarkLibraryUsed(const std::string& name);
void DisableLibrary(const std::string& name);

void ResetLibraryUse();
// What the compiled program uses that needs a library of its own: set by the
// array, list, map and Runtime declarations; per compilation (ResetLibraryUse).
struct LibraryNeeds {
  bool Arrays = false, Lists = false, Maps = false, Runtime = false;
};
extern LibraryNeeds ProgramLibraryNeeds;
// Orders the used libraries with their dependencies (error 110 for a missing one),
// after adding those of the debugger and of ProgramLibraryNeeds.
void ResolveUsedLibraries(bool withDebugger);
const std::vector<LibraryRecord*>& UsedLibraries();

// Texts for the writers: the head's library code (base first, once), the start
// calls of mallow_InitFunctions, the page's script and style tags, and the
// plug-in lines of used libraries.
std::string LibraryDebugTexts();
std::string LibraryExpressionTexts();
std::string LibraryStartCalls();
std::string LibraryPageTags(const std::string& libraryPath);
std::vector<std::string> LibraryPluginLines();

// Standby answers and the test source.
std::vector<std::string> FunctionListLines();
// The help folder of a command, or empty when no command has this name.
std::string CommandHelpDirectory(const std::string& name);
std::vector<std::string> CommandTestLines();

const std::vector<LibraryCommand*>& CommandList();
const std::vector<LibraryRecord*>& LibraryList();
