// Library descriptor reader and the command table. The tables below live for the
// whole process; Used, Disabled, Resolved, the use counts and the used-library
// list are per compilation (ResetLibraryUse, ResolveUsedLibraries).
#include "lib/descriptors.h"
#include "base/errors.h"
#include "base/files.h"
#include "base/options.h"
#include "decl/modules.h"
#include "decl/names.h"
#include "emit/escape.h"
#include "emit/output.h"
#include "lib/binary_image.h"
#include "lib/imports.h"
#include "lib/residents.h"
#include <algorithm>
#include <deque>
#include <dirent.h>
#include <list>
#include <sys/stat.h>
#include <unordered_map>
#include <zlib.h>

namespace {

// Owner, StartCommand, EndCommand and LibraryPointers hold addresses of these records, and Data,
// DebugData and the help texts view strings inside them, so a record must stay in place until
// InitCommandTable empties the table.
std::deque<LibraryRecord> Libraries;              // load order; records never move
std::deque<LibraryCommand> CommandStore;          // owns every command record
std::vector<LibraryRecord*> LibraryPointers;      // LibraryList, in load order
// Overloads are found as the neighbours behind their command, so the order matters for more than
// listing; lookups by name go through CommandMap instead.
std::vector<LibraryCommand*> Commands;            // CommandList, in name order
NameIndex<LibraryCommand, &LibraryCommand::Name> CommandMap;  // every command by its name, case-blind
// The overloads of each command asked for, found once in Commands: a call asks
// whenever its count of arguments is not the command's own.
std::unordered_map<const LibraryCommand*, std::vector<LibraryCommand*>> OverloadsOf;
// File names without their folder. InitCommandTable leaves them alone, so emptying the table
// without InitLibraryFolderLists would make the next scan skip the files it has to load again.
std::vector<std::string> LoadedLibraryFiles, LoadedImportFiles, LoadedResidentFiles;
std::list<LibraryRecord*> UsedLibraryList;        // per compilation
std::vector<LibraryRecord*> UsedLibraryCopy;      // the same, for readers
LibraryRecord InternalLibrary;                    // owner of the compile-time functions

// A compressed library larger than this is taken for a damaged header.
constexpr uint32_t MaxUnpackedSize = 64u << 20;

bool SameName(std::string_view a, std::string_view b) { return CaseBlindEqual()(a, b); }

// The order of the names' lower-case texts, without making them.
int CompareNames(std::string_view a, std::string_view b) {
  // Folds A to Z only and compares the rest as unsigned bytes, so a byte above 127 sorts behind
  // every letter: "Zed" comes before "Z\xC4".
  auto lower = [](char c) { return (unsigned char)(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
  for (size_t i = 0, common = std::min(a.size(), b.size()); i < common; ++i) {
    if (a[i] == b[i]) continue;
    unsigned char x = lower(a[i]), y = lower(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  // One name is the start of the other here, and the shorter goes first: "ab" against "ABC" gives
  // -1, equal lengths give 0.
  return a.size() < b.size() ? -1 : a.size() > b.size();
}

// The first eight lower-case characters, first highest and zero-padded: keys
// compare as the names' starts do, since a name holds no zero.
uint64_t OrderKeyOf(std::string_view name) {
  // "AB" and "ab" both become 0x6162000000000000. Names that share their first eight characters
  // share the key, so equal keys decide nothing and CompareNames has to follow.
  uint64_t key = 0;
  for (size_t i = 0; i < 8; ++i) {
    unsigned char c = i < name.size() ? (unsigned char)name[i] : 0;
    key = key << 8 | (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return key;
}

// Stored parameter byte -> kind code of the call compiler; every other byte is an integer.
uint8_t ParameterKind(uint8_t stored) {
  // Indexed by the stored byte less 64: 64 gives 8, 75 gives entry 11, which is 27, and 79 gives
  // the last entry, 34. The assertion ties the table's length to the range tested below.
  static const uint8_t FromSixtyFour[] = {8, 9, 23, 12, 13, 22, 7, 26, 30, 28, 32, 27, 31, 29, 33, 34};
  static_assert(std::size(FromSixtyFour) == 79 - 64 + 1);
  if (stored == 8 || stored == 16) return 14;
  if (stored == 32) return 15;
  if (stored >= 64 && stored <= 79) return FromSixtyFour[stored - 64];
  return 21;
}

void RefuseLibrary(const std::string& path) { SetCompileErrorFormatted(96, {FilePart(path)}); }

// Places the command in name order: from `from` forward, before the first greater name.
size_t InsertCommand(LibraryCommand* command, size_t from) {
  // Returns the place behind the new command, which ReadCommands passes back as the next `from`; a
  // library whose commands are stored in name order is thus merged in one walk over the table. The
  // walk never looks before `from`, so a caller with names in no known order has to pass 0.
  command->OrderKey = OrderKeyOf(command->Name);
  size_t at = from;
  while (at < Commands.size()) {
    uint64_t key = Commands[at]->OrderKey;
    // The keys settle most comparisons without touching the texts. "openwindowa" and "OpenWindowB"
    // both have the key of "openwind", so there the whole names are compared.
    int order = key != command->OrderKey ? (key < command->OrderKey ? -1 : 1)
                                         : CompareNames(Commands[at]->Name, command->Name);
    // A duplicate sets error 95, naming the newcomer's library first and the earlier owner second.
    // The command is still inserted, behind the one already there, so the table and the map stay
    // in step; the pending error then ends the loop in ReadCommands.
    if (order == 0) {
      const LibraryRecord* owner = Commands[at]->Owner;
      SetCompileErrorFormatted(95, {command->Name, command->Owner->Name, owner ? owner->Name : ""});
      ++at;
      break;
    }
    if (order > 0) break;
    ++at;
  }
  Commands.insert(Commands.begin() + long(at), command);
  CommandMap.Add(command);
  // The new command may be an overload of one whose list is already cached. Clearing also ends the
  // life of every reference CommandOverloads has returned.
  OverloadsOf.clear();
  return at + 1;
}

// The header's fixed fields up to the command entries.
void ReadLibraryHeader(ImageCursor& in, LibraryRecord& library) {
  // The fields have no offsets of their own, so they must be read in exactly this order. The
  // cursor is left at the first command entry, where LoadLibraryImage starts ReadCommands.
  library.Name = in.Text();
  library.ExtraByte1 = in.SignedByte();
  int scriptFiles = in.SignedByte();
  // Testing the cursor in each round stops a damaged count, such as 127 in a short header, from
  // adding further empty texts after the header has run out.
  for (int i = 0; i < scriptFiles && !in.HasFailed(); ++i) library.ScriptFiles.push_back(in.Text());
  library.ExtraByte2 = in.SignedByte();
  library.HelpDirectory = in.Text();
  int dependencies = in.SignedByte();
  for (int i = 0; i < dependencies && !in.HasFailed(); ++i) library.Dependencies.push_back(in.Text());
  // The counts are signed bytes, so a stored count above 127 arrives negative. Its loop does not
  // run, and failing the cursor here makes the loader refuse the file.
  if (scriptFiles < 0 || dependencies < 0) in.Fail();
  std::vector<std::string> words;
  for (const std::string& file : library.ScriptFiles)
    if (file.rfind("cordova ", 0) == 0 && !SplitPluginLine(file, words))
      return SetErrorText("Library '" + library.Name + "' names a Cordova plug-in in a form that is not "
                          "'cordova plugin add <id>': " + file);
  // Names are matched without case, so this changes no lookup; it shows in the text of error 110,
  // where a first dependency stored as "Missing" is reported as "MISSING". Later dependencies keep
  // their case.
  if (!library.Dependencies.empty())
    for (char& c : library.Dependencies[0])
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
}

// Appends entries until the header's end or a pending error. False means an entry was cut short or
// had no name; the entries before it stay in the table and the caller reports the file.
bool ReadCommands(ImageCursor& in, LibraryRecord& library) {
  bool debuggerOnly = SameName(library.Name, "debuggerfunctions");
  size_t from = 0;
  while (!in.AtEnd() && !ErrorPending()) {
    LibraryCommand& command = CommandStore.emplace_back();
    command.Name = in.Text();
    int count = in.SignedByte();
    if (count < 0) in.Fail();
    // A negative count has already failed the cursor; taking 0 instead keeps it from turning into
    // an enormous size_t.
    std::string kinds = in.Bytes(size_t(std::max(count, 0)));
    command.Flags = in.Long();
    // A view into library.Image, so the cursor must run over the record's own image and not over
    // the caller's string.
    command.HelpText = in.TextView();
    // The record is still the last in CommandStore and no table points to it yet, so it can simply
    // be dropped.
    if (in.HasFailed() || command.Name.empty()) return CommandStore.pop_back(), false;
    command.Owner = &library;
    command.ParameterCount = count;
    command.Parameters.reserve(kinds.size());
    for (char kind : kinds) command.Parameters.push_back(ParameterKind(uint8_t(kind)));
    // Three parameters and a string result give 8 * 3 + 8 = 32.
    command.ParameterSize = 8 * count + (command.Flags & CommandReturnsString ? 8 : 0);
    command.ExtraFlags = debuggerOnly ? ExtraDebuggerOnly : 0;
    // The end flag wins when both are set, and a later start or end command replaces an earlier
    // one. A count of -1 keeps these records out of the use counting and unchanged by
    // ResetLibraryUse.
    if (command.Flags & CommandEnd) library.EndCommand = &command, command.UseCount = -1;
    else if (command.Flags & CommandStartUp) library.StartCommand = &command, command.UseCount = -1;
    ++library.CommandCount;
    from = InsertCommand(&command, from);
  }
  return true;
}

// Version 3 data is stored complemented and mixed with a running value.
void DescrambleLibraryData(char* data, size_t size, uint32_t sectionLength) {
  // The step depends on the section's length as stored, before padding, so the caller passes that
  // beside the padded size. Words are read and written lowest byte first whatever the machine, and
  // the running value wraps at 32 bits.
  uint32_t running = 0x6D616C77, step = 0x9E3779B9u + sectionLength;
  for (size_t at = 0; at + 4 <= size; at += 4) {
    uint32_t word = 0;
    for (int i = 3; i >= 0; --i) word = word << 8 | uint8_t(data[at + size_t(i)]);
    // Complementing before or after the exclusive-or gives the same word, so this undoes ~(word ^
    // running) with the same running value.
    word = ~word ^ running;
    for (int i = 0; i < 4; ++i) data[at + size_t(i)] = char((word >> (8 * i)) & 0xFF);
    running += step;
  }
}

// One tagged section at the cursor, left in the image (descrambled there) and
// viewed: false when it is not there; failed cursor when truncated.
bool ReadSection(ImageCursor& in, const char* tag, int version, std::string& image, std::string_view& data) {
  // A section starts with twelve bytes: the file tag, the length of the data and the section's own
  // tag. Fewer bytes left count as no section, not as damage.
  if (in.Remaining() < 12) return false;
  if (in.Long() != TagValue("MALW")) return false;
  uint32_t length = in.Long();
  if (in.Long() != TagValue(tag)) return false;
  // Version 3 pads its data to whole words: a length of 35 occupies 36 bytes. The sum is made in
  // size_t so that a length near the 32-bit limit does not wrap where size_t is wider.
  size_t start = in.Offset(), stored = version == 3 ? (size_t(length) + 3) / 4 * 4 : length;
  // True with a failed cursor means the section is there but cut short. `data` is then not set, so
  // callers test HasFailed before using it.
  if (!in.Skip(stored)) return true;
  if (version == 3) DescrambleLibraryData(image.data() + start, stored, length);
  // The view has the stored length, which leaves the padding of version 3 out of the library's
  // text.
  data = std::string_view(image).substr(start, length);
  return true;
}

// The limit is tested before the buffer is made, so a damaged size cannot ask for gigabytes. A
// size that is too small makes uncompress fail, and one that is too large is caught by comparing
// it with the count written.
bool Unpack(std::string_view packed, uint32_t unpackedSize, std::string& out) {
  if (unpackedSize > MaxUnpackedSize) return false;
  out.assign(unpackedSize, '\0');
  uLongf size = unpackedSize;
  int status = uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                          reinterpret_cast<const Bytef*>(packed.data()), uLong(packed.size()));
  return status == Z_OK && size == unpackedSize;
}

// The code sections after the header: DAT1, then optionally DBG1.
bool ReadLibraryData(LibraryRecord& library, size_t from, uint32_t storeFlags, uint32_t unpackedSize,
                     const std::string& path) {
  // False stands for a damaged file, which the caller reports as error 96. A file that ends after
  // its header, or goes on with something other than DAT1, is accepted and has no code.
  ImageCursor in(library.Image, from);
  if (in.HasFailed()) return false;
  if (!ReadSection(in, "DAT1", library.Version, library.Image, library.Data)) return true;
  if (in.HasFailed()) return false;
  if (storeFlags & 1) {
    // Packing is not accepted for version 3. Returning true keeps the caller from also reporting
    // error 96 for the same file.
    if (library.Version == 3) return SetCompileErrorFormatted(307, {FilePart(path)}), true;
    if (!Unpack(library.Data, unpackedSize, library.UnpackedData)) return false;
    // Data now views the record's UnpackedData and no longer its Image. The debug section below is
    // viewed as stored, without unpacking, whatever the store flags say.
    library.Data = library.UnpackedData;
  }
  if (in.AtEnd()) return true;
  std::string_view debugData;
  // The second half catches a cursor that failed while the section's tags were read, where
  // ReadSection itself answers false.
  if (ReadSection(in, "DBG1", library.Version, library.Image, debugData) || in.HasFailed()) {
    if (in.HasFailed()) return false;
    library.DebugData = debugData;
  }
  return true;
}

// A regular file or a link to one: the type the folder listing gives spares a
// stat, except for links and file systems that do not tell.
bool IsRegularEntry(const dirent& entry, const std::string& path) {
  if (entry.d_type == DT_REG) return true;
  return (entry.d_type == DT_LNK || entry.d_type == DT_UNKNOWN) && IsRegularFile(path);
}

// Gives 0 for every tag other than LIB3, LIB4 and LIB5, which the loader turns into error 279.
int VersionOf(uint32_t tag) {
  for (int version : {3, 4, 5}) {
    const char name[] = {'L', 'I', 'B', char('0' + version)};
    if (tag == TagValue(name)) return version;
  }
  return 0;
}

}  // namespace

LibraryNeeds ProgramLibraryNeeds;

void InitLibraryFolderLists() {
  LoadedLibraryFiles.clear();
  LoadedImportFiles.clear();
  LoadedResidentFiles.clear();
}

// Everything that points to a command or library goes together with the records. ResetLibraryUse
// comes last: it walks the tables, by then empty, and drops the used-library lists, which would
// otherwise still point to destroyed records.
void InitCommandTable() {
  Libraries.clear();
  LibraryPointers.clear();
  CommandStore.clear();
  Commands.clear();
  CommandMap.Clear();
  OverloadsOf.clear();
  InternalLibrary = LibraryRecord();
  InternalLibrary.Name = "Internal";
  ResetLibraryUse();
}

void RegisterCompileTimeFunction(const std::string& name, std::string_view help, int argumentCount) {
  LibraryCommand& command = CommandStore.emplace_back();
  command.Name = name;
  command.HelpText = help;
  command.ParameterCount = argumentCount;
  command.Flags = CommandCompileTime;
  // Keeps the function out of the use counting, as for start-up and end commands.
  command.UseCount = -1;
  command.Owner = &InternalLibrary;
  // Registrations come one at a time in no stated order, so each search begins at the front.
  InsertCommand(&command, 0);
}

void LoadLibraryFile(const std::string& path) {
  std::string image;
  if (!ReadWholeFile(path, image)) return RefuseLibrary(path);
  LoadLibraryImage(std::move(image), path);
}

// The file starts with a tag, a length at byte 4, the version tag at 8, the store flags at 12 and
// the unpacked size at 16; the header's fields follow from 20. The length counts from byte 12, so
// 108 puts the header's end at 120, where the code sections begin.
void LoadLibraryImage(std::string image, const std::string& path) {
  ImageCursor in(image);
  // A file without the leading tag is passed over without an error, and so is one that ends before
  // its version tag.
  if (in.Long() != TagValue("MALW")) return;
  uint32_t length = in.Long();
  int version = VersionOf(in.Long());
  if (in.HasFailed()) return;
  if (version == 0) return SetCompileErrorFormatted(279, {FilePart(path)});
  uint32_t storeFlags = in.Long(), unpackedSize = in.Long();
  size_t headerEnd = 12 + size_t(length);
  if (in.HasFailed() || headerEnd > image.size()) return RefuseLibrary(path);
  // The header is read into a local record first, so a file refused up to here leaves nothing in
  // the library list.
  LibraryRecord candidate;
  candidate.Version = version;
  ImageCursor header(image, 20, headerEnd);
  ReadLibraryHeader(header, candidate);
  if (header.HasFailed()) return RefuseLibrary(path);
  LibraryRecord& library = Libraries.emplace_back(std::move(candidate));
  LibraryPointers.push_back(&library);
  // The image has to reach its final place before any view into it is made. The old cursor is used
  // afterwards just for its offset, which is the same in the moved image.
  library.Image = std::move(image);   // help texts and code sections are read in place
  ImageCursor commands(library.Image, header.Offset(), headerEnd);
  // The commands come first, and the code sections are read only if they were readable. A file
  // refused here keeps its record and the commands already placed; the error is what tells the
  // caller.
  bool readable = ReadCommands(commands, library) &&
                  ReadLibraryData(library, headerEnd, storeFlags, unpackedSize, path);
  if (!readable) RefuseLibrary(path);
}

void ScanLibraryFolder(const std::string& folder, FolderMode mode, int errorCode) {
  // The parts are joined as they stand, so `folder` has to end with a slash for the file names
  // below to be right.
  std::string path = HomeDirectory + folder;
  DIR* directory = opendir(path.c_str());
  if (!directory) {
    // An error code of 0 marks a folder that may be missing.
    if (errorCode) SetError(errorCode);
    return;
  }
  std::vector<std::string>& loaded = mode == FolderMode::Libraries     ? LoadedLibraryFiles
                                     : mode == FolderMode::ImportFiles ? LoadedImportFiles
                                                                       : LoadedResidentFiles;
  while (dirent* entry = readdir(directory)) {
    std::string name = entry->d_name, file = path + name;
    if (!IsRegularEntry(*entry, file)) continue;
    if (mode == FolderMode::Residents && SameName(name, Options.IgnoreResident)) continue;
    auto same = [&](const std::string& other) { return SameName(other, name); };
    if (std::any_of(loaded.begin(), loaded.end(), same)) continue;
    // Recorded before loading, so a file that turns out to be damaged also shadows one of the same
    // name in a later folder.
    loaded.push_back(name);
    if (mode == FolderMode::Libraries) LoadLibraryFile(file);
    else if (mode == FolderMode::ImportFiles) LoadImportFile(file);
    else LoadResidentFile(file);
  }
  closedir(directory);
  // Repeated after every scan because the command may have come with any of them; setting the bit
  // again changes nothing. ResetLibraryUse leaves this bit alone.
  if (LibraryCommand* chr = CommandMap.Find("chr")) chr->ExtraFlags |= ExtraFoldsChr;
}

LibraryCommand* FindLibraryCommand(const HashedName& name) {
  if (PrefixPending()) return nullptr;   // `M::name` names a module's item, never a command
  LibraryCommand* command = CommandMap.Find(name);   // case-blind: no lower-case copy
  if (!command) return nullptr;
  // The table keeps a disabled library's commands, so the mark is tested at each lookup and
  // ResetLibraryUse can bring them back.
  if (command->Owner && command->Owner->Disabled) return nullptr;
  if (command->Flags & (CommandStartUp | CommandEnd | CommandOverload)) return nullptr;
  return command;
}

LibraryCommand* UseLibraryCommand(const HashedName& name) {
  LibraryCommand* command = FindLibraryCommand(name);
  if (!command) return nullptr;
  if (command->UseCount >= 0) ++command->UseCount;
  // A dry run still counts the use, but must not pull the library into the program.
  if (DryRunDepth <= 0 && command->Owner) command->Owner->Used = true;
  return command;
}

// The first call searches the table from its start and keeps the run of overload records directly
// behind the command, as Mid2 behind Mid. A command without overloads, or outside the table, gets
// an empty list that is cached too. The reference holds until the next InsertCommand or
// InitCommandTable.
const std::vector<LibraryCommand*>& CommandOverloads(const LibraryCommand* command) {
  auto [entry, isNew] = OverloadsOf.try_emplace(command);
  if (!isNew) return entry->second;
  auto at = std::find(Commands.begin(), Commands.end(), command);
  if (at != Commands.end())
    for (++at; at != Commands.end() && ((*at)->Flags & CommandOverload); ++at) entry->second.push_back(*at);
  return entry->second;
}

LibraryRecord* FindLibrary(const std::string& name) {
  for (LibraryRecord* library : LibraryPointers)
    if (SameName(library->Name, name)) return library;
  return nullptr;
}

// A name that is not loaded is ignored, which lets ResolveUsedLibraries mark its fixed names
// without asking whether they exist.
void MarkLibraryUsed(const std::string& name) {
  if (LibraryRecord* library = FindLibrary(name)) library->Used = true;
}

// Hides the library's commands from FindLibraryCommand. Resolving looks at Used alone, so another
// library's dependency can still bring it in.
void DisableLibrary(const std::string& name) {
  if (LibraryRecord* library = FindLibrary(name)) library->Disabled = true;
}

void ResetLibraryUse() {
  for (LibraryRecord* library : LibraryPointers) library->Used = library->Disabled = false;
  // Not in LibraryPointers, so the loop above does not reach it.
  InternalLibrary.Used = false;
  for (LibraryCommand* command : Commands) {
    // Counts of -1 are marks and not counts, and have to survive.
    if (command->UseCount > 0) command->UseCount = 0;
    // These two ExtraFlags bits belong to one compilation; the loader's 0x8 and 0x200 last as long
    // as the table.
    command->ExtraFlags &= ~uint32_t(0x80 | 0x100);
  }
  UsedLibraryList.clear();
  UsedLibraryCopy.clear();
  ProgramLibraryNeeds = {};
}

namespace {

using UsedNode = std::list<LibraryRecord*>::iterator;

// Each library stands before those it needs; a walk from the end meets every
// dependency before the library that needs it.
void ResolveLibrary(LibraryRecord* library, UsedNode after, bool hasAfter) {
  // A new entry goes directly behind the library that asked for it, ahead of everything placed
  // earlier, so a dependency already in the list stays behind its new user. If A needs C and B,
  // and B needs C, the list grows from A, C to A, B, C. The list's iterators stay valid through
  // these insertions, which the recursion relies on.
  if (!library->Used || library->Resolved || ErrorPending()) return;
  UsedNode node = after;
  bool hasNode = hasAfter;
  // "Library" is not placed here: its dependencies go where it would have stood, and
  // ResolveUsedLibraries inserts it once the list is complete.
  if (!SameName(library->Name, "Library")) {
    node = UsedLibraryList.insert(hasAfter ? std::next(after) : UsedLibraryList.begin(), library);
    hasNode = true;
    // Set before the dependencies are visited, so a library that is reached again through its own
    // dependencies returns at once.
    library->Resolved = true;
  }
  for (const std::string& dependency : library->Dependencies) {
    bool found = false;
    for (LibraryRecord* other : LibraryPointers) {
      if (!SameName(other->Name, dependency)) continue;
      found = true;
      // A dependency counts as used from here on, even if the program calls none of its commands;
      // without the mark the call below would return at once.
      other->Used = true;
      ResolveLibrary(other, node, hasNode);
    }
    if (!found) return SetCompileErrorFormattedAlways(110, {dependency, library->Name});
  }
}

}  // namespace

void ResolveUsedLibraries(bool withDebugger) {
  const LibraryNeeds& needs = ProgramLibraryNeeds;
  // Cleared on each call, so the list can be built again within one compilation after more
  // libraries have been marked.
  for (LibraryRecord* library : LibraryPointers) library->Resolved = false;
  if (withDebugger)
    for (const char* name : {"Array", "Date", "Memory", "String", "StringExtension", "Map",
                             "Network", "CipherMD5", "Gadget", "Window"})
      MarkLibraryUsed(name);
  if (needs.Arrays) MarkLibraryUsed("Array");
  if (needs.Lists) MarkLibraryUsed("LinkedList");
  if (needs.Maps) MarkLibraryUsed("Map");
  if (needs.Runtime) MarkLibraryUsed("Runtime");
  UsedLibraryList.clear();
  // Each library not yet placed goes to the front, so unrelated libraries stand in reverse load
  // order and a walk from the end meets them in load order.
  for (LibraryRecord* library : LibraryPointers)
    if (library->Used && !library->Resolved) ResolveLibrary(library, UsedLibraryList.end(), false);
  LibraryRecord* libraryLibrary = FindLibrary("Library");
  if (libraryLibrary && libraryLibrary->Used) {
    auto object = std::find_if(UsedLibraryList.begin(), UsedLibraryList.end(),
                               [](LibraryRecord* l) { return SameName(l->Name, "Object"); });
    // Placed directly before "Object", so writers that walk from the end emit Object's code first
    // and that of "Library" right after it.
    if (object != UsedLibraryList.end()) UsedLibraryList.insert(object, libraryLibrary);
  }
  UsedLibraryCopy.assign(UsedLibraryList.begin(), UsedLibraryList.end());
}

const std::vector<LibraryRecord*>& UsedLibraries() { return UsedLibraryCopy; }
const std::vector<LibraryCommand*>& CommandList() { return Commands; }
const std::vector<LibraryRecord*>& LibraryList() { return LibraryPointers; }

std::string LibraryDebugTexts() {
  std::string text;
  for (LibraryRecord* library : UsedLibraryCopy)
    if (!library->DebugData.empty()) text.append(library->DebugData) += '\n';
  return text;
}

// SystemBase leads even when nothing marked it used, and is skipped in the walk so that it appears
// once. The others follow from the list's end, dependencies before the libraries that need them.
std::string LibraryExpressionTexts() {
  LibraryRecord* base = FindLibrary("SystemBase");
  std::string text;
  if (base) text.append(base->Data) += '\n';
  for (auto at = UsedLibraryCopy.rbegin(); at != UsedLibraryCopy.rend(); ++at)
    if (*at != base) text.append((*at)->Data) += '\n';
  return text;
}

// Walks from the end so that a library's start function runs after those of the libraries it
// needs.
std::string LibraryStartCalls() {
  std::string text;
  for (auto at = UsedLibraryCopy.rbegin(); at != UsedLibraryCopy.rend(); ++at)
    if ((*at)->StartCommand) text += "mallow_" + (*at)->StartCommand->Name + "();\n";
  return text;
}

std::string LibraryPageTags(const std::string& libraryPath) {
  std::vector<std::string> written;
  std::string tags;
  for (auto at = UsedLibraryCopy.rbegin(); at != UsedLibraryCopy.rend(); ++at)
    for (const std::string& file : (*at)->ScriptFiles) {
      if (file.rfind("cordova ", 0) == 0) continue;
      // Libraries may share a file. The first mention wins, which is that of the dependency, and
      // names are compared exactly, case included.
      if (std::find(written.begin(), written.end(), file) != written.end()) continue;
      written.push_back(file);
      std::string href = HtmlText(libraryPath + file);
      tags += file.find(".css") != std::string::npos
                  ? "<link rel=\"stylesheet\" href=\"" + href + "\" type=\"text/css\"/>\n"
                  : "<script type=\"text/javascript\" src=\"" + href + "\"></script>\n";
    }
  return tags;
}

// The counterpart of LibraryPageTags, which skips these lines. Repeated lines are kept, in the
// order of the used-library list.
std::vector<std::string> LibraryPluginLines() {
  std::vector<std::string> lines;
  for (LibraryRecord* library : UsedLibraryCopy)
    for (const std::string& file : library->ScriptFiles)
      if (file.rfind("cordova ", 0) == 0) lines.push_back(file);
  return lines;
}

std::vector<std::string> FunctionListLines() {
  std::vector<std::string> lines;
  const uint32_t hidden = CommandStartUp | CommandEnd | CommandOverload | CommandDeprecated;
  for (const LibraryCommand* command : Commands) {
    if (command->Flags & hidden) continue;
    std::string& line = lines.emplace_back(command->Name);
    if (!command->HelpText.empty()) line.append(" ").append(command->HelpText);
  }
  return lines;
}

// Goes through FindLibraryCommand, so disabled libraries and overload names give an empty answer
// too. A library that states no help folder uses its own name.
std::string CommandHelpDirectory(const std::string& name) {
  const LibraryCommand* command = FindLibraryCommand(name);
  if (!command || !command->Owner || (command->Flags & CommandDeprecated)) return {};
  const LibraryRecord* library = command->Owner;
  return library->HelpDirectory.empty() ? library->Name : library->HelpDirectory;
}

namespace {

// The placeholder argument of the test source for one parameter kind; empty: none.
const char* TestPlaceholder(uint8_t kind) {
  switch (kind) {
    case 7: case 32: return "TestStructure";
    case 8: return "a$";
    case 14: case 28: return "List()";
    case 15: case 26: return "Array()";
    case 22: case 30: return "Map()";
    // An empty text makes CommandTestLines leave the argument out, comma included.
    case 27: case 29: case 31: case 33: case 34: return "";
    default: return "a";
  }
}

}  // namespace

std::vector<std::string> CommandTestLines() {
  std::vector<std::string> lines;
  for (const LibraryCommand* command : Commands) {
    if (!command->Owner || (command->Flags & (CommandCompileTime | CommandStartUp | CommandEnd))) continue;
    std::string name = command->Name;
    if (command->Flags & CommandOverload) {
      // An overload is tested under the name of its command, so its last character goes, and one
      // more if that is a digit: "Fill2" and "Fill12" both become "Fill".
      if (!name.empty()) name.pop_back();
      if (!name.empty() && name.back() >= '0' && name.back() <= '9') name.pop_back();
    }
    std::string arguments;
    for (uint8_t kind : command->Parameters) {
      std::string placeholder = TestPlaceholder(kind);
      if (placeholder.empty()) continue;
      arguments += (arguments.empty() ? "" : ",") + placeholder;
    }
    lines.push_back(name + "(" + arguments + ")");
  }
  return lines;
}
