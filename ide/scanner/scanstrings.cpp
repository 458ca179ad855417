// The shared texts of scan items: one string per distinct text, counted by
// its users and freed with the last one. Per process, used by one thread.
#include <deque>
#include <ostream>
#include <unordered_map>
#include <vector>

#include "scanstorage.h"

namespace {

struct SharedText {
  std::string Text;
  uint32_t Users = 0;
};

struct TextTable {
  std::deque<SharedText> Texts;  // id - 1; a deque keeps each string in place
  std::vector<uint32_t> FreeIds;
  std::unordered_map<std::string_view, uint32_t> Ids;  // views of Texts' strings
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
  table.Ids.erase(shared.Text);
  std::string().swap(shared.Text);
  table.FreeIds.push_back(id);
}

ScanString& ScanString::operator=(std::string_view text) {
  uint32_t id = 0;
  if (!text.empty()) {
    TextTable& table = Table();
    auto found = table.Ids.find(text);
    if (found != table.Ids.end()) {
      id = found->second;
    } else {
      if (table.FreeIds.empty()) {
        table.Texts.emplace_back();
        id = uint32_t(table.Texts.size());
      } else {
        id = table.FreeIds.back();
        table.FreeIds.pop_back();
      }
      SharedText& shared = table.Texts[id - 1];
      shared.Text = text;
      table.Ids.emplace(shared.Text, id);
    }
    table.Texts[id - 1].Users++;
  }
  Release(id_);
  id_ = id;
  return *this;
}

const std::string& ScanString::str() const { return id_ ? Table().Texts[id_ - 1].Text : EmptyText; }

size_t ScanString::LiveCount() { return Table().Ids.size(); }

std::ostream& operator<<(std::ostream& out, const ScanString& text) { return out << text.str(); }
