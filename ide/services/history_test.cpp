// History tests: scripted sources recorded through the queue and the writer, then
// the rows and the rebuilt texts checked; the database file, the damaged-row
// refusals, the reader's cache, and the session start, crash check and purge.
#include "history_private.h"
#include "plain_history_host.h"
#include "zlib_codec.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/system/test_support.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using Kind = HistoryEventKind;

// 50 lines of 8 bytes, with the lines in `changed` replaced: big enough for deltas.
std::string Lines(std::initializer_list<int> changed = {}, int count = 50) {
  std::string text;
  for (int i = 0; i < count; i++) {
    bool isChanged = std::find(changed.begin(), changed.end(), i) != changed.end();
    char line[16];
    snprintf(line, sizeof line, isChanged ? "LINE %02d\n" : "line %02d\n", i % 100);
    text += line;
  }
  return text;
}

struct Row {
  int64_t Id;
  std::string FileName;
  int Event, Type;
  int64_t Previous;
};

// Sessions written beside the current one (which is session 1), each with one
// event unless `hasEvent` is off.
struct StoredSession {
  int id;
  const char* osId;
  int64_t start, end;
  int warned;
  bool hasEvent;
};

class HistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / "historyXXXXXX";
    std::string pattern = folder_.string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    host.Path = (folder_ / "history.db").string();
  }
  void TearDown() override {
    EndSessionHistory();
    std::filesystem::remove_all(folder_);
  }
  void Start() {
    StartSessionHistory(host);
    Settle();
    ASSERT_TRUE(IsHistoryOn());
  }
  // The writer has done everything queued, and what it handed to the GUI thread ran.
  void Settle() {
    WaitForHistoryWriter();
    host.RunPosted();
  }
  // A second connection, as another program would open the file.
  void Execute(const std::string& sql) {
    SqliteDatabase other;
    ASSERT_TRUE(other.Open(host.Path));
    ASSERT_TRUE(other.Execute(sql.c_str())) << sql << ": " << other.LastError();
  }
  std::vector<Row> Rows() {
    WaitForHistoryWriter();
    SqliteDatabase other;
    other.Open(host.Path);
    SqliteStatement query(other.Connection(),
                          "SELECT event_id, filename, event, type, previous_event FROM event "
                          "ORDER BY event_id");
    std::vector<Row> rows;
    while (query.Step())
      rows.push_back({query.ColumnInt64(0), query.ColumnText(1), int(query.ColumnInt64(2)),
                      int(query.ColumnInt64(3)), query.ColumnInt64(4)});
    return rows;
  }
  std::string Describe(const std::vector<Row>& rows) {
    std::string out;
    for (const Row& row : rows)
      out += std::to_string(row.Event) + "/" + std::to_string(row.Type) + " ";
    return out;
  }
  void AddSessions(const std::vector<StoredSession>& sessions);
  void Record(PlainHistoryHost::Source& source, Kind kind, const std::string& text) {
    source.Text = text;
    RecordHistoryEvent(source.Record, kind);
  }

  PlainHistoryHost host;
  std::filesystem::path folder_;
};

// ------------------------------------------------------------- recording

struct Step {
  Kind kind;
  const char* fileName;  // the source's file name from this step on; null keeps it
  std::string text;      // the editor text at this step
};

struct ExpectedRow {
  size_t step;           // the step whose text the row holds
  const char* fileName;  // "" for an unsaved name
  const char* kinds;     // "event/type"
};

struct Scenario {
  const char* name;
  std::vector<Step> steps;
  std::vector<ExpectedRow> rows;
};

const Scenario Scenarios[] = {
    {"new source through every kind",
     {{Kind::Create, nullptr, ""},
      {Kind::Edit, nullptr, Lines()},
      {Kind::Edit, nullptr, Lines()},  // unchanged snapshot: nothing
      {Kind::SaveAs, "/p/a.mw", Lines({10})},
      {Kind::Save, nullptr, Lines({10})},
      {Kind::Reload, nullptr, Lines({10, 20})},
      {Kind::Edit, nullptr, ""},
      {Kind::Edit, nullptr, Lines({10, 20})},
      {Kind::Close, nullptr, Lines({10, 20})}},
     {{0, "/p/a.mw", "0/1"}, {1, "/p/a.mw", "6/6"}, {3, "/p/a.mw", "4/5"}, {4, "/p/a.mw", "3/2"},
      {5, "/p/a.mw", "5/5"}, {6, "/p/a.mw", "6/1"}, {7, "/p/a.mw", "6/6"}, {8, "/p/a.mw", "2/2"}}},
    {"opened and closed unchanged", {{Kind::Open, "/p/a.mw", Lines()}, {Kind::Edit, nullptr, Lines()},
                                     {Kind::Close, nullptr, Lines()}}, {}},
    {"opened and closed with unsnapshotted work",
     {{Kind::Open, "/p/a.mw", Lines()}, {Kind::Close, nullptr, Lines({3})}},
     {{0, "/p/a.mw", "1/6"}, {1, "/p/a.mw", "2/5"}}},
    {"created and closed unchanged", {{Kind::Create, nullptr, "x\n"}, {Kind::Close, nullptr, "x\n"}}, {}},
    {"created and closed with work",
     {{Kind::Create, nullptr, ""}, {Kind::Close, nullptr, "typed\n"}},
     {{0, "", "0/1"}, {1, "", "2/6"}}},
    {"reloaded unchanged",
     {{Kind::Open, "/p/a.mw", Lines()}, {Kind::Reload, nullptr, Lines()}, {Kind::Close, nullptr, Lines()}},
     {{0, "/p/a.mw", "1/6"}, {1, "/p/a.mw", "5/2"}, {2, "/p/a.mw", "2/2"}}},
    {"named file saved under a new name",
     {{Kind::Open, "/p/b.mw", Lines()}, {Kind::Save, nullptr, Lines({1})},
      {Kind::SaveAs, "/p/c.mw", Lines({1})}},
     {{0, "/p/b.mw", "1/6"}, {1, "/p/b.mw", "3/5"}, {2, "/p/b.mw", "2/2"}, {2, "/p/c.mw", "4/6"}}},
    {"tiny change stored in full", {{Kind::Open, "/p/a.mw", "a\n"}, {Kind::Save, nullptr, "b\n"}},
     {{0, "/p/a.mw", "1/6"}, {1, "/p/a.mw", "3/6"}}},
};

