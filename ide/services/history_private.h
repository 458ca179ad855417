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

// One piece of work for the writer, done in the order it was queued: a version to
// store, or a step of the session's own rows (its start, its compiler version, the
// crash check, its end). A task with neither asks the writer to stop.
struct HistoryTask {
  std::unique_ptr<HistoryEvent> Event;
  std::function<void()> Step;
};

// First in, first out; the mutex guards only the deque, the semaphore counts it.
class HistoryEventQueue {
 public:
  void Push(HistoryTask task);                     // producer, any thread
  HistoryTask Pop();                               // waits
  void PushStop();
  bool IsIdle() const { return pending_ == 0; }    // nothing queued, nothing being done
  void FinishedOne() { pending_--; }               // the writer finished a popped task

 private:
  std::mutex mutex_;
  std::counting_semaphore<> available_{0};
  std::deque<HistoryTask> events_;
  std::atomic<int> pending_{0};                    // pushed and not yet finished
};

// The history of this run. GUI-thread fields unless marked; created empty at start.
// The GUI thread never waits on the database for long: the writer opens it, writes
// the session's rows and every version, and waits out other programs' locks.
struct HistoryState {
  HistoryHost* Host = nullptr;      // set by StartSessionHistory
  HistorySettings Settings;         // taken at session start
  SqliteDatabase Database;          // opened by the writer's start step
  std::string Path;                 // the database file
  // Recording is taken: from the session start until its start step failed or the
  // session ends. Any thread.
  std::atomic<bool> IsOn{false};
  std::atomic<int64_t> SessionID{0};  // this run's session row, once written
  bool IsVersionWritten = false;    // SetHistorySessionVersion ran in this run
  HistoryEventQueue Queue;
  std::thread Writer;               // runs while a session is open
  // When the writer began waiting out another program's lock (steady clock
  // milliseconds), 0 while it is not waiting. Any thread.
  std::atomic<int64_t> LockWaitStart{0};
  // Writer thread only: the session row exists; the last stored version of each
  // source; a lock was waited out in vain and not seen released since.
  bool HasSession = false;
  std::unordered_map<int64_t, std::unique_ptr<HistoryEvent>> LastVersions;
  bool IsLockGivenUp = false;
  bool IsWriteFailureTold = false;  // the user knows that versions are not being stored
  std::list<HistoryTextCacheEntry> Cache;  // reader, most recently used first
};

HistoryState& History();

// Database file (history_database.cpp), writer thread.
enum class HistoryFileState { Ready, Unusable, NewerVersion };
// Opens the file and readies its schema, waiting out another program's lock; a
// file that cannot be used is closed again.
HistoryFileState OpenHistoryDatabase(const std::string& path);
// Runs a unit of work again while another program holds the database locked past
// the busy time-out, for up to half a minute; after one such wait in vain, units
// try once until one succeeds again. `attempt` returns true on success and leaves
// the connection's last error behind on failure, read under the lock. Writer thread.
bool RetryWhileLocked(const std::function<bool(bool& isLocked)>& attempt);
// True once the writer has been waiting out a lock for longer than `milliseconds`.
bool IsWriterHeldByLock(int64_t milliseconds);
void CloseHistoryDatabase();
std::string HistoryMessage(const std::string& key, const std::string& fallback);
// The message of a file that cannot be used, with its path; GUI thread.
std::string HistoryFileMessage(HistoryFileState state, const std::string& path);
// The message of versions that cannot be stored (a full disk), with the reason.
std::string HistoryWriteMessage(const std::string& path, const std::string& error);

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

// Browsing (history_browse.cpp): what the next HistoryReadError() says.
void NoteHistoryReadError(const std::string& error);
