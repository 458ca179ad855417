// Records that keep their address while the table holding them grows: they
// are made in chunks, so that thousands of small records cost few allocations
// and sit near the records made just before them (a statement's lookups mostly
// meet those).
#pragma once
#include <cstddef>
#include <utility>
#include <vector>

template <class Record>
class RecordArena {
 public:
  Record* Keep(Record&& record) { return &Room().emplace_back(std::move(record)); }
  // A new record made in place, for a caller that fills it there.
  Record* Make() { return &Room().emplace_back(); }
  // The first chunk's room is kept for the next records.
  void Clear() {
    if (chunks_.size() > 1) chunks_.resize(1);
    if (!chunks_.empty()) chunks_[0].clear();
  }

 private:
  static constexpr size_t kChunkSize = 64;
  std::vector<Record>& Room() {
    if (chunks_.empty() || chunks_.back().size() == kChunkSize) chunks_.emplace_back().reserve(kChunkSize);
    return chunks_.back();
  }
  std::vector<std::vector<Record>> chunks_;   // each reserved once, so never moved
};
