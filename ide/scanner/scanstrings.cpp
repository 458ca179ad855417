// The shared texts of scan items: one string per distinct text, counted by
// its users and freed with the last one. Per process, used by one thread.
#include <deque>
#include <functional>
#include <ostream>
#include <vector>

#include "scanstorage.h"

namespace {

struct SharedText {
  std::string Text;
  uint32_t Users = 0;
};

// Ids of the texts by hash: open addressing with linear probing, at most half
// full, 4 bytes a slot (0: empty).
struct TextTable {
  std::deque<SharedText> Texts;  // id - 1; a deque keeps each string in place
  std::vector<uint32_t> FreeIds;
  std::vector<uint32_t> Slots = std::vector<uint32_t>(64);
  size_t Used = 0;  // slots holding an id

  size_t Home(std::string_view text) const { return std::hash<std::string_view>()(text) & (Slots.size() - 1); }
  // The slot of `text`, or the empty slot where it would go.
  size_t Find(std::string_view text) const {
    size_t at = Home(text);
    while (Slots[at] && Texts[Slots[at] - 1].Text != text) at = (at + 1) & (Slots.size() - 1);
    return at;
  }
  void Insert(uint32_t id) {
    if (2 * (Used + 1) > Slots.size()) {
      std::vector<uint32_t> old(Slots.size() * 2);
      old.swap(Slots);
      for (uint32_t kept : old)
        if (kept) Slots[Find(Texts[kept - 1].Text)] = kept;
    }
    Slots[Find(Texts[id - 1].Text)] = id;
    Used++;
  }
  // Empties the slot of `text` and moves back the ids after it that would
  // otherwise no longer be found from their home slot.
  void Erase(std::string_view text) {
    size_t mask = Slots.size() - 1, hole = Find(text);
    Slots[hole] = 0;
    Used--;
    for (size_t at = (hole + 1) & mask; Slots[at]; at = (at + 1) & mask) {
      size_t home = Home(Texts[Slots[at] - 1].Text);
      if (((at - home) & mask) >= ((at - hole) & mask)) {
        Slots[hole] = Slots[at];
        Slots[at] = 0;
        hole = at;
      }
    }
  }
};
TextTable& Table() {
  static TextTable* table = new TextTable;  // outlives the scan data destroyed at exit
  return *table;
}

const std::string EmptyText;

}  // namespace

void ScanString::Retain(uint32_t id) {
  if (id) Table().Texts[id - 1].Users++;
}

void ScanString::Release(uint32_t id) {
  if (!id) return;
  TextTable& table = Table();
  SharedText& shared = table.Texts[id - 1];
  if (--shared.Users > 0) return;
  table.Erase(shared.Text);
  std::string().swap(shared.Text);
  table.FreeIds.push_back(id);
}

ScanString& ScanString::operator=(std::string_view text) {
  uint32_t id = 0;
  if (!text.empty()) {
    TextTable& table = Table();
    if (uint32_t found = table.Slots[table.Find(text)]) {
      id = found;
    } else {
      if (table.FreeIds.empty()) {
        table.Texts.emplace_back();
        id = uint32_t(table.Texts.size());
      } else {
        id = table.FreeIds.back();
        table.FreeIds.pop_back();
      }
      table.Texts[id - 1].Text = text;
      table.Insert(id);
    }
    table.Texts[id - 1].Users++;
  }
  Release(id_);
  id_ = id;
  return *this;
}

const std::string& ScanString::str() const { return id_ ? Table().Texts[id_ - 1].Text : EmptyText; }

size_t ScanString::LiveCount() { return Table().Used; }

std::ostream& operator<<(std::ostream& out, const ScanString& text) { return out << text.str(); }
