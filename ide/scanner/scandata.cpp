// Scan data: per-line chains, freeing a scan, and the look-ups by line and
// column and of the enclosing procedure or module. Items live as long as their
// line's chain; a rescan of the line replaces the chain whole.
#include <algorithm>

#include "scanner_private.h"

namespace {

// Keeps the scanned items as one singly linked chain per line and offers walks over them in both
// directions. A place in the document is a pair of line and item that the step functions move
// together, and a null item stands for a place before or after a line's chain. As the links lead
// forward only, stepping back searches the line from its first item. The searches for the
// enclosing procedure or module walk back from a place and jump over blocks that are already
// closed.
const char* const KindNames[] = {"ItemVariable",
                                 "ItemArray",
                                 "ItemList",
                                 "ItemMap",
                                 "ItemProcedure",
                                 "ItemMacro",
                                 "ItemImport",
                                 "ItemConstant",
                                 "ItemDeclareModule",
                                 "ItemPrototype",
                                 "ItemStructure",
                                 "ItemInterface",
                                 "ItemLabel",
                                 "ItemDeclare",
                                 "ItemInlineCodeStart",
                                 "ItemFoldStart",
                                 "ItemFoldEnd",
                                 "ItemMacroEnd",
                                 "ItemProcedureEnd",
                                 "ItemInlineCodeEnd",
                                 "ItemDefaultType",
                                 "ItemKeyword",
                                 "ItemMarkerComment",
                                 "ItemIssue",
                                 "ItemCall",
                                 "ItemDeclareModuleEnd",
                                 "ItemModule",
                                 "ItemModuleEnd",
                                 "ItemUseModule",
                                 "ItemUnuseModule"};
// Catches a kind added without a name. It checks the count alone; the order must follow the kind
// values, because the kind is the array index.
static_assert(std::size(KindNames) == ItemUnuseModule + 1);

// Walks back from an end item to its opening item; false when there is none.
bool SkipBackToOpening(const SourceScanData& scanData, int& line, ScanItem*& item,
                       int openingKind) {
  while (StepBackInDocument(scanData, line, item)) {
    if (item->Kind == openingKind) return true;
  }
  return false;
}

// Macros belong here because the search for the enclosing module has to stop at them or jump over
// them. AddScanItem sets HasModuleItem by this same test, so the two stay in step.
bool IsModuleKind(int kind) {
  switch (kind) {
    case ItemMacro:
    case ItemMacroEnd:
    case ItemDeclareModule:
    case ItemDeclareModuleEnd:
    case ItemModule:
    case ItemModuleEnd:
    case ItemUseModule:
    case ItemUnuseModule: return true;
    default: return false;
  }
}

// Like StepBackInDocument, but only to items of the module kinds above.
bool StepBackToModuleItem(const SourceScanData& scanData, int& line, ScanItem*& item) {
  if (item) {
    ScanItem* found = nullptr;
    // The chain has no back links, so the last module item before the current one is found from
    // the start of the line.
    for (ScanItem* walk = scanData.Lines[line].FirstItem; walk != item; walk = walk->Next)
      if (IsModuleKind(walk->Kind)) found = walk;
    // The assignment also sets item to null when the line has no earlier hit, which the test in
    // the loop below relies on.
    if ((item = found)) return true;
  }
  while (--line >= 0) {
    // The flag spares a walk through the chains of lines without such an item, which makes this
    // faster than StepBackInDocument.
    if (!scanData.Lines[line].HasModuleItem) continue;
    for (ScanItem* walk = scanData.Lines[line].FirstItem; walk; walk = walk->Next)
      if (IsModuleKind(walk->Kind)) item = walk;
    if (item) return true;
  }
  line = 0;
  item = nullptr;
  return false;
}

bool SkipBackToModuleOpening(const SourceScanData& scanData, int& line, ScanItem*& item, int openingKind) {
  while (StepBackToModuleItem(scanData, line, item)) {
    if (item->Kind == openingKind) return true;
  }
  return false;
}

}  // namespace

