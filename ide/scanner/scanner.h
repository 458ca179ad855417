// Source scanner: turns source text into per-line chains of items, keeps the
// keyword and function tables and per-module name indexes, and answers the type
// and member questions of auto-complete and quick help. Headless: the editor is
// reached through SourceText, the compiler through CompilerMemberQuery.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "scanstorage.h"
#include "sourcetext.h"

// ---------------------------------------------------------------- scan items

// Kinds of scanned items. 6 is never an item kind: it numbers the Import slot.
enum ScanItemKind : uint8_t {
  ItemVariable = 0,
  ItemArray = 1,
  ItemList = 2,
  ItemMap = 3,
  ItemProcedure = 4,
  ItemMacro = 5,
  ItemConstant = 7,
  ItemDeclareModule = 8,
  ItemPrototype = 9,
  ItemStructure = 10,
  ItemInterface = 11,
  ItemLabel = 12,
  ItemDeclare = 13,
  ItemInlineCodeStart = 14,
  ItemFoldStart = 15,
  ItemFoldEnd = 16,
  ItemMacroEnd = 17,
  ItemProcedureEnd = 18,
  ItemInlineCodeEnd = 19,
  ItemDefaultType = 20,
  ItemKeyword = 21,
  ItemMarkerComment = 22,
  ItemIssue = 23,
  ItemCall = 24,
  ItemDeclareModuleEnd = 25,
  ItemModule = 26,
  ItemModuleEnd = 27,
  ItemUseModule = 28,
  ItemUnuseModule = 29,
};
const char* ScanItemKindName(int kind);  // "ItemVariable", ... for dumps

// Scopes stored in the Value of variable-like items.
enum ScanScope : int {
  ScopePlain = -1,
  ScopeGlobal = 1,
  ScopeProtected = 3,
  ScopeStatic = 4,
  ScopeShared = 5
};

// One scanned item; owned by the ScanLineEntry whose chain holds it. Items come
// from the item pool (AddScanItem) and hold their links and texts compactly; a
// line has a few items, so walks backwards find an item's predecessor from the
// line's first item (PreviousInLine). The line of an item is known to the walk
// that reaches it, and a module index keeps it with the entry (IndexedItem).
struct ScanItem {
  ItemLink Next;          // next item of the same line
  ScanString Name;        // name as written
  ScanString TypeText;    // type or parameter text
  int32_t Value = 0;      // scope, keyword number, definition flag, issue
  uint8_t Kind = 0;       // a ScanItemKind

 private:
  bool hasModulePrefix_ = false;  // the prefix table holds an entry for this item

 public:
  int16_t Position = -1;  // byte offset in the line (low 16 bits), -1: none
  int16_t Length = -1;    // byte length of the item's text, -1: none
  int16_t FullLength = 0; // calls, structures, interfaces: whole construct

  ScanItem() = default;
  ScanItem(const ScanItem&) = delete;  // a copy would share the prefix entry
  ScanItem& operator=(const ScanItem&) = delete;
  ~ScanItem() {
    if (hasModulePrefix_) SetModulePrefix({});
  }

  // The module written before "::", "" when none. Few items have one, so the
  // texts live in a table beside the pool, keyed by the item's pool number.
  const ScanString& ModulePrefix() const;
  void SetModulePrefix(std::string_view module);
};
static_assert(sizeof(ScanItem) == 24, "a large source holds hundreds of thousands of items");
size_t ModulePrefixCount();  // items that hold a module prefix now

// The item pool: blocks of 4096 item slots, each block aligned to
// BlockAlignment with its header in the first slot, so that an item's number
// follows from its address and a block is a whole number of pages.
namespace scanpool {
constexpr size_t BlockAlignment = size_t(256) << 10;
constexpr uint32_t BlockShift = 12;
constexpr uint32_t ItemsPerBlock = uint32_t(1) << BlockShift;  // the header's slot included
constexpr size_t MaxBlocks = size_t(1) << (32 - BlockShift);
static_assert(ItemsPerBlock * sizeof(ScanItem) <= BlockAlignment);
static_assert(ItemsPerBlock * sizeof(ScanItem) % 4096 == 0, "a block fills its last page");
extern ScanItem* BlockItems[MaxBlocks];  // the header's slot of each block, null: none
}  // namespace scanpool

