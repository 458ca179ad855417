// The stored forms of a version's text: line deltas against the previous version
// (written from the diff engine's runs) and the reader's checked way back. A row
// read from disk is never trusted: every count is checked against its buffers.
#include "history_private.h"

namespace {

void AppendInt32(std::string& out, int64_t value) {
  for (int i = 0; i < 4; i++) out.push_back(char((uint64_t(value) >> (8 * i)) & 0xFF));
}

int64_t Int32At(const char* bytes) {
  uint32_t value = 0;
  for (int i = 0; i < 4; i++) value |= uint32_t(uint8_t(bytes[i])) << (8 * i);
  return int32_t(value);
}

const char RecordLetter[] = {'?', 'C', 'A', 'D'};  // indexed by DiffKind

}  // namespace

bool ReadLength(const char* bytes, size_t size, int64_t& length) {
  if (size < 4) return false;
  length = Int32At(bytes);
  return length >= 0 && length <= HistoryMaxStoredLength;
}

// Only the two texts of the events are used; the delta may fill `capacity` exactly.
bool EncodeHistoryDelta(std::string& out, size_t capacity, const HistoryEvent& newEvent,
                        const HistoryEvent& previousEvent) {
  DiffContext context;
  const std::string &base = previousEvent.Text, &text = newEvent.Text;
  DiffTexts(context, base.data(), int32_t(base.size()), text.data(), int32_t(text.size()), 0);
  out.clear();
  if (capacity < 4) return false;
  AppendInt32(out, int64_t(text.size()));
  for (const DiffRun& run : context.Runs) {
    if (capacity - out.size() < 5) return false;
    out.push_back(RecordLetter[int(run.Kind)]);
    AppendInt32(out, run.Bytes);
    if (run.Kind != DiffKind::Inserted) continue;
    if (capacity - out.size() < size_t(run.Bytes)) return false;
    out.append(run.Text, size_t(run.Bytes));
  }
  return true;
}

// Rebuilds into `out`; false at an unknown letter or any count that would read or
// write past the base, the delta or the announced length.
bool ApplyHistoryDelta(std::string& out, const std::string& base, const char* delta,
                       size_t deltaSize) {
  int64_t length;
  if (!ReadLength(delta, deltaSize, length)) return false;
  out.clear();
  out.reserve(size_t(length));
  size_t basePosition = 0, position = 4;
  while (position < deltaSize) {
    if (deltaSize - position < 5) return false;
    char letter = delta[position];
    int64_t count = Int32At(delta + position + 1);
    position += 5;
    if (count < 0 || out.size() + (letter == 'D' ? 0 : count) > size_t(length)) return false;
    if (letter == 'C' || letter == 'D') {
      if (base.size() - basePosition < size_t(count)) return false;
      if (letter == 'C') out.append(base, basePosition, size_t(count));
      basePosition += size_t(count);
    } else if (letter == 'A') {
      if (deltaSize - position < size_t(count)) return false;
      out.append(delta + position, size_t(count));
      position += size_t(count);
    } else {
      return false;
    }
  }
  return out.size() == size_t(length);
}
