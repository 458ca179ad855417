// The history writer: decides how each queued version is stored (not at all, as
// the same text as before, as a line delta or as a full text, compressed where
// possible) and writes it. Runs on the writer thread; the wait for it on the GUI thread.
#include "history_private.h"
#include "zlib_codec.h"

#include <chrono>

namespace {

constexpr int32_t MaxChainLength = 75;  // versions stored against others after a full text

// What one row stores.
struct StoredData {
  HistoryDataType Type;
  int64_t PreviousEvent;  // the version this one is stored against, else 0
  std::string Data;       // empty with HasData off for NULL
  bool HasData;
};

// "Unchanged" is equal bytes: length and checksum first, then the bytes.
bool IsSameText(const HistoryEvent& a, const HistoryEvent& b) {
  return a.Text.size() == b.Text.size() && a.Checksum == b.Checksum && a.Text == b.Text;
}

bool IsCreateOrOpen(HistoryEventKind kind) {
  return kind == HistoryEventKind::Create || kind == HistoryEventKind::Open;
}

StoredData FullText(const HistoryEvent& event) {
  StoredData stored{HistoryDataType::CompressedText, 0, {}, true};
  if (!CompressHistoryBlock(event.Text.data(), event.Text.size(), stored.Data)) {
    stored.Type = HistoryDataType::FullText;
    stored.Data = event.Text;
  }
  return stored;
}

// Chooses the row's type and sets the event's chain length, first case first.
StoredData ChooseStorage(HistoryEvent& event, const HistoryEvent* last) {
  event.ChainLength = 0;
  if (event.Text.empty()) return {HistoryDataType::Empty, 0, {}, false};
  if (!last || last->Text.empty() || last->ChainLength >= MaxChainLength) return FullText(event);
  event.ChainLength = last->ChainLength + 1;
  if (IsSameText(event, *last)) return {HistoryDataType::SameAsPrevious, last->EventID, {}, false};
  StoredData stored{HistoryDataType::Delta, last->EventID, {}, true};
  if (!EncodeHistoryDelta(stored.Data, event.Text.size() + 4, event, *last))
    return FullText(event);  // still counts as a link of the chain
  std::string block;
  if (CompressHistoryBlock(stored.Data.data(), stored.Data.size(), block)) {
    stored.Type = HistoryDataType::CompressedDelta;
    stored.Data.swap(block);
  }
  return stored;
}

bool ExecuteDelete(int64_t eventId) {
  SqliteStatement remove(History().Database.Connection(), "DELETE FROM event WHERE event_id = ?");
  remove.Bind(1, eventId);
  remove.Step();
  return !remove.Failed();
}

void ExecuteRename(const std::string& oldName, const std::string& newName) {
  SqliteStatement rename(History().Database.Connection(),
                         "UPDATE event SET filename = ? WHERE filename = ? AND session_id = ?");
  rename.Bind(1, newName);
  rename.Bind(2, oldName);
  rename.Bind(3, int64_t(History().SessionID));
  rename.Step();
}

bool InsertRow(HistoryEvent& event, const StoredData& stored) {
  SqliteDatabase& database = History().Database;
  SqliteStatement insert(database.Connection(),
                         "INSERT INTO event(session_id, filename, event, time, type, "
                         "previous_event, encoding, data) VALUES (?,?,?,?,?,?,?,?)");
  insert.Bind(1, int64_t(History().SessionID));
  insert.Bind(2, event.FileName);
  insert.Bind(3, int64_t(event.Event));
  insert.Bind(4, event.Time);
  insert.Bind(5, int64_t(stored.Type));
  insert.Bind(6, stored.PreviousEvent);
  insert.Bind(7, int64_t(event.Encoding));
  if (stored.HasData) insert.BindBlob(8, stored.Data);
  else insert.BindNull(8);
  while (insert.Step()) {
  }
  if (insert.Failed()) return false;
  event.EventID = database.LastInsertId();
  return true;
}

// Writes the row; the unsaved-name rows move to the new name in the same unit of
// work. Returns the database's error text, empty on success.
std::string StoreEvent(HistoryEvent& event, const HistoryEvent* last, const StoredData& stored,
                       bool& isLocked) {
  std::lock_guard lock(History().Database.WorkLock());
  if (last && event.Event == HistoryEventKind::SaveAs && last->IsUnsavedName)
    ExecuteRename(last->FileName, event.FileName);
  if (InsertRow(event, stored)) return "";
  isLocked = History().Database.IsLocked();
  std::string error = History().Database.LastError();
  return error.empty() ? "unknown error" : error;
}

// A full disk drops every version: the user hears of it once in a run, and recording
// goes on by itself once there is room again.
void TellWriteFailureOnce(const std::string& error) {
  HistoryState& history = History();
  if (history.IsWriteFailureTold) return;
  history.IsWriteFailureTold = true;
  history.Host->RunOnGuiThread([error, path = history.Path] {
    History().Host->ShowMessage(HistoryWriteMessage(path, error));
  });
}

}  // namespace