TEST_F(HistoryTest, EveryEventKindRoundTrips) {
  for (const Scenario& scenario : Scenarios) {
    SCOPED_TRACE(scenario.name);
    Start();
    PlainHistoryHost::Source& source = host.AddSource("", "");
    for (const Step& step : scenario.steps) {
      if (step.fileName) source.Record.FileName = step.fileName;
      Record(source, step.kind, step.text);
    }
    std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), scenario.rows.size()) << Describe(rows);
    for (size_t i = 0; i < rows.size(); i++) {
      const ExpectedRow& expected = scenario.rows[i];
      EXPECT_EQ(std::to_string(rows[i].Event) + "/" + std::to_string(rows[i].Type), expected.kinds);
      if (*expected.fileName)
        EXPECT_EQ(rows[i].FileName, expected.fileName);
      else
        EXPECT_EQ(rows[i].FileName.rfind("::unsaved::", 0), 0u) << rows[i].FileName;
      EXPECT_EQ(LoadHistoryEventText(rows[i].Id).Text, scenario.steps[expected.step].text) << i;
    }
    EXPECT_TRUE(host.Messages.empty());
    EndSessionHistory();
    std::filesystem::remove(host.Path);
    host.Sources.clear();
  }
}

TEST_F(HistoryTest, UnsavedNameHasIdentifierAndTime) {
  Start();
  auto& source = host.AddSource("", "");
  Record(source, Kind::Create, "");
  const std::string& name = source.Record.HistoryName;
  ASSERT_GT(name.size(), 43u);
  EXPECT_EQ(name.substr(0, 11), "::unsaved::");
  EXPECT_EQ(name.substr(11, 32).find_first_not_of("0123456789ABCDEF"), std::string::npos);
  EXPECT_LE(std::llabs(std::stoll(name.substr(43)) - HistoryNow()), 5);
  EXPECT_TRUE(source.Record.HistoryUnsaved);
}

TEST_F(HistoryTest, FullTextAfterSeventyFiveLinkedVersions) {
  Start();
  auto& source = host.AddSource("/p/a.mw", "");
  Record(source, Kind::Open, Lines());
  for (int i = 1; i <= 80; i++) Record(source, Kind::Save, Lines({i % 50}, 50 + i));
  std::vector<Row> rows = Rows();
  ASSERT_EQ(rows.size(), 81u);
  for (size_t i = 0; i < rows.size(); i++) {
    bool isFull = i == 0 || i == 76;
    EXPECT_EQ(rows[i].Type, isFull ? 6 : 5) << i;
    EXPECT_EQ(rows[i].Previous, isFull ? 0 : rows[i - 1].Id) << i;
  }
  EXPECT_EQ(LoadHistoryEventText(rows[75].Id).Text, Lines({75 % 50}, 125));
}

TEST_F(HistoryTest, SizeLimitIsInclusiveAndMarksOpenedSources) {
  host.SettingsValue.MaxFileSize = 400;
  Start();
  auto& fits = host.AddSource("/p/fits.mw", "");
  auto& large = host.AddSource("/p/large.mw", "");
  Record(fits, Kind::Open, std::string(400, 'x'));
  Record(large, Kind::Open, std::string(401, 'y'));
  EXPECT_TRUE(large.Record.HistoryTooLarge);
  large.Text = "small now\n";
  fits.Text = std::string(401, 'z');  // over the limit: only the Close would count
  RecordEditSnapshots();
  std::vector<Row> rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].FileName, "/p/fits.mw");
  Record(fits, Kind::Close, std::string(401, 'z'));
  Record(large, Kind::Close, "small now\n");  // fits again: kept under its file name
  rows = Rows();
  EXPECT_EQ(Describe(rows), "1/6 2/6 2/6 ");
  EXPECT_EQ(rows.back().FileName, "/p/large.mw");
}

