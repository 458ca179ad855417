// Services of the IDE that need no window: the line diff engine and the session
// history (database, recording queue with its writer thread, sessions). The diff
// window, the history window and find live elsewhere and call in through this.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// ---------------------------------------------------------------- Diff engine

// How lines are normalised before they are compared; 0 compares raw bytes.
enum DiffFlags : int {
  DiffIgnoreCase = 1,        // letters compare without regard to case
  DiffIgnoreSpaceAll = 2,    // tabs are spaces, ends trimmed, space runs are one
  DiffIgnoreSpaceLeft = 4,   // leading blanks ignored (not with IgnoreSpaceAll)
  DiffIgnoreSpaceRight = 8,  // trailing blanks ignored (not with IgnoreSpaceAll)
};

enum class DiffKind : int32_t { Equal = 1, Inserted = 2, Deleted = 3 };

struct DiffLine {
  int32_t Hash;      // DiffLineHash of the line under the comparison's flags
  int32_t Length;    // bytes of the line, its line end included
  const char* Text;  // first byte of the line in the caller's buffer
};

struct DiffRun {
  DiffKind Kind;
  int32_t Start;     // first line: in the first text for Equal/Deleted, else the second
  int32_t Count;     // lines in the run, at least 1
  int32_t Bytes;     // sum of the lines' Length, from the same text as Start
  const char* Text;  // Text of the run's first line
};

// One comparison's state, owned by the caller; line and run texts point into the
// caller's two buffers, which must outlive every use of the result.
struct DiffContext {
  DiffContext();
  std::vector<DiffLine> LinesA;     // lines of the first text (capacity only grows)
  std::vector<DiffLine> LinesB;     // lines of the second text
  int32_t CountA = 0;               // lines of the first text in use
  int32_t CountB = 0;               // lines of the second text in use
  std::vector<DiffRun> Runs;        // the edit script, in order
  std::vector<int32_t> VForward;    // furthest x per diagonal; only during DiffTexts
  std::vector<int32_t> VBackward;   // smallest x per diagonal; only during DiffTexts
  int Flags = 0;                    // flags of the running comparison
};

int DiffTexts(DiffContext& context, const char* textA, int32_t lengthA,
              const char* textB, int32_t lengthB, int flags);
int32_t DiffSplitLines(const char* text, int32_t length, std::vector<DiffLine>& lines,
                       int flags);
int32_t DiffLineHash(const char* line, int32_t length, int flags);
void DiffRange(DiffContext& context, int32_t startA, int32_t countA, int32_t startB,
               int32_t countB);
int32_t DiffMiddleSnake(DiffContext& context, int32_t startA, int32_t n, int32_t startB,
                        int32_t m, int32_t& x, int32_t& y, int32_t& u, int32_t& v);
void DiffAddRun(DiffContext& context, DiffKind kind, const std::vector<DiffLine>& lines,
                int32_t start, int32_t count);

// Two files read whole and compared; the texts stay here for the result's pointers.
struct DiffFileTexts {
  std::string First;
  std::string Second;
};
// Returns false and names the file that could not be read in `error`.
bool DiffFiles(DiffContext& context, DiffFileTexts& texts, const std::string& file1,
               const std::string& file2, int flags, std::string& error);

// ------------------------------------------------------------ Session history

enum class HistoryEventKind : int32_t {
  Create = 0, Open = 1, Close = 2, Save = 3, SaveAs = 4, Reload = 5, Edit = 6
};

// What the history reads and keeps of one open source. The sources subsystem owns
// the record; the three history fields are written only by RecordHistoryEvent.
struct HistorySource {
  int64_t ID = 0;                // unique per source for the whole run
  bool IsProjectSource = false;  // the project tab, never recorded
  bool HoldsForm = false;        // a form source, never recorded
  std::string FileName;          // full path, "" for a never-saved source
  int32_t Encoding = 1;          // 1 UTF-8, 0 plain 8-bit text
  std::string HistoryName;       // name its versions are stored under
  bool HistoryTooLarge = false;  // opened over the size limit; snapshots skip it
  bool HistoryUnsaved = false;   // HistoryName is an unsaved name
};

// Preference group "EditHistory", as the preferences subsystem hands it over.
struct HistorySettings {
  bool Enable = true;                // read at start-up only
  int Timer = 5;                     // minutes between edit snapshots
  int64_t MaxFileSize = 2097152;     // largest recorded text in bytes
  int PurgeMode = 2;                 // 0 keep all, 1 by count, 2 by days
  int MaxCount = 20;                 // sessions kept by mode 1
  int MaxDays = 30;                  // days kept by mode 2
};

