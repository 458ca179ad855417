// Reader and writer of the preference-file format. The reader keeps every line of
// the file in groups so that repeated headers and keys resolve as "first wins".
#include "platform/system/prefs.h"

#include "platform/system/files.h"
#include "platform/system/textcodec.h"

#include <cstdlib>

namespace pl {

namespace {

// Parses preference text into groups of entries, answers lookups in them, and builds such text for
// saving. Open passes the file's bytes to Load, which fills groups_; a Select call then points
// current_ at one group, and the reads search that group through Find. Index 0 of groups_ is
// reserved for keys that come before any header, so searches by name start at 1. The writer only
// appends to bytes_, in the order of the calls, until Save.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
// A NUL ends a line as well, so Load splits there and OneLine blanks it out.
bool IsLineEnd(char c) { return c == '\n' || c == '\r' || c == '\0'; }

bool EqualFolded(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

std::string Trim(const std::string& text) {
  size_t start = 0, end = text.size();
  while (start < end && IsBlank(text[start])) ++start;
  while (end > start && IsBlank(text[end - 1])) --end;
  return text.substr(start, end - start);
}

std::string OneLine(const std::string& text) {
  std::string line = text;
  for (char& c : line) {
    if (IsLineEnd(c)) c = ' ';
  }
  return line;
}

}  // namespace

bool PreferenceReader::Open(const std::string& path) {
  std::optional<std::string> bytes = ReadFileBytes(path, MaxPreferenceFileSize);
  if (!bytes) {
    // A failed open empties the reader, so nothing from an earlier file can be read by mistake.
    Load("");
    return false;
  }
  Load(*bytes);
  return true;
}

void PreferenceReader::Load(const std::string& fileBytes) {
  size_t bomLength = 0;
  bool isUtf8 = DetectBom(fileBytes, &bomLength) == TextEncoding::Utf8;
  // Without the UTF-8 mark each byte is taken as one character, so \xE9 becomes the two bytes
  // \xC3\xA9 in memory.
  std::string text = DecodeText(fileBytes.substr(isUtf8 ? bomLength : 0),
                                isUtf8 ? TextEncoding::Utf8 : TextEncoding::Ascii);
  groups_.assign(1, Group{});   // keys before any header: a nameless group
  // current_ points into groups_, which has just been refilled; a group must be selected again
  // after each Load.
  current_ = nullptr;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = pos;
    while (end < text.size() && !IsLineEnd(text[end])) ++end;
    std::string line = Trim(text.substr(pos, end - pos));
    // Steps over one end character only. "\r\n" therefore gives an extra empty line, which the
    // next check drops.
    pos = end + 1;
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      size_t close = line.find(']');
      // For "[Global] rest" the bracket is found at 7, so 6 characters from index 1 give "Global".
      // Without a closing bracket the rest of the line is the name.
      groups_.push_back(Group{line.substr(1, close == std::string::npos ? close : close - 1), {}});
      continue;
    }
    // Only the first '=' divides the line: "a = b = c" gives key "a" and value "b = c".
    size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    groups_.back().entries.push_back(
        Entry{Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))});
  }
}

void PreferenceReader::SelectKeysBeforeGroups() { current_ = groups_.empty() ? nullptr : &groups_[0]; }

bool PreferenceReader::SelectGroup(const std::string& group) {
  // Cleared before the search, so a failed selection leaves the reads on their fallbacks and not
  // on the previous group.
  current_ = nullptr;
  for (size_t i = 1; i < groups_.size() && !current_; ++i) {
    if (EqualFolded(groups_[i].name, group)) current_ = &groups_[i];
  }
  return current_ != nullptr;
}

const PreferenceReader::Entry* PreferenceReader::Find(const std::string& key) const {
  if (!current_) return nullptr;
  for (const Entry& entry : current_->entries) {
    if (EqualFolded(entry.key, key)) return &entry;
  }
  return nullptr;
}

bool PreferenceReader::HasKey(const std::string& key) const { return Find(key) != nullptr; }

std::string PreferenceReader::ReadString(const std::string& key,
                                         const std::string& fallback) const {
  const Entry* entry = Find(key);
  return entry ? entry->value : fallback;
}

int32_t PreferenceReader::ReadInteger(const std::string& key, int32_t fallback) const {
  const Entry* entry = Find(key);
  if (!entry) return fallback;
  const std::string& value = entry->value;
  size_t pos = 0;
  bool negative = false;
  // Load has already trimmed the value, so a sign can only be its first character.
  if (pos < value.size() && (value[pos] == '-' || value[pos] == '+')) negative = value[pos++] == '-';
  int64_t number = 0;
  for (; pos < value.size() && value[pos] >= '0' && value[pos] <= '9'; ++pos) {
    number = number * 10 + (value[pos] - '0');
    if (number > int64_t(1) << 32) break;   // the result wraps like a 32-bit read
  }
  return int32_t(uint32_t(negative ? -number : number));
}

std::vector<std::string> PreferenceReader::Groups() const {
  std::vector<std::string> names;
  for (size_t i = 1; i < groups_.size(); ++i) {
    bool seen = false;
    // Repeated headers stay in groups_ but are listed once, in the spelling of the first.
    for (const std::string& name : names) seen = seen || EqualFolded(name, groups_[i].name);
    if (!seen) names.push_back(groups_[i].name);
  }
  return names;
}

std::vector<std::string> PreferenceReader::Keys() const {
  std::vector<std::string> keys;
  if (current_) {
    for (const Entry& entry : current_->entries) keys.push_back(entry.key);
  }
  return keys;
}

// The mark makes Load decode the saved file as UTF-8.
PreferenceWriter::PreferenceWriter() : bytes_("\xEF\xBB\xBF\n") {}

void PreferenceWriter::WriteGroup(const std::string& group) {
  bytes_ += "[" + OneLine(group) + "]\n";
}

void PreferenceWriter::WriteComment(const std::string& text) {
  bytes_ += "; " + OneLine(text) + "\n";
}

void PreferenceWriter::WriteString(const std::string& key, const std::string& value) {
  bytes_ += OneLine(key) + " = " + OneLine(value) + "\n";
}

void PreferenceWriter::WriteInteger(const std::string& key, int64_t value) {
  WriteString(key, std::to_string(value));
}

bool PreferenceWriter::Save(const std::string& path) const { return WriteFileBytes(path, bytes_); }

}  // namespace pl
