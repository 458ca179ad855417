// The preference-file format shared by preferences, tools, templates and language
// catalogs: "[Group]" headers, "Key = Value" lines and "; comment" lines. Groups
// and keys match without regard to ASCII case; the first header of a group and
// the first key under it win. Text is UTF-8 in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pl {

// Far beyond any preferences, tools, template or catalog file.
constexpr uint64_t MaxPreferenceFileSize = uint64_t(16) << 20;

class PreferenceReader {
 public:
  // False when it cannot be read, is no regular file or is larger than the limit.
  bool Open(const std::string& path);
  void Load(const std::string& fileBytes);     // the bytes of a whole file

  // Makes a group current for the reads below; false (and no current group) when
  // the file has no such group.
  bool SelectGroup(const std::string& group);
  // Makes the keys before the first group header current (older files have no groups).
  void SelectKeysBeforeGroups();
  bool HasKey(const std::string& key) const;
  // Trimmed of blanks and tabs; the default when the key or the group is missing.
  std::string ReadString(const std::string& key, const std::string& fallback = "") const;
  // Leading blanks, a sign and decimal digits; a present key without digits is 0.
  int32_t ReadInteger(const std::string& key, int32_t fallback = 0) const;

  std::vector<std::string> Groups() const;       // in file order, first headers only
  std::vector<std::string> Keys() const;         // of the current group, in file order

 private:
  struct Entry { std::string key, value; };
  struct Group { std::string name; std::vector<Entry> entries; };
  const Entry* Find(const std::string& key) const;

  std::vector<Group> groups_;     // every header in file order, repeats included
  const Group* current_ = nullptr;
};

// Builds a file in memory and writes it whole on Save. The file starts with a
// UTF-8 mark and an empty line. Line breaks inside names or values are written as
// blanks, so no value can ever inject a line of its own.
class PreferenceWriter {
 public:
  PreferenceWriter();
  void WriteGroup(const std::string& group);
  void WriteComment(const std::string& text);
  void WriteString(const std::string& key, const std::string& value);
  void WriteInteger(const std::string& key, int64_t value);
  const std::string& Bytes() const { return bytes_; }
  bool Save(const std::string& path) const;   // atomic: old file or new, never half

 private:
  std::string bytes_;
};

}  // namespace pl