TEST_F(HistoryTest, ChangedSettingsHoldFromTheirApply) {
  ApplyHistorySettings();  // no session: nothing to change
  EXPECT_EQ(host.SnapshotInterval, 0);
  Start();
  EXPECT_EQ(host.SnapshotInterval, 300000);
  host.SettingsValue.Timer = 2;
  host.SettingsValue.MaxFileSize = 400;
  host.SettingsValue.Enable = 0;
  ApplyHistorySettings();
  EXPECT_EQ(host.SnapshotInterval, 120000);
  auto& large = host.AddSource("/p/large.mw", "");
  Record(large, Kind::Open, std::string(401, 'y'));
  EXPECT_TRUE(large.Record.HistoryTooLarge);
  EXPECT_TRUE(IsHistoryOn()) << "switching off waits for the next run";
}

// The CRC-32 without its start value and final inversion: for texts of one length,
// CRC(a) ^ CRC(b) is this of a ^ b, and a message followed by this of it gives 0.
uint32_t PlainCrc(const std::string& bytes) {
  uint32_t crc = 0;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; bit++) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return crc;
}

// Same length, same CRC-32, different bytes.
std::pair<std::string, std::string> CollidingTexts() {
  std::string difference = "\x01";
  uint32_t crc = PlainCrc(difference);
  for (int i = 0; i < 4; i++) difference += char((crc >> (8 * i)) & 0xFF);
  std::string first = Lines() + "tail!\n", second = first;
  for (size_t i = 0; i < difference.size(); i++) second[first.size() - 6 + i] ^= difference[i];
  return {first, second};
}

TEST_F(HistoryTest, EqualChecksumsAreConfirmedByTheBytes) {
  auto [first, second] = CollidingTexts();
  ASSERT_NE(first, second);
  ASSERT_EQ(Crc32(first.data(), first.size()), Crc32(second.data(), second.size()));
  Start();
  auto& source = host.AddSource("/p/a.mw", "");
  Record(source, Kind::Open, first);
  Record(source, Kind::Edit, second);
  Record(source, Kind::Save, second);
  std::vector<Row> rows = Rows();
  ASSERT_EQ(Describe(rows), "1/6 6/5 3/2 ");
  EXPECT_EQ(LoadHistoryEventText(rows[1].Id).Text, second);
}

TEST_F(HistoryTest, FailedInsertIsLoggedAndNeverABase) {
  Start();
  auto& source = host.AddSource("/p/a.mw", "");
  Record(source, Kind::Open, Lines());
  Rows();
  Execute("CREATE TRIGGER refuse BEFORE INSERT ON event WHEN NEW.event = 3 "
          "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  Record(source, Kind::Save, Lines({1}));
  Record(source, Kind::Edit, Lines({1, 2}));
  std::vector<Row> rows = Rows();
  ASSERT_EQ(Describe(rows), "1/6 6/6 ");
  EXPECT_EQ(LoadHistoryEventText(rows[1].Id).Text, Lines({1, 2}));
  ASSERT_EQ(host.Errors.size(), 1u);
  EXPECT_NE(host.Errors[0].find("refused"), std::string::npos);
}

// Another program holds the file past the busy time-out (two seconds): the
// version waits instead of being dropped, and the session still ends properly.
TEST_F(HistoryTest, LockedDatabaseDelaysVersionsAndTheSessionEnd) {
  Start();
  auto& source = host.AddSource("/p/a.mw", "");
  Record(source, Kind::Open, Lines());
  Rows();
  SqliteDatabase other;
  ASSERT_TRUE(other.Open(host.Path));
  auto lockFor3Seconds = [&] {
    EXPECT_TRUE(other.Execute("BEGIN EXCLUSIVE"));
    return std::thread([&] {
      std::this_thread::sleep_for(std::chrono::seconds(3));
      other.Execute("COMMIT");
    });
  };
  std::thread release = lockFor3Seconds();
  Record(source, Kind::Save, Lines({1}));
  WaitForHistoryWriter();
  release.join();
  std::vector<Row> rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(LoadHistoryEventText(rows[1].Id).Text, Lines({1}));
  EXPECT_TRUE(host.Errors.empty());

  release = lockFor3Seconds();
  int waitWindowChanges = host.WaitWindowChanges;
  EndSessionHistory();
  release.join();
  EXPECT_EQ(host.WaitWindowChanges, waitWindowChanges + 2) << "the end says why it waits";
  SqliteStatement query(other.Connection(), "SELECT end_time FROM session WHERE session_id = 1");
  ASSERT_TRUE(query.Step());
  EXPECT_NE(query.ColumnInt64(0), 0);
}

// Another program holds the file locked while this IDE starts (one lock keeps
// readers out, the other only writers): no call of the GUI thread waits for it.
// The session row, the versions recorded meanwhile, the compiler version and the
// crash check all wait in the writer's queue, and are done once the lock goes.
TEST_F(HistoryTest, LockedDatabaseDelaysTheSessionStartButNotTheCaller) {
  for (const char* lock : {"BEGIN EXCLUSIVE", "BEGIN IMMEDIATE"}) {
    SCOPED_TRACE(lock);
    Start();
    EndSessionHistory();
    Execute("INSERT INTO session VALUES (NULL, '999999', 'v', 'u', 10, 0, 0)");  // crashed
    SqliteDatabase other;
    ASSERT_TRUE(other.Open(host.Path));
    ASSERT_TRUE(other.Execute(lock));
    auto started = std::chrono::steady_clock::now();
    StartSessionHistory(host);
    auto& source = host.AddSource("/p/a.mw", "");
    Record(source, Kind::Open, Lines());
    host.CompilerVersion = "Mallowscript 1.3 Linux - x64";
    SetHistorySessionVersion();
    CheckCrashedSessions();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500));
    EXPECT_TRUE(IsHistoryOn());
    EXPECT_EQ(CurrentHistorySession(), 0);
    // A reader waiting for the writer gives up once the lock has held it a second.
    EXPECT_FALSE(WaitForHistoryWriter(true));
    EXPECT_EQ(HistoryReadError(), "database is locked");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    other.Execute("COMMIT");
    Settle();
    ASSERT_TRUE(IsHistoryOn());
    int64_t session = CurrentHistorySession();
    EXPECT_GT(session, 0);
    std::vector<HistoryEventRow> events;
    ASSERT_TRUE(ListSessionEvents(session, events));
    EXPECT_EQ(events.size(), 1u);
    std::vector<HistorySessionRow> sessions;
    ASSERT_TRUE(ListHistorySessions(sessions));
    ASSERT_FALSE(sessions.empty());
    EXPECT_EQ(sessions[0].Version, "1.3 x64");
    EXPECT_EQ(host.Messages.size(), 1u) << "the crashed session is reported";
    EXPECT_TRUE(host.Errors.empty()) << host.Errors.front();
    EndSessionHistory();
    std::filesystem::remove(host.Path);
    host.Messages.clear();
    host.Sources.clear();
  }
}