inline ScanItem* PoolItemOfNumber(uint32_t number) {
  if (number == 0) return nullptr;
  number--;
  return scanpool::BlockItems[number >> scanpool::BlockShift] + (number & (scanpool::ItemsPerBlock - 1));
}

// An item that a module index or the issue chain holds, with its line: the
// index keeps both in one value (the line in the high 32 bits, the item's pool
// number in the low ones).
struct IndexedItem {
  ScanItem* Item = nullptr;
  int Line = 0;
  operator ScanItem*() const { return Item; }
  ScanItem* operator->() const { return Item; }
};

inline int64_t ModuleIndexValue(const ScanItem* item, int line) {
  return int64_t(uint64_t(uint32_t(line)) << 32 | PoolNumberOfItem(item));
}
inline IndexedItem ModuleIndexEntry(int64_t value) {
  return {PoolItemOfNumber(uint32_t(uint64_t(value))), int(uint64_t(value) >> 32)};
}

// One line of a scan. A line has few items, so its last one is found by a walk
// (PreviousInLine); the scanner, which appends to a line, remembers it.
struct ScanLineEntry {
  ItemLink FirstItem;
  // The line opens, closes or uses a module or a macro: walks that look for the
  // module around a line skip every other line.
  bool HasModuleItem = false;
  // Items of the procedure browser's kinds on the line (a module, procedure or
  // macro opening or closing it, a marker or issue comment), counted up to
  // MaxOutlineItems: its walk over a large source skips every other line and
  // leaves a line once it has seen them all.
  uint8_t OutlineItems = 0;
};
static_assert(sizeof(ScanLineEntry) == 8, "a large source has a hundred thousand lines");
constexpr uint8_t MaxOutlineItems = 255;  // a line with more is walked to its end
bool IsOutlineKind(int kind);              // counted in OutlineItems

// ----------------------------------------------------------- name index tree

// One node of a radix tree keyed by lower-cased names; values are non-zero.
struct NameIndexNode {
  std::string Fragment;                  // key piece this node adds to its parent's
  NameIndexNode* Child = nullptr;        // first node of the level below
  NameIndexNode* NextSibling = nullptr;  // next node of this level (sorted)
  int64_t Value = 0;                     // value of the key ending here, 0: none
};

// False when the name was in the tree already: its first value stays.
bool NameIndexInsert(NameIndexNode*& root, std::string_view name, int64_t value);
NameIndexNode* NameIndexFindNode(NameIndexNode* root, std::string_view name, bool exactOnly);
int64_t NameIndexLookup(NameIndexNode* root, std::string_view name);
void NameIndexToList(NameIndexNode* root, std::vector<int64_t>& values);
void NameIndexPrefixToList(NameIndexNode* root, std::string_view prefix,
                           std::vector<int64_t>& values);
bool NameIndexRange(NameIndexNode* root, std::string_view prefix, int64_t& first, int64_t& last);
void NameIndexFree(NameIndexNode*& root);
// The tree's key order; arrays whose positions a tree holds are sorted with it.
bool NameIndexKeyLess(std::string_view a, std::string_view b);

// -------------------------------------------------------- module name index

enum ModuleSlot : int {
  SlotVariable = 0,
  SlotArray,
  SlotList,
  SlotMap,
  SlotProcedure,
  SlotMacro,
  SlotImport,
  SlotConstant,
  SlotModule,
  SlotPrototype,
  SlotStructure,
  SlotInterface,
  SlotLabel,
  SlotDeclare,
  ModuleSlotCount
};

// The names of one module part; each tree maps a name to its ScanItem.
struct ModuleNameIndex {
  std::string ModuleName;                      // as written, "" for main code
  NameIndexNode* Slots[ModuleSlotCount] = {};  // one tree per ModuleSlot
  ModuleNameIndex() = default;
  ModuleNameIndex(const ModuleNameIndex&) = delete;
  ModuleNameIndex& operator=(const ModuleNameIndex&) = delete;
  ~ModuleNameIndex() { Clear(); }
  void Clear();
};

