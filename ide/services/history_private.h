// What the history's own files share: the queued version record, the run's state
// (connection, session, queue, writer, reader cache) and the internal operations.
// Owned by the history; other subsystems use services.h only.
#pragma once

#include "services.h"
#include "sqlite_database.h"

#include <atomic>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <semaphore>
#include <thread>
#include <unordered_map>

enum class HistoryDataType : int32_t {
  Empty = 1, SameAsPrevious = 2, Delta = 3, FullText = 4, CompressedDelta = 5,
  CompressedText = 6
};

// Largest text, delta or block length the reader accepts from a stored row.
constexpr int64_t HistoryMaxStoredLength = 104857600;

// One queued or last-stored version of a source. Belongs to the GUI thread until
// it is queued, then to the writer thread.
struct HistoryEvent {
  int64_t SourceID = 0;           // the source's ID, across queue and last versions
  std::string FileName;           // the history name when it was recorded
  int32_t Encoding = 1;           // 1 UTF-8, 0 plain
  HistoryEventKind Event = HistoryEventKind::Edit;
  int64_t Time = 0;               // HistoryNow() when recorded
  std::string Text;               // copy of the editor text; empty for none
  uint32_t Checksum = 0;          // CRC-32 of Text once HasChecksum is set
  bool HasChecksum = false;       // set by the writer
  bool IsUnsavedName = false;     // FileName is an unsaved name
  int32_t ChainLength = 0;        // versions stored since the last full text
  int64_t EventID = -1;           // row written for it; -1 until written
};

// First in, first out; the mutex guards only the deque, the semaphore counts it.
class HistoryEventQueue {
 public:
  void Push(std::unique_ptr<HistoryEvent> event);  // producer, any thread
  std::unique_ptr<HistoryEvent> Pop();             // waits; null asks the writer to stop
  void PushStop();
  bool IsIdle() const { return pending_ == 0; }    // nothing queued, nothing being written
  void FinishedOne() { pending_--; }               // the writer finished a popped record

 private:
  std::mutex mutex_;
  std::counting_semaphore<> available_{0};
  std::deque<std::unique_ptr<HistoryEvent>> events_;
  std::atomic<int> pending_{0};                    // pushed and not yet finished
};

// The history of this run. GUI-thread fields unless marked; created empty at start.
struct HistoryState {
  HistoryHost* Host = nullptr;      // set by StartSessionHistory
  HistorySettings Settings;         // taken at session start
  SqliteDatabase Database;          // open exactly while history is on
  std::string Path;                 // the database file
  int64_t SessionID = 0;            // this run's session row
  bool IsVersionWritten = false;    // SetHistorySessionVersion ran in this run
  HistoryEventQueue Queue;
  std::thread Writer;               // runs while a session is open
  // Writer thread only: the last stored version of each source.
  std::unordered_map<int64_t, std::unique_ptr<HistoryEvent>> LastVersions;
  std::list<HistoryTextCacheEntry> Cache;  // reader, most recently used first
};

HistoryState& History();

// Database file (history_database.cpp).
bool OpenHistoryDatabase(const std::string& path);  // steps with messages; true when on
// Runs a unit of work again while another program holds the database locked past
// the busy time-out, for up to half a minute. `attempt` returns true on success
// and leaves the connection's last error behind on failure, read under the lock.
bool RetryWhileLocked(const std::function<bool(bool& isLocked)>& attempt);
void CloseHistoryDatabase();
std::string HistoryMessage(const std::string& key, const std::string& fallback);

// Stored text formats (history_format.cpp).
bool EncodeHistoryDelta(std::string& out, size_t capacity, const HistoryEvent& newEvent,
                        const HistoryEvent& previousEvent);
bool ApplyHistoryDelta(std::string& out, const std::string& base, const char* delta,
                       size_t deltaSize);
bool ReadLength(const char* bytes, size_t size, int64_t& length);

// Writer (history_writer.cpp).
void WriteHistoryEvent(std::unique_ptr<HistoryEvent> event);
void HistoryWriterThread();
void DeleteHistoryEvent(int64_t eventId);
void RenameHistoryEvents(const std::string& oldName, const std::string& newName);
void StartHistoryWriter();  // throws std::system_error when no thread can be made
void StopHistoryWriter();
