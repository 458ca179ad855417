// Find in files: the directory walk and the byte scan of each file. A file is read
// whole and scanned without building lines; a line's text is decoded only when it
// is reported. Without the comment and string filters the scan jumps from match to
// match and counts lines only up to the matches it reports.
#include "filesearch.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>

#include "platform/system/files.h"
#include "platform/system/textcodec.h"

namespace {

constexpr size_t EventInterval = 50000;  // bytes scanned between two event points
constexpr int BinaryControlCount = 10;   // more control characters than this: a binary file

bool IsIdentifierByte(uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

// Letter case folding of one byte: ASCII, and the Latin-1 letters in a single-byte file.
std::array<uint8_t, 256> FoldTable(bool isUtf8) {
  std::array<uint8_t, 256> table{};
  for (int c = 0; c < 256; c++) {
    bool upper = (c >= 'A' && c <= 'Z') || (!isUtf8 && c >= 0xC0 && c <= 0xDE && c != 0xD7);
    table[size_t(c)] = uint8_t(upper ? c + 32 : c);
  }
  return table;
}

std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t"), last = text.find_last_not_of(" \t");
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// The length of a byte order mark at the start, and whether it names UTF-8.
size_t ByteOrderMark(std::string_view bytes, bool& isUtf8) {
  auto startsWith = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  isUtf8 = startsWith("\xEF\xBB\xBF");
  if (isUtf8) return 3;
  if (startsWith(std::string_view("\xFF\xFE\0\0", 4)) || startsWith(std::string_view("\0\0\xFE\xFF", 4))) return 4;
  if (startsWith("\xFF\xFE") || startsWith("\xFE\xFF")) return 2;
  return 0;
}

// One file's scan: the walk of the buffer with the line, its start and the control
// characters seen so far.
class ContentScan {
 public:
  ContentScan(std::string_view content, std::string text, bool isUtf8, const FileSearchOptions& options)
      : Bytes(content), Text(std::move(text)), IsUtf8(isUtf8), Options(options), Fold(FoldTable(isUtf8)) {
    if (Options.CaseSensitive || Text.empty()) return;
    for (char& c : Text) c = char(Fold[uint8_t(c)]);
    uint8_t first = uint8_t(Text.front()), last = uint8_t(Text.back());
    FirstBytes = {first, first}, LastBytes = {last, last};
    for (int c = 0; c < 256; c++) {
      if (Fold[size_t(c)] == first && c != first) FirstBytes[1] = uint8_t(c);
      if (Fold[size_t(c)] == last && c != last) LastBytes[1] = uint8_t(c);
    }
  }

  // Reports every counted match through report (line or binary offset); pause is
  // called every EventInterval bytes and ends the scan when it returns true.
  template <typename Report, typename Pause>
  void Run(Report report, Pause pause) {
    if (Options.NoComments || Options.NoStrings) Walk(report, pause);
    else Jump(report, pause);
  }

  std::string LineText() const {
    size_t end = LineEnd(LineStart);
    std::string bytes(Bytes.substr(LineStart, end - LineStart)), text;
    if (IsUtf8) text = pl::DecodeText(bytes, pl::TextEncoding::Utf8);
    else text = pl::IsValidUtf8(bytes) ? bytes : pl::DecodeText(bytes, pl::TextEncoding::Ascii);
    std::string shown;
    for (char c : text) shown += c == '\t' ? std::string("  ") : std::string(1, c);
    return shown;
  }

  int64_t Line = 1;
  size_t LineStart = 0;

 private:
  bool MatchesAt(size_t i) const {
    if (Bytes.size() - i < Text.size()) return false;
    if (Options.CaseSensitive) return std::memcmp(Bytes.data() + i, Text.data(), Text.size()) == 0;
    for (size_t k = 0; k < Text.size(); k++)
      if (Fold[uint8_t(Bytes[i + k])] != uint8_t(Text[k])) return false;
    return true;
  }

  bool IsWholeWordAt(size_t i) const {
    if (!Options.WholeWord) return true;
    bool startsWord = i == LineStart || i == 0 || !IsIdentifierByte(uint8_t(Bytes[i - 1]));
    size_t after = i + Text.size();
    return startsWord && (after >= Bytes.size() || !IsIdentifierByte(uint8_t(Bytes[after])));
  }

  size_t LineEnd(size_t from) const {
    size_t i = from;
    while (i < Bytes.size() && Bytes[i] != '\n' && Bytes[i] != '\r') i++;
    return i;
  }

  // Step 7 of the walk for byte i: line ends and control characters. The next position.
  size_t Pass(size_t i) {
    uint8_t c = uint8_t(Bytes[i]);
    if (c == '\n') {
      Line++, LineStart = i + 1;
    } else if (c == '\r') {
      if (i + 1 < Bytes.size() && Bytes[i + 1] == '\n') i++;
      Line++, LineStart = i + 1;
    } else if (c < 32 && c != '\t') {
      Controls++;
    }
    return i + 1;
  }

  // Passes the bytes from `from` up to `to`. Blocks whose only control bytes are
  // "\n" and tabs just add their line ends; in the others, runs of printable bytes
  // go eight at a time. The line start is then found once, behind the last line end.
  size_t PassUpTo(size_t from, size_t to) {
    size_t start = from;
    int64_t lineBefore = Line;
    while (from < to) {
      if (to - from >= LineBlock && AddNewlinesOfPlainBlock(Bytes.data() + from)) {
        from += LineBlock;
        continue;
      }
      size_t end = std::min(to, from + LineBlock);
      while (from < end) {
        while (end - from >= 8 && !HasControlByte(Bytes.data() + from)) from += 8;
        if (from < end) from = Pass(from);
      }
    }
    if (Line != lineBefore) {
      size_t i = from;
      while (i > start && Bytes[i - 1] != '\n' && Bytes[i - 1] != '\r') i--;
      LineStart = i;
    }
    return from;
  }

  static constexpr size_t LineBlock = 64;

  // Counts the "\n" of a block of LineBlock bytes when it holds no other control
  // byte than those and tabs; false, with nothing counted, when it does.
  bool AddNewlinesOfPlainBlock(const char* block) {
    uint8_t newlines = 0, others = 0;  // bytes, so that the loop runs on whole vectors
    for (size_t k = 0; k < LineBlock; k++) {
      auto c = uint8_t(block[k]);
      newlines = uint8_t(newlines + (c == '\n'));
      others = uint8_t(others | ((c < 32) & (c != '\n') & (c != '\t')));
    }
    if (others) return false;
    Line += newlines;
    return true;
  }

  static bool HasControlByte(const char* eight) {
    constexpr uint64_t Ones = ~uint64_t(0) / 255, Highs = Ones * 128;
    uint64_t word;
    std::memcpy(&word, eight, 8);
    return ((word - Ones * 32) & ~word & Highs) != 0;  // some byte below 32
  }

  // The position where a comment or string skip ends, or i when byte i opens none.
  size_t SkipFiltered(size_t i) const {
    char c = Bytes[i];
    auto stopsSkip = [&](size_t k) { return Bytes[k] == '\n' || Bytes[k] == '\r' || Bytes[k] == '\0'; };
    size_t k = i + 1;
    if (c == ';' && Options.NoComments && Controls < BinaryControlCount) {
      while (k < Bytes.size() && !stopsSkip(k)) k++;
      return k;
    }
    bool escaped = c == '~' && k < Bytes.size() && Bytes[k] == '"';
    if (!Options.NoStrings || (c != '"' && !escaped) || (c == '"' && Controls >= BinaryControlCount)) return i;
    if (escaped) k++;
    while (k < Bytes.size() && !stopsSkip(k) && Bytes[k] != '"') {
      if (escaped && Bytes[k] == '\\' && k + 1 < Bytes.size() && !stopsSkip(k + 1)) k++;
      k++;
    }
    return k < Bytes.size() && Bytes[k] == '"' ? k + 1 : k;
  }

  // Position by position, as the filters need.
  template <typename Report, typename Pause>
  void Walk(Report report, Pause pause) {
    size_t nextPause = EventInterval;
    for (size_t i = 0; i < Bytes.size();) {
      if (i >= nextPause) {
        nextPause = i + EventInterval;
        if (pause()) return;
      }
      if (MatchesAt(i) && IsWholeWordAt(i)) {
        if (Controls > BinaryControlCount) {
          report(i);
          i++;
        } else {
          report(std::string_view::npos);
          i = LineEnd(i);
        }
        continue;
      }
      size_t skipped = SkipFiltered(i);
      i = skipped != i ? skipped : Pass(i);
    }
  }

  // The next candidate at or after from that starts before limit, or npos.
  size_t NextCandidate(size_t from, size_t limit) const {
    limit = std::min(limit, Bytes.size());
    if (from >= limit || Text.size() > Bytes.size() - from) return std::string_view::npos;
    if (Options.CaseSensitive) {
      size_t span = std::min(Bytes.size() - from, limit - from + Text.size() - 1);
      const void* found = memmem(Bytes.data() + from, span, Text.data(), Text.size());
      return found ? size_t(static_cast<const char*>(found) - Bytes.data()) : std::string_view::npos;
    }
    // Where the text fits, blocks with no position whose first and last byte fold
    // to the text's are passed over in one vector loop.
    size_t last = Text.size() - 1, end = std::min(limit, Bytes.size() - last);
    auto data = reinterpret_cast<const uint8_t*>(Bytes.data());
    for (size_t i = from; i < end;) {
      if (end - i >= CandidateBlock && !MayHoldCandidate(data + i)) {
        i += CandidateBlock;
        continue;
      }
      for (size_t blockEnd = std::min(end, i + CandidateBlock); i < blockEnd; i++)
        if (Fold[data[i]] == uint8_t(Text[0]) && Fold[data[i + last]] == uint8_t(Text[last]) && MatchesAt(i)) return i;
    }
    return std::string_view::npos;
  }

  static constexpr size_t CandidateBlock = 64;

  // Whether a position of the block (with the text's length after it) starts with
  // a byte folding to the text's first and has one folding to its last at the end.
  bool MayHoldCandidate(const uint8_t* block) const {
    const uint8_t* ends = block + Text.size() - 1;
    uint8_t any = 0;
    for (size_t k = 0; k < CandidateBlock; k++)
      any = uint8_t(any | (((block[k] == FirstBytes[0]) | (block[k] == FirstBytes[1])) &
                           ((ends[k] == LastBytes[0]) | (ends[k] == LastBytes[1]))));
    return any != 0;
  }

  // From match to match; the bytes between are passed only up to a match that counts.
  template <typename Report, typename Pause>
  void Jump(Report report, Pause pause) {
    size_t passed = 0, from = 0, limit = EventInterval;
    while (from < Bytes.size()) {
      size_t at = NextCandidate(from, limit);
      if (at == std::string_view::npos) {
        if (limit >= Bytes.size()) return;
        from = std::max(from, limit);
        limit = from + EventInterval;
        if (pause()) return;
        continue;
      }
      passed = PassUpTo(passed, at);
      if (!IsWholeWordAt(at)) {
        from = at + 1;
      } else if (Controls > BinaryControlCount) {
        report(at);
        from = passed = at + 1;
      } else {
        report(std::string_view::npos);
        from = passed = LineEnd(at);
      }
    }
  }

  std::string_view Bytes;
  std::string Text;
  bool IsUtf8;
  const FileSearchOptions& Options;
  std::array<uint8_t, 256> Fold;
  // Ignoring case: the text's first and last byte, and their other letter case (or
  // the byte again).
  std::array<uint8_t, 2> FirstBytes{}, LastBytes{};
  int Controls = 0;
};

}  // namespace

std::vector<std::string> SplitSearchPatterns(const std::string& Patterns) {
  std::string list = Trim(Patterns).empty() ? "*.*" : Patterns;
  std::vector<std::string> fields;
  for (size_t start = 0;;) {
    size_t comma = list.find(',', start);
    std::string field = Trim(list.substr(start, comma == std::string::npos ? comma : comma - start));
    if (field.empty()) break;
    fields.push_back(field == "*.*" ? "*" : field);
    if (fields.back() == "*" || comma == std::string::npos) break;
    start = comma + 1;
  }
  return fields;
}

bool FileSearch::HandleEventsAndCheck() {
  if (HandleEvents) HandleEvents();
  return IsStopped;
}

void FileSearch::SearchContent(const std::string& Path, std::string_view Bytes, const std::string& Text) {
  bool isUtf8 = false;
  size_t mark = ByteOrderMark(Bytes, isUtf8);
  std::string_view content = Bytes.substr(mark);
  if (content.empty() || Text.empty()) return;
  std::string encoded = isUtf8 ? Text : pl::EncodeText(Text, pl::TextEncoding::Ascii);
  if (!isUtf8 && pl::DecodeText(encoded, pl::TextEncoding::Ascii) != Text) return;  // not single-byte text
  ContentScan scan(content, encoded, isUtf8, Options);
  scan.Run(
      [&](size_t binaryOffset) {
        FileSearchMatch match{Path, 0, 0, ""};
        if (binaryOffset != std::string_view::npos) match.Offset = int64_t(binaryOffset);
        else match.Line = scan.Line, match.Text = scan.LineText();
        if (Found) Found(match);
      },
      [&] { return HandleEventsAndCheck(); });
}

void FileSearch::SearchFile(const std::string& Path, const std::string& Text) {
  pl::FileRead read = pl::ReadFileInto(Path, Buffer, uint64_t(FileSearchSizeLimit));
  if (read == pl::FileRead::Done) SearchContent(Path, Buffer, Text);
  else if (read == pl::FileRead::TooLarge && SkippedTooLarge) SkippedTooLarge(Path);
}

bool FileSearch::SearchDirectory(int Level, const std::string& Directory, const std::string& Text,
                                 const std::string& Patterns) {
  namespace fs = std::filesystem;
  struct Entry {
    std::string Name;
    bool IsFolder = false, IsFile = false;
  };
  std::vector<Entry> entries;
  std::error_code error;
  for (fs::directory_iterator it(Directory, error), end; !error && it != end; it.increment(error)) {
    std::error_code kind;
    // A link to a folder is not followed: a link loop would never end.
    bool isFolder = it->is_directory(kind) && !it->is_symlink(kind);
    entries.push_back({it->path().filename().string(), isFolder, !isFolder && it->is_regular_file(kind)});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.Name < b.Name; });
  if (Options.Recurse) {
    for (const Entry& entry : entries) {
      if (HandleEventsAndCheck()) break;
      if (entry.IsFolder) SearchDirectory(Level + 1, Directory + entry.Name + "/", Text, Patterns);
    }
  }
  if (IsStopped) return true;
  std::vector<bool> handled(entries.size(), false);
  for (const std::string& pattern : SplitSearchPatterns(Patterns)) {
    for (size_t i = 0; i < entries.size(); i++) {
      if (handled[i] || !entries[i].IsFile || !pl::MatchesPattern(entries[i].Name, pattern)) continue;
      if (HandleEventsAndCheck()) return true;
      handled[i] = true;
      std::string path = Directory + entries[i].Name;
      if (FileStarted) FileStarted(path);
      SearchFile(path, Text);
    }
    if (IsStopped) return true;
  }
  return IsStopped;
}
