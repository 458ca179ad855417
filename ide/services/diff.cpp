// Line diff engine: splits two texts into hashed lines and finds the shortest
// edit script by the linear-space middle-snake search. Keeps no state of its own;
// the diff views and the history writer each compare with their own context.
#include "services.h"

#include "zlib_codec.h"
#include "platform/system/files.h"

#include <cstring>

namespace {

// The line vectors are sized ahead of use, so their size() is room and not a line count. CountA
// and CountB tell how many entries are valid.
constexpr size_t InitialLineCapacity = 1001;

int32_t SignedCrc32(const void* bytes, size_t length) {
  return static_cast<int32_t>(Crc32(bytes, length));
}

// Lower case of a code point 0..255 as a Unicode case mapping gives it. Done by
// hand so the result does not depend on the process's locale.
unsigned LowerLatin1(unsigned c) {
  // Adding 0x20 maps 0xC9 to 0xE9. 0xD7 lies inside the range of capitals but is the
  // multiplication sign, so it is left out.
  bool isUpper = (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
  return isUpper ? c + 0x20 : c;
}

bool IsBlank(unsigned c) { return c == ' ' || c == '\t'; }

void TrimBlanks(std::basic_string<unsigned>& body, bool isLeft, bool isRight,
                bool spacesOnly) {
  auto isTrimmed = [&](unsigned c) { return spacesOnly ? c == ' ' : IsBlank(c); };
  // The kept part is [first, last). A body of blanks alone ends with first == last and becomes
  // empty.
  size_t first = 0, last = body.size();
  if (isLeft)
    while (first < last && isTrimmed(body[first])) first++;
  if (isRight)
    while (last > first && isTrimmed(body[last - 1])) last--;
  body = body.substr(first, last - first);
}

// Only spaces are merged, so tabs must have been turned into spaces before the call.
void CollapseSpaces(std::basic_string<unsigned>& body) {
  std::basic_string<unsigned> out;
  for (unsigned c : body)
    if (!(c == ' ' && !out.empty() && out.back() == ' ')) out.push_back(c);
  body.swap(out);
}

// The normalised text of a line under non-zero flags, hashed as 16-bit units.
int32_t NormalisedHash(const char* line, int32_t length, int flags) {
  // Under flags a line ends at its first zero byte, which also cuts off the line end behind it:
  // "a\0b\n" and "a\0c\r\n" both hash as "a".
  const void* zero = std::memchr(line, 0, static_cast<size_t>(length));
  size_t used = zero ? static_cast<size_t>(static_cast<const char*>(zero) - line)
                     : static_cast<size_t>(length);
  std::basic_string<unsigned> body;
  for (size_t i = 0; i < used; i++) body.push_back(static_cast<unsigned char>(line[i]));
  size_t bodyEnd = body.size();
  while (bodyEnd > 0 && (body[bodyEnd - 1] == '\r' || body[bodyEnd - 1] == '\n')) bodyEnd--;
  // The line end is set aside so that trimming reaches the blanks in front of it, and is put back
  // before hashing. Lines that differ only in CRLF against LF therefore stay different under every
  // flag.
  std::basic_string<unsigned> lineEnd = body.substr(bodyEnd);
  body.resize(bodyEnd);
  if (flags & DiffIgnoreCase)
    for (unsigned& c : body) c = LowerLatin1(c);
  if (flags & DiffIgnoreSpaceAll) {
    // Tabs must become spaces before the trim and the merge, which both look for spaces alone: " a
    // \t b \n" turns into "a b\n".
    for (unsigned& c : body)
      if (c == '\t') c = ' ';
    TrimBlanks(body, true, true, true);
    CollapseSpaces(body);
  } else {
    TrimBlanks(body, flags & DiffIgnoreSpaceLeft, flags & DiffIgnoreSpaceRight, false);
  }
  body += lineEnd;
  if (body.empty()) return 0;
  std::string units;
  for (unsigned c : body) {
    units.push_back(static_cast<char>(c & 0xFF));
    // Each character takes two bytes, low byte first. The high byte is zero because the body holds
    // values up to 0xFF.
    units.push_back(static_cast<char>(c >> 8));
  }
  return SignedCrc32(units.data(), units.size());
}

// Two lines match on equal hashes; raw comparisons confirm with the bytes.
bool LinesMatch(const DiffLine& a, const DiffLine& b, int flags) {
  if (a.Hash != b.Hash) return false;
  // Under flags the raw bytes of matching lines may differ, as in "HELLO" and "hello", so the hash
  // has to decide by itself.
  if (flags != 0) return true;
  return a.Length == b.Length && std::memcmp(a.Text, b.Text, a.Length) == 0;
}

bool Match(const DiffContext& context, int32_t lineA, int32_t lineB) {
  return LinesMatch(context.LinesA[lineA], context.LinesB[lineB], context.Flags);
}

void AppendLine(std::vector<DiffLine>& lines, int32_t& count, const char* start,
                int32_t length, int flags) {
  // Growth keeps at least one free entry for the write below: at size 1001 and count 1000 the
  // vector is resized to 2001.
  if (static_cast<size_t>(count) + 1 >= lines.size())
    lines.resize(static_cast<size_t>(count) * 2 + 1);
  lines[count++] = DiffLine{DiffLineHash(start, length, flags), length, start};
}

// Runs for a range whose edit distance is 1. The one changed line is either the
// range's first or, when the snake after it is empty, its last line of the longer side.
void AddSingleEdit(DiffContext& context, int32_t startA, int32_t n, int32_t startB,
                   int32_t m, bool isSnakeEmpty) {
  // With n = 2 and m = 3 an empty snake means that both lines of A match first and B's third line
  // is the insertion. Otherwise B's first line is inserted and the matches follow. Equal runs take
  // their start from A.
  if (m > n && isSnakeEmpty) {
    DiffAddRun(context, DiffKind::Equal, context.LinesA, startA, n);
    DiffAddRun(context, DiffKind::Inserted, context.LinesB, startB + m - 1, 1);
  } else if (m > n) {
    DiffAddRun(context, DiffKind::Inserted, context.LinesB, startB, 1);
    DiffAddRun(context, DiffKind::Equal, context.LinesA, startA, n);
  } else if (isSnakeEmpty) {
    DiffAddRun(context, DiffKind::Equal, context.LinesA, startA, m);
    DiffAddRun(context, DiffKind::Deleted, context.LinesA, startA + n - 1, 1);
  } else {
    DiffAddRun(context, DiffKind::Deleted, context.LinesA, startA, 1);
    DiffAddRun(context, DiffKind::Equal, context.LinesA, startA + 1, m);
  }
}

}  // namespace

DiffContext::DiffContext() : LinesA(InitialLineCapacity), LinesB(InitialLineCapacity) {}

// Without flags the raw bytes are hashed, line end and zero bytes included. Both texts must be
// hashed under the same flags, or equal lines won't match.
int32_t DiffLineHash(const char* line, int32_t length, int flags) {
  if (flags == 0)
    return SignedCrc32(line, static_cast<size_t>(length));
  return NormalisedHash(line, length, flags);
}

// CR, LF and CRLF each end a line; LFCR is two line ends; trailing bytes make a
// last line without a line end.
int32_t DiffSplitLines(const char* text, int32_t length, std::vector<DiffLine>& lines,
                       int flags) {
  // Entries point into `text` and copy nothing, so the text must outlive them. The vector is not
  // shrunk on reuse; entries past the returned count are left over from earlier calls.
  if (lines.empty()) lines.resize(InitialLineCapacity);
  int32_t count = 0, lineStart = 0;
  for (int32_t i = 0; i < length; i++) {
    // Stepping onto the LF makes CRLF end one line. In LFCR the LF ends a line first, and the CR
    // then ends a second one.
    if (text[i] == '\r' && i + 1 < length && text[i + 1] == '\n') i++;
    if (text[i] != '\r' && text[i] != '\n') continue;
    AppendLine(lines, count, text + lineStart, i + 1 - lineStart, flags);
    lineStart = i + 1;
  }
  if (lineStart < length)
    AppendLine(lines, count, text + lineStart, length - lineStart, flags);
  return count;
}

void DiffAddRun(DiffContext& context, DiffKind kind, const std::vector<DiffLine>& lines,
                int32_t start, int32_t count) {
  // Callers may pass empty runs, such as a snake of length zero, without a test of their own.
  if (count < 1) return;
  // A run of the same kind as the last one extends it and keeps its Start and Text. Calls must
  // therefore come in text order without gaps, so that Text and Bytes describe one unbroken
  // stretch of the source.
  if (context.Runs.empty() || context.Runs.back().Kind != kind)
    context.Runs.push_back(DiffRun{kind, start, 0, 0, lines[start].Text});
  DiffRun& run = context.Runs.back();
  run.Count += count;
  for (int32_t i = start; i < start + count; i++) run.Bytes += lines[i].Length;
}

int32_t DiffMiddleSnake(DiffContext& context, int32_t startA, int32_t n, int32_t startB,
                        int32_t m, int32_t& x0, int32_t& y0, int32_t& u0, int32_t& v0) {
  int32_t* forward = context.VForward.data();
  int32_t* backward = context.VBackward.data();
  // Diagonal k is x - y, which can be negative, and `offset` shifts it into the arrays. For n = 3
  // and m = 2, delta is 1, offset 10 and maxD 3.
  const int32_t delta = n - m, offset = 2 * (n + m), maxD = (n + m + 1) / 2;
  const bool isOdd = (delta & 1) != 0;
  // These seeds make the d = 0 round start forward at (0, 0) and backward at (n, m). Values from
  // earlier ranges need no clearing, since each round reads just the seeds or entries written by
  // the round before.
  forward[offset + 1] = 0;
  backward[offset + delta - 1] = n;
  for (int32_t d = 0; d <= maxD; d++) {
    for (int32_t k = -d; k <= d; k += 2) {
      // Down takes a line of B as inserted, the other move takes a line of A as deleted. The path
      // that reaches further in A is extended, and a tie goes to the deletion.
      bool isDown = k == -d || (k != d && forward[offset + k - 1] < forward[offset + k + 1]);
      int32_t x = isDown ? forward[offset + k + 1] : forward[offset + k - 1] + 1;
      int32_t y = x - k;
      // The snake's start is noted before the matches are followed; on a meeting, (x0, y0) to (u0,
      // v0) is the whole snake.
      x0 = x, y0 = y;
      while (x < n && y < m && Match(context, startA + x, startB + y)) x++, y++;
      forward[offset + k] = x;
      // With an odd delta the edit distance is odd, so the paths can meet only in the forward
      // half. The range of k covers the diagonals that the backward search reached in its previous
      // round.
      if (isOdd && k >= delta - (d - 1) && k <= delta + (d - 1) && x >= backward[offset + k]) {
        u0 = x, v0 = y;
        return 2 * d - 1;
      }
    }
    for (int32_t k = -d; k <= d; k += 2) {
      int32_t kk = k + delta;
      bool isUp = k == d || (k != -d && backward[offset + kk - 1] < backward[offset + kk + 1]);
      int32_t x = isUp ? backward[offset + kk - 1] : backward[offset + kk + 1] - 1;
      int32_t y = x - kk;
      u0 = x, v0 = y;
      while (x > 0 && y > 0 && Match(context, startA + x - 1, startB + y - 1)) x--, y--;
      backward[offset + kk] = x;
      // With an even delta the meeting shows here, after both searches have made d edits, which
      // gives the distance 2 * d.
      if (!isOdd && kk >= -d && kk <= d && x <= forward[offset + kk]) {
        x0 = x, y0 = y;
        return 2 * d;
      }
    }
  }
  return -1;  // not reached: the two searches always meet by maxD
}

void DiffRange(DiffContext& context, int32_t startA, int32_t n, int32_t startB, int32_t m) {
  if (n > 0 && m == 0) return DiffAddRun(context, DiffKind::Deleted, context.LinesA, startA, n);
  if (n == 0 && m > 0) return DiffAddRun(context, DiffKind::Inserted, context.LinesB, startB, m);
  if (n == 0 && m == 0) return;
  int32_t x, y, u, v;
  int32_t d = DiffMiddleSnake(context, startA, n, startB, m, x, y, u, v);
  // Distance 0 means that n == m and every line matches. Distances 0 and 1 are settled without
  // splitting, so each further call gets a part with fewer edits.
  if (d == 0) return DiffAddRun(context, DiffKind::Equal, context.LinesA, startA, n);
  if (d == 1) return AddSingleEdit(context, startA, n, startB, m, x == u);
  // The order matters, because runs are appended as they are found: the part before the snake, the
  // snake, the part after it. The calls overwrite the shared search arrays, but the four corner
  // values are locals by then.
  DiffRange(context, startA, x, startB, y);
  DiffAddRun(context, DiffKind::Equal, context.LinesA, startA + x, u - x);
  DiffRange(context, startA + u, n - u, startB + v, m - v);
}

int DiffTexts(DiffContext& context, const char* textA, int32_t lengthA, const char* textB,
              int32_t lengthB, int flags) {
  context.Flags = flags;
  context.CountA = DiffSplitLines(textA, lengthA, context.LinesA, flags);
  context.CountB = DiffSplitLines(textB, lengthB, context.LinesB, flags);
  // The size follows from the line totals and so serves every smaller range too; 3 and 2 lines
  // give 4 * 5 + 2 = 22 entries.
  size_t searchSize = 4 * (static_cast<size_t>(context.CountA) + context.CountB) + 2;
  context.VForward.assign(searchSize, 0);
  context.VBackward.assign(searchSize, 0);
  context.Runs.clear();
  int32_t prefix = 0;
  int32_t shorter = context.CountA < context.CountB ? context.CountA : context.CountB;
  while (prefix < shorter && Match(context, prefix, prefix)) prefix++;
  // The common prefix needs no search. If the range after it also begins with equal lines,
  // DiffAddRun joins them to this run.
  DiffAddRun(context, DiffKind::Equal, context.LinesA, 0, prefix);
  DiffRange(context, prefix, context.CountA - prefix, prefix, context.CountB - prefix);
  // Swapping with a temporary gives the memory back, which clear() would not do. The line vectors
  // keep theirs for the next comparison.
  std::vector<int32_t>().swap(context.VForward);
  std::vector<int32_t>().swap(context.VBackward);
  return 0;
}

bool DiffFiles(DiffContext& context, DiffFileTexts& texts, const std::string& file1,
               const std::string& file2, int flags, std::string& error) {
  // Both files are read before the comparison starts, so a failure leaves `context` as it was and
  // `error` holds the path that couldn't be read. The bytes go into the caller's `texts` because
  // the lines and runs point into them.
  for (auto [path, text] : {std::pair{&file1, &texts.First}, std::pair{&file2, &texts.Second}}) {
    std::optional<std::string> bytes = pl::ReadFileBytes(*path);
    if (!bytes) {
      error = *path;
      return false;
    }
    *text = std::move(*bytes);
  }
  DiffTexts(context, texts.First.data(), static_cast<int32_t>(texts.First.size()),
            texts.Second.data(), static_cast<int32_t>(texts.Second.size()), flags);
  return true;
}
