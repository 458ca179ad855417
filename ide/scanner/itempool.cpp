// The item pool: scans make and free items line by line by the hundred
// thousand. Items live in blocks mapped from the system, each with a free list
// and a count of its items in use; a block whose last item is freed is
// unmapped, so closing or rescanning a large source gives its memory back. New
// items come from the lowest block with room, which keeps the items in use in
// few blocks. Beside the blocks, a table holds the module prefixes of the few
// items written "module::name". Per process, used by one thread.
#include <sys/mman.h>

#include <cstdint>
#include <new>
#include <unordered_map>
#include <vector>

#include "scanner.h"

namespace scanpool {
ScanItem* BlockItems[MaxBlocks];
}

namespace {

using namespace scanpool;

struct BlockHeader {
  uint32_t Number;     // the block's place in BlockItems
  uint32_t InUse;      // items handed out and not freed
  uint32_t Unused;     // items from this index on were never handed out
  uint32_t FreeFirst;  // 1 + index of the first freed item, 0: none
};
static_assert(sizeof(BlockHeader) <= sizeof(ScanItem), "the header takes a block's first item slot");

// A freed item's memory holds the index after it in its block's free list.
uint32_t& FreeLink(ScanItem* item) { return *reinterpret_cast<uint32_t*>(item); }

constexpr size_t UsedBytes = ItemsPerBlock * sizeof(ScanItem);

struct Pool {
  std::vector<BlockHeader*> Blocks;  // by number, null: unmapped
  size_t Mapped = 0;
  uint32_t Current = 0;  // the block new items come from while it has room
};
Pool& ThePool() {
  static Pool* pool = new Pool;  // outlives the scan data destroyed at exit
  return *pool;
}

// The module prefixes of the items that have one, by pool number.
std::unordered_map<uint32_t, ScanString>& ModulePrefixes() {
  static auto* prefixes = new std::unordered_map<uint32_t, ScanString>;  // outlives the items
  return *prefixes;
}

BlockHeader* HeaderOf(const ScanItem* item) {
  return reinterpret_cast<BlockHeader*>(reinterpret_cast<uintptr_t>(item) & ~(BlockAlignment - 1));
}

bool HasRoom(const BlockHeader* block) {
  return block && (block->FreeFirst != 0 || block->Unused < ItemsPerBlock);
}

// Maps a block aligned to BlockAlignment: more is asked for and the rest given back.
BlockHeader* MapBlock(uint32_t number) {
  void* area = mmap(nullptr, 2 * BlockAlignment, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (area == MAP_FAILED) return nullptr;
  uintptr_t start = reinterpret_cast<uintptr_t>(area);
  uintptr_t aligned = (start + BlockAlignment - 1) & ~(BlockAlignment - 1);
  if (aligned > start) munmap(area, aligned - start);
  munmap(reinterpret_cast<void*>(aligned + UsedBytes), start + 2 * BlockAlignment - aligned - UsedBytes);
  auto* block = reinterpret_cast<BlockHeader*>(aligned);
  *block = {number, 0, 1, 0};  // slot 0 is the header's
  return block;
}

// The lowest block with room, mapping one when there is none; null without memory.
BlockHeader* BlockWithRoom(Pool& pool) {
  if (pool.Current < pool.Blocks.size() && HasRoom(pool.Blocks[pool.Current])) return pool.Blocks[pool.Current];
  uint32_t number = 0;
  while (number < pool.Blocks.size() && pool.Blocks[number] && !HasRoom(pool.Blocks[number])) number++;
  if (number == MaxBlocks) return nullptr;
  if (number == pool.Blocks.size() || !pool.Blocks[number]) {
    BlockHeader* block = MapBlock(number);
    if (!block) return nullptr;
    try {
      if (number == pool.Blocks.size()) pool.Blocks.push_back(nullptr);
    } catch (const std::bad_alloc&) {
      munmap(block, UsedBytes);
      return nullptr;
    }
    pool.Blocks[number] = block;
    BlockItems[number] = reinterpret_cast<ScanItem*>(block);
    pool.Mapped++;
  }
  pool.Current = number;
  return pool.Blocks[number];
}

}  // namespace

uint32_t PoolNumberOfItem(const ScanItem* item) {
  if (!item) return 0;
  const BlockHeader* block = HeaderOf(item);
  auto index = uint32_t(item - BlockItems[block->Number]);
  return (block->Number << BlockShift) + index + 1;
}

ScanItem* NewPoolItem() {
  Pool& pool = ThePool();
  BlockHeader* block = BlockWithRoom(pool);
  if (!block) return nullptr;
  ScanItem* items = BlockItems[block->Number];
  ScanItem* item;
  if (block->FreeFirst != 0) {
    item = items + (block->FreeFirst - 1);
    block->FreeFirst = FreeLink(item);
  } else {
    item = items + block->Unused++;
  }
  block->InUse++;
  return new (item) ScanItem;
}

void FreePoolItem(ScanItem* item) {
  if (!item) return;
  Pool& pool = ThePool();
  BlockHeader* block = HeaderOf(item);
  item->~ScanItem();
  FreeLink(item) = block->FreeFirst;
  block->FreeFirst = uint32_t(item - BlockItems[block->Number]) + 1;
  if (--block->InUse > 0) {
    if (block->Number < pool.Current) pool.Current = block->Number;
    return;
  }
  uint32_t number = block->Number;
  BlockItems[number] = nullptr;
  pool.Blocks[number] = nullptr;
  pool.Mapped--;
  munmap(block, UsedBytes);
}

size_t PoolBlockCount() { return ThePool().Mapped; }

size_t ModulePrefixCount() { return ModulePrefixes().size(); }

const ScanString& ScanItem::ModulePrefix() const {
  static const ScanString none;
  return hasModulePrefix_ ? ModulePrefixes().at(PoolNumberOfItem(this)) : none;
}

void ScanItem::SetModulePrefix(std::string_view module) {
  if (module.empty()) {
    if (hasModulePrefix_) ModulePrefixes().erase(PoolNumberOfItem(this));
  } else {
    ModulePrefixes()[PoolNumberOfItem(this)] = module;
  }
  hasModulePrefix_ = !module.empty();
}