// The scan result of one source; owned by its source or project file entry.
struct SourceScanData {
  std::unique_ptr<ScanLineEntry[]> Lines;          // one entry per line, null: no scan
  int32_t LineCount = 0;                           // lines described by Lines
  int32_t Capacity = 0;                            // entries allocated
  int32_t IsUtf8 = 0;                              // encoding of the scanned text
  int32_t IndexValid = 0;                          // 1 while Modules matches the items
  std::map<std::string, ModuleNameIndex> Modules;  // upper-case key to index
  ModuleNameIndex* MainModule = nullptr;           // element of the empty key
  std::vector<IndexedItem> Issues;                 // in document order (set by the module index)
  SourceScanData() = default;
  SourceScanData(const SourceScanData&) = delete;
  SourceScanData& operator=(const SourceScanData&) = delete;
  ~SourceScanData();
};

// ------------------------------------------------------------ chain helpers

// Appends an item to the chain of `line` of `lines`, after `last`, the line's
// last item (null: found by a walk from its first); positions are stored as
// their low 16 bits (0xFFFF: none).
ScanItem* AddScanItem(ScanLineEntry* lines, int kind, int line, int position, int length,
                      ScanItem* last = nullptr);
void FreeLineItems(ScanItem* firstItem);
// The item before `item` on its line (null for the first); null item: the line's last.
ScanItem* PreviousInLine(const ScanLineEntry& line, const ScanItem* item);
bool SameItemChains(const ScanItem* a, const ScanItem* b);
void FreeScanData(SourceScanData& scanData);
ScanItem* FindItemAtColumn(const SourceScanData& scanData, int line, int column);
ScanItem* FindItemBeforeColumn(const SourceScanData& scanData, int& line, int column);
// One step backwards in document order; false when the items ran out.
bool StepBackInDocument(const SourceScanData& scanData, int& line, ScanItem*& item);
bool StepForwardInDocument(const SourceScanData& scanData, int& line, ScanItem*& item);
bool FindEnclosingProcedure(const SourceScanData& scanData, int& line, ScanItem*& item);
bool FindEnclosingModule(const SourceScanData& scanData, int& line, ScanItem*& item,
                         std::vector<std::string>& usedModules);
int Utf8ByteCountToChars(std::string_view text, int startChar, bool isUtf8, int byteCount);

// ---------------------------------------------------------------- scanning

// Preferences the scanner reads; set by the preferences subsystem.
struct ScannerPreferences {
  bool EnableFolding = true;
  std::vector<std::string> FoldStartWords;  // at most 100 each
  std::vector<std::string> FoldEndWords;
  std::vector<std::string> CustomKeywords;
  std::string CustomKeywordFile;
};
extern ScannerPreferences ScanPreferences;
void SetDefaultFoldWords(ScannerPreferences& preferences);

// Scans lines firstLine..lastLine of scanData from text (length bytes followed
// by a NUL); with detectChanges, answers whether any line's items changed.
bool ScanSourceText(SourceScanData& scanData, const char* text, size_t length, int firstLine,
                    int lastLine, bool detectChanges);
bool LineContinuesAt(const char* lineStart, const char* position);
std::string CompactCodeText(std::string_view text);

// ------------------------------------------------------------- scan drivers

// What the scanner knows of one open source.
struct ScanSource {
  SourceScanData* ScanData = nullptr;  // owned by the source record
  const SourceText* Text = nullptr;    // the editor's text
  bool IsCode = true;
  bool InProject = false;  // the source is a file of the open project
};

bool ScanWholeSource(ScanSource& source);
bool RescanEditedLines(ScanSource& source, int firstLine, int lastLine);
bool RescanSourceLine(ScanSource& source, int line);
void ShiftScanLines(ScanSource& source, int startLine, int delta);
// Scans a closed file, builds its module index and fills structure bodies.
void ScanFileOnDisk(const std::string& fileName, SourceScanData& scanData);
void ScanBytesAsClosedFile(std::string_view bytes, bool isUtf8, SourceScanData& scanData);
void ParseStructureBody(const char* body, size_t length, std::vector<std::string>& lines);
void ParseInterfaceBody(const char* body, size_t length, std::vector<std::string>& lines);

// ----------------------------------------------------- module index queries

void BuildModuleNameIndex(SourceScanData& scanData, const ScanSource* source);
IndexedItem FindModuleItem(const SourceScanData& scanData, std::string_view name, int kind,
                           std::string_view module);
ScanItem* FindCallableInModules(const SourceScanData& scanData, std::string_view name,
                                const std::vector<std::string>& moduleList);