bool IsOutlineKind(int kind) {
  switch (kind) {
    case ItemProcedure:
    case ItemProcedureEnd:
    case ItemMarkerComment:
    case ItemIssue: return true;
    default: return IsModuleKind(kind);
  }
}

const char* ScanItemKindName(int kind) {
  return kind >= 0 && kind <= ItemUnuseModule ? KindNames[kind] : "?";
}

ScanItem* AddScanItem(ScanLineEntry* lines, int kind, int line, int position, int length,
                      ScanItem* last) {
  ScanItem* item = NewPoolItem();
  if (!item) return nullptr;
  item->Kind = uint8_t(kind);
  // Columns are stored as unsigned 16-bit patterns in a signed field: 40000 becomes -25536, and a
  // cast back to uint16_t gives 40000 again.
  item->Position = int16_t(uint16_t(position));
  item->Length = int16_t(uint16_t(length));
  ScanLineEntry& entry = lines[line];
  if (IsModuleKind(kind)) entry.HasModuleItem = true;
  // The count stops at MaxOutlineItems instead of overflowing, so at that value it means "this
  // many or more".
  if (IsOutlineKind(kind) && entry.OutlineItems < MaxOutlineItems) entry.OutlineItems++;
  // A caller that knows the end of the chain passes it to save this walk. It must be the real last
  // item, since its Next is overwritten; on an empty line last stays null and the item becomes the
  // first.
  if (!last) last = PreviousInLine(entry, nullptr);
  if (last)
    last->Next = item;
  else
    entry.FirstItem = item;
  return item;
}

void FreeLineItems(ScanItem* item) {
  while (item) {
    // The link has to be read before the item goes back to the pool.
    ScanItem* next = item->Next;
    FreePoolItem(item);
    item = next;
  }
}

ScanItem* PreviousInLine(const ScanLineEntry& line, const ScanItem* item) {
  ScanItem* previous = nullptr;
  // With a null item, or one that is not in this line, the walk runs to the end and returns the
  // last item. Other functions here use that to get the end of a chain.
  for (ScanItem* walk = line.FirstItem; walk && walk != item; walk = walk->Next) previous = walk;
  return previous;
}

bool SameItemChains(const ScanItem* a, const ScanItem* b) {
  for (; a && b; a = a->Next, b = b->Next) {
    if (a->Kind != b->Kind || a->Position != b->Position || a->Value != b->Value ||
        a->Name != b->Name || a->TypeText != b->TypeText || a->ModulePrefix() != b->ModulePrefix())
      return false;
  }
  // Both chains must end together; if one is just the beginning of the other, they differ.
  return !a && !b;
}

void ModuleNameIndex::Clear() {
  // NameIndexFree sets the slot to null, so the module can be filled again at once.
  for (auto& slot : Slots) NameIndexFree(slot);
}

void FreeScanData(SourceScanData& scanData) {
  if (scanData.Lines) {
    for (int line = 0; line < scanData.LineCount; line++)
      FreeLineItems(scanData.Lines[line].FirstItem);
    scanData.Lines.reset();
  }
  scanData.Modules.clear();
  // The pointer leads into Modules, which has just been emptied. The trees and Issues refer to the
  // freed items, so they go as well, and IndexValid 0 stops look-ups until a new build.
  scanData.MainModule = nullptr;
  scanData.Issues.clear();
  scanData.IndexValid = 0;
}

SourceScanData::~SourceScanData() { FreeScanData(*this); }

ScanItem* FindItemAtColumn(const SourceScanData& scanData, int line, int column) {
  if (!scanData.Lines || line < 0 || line >= scanData.LineCount) return nullptr;
  for (ScanItem* item = scanData.Lines[line].FirstItem; item; item = item->Next) {
    // Both ends count: an item at position 4 with length 3 matches columns 4 to 7, so a cursor
    // right behind a name still finds it. Where two items touch, the earlier one wins.
    if (item->Position >= 0 && item->Position <= column && column <= item->Position + item->Length)
      return item;
  }
  return nullptr;
}

