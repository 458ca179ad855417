// Rebuilding stored versions for the history window: follows the chain of deltas
// back to a full text, and keeps the last 100 rebuilt texts. GUI thread only;
// emptied when the history window closes.
#include "history_private.h"
#include "zlib_codec.h"

namespace {

constexpr size_t CacheSize = 100;
// A chain is at most 76 versions long; a deeper one comes from a damaged file
// (for instance a version stored against itself).
constexpr int MaxChainDepth = 256;

const HistoryTextCacheEntry EmptyEntry{};
std::string ReadFailure;  // why the last rebuild could not read a row; "" when it could

struct StoredRow {
  int32_t Type = 0;
  int64_t PreviousEvent = 0;
  int32_t Encoding = 0;
  std::string Data;
};

// False for a missing row; `isUnreadable` also when the query itself failed.
bool ReadRow(int64_t eventId, StoredRow& row, bool& isUnreadable) {
  SqliteDatabase& database = History().Database;
  std::lock_guard lock(database.WorkLock());
  SqliteStatement query(database.Connection(),
                        "SELECT type, previous_event, encoding, data FROM event WHERE event_id = ?");
  query.Bind(1, eventId);
  if (!query.Step()) {
    isUnreadable = !query.IsValid() || query.Failed();
    if (isUnreadable) ReadFailure = database.LastError();
    return false;
  }
  row.Type = int32_t(query.ColumnInt64(0));
  row.PreviousEvent = query.ColumnInt64(1);
  row.Encoding = int32_t(query.ColumnInt64(2));
  row.Data = query.ColumnText(3);   // the blob's bytes; empty for NULL
  return true;
}

// A compressed block: 4 bytes of length, then a zlib stream of exactly that length.
bool Uncompress(const std::string& block, std::string& out) {
  int64_t length;
  return ReadLength(block.data(), block.size(), length) &&
         UncompressExactly(block.data() + 4, block.size() - 4, size_t(length), out);
}

const HistoryTextCacheEntry& Load(int64_t eventId, int depth, bool& isDamaged);

bool RebuildFromDelta(const StoredRow& row, const std::string& delta, int depth,
                      std::string& text, bool& isDamaged) {
  const HistoryTextCacheEntry& base = Load(row.PreviousEvent, depth + 1, isDamaged);
  return !isDamaged && ApplyHistoryDelta(text, base.Text, delta.data(), delta.size());
}

// The text of one row, or false when the row does not hold what its type says.
bool RebuildText(const StoredRow& row, int depth, std::string& text, bool& isDamaged) {
  std::string uncompressed;
  switch (HistoryDataType(row.Type)) {
    case HistoryDataType::Delta:
      return RebuildFromDelta(row, row.Data, depth, text, isDamaged);
    case HistoryDataType::CompressedDelta:
      return Uncompress(row.Data, uncompressed) &&
             RebuildFromDelta(row, uncompressed, depth, text, isDamaged);
    case HistoryDataType::FullText:
      text = row.Data;
      return int64_t(text.size()) <= HistoryMaxStoredLength;
    case HistoryDataType::CompressedText:
      return Uncompress(row.Data, text);
    default:
      return false;
  }
}

const HistoryTextCacheEntry& Refuse(bool& isDamaged) {
  isDamaged = true;
  return EmptyEntry;
}

const HistoryTextCacheEntry& Load(int64_t eventId, int depth, bool& isDamaged) {
  std::list<HistoryTextCacheEntry>& cache = History().Cache;
  for (auto entry = cache.begin(); entry != cache.end(); ++entry)
    if (entry->EventID == eventId) {
      cache.splice(cache.begin(), cache, entry);
      return cache.front();
    }
  StoredRow row;
  if (depth > MaxChainDepth) return Refuse(isDamaged);
  bool isUnreadable = false;
  if (!ReadRow(eventId, row, isUnreadable)) {
    if (!isUnreadable) return EmptyEntry;  // deleted meanwhile
    return Refuse(isDamaged);
  }
  if (row.Type == int32_t(HistoryDataType::Empty)) return EmptyEntry;
  if (row.Type == int32_t(HistoryDataType::SameAsPrevious))
    return Load(row.PreviousEvent, depth + 1, isDamaged);
  if (row.Type < 1 || row.Type > 6) {
    History().Host->ShowMessage(
        "Unknown data type in session history database.\n"
        "This database seems to be from a newer Mallowscript version");
    return EmptyEntry;
  }
  HistoryTextCacheEntry entry{eventId, row.Encoding, {}};
  if (!RebuildText(row, depth, entry.Text, isDamaged)) return Refuse(isDamaged);
  if (cache.size() >= CacheSize) cache.pop_back();
  cache.push_front(std::move(entry));
  return cache.front();
}

}  // namespace

const HistoryTextCacheEntry& LoadHistoryEventText(int64_t eventId) {
  bool isDamaged = false;
  ReadFailure.clear();
  const HistoryTextCacheEntry& entry = Load(eventId, 0, isDamaged);
  if (!isDamaged) return entry;
  if (!ReadFailure.empty()) {
    History().Host->ShowMessage(HistoryMessage("ReadError", "The session history could not be read:") + "\n" +
                                ReadFailure);
    return EmptyEntry;
  }
  History().Host->ShowMessage(HistoryMessage(
      "DamagedData", "This version in the session history database is damaged and cannot be shown."));
  return EmptyEntry;
}

void ClearHistoryTextCache() { History().Cache.clear(); }