void DeleteHistoryEvent(int64_t eventId) {
  RetryWhileLocked([&](bool& isLocked) {
    std::lock_guard lock(History().Database.WorkLock());
    isLocked = !ExecuteDelete(eventId) && History().Database.IsLocked();
    return !isLocked;
  });
}

void RenameHistoryEvents(const std::string& oldName, const std::string& newName) {
  std::lock_guard lock(History().Database.WorkLock());
  ExecuteRename(oldName, newName);
}

void WriteHistoryEvent(std::unique_ptr<HistoryEvent> event) {
  HistoryState& history = History();
  if (!history.HasSession) return;  // the session could not be started: nothing is stored
  if (!event->HasChecksum) {
    event->Checksum = event->Text.empty() ? 0 : Crc32(event->Text.data(), event->Text.size());
    event->HasChecksum = true;
  }
  std::unique_ptr<HistoryEvent> last;
  if (auto found = history.LastVersions.find(event->SourceID); found != history.LastVersions.end()) {
    last = std::move(found->second);
    history.LastVersions.erase(found);
  }
  if (last && IsSameText(*event, *last)) {
    if (event->Event == HistoryEventKind::Edit) {  // an unchanged snapshot costs nothing
      history.LastVersions[event->SourceID] = std::move(last);
      return;
    }
    // Opened or created, then closed unchanged: the source leaves no row.
    if (event->Event == HistoryEventKind::Close && IsCreateOrOpen(last->Event))
      return DeleteHistoryEvent(last->EventID);
  }
  StoredData stored = ChooseStorage(*event, last.get());
  std::string error;
  RetryWhileLocked([&](bool& isLocked) {
    error = StoreEvent(*event, last.get(), stored, isLocked);
    return error.empty();
  });
  if (!error.empty()) {
    // Neither version can serve as a base now, so the next one is stored in full.
    history.Host->LogError("Session history: a version of " + event->FileName +
                           " could not be stored: " + error);
    return TellWriteFailureOnce(error);
  }
  if (event->Event != HistoryEventKind::Close)
    history.LastVersions[event->SourceID] = std::move(event);
}

bool WaitForHistoryWriter(bool isStoppedByLock) {
  HistoryState& history = History();
  if (!history.Host) return true;
  auto start = std::chrono::steady_clock::now();
  bool isWindowShown = false;
  bool isWritten = true;
  while (!history.Queue.IsIdle()) {
    if (isStoppedByLock && IsWriterHeldByLock(1000)) {
      NoteHistoryReadError("database is locked");
      isWritten = false;
      break;
    }
    history.Host->WaitForEvents(50);
    if (!isWindowShown && std::chrono::steady_clock::now() - start > std::chrono::seconds(1)) {
      history.Host->ShowHistoryWaitWindow(true);
      isWindowShown = true;
    }
  }
  if (isWindowShown) history.Host->ShowHistoryWaitWindow(false);
  return isWritten;
}
