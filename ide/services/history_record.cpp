// Recording on the GUI thread: turns a source's event into a queued version
// record (one text copy and one queue push), plus the two bulk recorders of
// shutdown and of the snapshot timer. The writer thread does the rest.
#include "history_private.h"

#include <fcntl.h>
#include <unistd.h>

#include <random>

namespace {

bool IsRecorded(const HistorySource& source) {
  return IsHistoryOn() && !source.IsProjectSource && !source.HoldsForm;
}

// Over the size limit an Open marks the source, which is then skipped; an unmarked
// source keeps only its Close, so its chain ends with the latest text.
bool IsWithinSizeLimit(HistorySource& source, HistoryEventKind kind, size_t length) {
  if (int64_t(length) <= History().Settings.MaxFileSize) return true;
  if (kind == HistoryEventKind::Open) source.HistoryTooLarge = true;
  return kind == HistoryEventKind::Close && !source.HistoryTooLarge;
}

// A source opened over the size limit never got a name; once its text fits, its
// versions go under its file name as an Open would have put them.
void UpdateHistoryName(HistorySource& source, HistoryEventKind kind) {
  bool isUnnamed = source.HistoryName.empty() && !source.FileName.empty();
  if (kind == HistoryEventKind::Create) {
    source.HistoryName = "::unsaved::" + RandomHexIdentifier() + std::to_string(HistoryNow());
    source.HistoryUnsaved = true;
  } else if (isUnnamed || kind == HistoryEventKind::Open || kind == HistoryEventKind::Save ||
             kind == HistoryEventKind::SaveAs) {
    source.HistoryName = source.FileName;
    source.HistoryUnsaved = false;
  }
}

bool FillFromSystemRandom(unsigned char* bytes, size_t count) {
  int file = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (file < 0) return false;
  ssize_t got = read(file, bytes, count);
  close(file);
  return got == ssize_t(count);
}

}  // namespace

void RecordHistoryEvent(HistorySource& source, HistoryEventKind kind) {
  if (!IsRecorded(source)) return;
  // A named source saved under a new name ends its old name's chain first. A source
  // that never got a history name (opened over the limit) has no chain to end.
  if (kind == HistoryEventKind::SaveAs && !source.HistoryUnsaved && !source.HistoryName.empty())
    RecordHistoryEvent(source, HistoryEventKind::Close);
  HistoryState& history = History();
  auto event = std::make_unique<HistoryEvent>();
  event->Text = history.Host->EditorText(source);
  if (!IsWithinSizeLimit(source, kind, event->Text.size())) return;
  UpdateHistoryName(source, kind);
  event->SourceID = source.ID;
  event->FileName = source.HistoryName;
  event->Encoding = source.Encoding;
  event->Event = kind;
  event->Time = HistoryNow();
  event->IsUnsavedName = source.HistoryUnsaved;
  history.Queue.Push({std::move(event), {}});
}

void RecordAllSourcesClosed() {
  if (!IsHistoryOn()) return;
  for (HistorySource* source : History().Host->SourceList())
    RecordHistoryEvent(*source, HistoryEventKind::Close);
}

void RecordEditSnapshots() {
  if (!IsHistoryOn()) return;
  for (HistorySource* source : History().Host->SourceList())
    if (!source->HistoryTooLarge) RecordHistoryEvent(*source, HistoryEventKind::Edit);
}

std::string RandomHexIdentifier() {
  unsigned char bytes[16];
  if (!FillFromSystemRandom(bytes, sizeof bytes)) {
    static std::mt19937 fallback(std::random_device{}() ^ unsigned(getpid()));
    for (unsigned char& byte : bytes) byte = (unsigned char)(fallback() & 0xFF);
  }
  static const char Digits[] = "0123456789ABCDEF";
  std::string text;
  for (unsigned char byte : bytes) text += {Digits[byte >> 4], Digits[byte & 15]};
  return text;
}