// Everything the history needs of the rest of the IDE. The shell implements it
// over the real windows and sources; tests implement it with plain records.
class HistoryHost {
 public:
  virtual ~HistoryHost() = default;
  virtual std::string EditorText(const HistorySource& source) = 0;  // editor bytes
  virtual std::vector<HistorySource*> SourceList() = 0;             // in tab order
  virtual HistorySettings Settings() = 0;
  virtual std::string HistoryFilePath() = 0;     // "-H" value or the per-user file
  virtual std::string CatalogText(const std::string& group, const std::string& key,
                                  const std::string& fallback) = 0;
  virtual void ShowMessage(const std::string& text) = 0;  // OK box, product title
  virtual bool AskYesNo(const std::string& text) = 0;     // true only for Yes
  virtual void Fatal(const std::string& text) = 0;        // message, then the IDE ends
  // An error log line; also called from the writer thread, so it must post, not draw.
  virtual void LogError(const std::string& text) = 0;
  virtual void StartSnapshotTimer(int milliseconds) = 0;  // timer 2 of the main window
  virtual void OpenHistoryWindow(int64_t sessionId) = 0;
  virtual bool IsIDEProcess(int64_t processId) = 0;  // any thread
  virtual std::string DefaultCompilerVersion() = 0;
  virtual std::string LoginName() = 0;
  // One slice of the writer wait: wait up to `milliseconds` for window events and
  // drop them. The wait window is shown after a second and hidden at the end.
  virtual void WaitForEvents(int milliseconds) = 0;
  virtual void ShowHistoryWaitWindow(bool isShown) = 0;
  // Any thread: has `call` run on the GUI thread soon, from its event loop. The
  // writer thread reports through it what the user must see or answer.
  virtual void RunOnGuiThread(std::function<void()> call) = 0;
};

// One rebuilt version, owned by the reader's cache; use at once, free nothing.
struct HistoryTextCacheEntry {
  int64_t EventID = 0;
  int32_t Encoding = 0;
  std::string Text;  // empty for the empty entry
};

// Session calls of the shell, in the order a run makes them. None waits on the
// database: the writer thread opens it and writes the session row first, while
// the versions recorded meanwhile wait in its queue. History is on from the start
// call until a start that failed (the user is told why) or the session end.
void StartSessionHistory(HistoryHost& host);
// The preferences changed: the snapshot period, size limit and purge rules
// hold from now on (switching recording on or off waits for the next run).
void ApplyHistorySettings();
void SetHistorySessionVersion();
void CheckCrashedSessions();
void EndSessionHistory();
bool IsHistoryOn();
int64_t CurrentHistorySession();  // 0 until the writer has written the session row

// Recording, GUI thread. Each call costs one text copy and one queue push.
void RecordHistoryEvent(HistorySource& source, HistoryEventKind kind);
void RecordAllSourcesClosed();
void RecordEditSnapshots();
// Returns once every queued record has been written: true. With `isStoppedByLock`
// it returns false instead once the writer has been held up for a second by another
// program's lock (HistoryReadError() then says so): a reader gives up rather than
// freeze.
bool WaitForHistoryWriter(bool isStoppedByLock = false);

// Reading back, GUI thread, after WaitForHistoryWriter.
const HistoryTextCacheEntry& LoadHistoryEventText(int64_t eventId);
void ClearHistoryTextCache();
std::string ReadHistoryOption(const std::string& key);
void WriteHistoryOption(const std::string& key, const std::string& value);

// Browsing, GUI thread, after WaitForHistoryWriter. Each returns false when its
// query failed (damaged or locked file); HistoryReadError() then says why.
struct HistorySessionRow {
  int64_t SessionID = 0;
  std::string OsID, Version, User;
  int64_t StartTime = 0, EndTime = 0;
};
struct HistoryEventRow {
  int64_t EventID = 0;
  std::string FileName;
  int64_t Time = 0;
  int32_t Event = 0;  // a HistoryEventKind
};
bool ListHistorySessions(std::vector<HistorySessionRow>& rows);  // latest start first
bool ListSessionEvents(int64_t sessionId, std::vector<HistoryEventRow>& rows);  // by file, then time
// One row per file name: its smallest event id and the name, by name.
bool ListHistoryFiles(std::vector<HistoryEventRow>& rows);
bool ListFileEvents(const std::string& fileName, std::vector<HistoryEventRow>& rows);  // all sessions, by time
bool HistoryEventFileName(int64_t eventId, std::string& fileName);  // false: none, or the query failed
std::string HistoryReadError();

// Small text helpers shared with the history window.
std::string ShortVersionText(const std::string& text);
std::string ProcessIdText();
bool IsSessionProcessRunning(const std::string& osId);
std::string RandomHexIdentifier();
int64_t HistoryNow();  // local wall-clock seconds counted as if they were UTC
std::string DefaultHistoryFilePath();  // ~/.mallowscript/history.db, folder 0700
