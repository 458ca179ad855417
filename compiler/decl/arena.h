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
  Record* Keep(Record&& record) {
    if (chunks_.empty() || chunks_.back().size() == kChunkSize) chunks_.emplace_back().reserve(kChunkSize);
    return &chunks_.back().emplace_back(std::move(record));
  }
  // The first chunk's room is kept for the next records.
  void Clear() {
    if (chunks_.size() > 1) chunks_.resize(1);
    if (!chunks_.empty()) chunks_[0].clear();
  }

 private:
  static constexpr size_t kChunkSize = 64;
  std::vector<std::vector<Record>> chunks_;   // each reserved once, so never moved
};