// A session row that cannot be written: history goes off with the file message,
// what was recorded meanwhile is dropped, no snapshot timer runs, and the waits
// and the session end still return.
TEST_F(HistoryTest, FailedSessionStartTurnsHistoryOffAndSaysSo) {
  Start();
  EndSessionHistory();
  Execute("CREATE TRIGGER refuse BEFORE INSERT ON session BEGIN SELECT RAISE(ABORT, 'refused'); END");
  host.SnapshotInterval = 0;
  StartSessionHistory(host);
  auto& source = host.AddSource("/p/a.mw", "");
  Record(source, Kind::Open, Lines());
  CheckCrashedSessions();
  Settle();
  EXPECT_FALSE(IsHistoryOn());
  EXPECT_EQ(CurrentHistorySession(), 0);
  ASSERT_EQ(host.Messages.size(), 1u);
  EXPECT_EQ(host.Messages[0], "Could not open history database: \n" + host.Path +
                                  "\n\nNo history will be recorded for this session.");
  ASSERT_EQ(host.Errors.size(), 1u);
  EXPECT_NE(host.Errors[0].find("refused"), std::string::npos) << host.Errors[0];
  EXPECT_EQ(host.SnapshotInterval, 0);
  Record(source, Kind::Save, Lines({1}));
  EndSessionHistory();
  EXPECT_TRUE(Rows().empty());
  Execute("DROP TRIGGER refuse");
  Start();  // the next run starts afresh
}

TEST_F(HistoryTest, RecordingIsSkippedForProjectAndFormSources) {
  Start();
  auto& project = host.AddSource("/p/p.mwp", "x");
  auto& form = host.AddSource("/p/f.mwf", "y");
  project.Record.IsProjectSource = true;
  form.Record.HoldsForm = true;
  RecordHistoryEvent(project.Record, Kind::Open);
  RecordHistoryEvent(form.Record, Kind::Open);
  RecordAllSourcesClosed();
  EXPECT_TRUE(Rows().empty());
}

// ------------------------------------------------------------- the file