std::string QualifyTypeInModules(SourceScanData& scanData, std::string_view typeName,
                                 const std::vector<std::string>& moduleList);
std::string MakeQualifiedName(std::string_view name, std::string_view module);
void NameIndexToQualifiedNames(NameIndexNode* root, std::string_view moduleName,
                               std::vector<std::string>& names);
// Offers the constants of the in-scope modules that start with `prefix` to
// auto-complete, except `excludeItem` and, with skipKnown, the compiler's own.
void AddModuleConstantsToCompletion(const SourceScanData& scanData,
                                    const std::vector<std::string>& scopeModules,
                                    std::string_view prefix, const ScanItem* excludeItem,
                                    bool skipKnown,
                                    const std::function<void(const std::string&)>& addWord);
// The module keys in scope at an item: used modules, then the place's own keys.
std::vector<std::string> ModulesInScope(const SourceScanData& scanData, int line, ScanItem* item);

// ------------------------------------------------------------ workspace

// A file of the open project: closed files carry their own scan data.
struct ProjectFileScan {
  std::string FileName;
  ScanSource* Source = nullptr;        // the open source, null when closed
  SourceScanData* ScanData = nullptr;  // the kept scan of a closed file
};

// Answers one member query of the compiler: sends the request line (e.g.
// "STRUCTURE\tPoint") and returns the answer lines as read, ending with
// "OUTPUT\tCOMPLETE". False when the compiler cannot be asked now (not ready,
// or busy with a compilation whose answer lines must not be mixed in); the
// reader must give up on a compiler that ended or went silent.
using CompilerMemberQuery =
    std::function<bool(const std::string& request, std::vector<std::string>& answer)>;

// The sources a query may consult, kept by the sources subsystem.
struct ScanWorkspace {
  ScanSource* ActiveSource = nullptr;
  std::vector<ScanSource*> SourceList;         // open sources, tab order
  std::vector<ProjectFileScan*> ProjectFiles;  // files of the open project
  bool ProjectItems = false;                   // auto-complete preferences
  bool AllFileItems = false;
  CompilerMemberQuery AskCompiler;  // empty: no compiler
};

// ----------------------------------------------------------- type resolution

std::string QualifyTypeName(const ScanWorkspace& workspace, SourceScanData& scanData,
                            ScanItem* item, int line, const std::string& typeName);
std::string ResolveNameInModules(const ScanWorkspace& workspace, SourceScanData& scanData,
                                 ScanItem* item, const std::vector<std::string>& moduleList,
                                 int& kind, const ScanSource* source);
std::string ResolveVariableType(const ScanWorkspace& workspace, ScanItem* item, int line,
                                int& kind);
ScanItem* FindPrototypeItem(const ScanWorkspace& workspace, const std::string& qualifiedName);
ScanItem* FindPrototypeInSources(const ScanWorkspace& workspace, std::string_view name,
                                 std::string_view moduleKey);

// ---------------------------------------------------------------- members

bool GetStructureOrInterfaceMembers(const ScanWorkspace& workspace, const std::string& name,
                                    int kind, std::vector<std::string>& members, int depth);
bool GetStructureMembers(const ScanWorkspace& workspace, const std::string& name,
                         std::vector<std::string>& members);
bool GetInterfaceMembers(const ScanWorkspace& workspace, const std::string& name,
                         std::vector<std::string>& members);
bool GetMembersFromSource(const ScanWorkspace& workspace, const ScanSource& source,
                          const std::string& name, const std::string& module, int kind,
                          std::vector<std::string>& members, int depth);
// `item` is the structure's header on `line`.
std::string QualifyFieldType(const ScanWorkspace& workspace, SourceScanData& scanData,
                             ScanItem* item, int line, const std::string& field);
std::string FieldDeclarationName(std::string_view declaration);
std::string FieldDeclarationType(std::string_view declaration);
// lineText is the decoded text of `line`; column is the cursor's character
// column from 0. On success `line` is the line of the base item found.
bool ParseStructurePathBeforeCursor(const ScanWorkspace& workspace, const std::string& lineText,
                                    int column, ScanItem*& item, int& line,
                                    std::vector<std::string>& path);
std::string ResolveStructurePathType(const ScanWorkspace& workspace, const std::string& name,
                                     ScanItem* item, int line,
                                     const std::vector<std::string>& path);

#include "scantables.h"
#include "issues.h"