ScanItem* FindItemBeforeColumn(const SourceScanData& scanData, int& line, int column) {
  if (!scanData.Lines || line < 0 || line >= scanData.LineCount) return nullptr;
  ScanItem* before = nullptr;
  for (ScanItem* item = scanData.Lines[line].FirstItem; item; item = item->Next) {
    // Later items overwrite the result, so the last one that starts at or before the column
    // remains, even if it ends before the column.
    if (item->Position >= 0 && item->Position <= column) before = item;
  }
  if (before) return before;
  // Nothing on this line starts early enough, so the last item of the nearest earlier line that
  // has one is taken, and line moves there for the caller.
  while (--line >= 0) {
    if (ScanItem* last = PreviousInLine(scanData.Lines[line], nullptr)) return last;
  }
  line = 0;
  return nullptr;
}

bool StepBackInDocument(const SourceScanData& scanData, int& line, ScanItem*& item) {
  if (item) {
    if (ScanItem* previous = PreviousInLine(scanData.Lines[line], item)) {
      item = previous;
      return true;
    }
  }
  // With a null item the search starts on the line before the given one; the chain of the given
  // line is not looked at.
  while (--line >= 0) {
    if ((item = PreviousInLine(scanData.Lines[line], nullptr))) return true;
  }
  line = 0;
  item = nullptr;
  return false;
}

bool StepForwardInDocument(const SourceScanData& scanData, int& line, ScanItem*& item) {
  if (item && item->Next) {
    item = item->Next;
    return true;
  }
  while (++line < scanData.LineCount) {
    if ((item = scanData.Lines[line].FirstItem)) return true;
  }
  // At the end of the document line is left behind the last line, so callers have to test item or
  // the result before using it.
  item = nullptr;
  return false;
}

bool FindEnclosingProcedure(const SourceScanData& scanData, int& line, ScanItem*& item) {
  // The first round tests the given item itself, so a place on the procedure's own opening item
  // counts as inside it.
  for (bool more = item != nullptr; more; more = StepBackInDocument(scanData, line, item)) {
    if (item->Kind == ItemProcedure) return true;
    // Reaching a macro's start means that the place lies in the macro, and a procedure end means
    // that it lies behind a closed procedure; neither has an enclosing procedure.
    if (item->Kind == ItemMacro || item->Kind == ItemProcedureEnd) break;
    // A closed macro is jumped over as a whole, so that procedure items in its body do not affect
    // the result.
    if (item->Kind == ItemMacroEnd && !SkipBackToOpening(scanData, line, item, ItemMacro)) break;
  }
  item = nullptr;
  return false;
}

bool FindEnclosingModule(const SourceScanData& scanData, int& line, ScanItem*& item,
                         std::vector<std::string>& usedModules) {
  usedModules.clear();
  std::vector<std::string> undone;
  for (bool more = item != nullptr; more; more = StepBackToModuleItem(scanData, line, item)) {
    int kind = item->Kind;
    if (kind == ItemDeclareModule || kind == ItemModule) return true;
    // Inside a macro no module is reported, and the modules used there so far are dropped too.
    if (kind == ItemMacro) {
      usedModules.clear();
      break;
    }
    int opening = kind == ItemDeclareModuleEnd ? ItemDeclareModule
                  : kind == ItemModuleEnd      ? ItemModule
                  : kind == ItemMacroEnd       ? ItemMacro
                                               : -1;
    // Jumps over a closed block to its opening item, so use statements inside it do not count
    // outside. If the opening is missing, the search ends with what was gathered so far.
    if (opening >= 0 && !SkipBackToModuleOpening(scanData, line, item, opening)) break;
    if (kind == ItemUnuseModule) undone.push_back(item->Name);
    // Walking back meets the later statement first. For use A, unuse A the unuse is noted and the
    // earlier use ignored; for use A, unuse A, use A the last use is already in the list and A
    // stays in use.
    bool isUndone = std::any_of(undone.begin(), undone.end(), [&](const std::string& name) {
      return SameTextNoCase(name, item->Name);
    });
    if (kind == ItemUseModule && !isUndone) usedModules.push_back(item->Name);
  }
  // usedModules keeps its content on this path, so the caller still learns which modules the main
  // code uses.
  item = nullptr;
  return false;
}