TEST_F(HistoryTest, NewFileHasVersionSchemaAndPrivateModes) {
  std::string home = (folder_ / "home").string();
  std::filesystem::create_directory(home);
  setenv("HOME", home.c_str(), 1);
  host.Path = DefaultHistoryFilePath();
  Start();
  EXPECT_EQ(ReadHistoryOption("version.major"), "1");
  EXPECT_EQ(ReadHistoryOption("version.minor"), "1");
  struct stat info;
  ASSERT_EQ(stat(host.Path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(stat((home + "/.mallowscript").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  WriteHistoryOption("version.minor", "7");
  EXPECT_EQ(ReadHistoryOption("version.minor"), "7");
  EndSessionHistory();
  Start();  // another minor version is accepted
}

TEST_F(HistoryTest, IncompatibleOrForeignFilesAreRefused) {
  Start();
  WriteHistoryOption("version.major", "2");
  EndSessionHistory();
  StartSessionHistory(host);
  Settle();
  EXPECT_FALSE(IsHistoryOn());
  ASSERT_EQ(host.Messages.size(), 1u);
  EXPECT_NE(host.Messages[0].find("incompatible newer version"), std::string::npos);
  EXPECT_NE(host.Messages[0].find(host.Path), std::string::npos);

  host.Path = (folder_ / "notes.txt").string();
  FILE* file = fopen(host.Path.c_str(), "w");
  for (int i = 0; i < 40; i++) fputs("a text file that is not a database at all\n", file);
  fclose(file);
  StartSessionHistory(host);
  Settle();
  EXPECT_FALSE(IsHistoryOn());
  ASSERT_EQ(host.Messages.size(), 2u);
  EXPECT_EQ(host.Messages[1].rfind("Could not open history database: \n" + host.Path, 0), 0u);
}

TEST_F(HistoryTest, DisabledHistoryTouchesNothing) {
  host.SettingsValue.Enable = false;
  StartSessionHistory(host);
  EXPECT_FALSE(IsHistoryOn());
  auto& source = host.AddSource("/p/a.mw", "x");
  RecordHistoryEvent(source.Record, Kind::Open);
  EXPECT_FALSE(std::filesystem::exists(host.Path));
  EXPECT_EQ(host.SnapshotInterval, 0);
}

// ------------------------------------------------------------- reading back

std::string Block(const std::string& content, int32_t announced) {
  std::string block;
  CompressHistoryBlock(content.data(), content.size(), block);
  for (int i = 0; i < 4; i++) block[i] = char((uint32_t(announced) >> (8 * i)) & 0xFF);
  return block;
}

std::string Hex(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    char digits[3];
    snprintf(digits, sizeof digits, "%02X", c);
    out += digits;
  }
  return out;
}

TEST_F(HistoryTest, DamagedRowsGiveAnEmptyTextAndAMessage) {
  Start();
  // Row 1 is a good base "abc"; each damaged row is stored against it.
  Execute("INSERT INTO event VALUES (1, 1, 'f', 1, 0, 4, 0, 1, X'616263')");
  const struct {
    const char* name;
    int type;
    int64_t previous;
    std::string data;
  } damaged[] = {
      {"copy past the base", 3, 1, std::string("\x04\0\0\0C\x04\0\0\0", 9)},
      {"skip past the base", 3, 1, std::string("\x01\0\0\0D\x09\0\0\0A\x01\0\0\0x", 15)},
      {"append past the delta", 3, 1, std::string("\x03\0\0\0A\x03\0\0\0x", 10)},
      {"negative count", 3, 1, std::string("\x03\0\0\0C\xFF\xFF\xFF\xFF", 9)},
      {"output past its length", 3, 1, std::string("\x01\0\0\0C\x03\0\0\0", 9)},
      {"unknown letter", 3, 1, std::string("\x03\0\0\0Z\x03\0\0\0", 9)},
      {"cut record", 3, 1, std::string("\x03\0\0\0C\x03", 6)},
      {"short header", 6, 0, std::string("\x03\0", 2)},
      {"negative text length", 6, 0, Block("abc", -5)},
      {"huge text length", 6, 0, Block("abc", 0x7FFFFFFF)},
      {"text shorter than announced", 6, 0, Block("abc", 4)},
      {"text longer than announced", 6, 0, Block("abcd", 3)},
      {"not a zlib stream", 6, 0, std::string("\x03\0\0\0garbage", 11)},
      {"compressed delta past the base", 5, 1, Block(std::string("\x04\0\0\0C\x04\0\0\0", 9), 9)},
      {"version stored against itself", 3, 100, std::string("\x03\0\0\0C\x03\0\0\0", 9)},
  };
  for (const auto& row : damaged) {
    SCOPED_TRACE(row.name);
    ClearHistoryTextCache();
    Execute("DELETE FROM event WHERE event_id = 100");
    Execute("INSERT INTO event VALUES (100, 1, 'f', 3, 0, " + std::to_string(row.type) + ", " +
            std::to_string(row.previous) + ", 1, X'" + Hex(row.data) + "')");
    host.Messages.clear();
    const HistoryTextCacheEntry& entry = LoadHistoryEventText(100);
    EXPECT_EQ(entry.EventID, 0);
    EXPECT_EQ(entry.Text, "");
    ASSERT_EQ(host.Messages.size(), 1u);
    EXPECT_NE(host.Messages[0].find("damaged"), std::string::npos);
  }
  Execute("UPDATE event SET type = 7 WHERE event_id = 100");
  host.Messages.clear();
  EXPECT_EQ(LoadHistoryEventText(100).Text, "");
  ASSERT_EQ(host.Messages.size(), 1u);
  EXPECT_EQ(host.Messages[0], "Unknown data type in session history database.\n"
                              "This database seems to be from a newer Mallowscript version");
}

TEST_F(HistoryTest, ReaderResolvesEqualVersionsAndMissingRows) {
  Start();
  Execute("INSERT INTO event VALUES (1, 1, 'f', 1, 0, 4, 0, 0, X'616263')");
  Execute("INSERT INTO event VALUES (2, 1, 'f', 3, 0, 2, 1, 1, NULL)");
  Execute("INSERT INTO event VALUES (3, 1, 'f', 3, 0, 1, 0, 1, NULL)");
  const HistoryTextCacheEntry& equal = LoadHistoryEventText(2);
  EXPECT_EQ(equal.EventID, 1);
  EXPECT_EQ(equal.Text, "abc");
  EXPECT_EQ(LoadHistoryEventText(3).EventID, 0);
  EXPECT_EQ(LoadHistoryEventText(999).EventID, 0);
  EXPECT_TRUE(host.Messages.empty());
}

TEST_F(HistoryTest, CacheKeepsTheHundredMostRecentlyUsed) {
  Start();
  for (int id = 1; id <= 102; id++)
    Execute("INSERT INTO event VALUES (" + std::to_string(id) + ", 1, 'f', 3, 0, 4, 0, 1, X'" +
            Hex("text " + std::to_string(id)) + "')");
  for (int id = 1; id <= 100; id++) LoadHistoryEventText(id);
  LoadHistoryEventText(1);    // now the most recent
  LoadHistoryEventText(101);  // drops 2, the least recently used
  Execute("UPDATE event SET data = X'00'");
  EXPECT_EQ(LoadHistoryEventText(1).Text, "text 1");
  EXPECT_EQ(LoadHistoryEventText(3).Text, "text 3");
  EXPECT_EQ(LoadHistoryEventText(2).Text, std::string(1, '\0'));
}

// ------------------------------------------------------------- sessions

int64_t MidnightToday() { return HistoryNow() - HistoryNow() % 86400; }

TEST_F(HistoryTest, CrashedSessionIsReportedOnce) {
  Start();
  Execute("INSERT INTO session VALUES (50, '999999', 'v', 'u', 10, 0, 0)");  // dead process
  Execute("INSERT INTO session VALUES (60, '4242', 'v', 'u', 20, 0, 0)");    // still running
  Execute("INSERT INTO session VALUES (40, '999998', 'v', 'u', 5, 0, 0)");   // dead, older
  host.RunningIDEs[4242] = true;
  host.AnswerYes = true;
  CheckCrashedSessions();
  Settle();
  ASSERT_EQ(host.Messages.size(), 1u);
  EXPECT_EQ(host.Messages[0], "A previous IDE session seems to have ended improperly.\n"
                              "Do you want to open the session history to recover unsaved changes?");
  EXPECT_EQ(host.OpenedWindows, std::vector<int64_t>{50});
  CheckCrashedSessions();
  Settle();
  EXPECT_EQ(host.Messages.size(), 1u);
}

// Text that compresses to hardly less than its size.
std::string Noise(size_t size, unsigned seed) {
  std::string text(size, ' ');
  for (char& c : text) c = char('!' + (seed = seed * 1103515245 + 12345) % 90);
  return text;
}

// The disk of the history fills during the run: the user is told once that versions
// are not stored, the quit still ends the session, and once there is room again the
// next start takes that end for what it was, not for a crash.
TEST_F(HistoryTest, FullDiskIsToldOnceAndTheQuitStillEndsTheSession) {
  int status = pl::RunWithSmallDisk(folder_.string(), 1 << 20, [&] {
    std::string failed;
    auto expect = [&](bool holds, const std::string& what) { if (!holds) failed += what + "; "; };
    StartSessionHistory(host);
    Settle();
    auto& source = host.AddSource("/p/a.mw", "");
    Record(source, Kind::Open, Lines());
    Settle();
    std::string filler = (folder_ / "filler").string();
    for (std::ofstream out(filler, std::ios::binary); out.write(Noise(4096, 1).data(), 4096);) {}
    for (unsigned version = 2; version < 5; version++) Record(source, Kind::Save, Noise(64 << 10, version));
    Settle();
    size_t told = std::count_if(host.Messages.begin(), host.Messages.end(), [&](const std::string& text) {
      return text.starts_with("The session history cannot be written to " + host.Path + ":\n");
    });
    expect(told == 1, "told " + std::to_string(told) + " times: " + ::testing::PrintToString(host.Messages));
    EndSessionHistory();
    std::filesystem::remove(filler);
    host.Messages.clear();
    StartSessionHistory(host);
    CheckCrashedSessions();
    Settle();
    expect(host.Messages.empty(), "at the next start: " + ::testing::PrintToString(host.Messages));
    EndSessionHistory();
    if (!failed.empty()) fprintf(stderr, "%s\n", failed.c_str());
    return failed.empty();
  });
  if (status == 77) GTEST_SKIP() << "no small file system can be mounted here";
  EXPECT_EQ(status, 0);
}

TEST_F(HistoryTest, SessionRowFollowsTheRun) {
  host.CompilerVersion = "Mallowscript 1.2 Linux - Linux - x64";
  Start();
  auto& source = host.AddSource("/p/a.mw", "");
  Record(source, Kind::Open, "x\n");
  host.CompilerVersion = "Mallowscript 1.3 Linux - x64";
  SetHistorySessionVersion();
  host.CompilerVersion = "Mallowscript 9";
  SetHistorySessionVersion();  // only the first call of a run writes
  EXPECT_EQ(host.SnapshotInterval, 300000);
  int64_t session = CurrentHistorySession();
  EndSessionHistory();
  SqliteDatabase other;
  other.Open(host.Path);
  SqliteStatement query(other.Connection(),
                        "SELECT os_id IS NULL, version, user, end_time >= start_time FROM session "
                        "WHERE session_id = ?");
  query.Bind(1, session);
  ASSERT_TRUE(query.Step());
  EXPECT_EQ(query.ColumnInt64(0), 1);
  EXPECT_EQ(query.ColumnText(1), "1.3 x64");
  EXPECT_EQ(query.ColumnText(2), "tester");
  EXPECT_EQ(query.ColumnInt64(3), 1);
}

void HistoryTest::AddSessions(const std::vector<StoredSession>& sessions) {
  for (const StoredSession& session : sessions) {
    std::string id = std::to_string(session.id);
    Execute("INSERT INTO session VALUES (" + id + ", " + session.osId + ", 'v', 'u', " +
            std::to_string(session.start) + ", " + std::to_string(session.end) + ", " +
            std::to_string(session.warned) + ")");
    if (session.hasEvent) Execute("INSERT INTO event VALUES (NULL, " + id + ", 'f', 1, 0, 1, 0, 1, NULL)");
  }
}

std::vector<int64_t> SessionIds(const std::string& path) {
  SqliteDatabase other;
  other.Open(path);
  SqliteStatement query(other.Connection(), "SELECT session_id FROM session ORDER BY session_id");
  std::vector<int64_t> ids;
  while (query.Step()) ids.push_back(query.ColumnInt64(0));
  return ids;
}

TEST_F(HistoryTest, PurgeByCountKeepsNewestAndUnreportedCrashes) {
  host.SettingsValue.PurgeMode = 1;
  host.SettingsValue.MaxCount = 1;
  Start();
  AddSessions({{11, "NULL", 100, 200, 0, true},
               {12, "NULL", 300, 400, 0, true},
               {13, "'999999'", 500, 0, 0, true},  // crashed, never reported: kept
               {14, "'999999'", 600, 0, 1, true},  // crashed and reported
               {18, "NULL", 700, 800, 0, false}});
  auto& source = host.AddSource("/p/a.mw", "");
  Record(source, Kind::Open, "x\n");
  int64_t current = CurrentHistorySession();
  EndSessionHistory();
  EXPECT_EQ(SessionIds(host.Path), (std::vector<int64_t>{current, 13}));
}

TEST_F(HistoryTest, PurgeByDaysCutsAtMidnight) {
  host.SettingsValue.PurgeMode = 2;
  host.SettingsValue.MaxDays = 30;
  Start();
  int64_t limit = MidnightToday() - 30 * 86400;
  AddSessions({{11, "NULL", limit - 9, limit - 1, 0, true},   // ended a second early: purged
               {12, "NULL", limit - 9, limit, 0, true},       // ended at the limit: kept
               {13, "'999999'", limit - 1, 0, 1, true},      // crashed, reported: purged
               {14, "'999999'", limit - 1, 0, 0, true}});    // crashed, never reported: kept
  EndSessionHistory();  // this run recorded nothing, so its own row goes too
  EXPECT_EQ(SessionIds(host.Path), (std::vector<int64_t>{12, 14}));
}

TEST(HistoryText, ShortVersionText) {
  const std::pair<const char*, const char*> rows[] = {
      {"Mallowscript 1.0 Linux - x64", "1.0 x64"},
      {"Linux - Linux - a", "a"},
      {"Windows - MacOS X - b", "b"},
      {"mallowscript 1.0", "mallowscript 1.0"},
      {"", ""},
  };
  for (auto [text, expected] : rows) EXPECT_EQ(ShortVersionText(text), expected) << text;
}

TEST_F(HistoryTest, WaitWithNothingQueuedReturnsAtOnce) {
  Start();
  auto started = std::chrono::steady_clock::now();
  WaitForHistoryWriter();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(50));
  EXPECT_EQ(host.WaitWindowChanges, 0);
}

}  // namespace

namespace {

TEST_F(HistoryTest, LongWaitShowsTheWaitWindowUntilDone) {
  Start();
  auto& source = host.AddSource("/p/a.mw", "");
  std::binary_semaphore isHeld{0};
  std::thread slowDatabase([&isHeld] {  // keeps the writer from the connection for a while
    std::lock_guard lock(History().Database.WorkLock());
    isHeld.release();
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
  });
  isHeld.acquire();
  Record(source, Kind::Open, "x\n");
  WaitForHistoryWriter();
  slowDatabase.join();
  EXPECT_EQ(host.WaitWindowChanges, 2);  // shown once, hidden once
  EXPECT_EQ(Rows().size(), 1u);
}

}  // namespace

namespace {

// The writer offers the new text's length plus 4 bytes; a delta of exactly that
// size fits, one byte more does not.
TEST(HistoryDelta, EncoderKeepsToItsCapacity) {
  const struct {
    std::string base;
    size_t capacityLess;
    bool isEncoded;
  } rows[] = {
      {"123456789\n", 0, true},   // 4 + C(5) + A(5 + 2) = 16 = 12 + 4
      {"12345678\n", 0, false},   // the same delta, one byte less room
      {"123456789\n", 1, false},
  };
  for (const auto& row : rows) {
    HistoryEvent previous, next;
    previous.Text = row.base;
    next.Text = row.base + "b\n";
    std::string delta, rebuilt;
    bool isEncoded = EncodeHistoryDelta(delta, next.Text.size() + 4 - row.capacityLess, next, previous);
    ASSERT_EQ(isEncoded, row.isEncoded) << row.base;
    if (!isEncoded) continue;
    EXPECT_EQ(delta.size(), next.Text.size() + 4);
    ASSERT_TRUE(ApplyHistoryDelta(rebuilt, previous.Text, delta.data(), delta.size()));
    EXPECT_EQ(rebuilt, next.Text);
  }
}

}  // namespace

namespace {

TEST(HistoryDelta, OneChangedLineOfAHundred) {
  HistoryEvent previous, next;
  previous.Text = Lines({}, 100);
  next.Text = Lines({50}, 100);
  std::string delta;
  ASSERT_TRUE(EncodeHistoryDelta(delta, next.Text.size() + 4, next, previous));
  const std::string expected = std::string("\x20\x03\0\0", 4) + std::string("C\x90\x01\0\0", 5) +
                               std::string("A\x08\0\0\0", 5) + "LINE 50\n" +
                               std::string("D\x08\0\0\0", 5) + std::string("C\x88\x01\0\0", 5);
  EXPECT_EQ(Hex(delta), Hex(expected));
}

}  // namespace

namespace {

// What the history window lists: sessions latest first, a session's events by file
// and time, one row per file with its first event, and a file's events across sessions.
TEST_F(HistoryTest, BrowsingListsSessionsFilesAndEvents) {
  Start();
  Execute("INSERT INTO session VALUES (5, NULL, '6.0', 'bob', 100, 200, 0)");
  auto& b = host.AddSource("/p/b.mw", "");
  auto& a = host.AddSource("/p/a.mw", "");
  Record(b, Kind::Open, Lines());
  Record(a, Kind::Open, Lines());
  Record(a, Kind::Save, Lines({2}));
  WaitForHistoryWriter();
  std::vector<HistorySessionRow> sessions;
  ASSERT_TRUE(ListHistorySessions(sessions));
  ASSERT_EQ(sessions.size(), 2u);
  EXPECT_EQ(sessions[0].SessionID, CurrentHistorySession());
  EXPECT_EQ(sessions[1].User, "bob");
  EXPECT_EQ(sessions[1].EndTime, 200);
  std::vector<HistoryEventRow> events;
  ASSERT_TRUE(ListSessionEvents(CurrentHistorySession(), events));
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].FileName, "/p/a.mw");
  EXPECT_EQ(events[0].Event, int(Kind::Open));
  EXPECT_EQ(events[1].Event, int(Kind::Save));
  EXPECT_EQ(events[2].FileName, "/p/b.mw");
  std::vector<HistoryEventRow> files;
  ASSERT_TRUE(ListHistoryFiles(files));
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].EventID, events[0].EventID);
  std::string name;
  ASSERT_TRUE(HistoryEventFileName(files[1].EventID, name));
  EXPECT_EQ(name, "/p/b.mw");
  EXPECT_FALSE(HistoryEventFileName(999, name));
  ASSERT_TRUE(ListFileEvents("/p/a.mw", events));
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(LoadHistoryEventText(events[1].EventID).Text, Lines({2}));
}

// Another program holding the file locked past the busy time-out: the lists say so,
// and a version that cannot be read is reported as unreadable, not as damaged.
TEST_F(HistoryTest, LockedDatabaseIsReportedWhenBrowsing) {
  Start();
  auto& source = host.AddSource("/p/a.mw", "");
  Record(source, Kind::Open, Lines());
  int64_t id = Rows().at(0).Id;
  SqliteDatabase other;
  ASSERT_TRUE(other.Open(host.Path));
  ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE"));
  std::vector<HistorySessionRow> sessions;
  EXPECT_FALSE(ListHistorySessions(sessions));
  EXPECT_NE(HistoryReadError().find("locked"), std::string::npos) << HistoryReadError();
  EXPECT_TRUE(LoadHistoryEventText(id).Text.empty());
  ASSERT_EQ(host.Messages.size(), 1u);
  EXPECT_NE(host.Messages[0].find("could not be read"), std::string::npos) << host.Messages[0];
  other.Execute("COMMIT");
  EXPECT_TRUE(ListHistorySessions(sessions));
  EXPECT_EQ(LoadHistoryEventText(id).Text, Lines());
}

}  // namespace
