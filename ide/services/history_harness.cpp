// Drives the history and the diff engine without the IDE, for the crash test and
// the benchmark: records synthetic sources, checks a database against what was
// recorded, times recording, and times a comparison of two files.
//   history_harness record DB SOURCES EVENTS     records, printing "durable N" lines
//   history_harness verify DB                    rebuilds every version and checks it
//   history_harness bench-edits DB LINES EDITS   times recording of edit snapshots
//   history_harness diff FILE1 FILE2             times one comparison
#include "plain_history_host.h"
#include "sqlite_database.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// Version `version` of synthetic source `source`: a header naming both, then
// `lines` lines of which `version` have been edited, one per version.
std::string SyntheticText(int source, int version, int lines) {
  std::vector<std::string> text(static_cast<size_t>(lines));
  for (int i = 0; i < lines; i++)
    text[size_t(i)] = "source " + std::to_string(source) + " line " + std::to_string(i) +
                      ": the quick brown fox jumps over the lazy dog\n";
  for (int edit = 1; edit <= version; edit++)
    text[size_t((edit * 7919 + source * 31) % lines)] =
        "edit " + std::to_string(edit) + " of source " + std::to_string(source) + "\n";
  std::string out = "source " + std::to_string(source) + " version " + std::to_string(version) + "\n";
  for (const std::string& line : text) out += line;
  return out;
}

constexpr int SyntheticLines = 300;

int Record(const char* path, int sources, int events) {
  PlainHistoryHost host;
  host.Path = path;
  StartSessionHistory(host);
  WaitForHistoryWriter();
  if (!IsHistoryOn()) return 1;
  std::vector<int> versions(size_t(sources), 0);
  for (int source = 0; source < sources; source++) {
    auto& added = host.AddSource("/synthetic/" + std::to_string(source) + ".mw", SyntheticText(source, 0, SyntheticLines));
    RecordHistoryEvent(added.Record, HistoryEventKind::Open);
  }
  for (int event = 0; event < events; event++) {
    int source = event % sources;
    auto& record = *host.Sources[size_t(source)];
    record.Text = SyntheticText(source, ++versions[size_t(source)], SyntheticLines);
    RecordHistoryEvent(record.Record, event % 3 ? HistoryEventKind::Edit : HistoryEventKind::Save);
    if (event % 10 != 9) continue;
    WaitForHistoryWriter();
    printf("durable %d\n", sources + event + 1);  // every version so far is committed
    fflush(stdout);
  }
  EndSessionHistory();
  return 0;
}

// Every stored version rebuilds to the text recorded for it, and within a session
// the versions of each source follow one another without a gap.
int Verify(const char* path) {
  PlainHistoryHost host;
  host.Path = path;
  host.SettingsValue.PurgeMode = 0;
  SqliteDatabase reader;
  if (!reader.Open(path)) return 1;
  SqliteStatement query(reader.Connection(), "SELECT event_id, session_id FROM event ORDER BY event_id");
  std::vector<std::pair<int64_t, int64_t>> ids;
  while (query.Step()) ids.emplace_back(query.ColumnInt64(0), query.ColumnInt64(1));
  StartSessionHistory(host);
  WaitForHistoryWriter();
  std::map<std::pair<int64_t, int>, int> lastVersion;  // by session and source
  for (auto [id, session] : ids) {
    std::string text = LoadHistoryEventText(id).Text;
    int source = -1, version = -1;
    if (sscanf(text.c_str(), "source %d version %d", &source, &version) != 2 ||
        text != SyntheticText(source, version, SyntheticLines) ||
        (lastVersion.count({session, source}) ? lastVersion[{session, source}] + 1 : 0) != version) {
      printf("mismatch at event %lld: source %d version %d, %zu bytes\n", (long long)id, source,
             version, text.size());
      EndSessionHistory();
      return 1;
    }
    lastVersion[{session, source}] = version;
  }
  CheckCrashedSessions();
  WaitForHistoryWriter();
  host.RunPosted();
  printf("verified %zu\ncrashed %zu\n", ids.size(), host.Messages.size());
  EndSessionHistory();
  return 0;
}

int BenchEdits(const char* path, int lines, int edits) {
  PlainHistoryHost host;
  host.Path = path;
  StartSessionHistory(host);
  WaitForHistoryWriter();
  if (!IsHistoryOn()) return 1;
  auto& source = host.AddSource("/synthetic/bench.mw", SyntheticText(0, 0, lines));
  RecordHistoryEvent(source.Record, HistoryEventKind::Open);
  WaitForHistoryWriter();
  Clock::duration slowest{}, total{};
  auto started = Clock::now();
  for (int edit = 1; edit <= edits; edit++) {
    source.Text = SyntheticText(0, edit, lines);  // the user's typing, not timed
    auto before = Clock::now();
    RecordHistoryEvent(source.Record, HistoryEventKind::Edit);
    Clock::duration call = Clock::now() - before;
    total += call, slowest = std::max(slowest, call);
  }
  WaitForHistoryWriter();
  double elapsed = Seconds(Clock::now() - started);
  printf("edits %d of a %d-line source\n", edits, lines);
  printf("record call: mean %.1f us, slowest %.1f us\n", Seconds(total) * 1e6 / edits,
         Seconds(slowest) * 1e6);
  printf("writer: %.2f s for all, %.0f writes per second\n", elapsed, edits / elapsed);
  EndSessionHistory();
  return 0;
}

int Diff(const char* first, const char* second) {
  DiffContext context;
  DiffFileTexts texts;
  std::string error;
  auto started = Clock::now();
  if (!DiffFiles(context, texts, first, second, 0, error)) {
    fprintf(stderr, "cannot read %s\n", error.c_str());
    return 2;
  }
  double elapsed = Seconds(Clock::now() - started);
  int changed = 0;
  for (const DiffRun& run : context.Runs)
    if (run.Kind != DiffKind::Equal) changed += run.Count;
  printf("lines %d and %d, runs %zu, changed lines %d, %.3f s\n", context.CountA, context.CountB,
         context.Runs.size(), changed, elapsed);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "record" && argc == 5) return Record(argv[2], atoi(argv[3]), atoi(argv[4]));
  if (mode == "verify" && argc == 3) return Verify(argv[2]);
  if (mode == "bench-edits" && argc == 5) return BenchEdits(argv[2], atoi(argv[3]), atoi(argv[4]));
  if (mode == "diff" && argc == 4) return Diff(argv[2], argv[3]);
  fprintf(stderr, "usage: history_harness record DB SOURCES EVENTS | verify DB |\n"
                  "       bench-edits DB LINES EDITS | diff FILE1 FILE2\n");
  return 2;
}
