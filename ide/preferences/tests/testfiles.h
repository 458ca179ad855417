// Small helpers for the preferences tests: a private scratch folder, whole-file
// reads and writes, and a ZIP archive builder for reader and theme fixtures.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Gives a test a folder that lives as long as the object, helpers that read and write whole files
// byte for byte, and a ZIP writer that works in memory. The folder path ends in a slash, so tests
// append a file name directly. The ZIP writer collects entries and then lays out local headers
// with their data, the central directory and the end record, in that order. Overrides in an entry
// change header fields only, never the data bytes.
struct ScratchFolder {
  std::string path;
  ScratchFolder() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/prefs-test-XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the name it
    // returns points into pattern.
    path = mkdtemp(pattern.data());
    path += "/";
  }
  // Removes the folder with everything in it, so a test need not delete its files. A copy of the
  // object would remove the same folder when it ends.
  ~ScratchFolder() { std::filesystem::remove_all(path); }
};

// A file that can't be opened gives an empty string, just like an empty file.
inline std::string ReadFileText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces existing content. The temporary stream closes at the end of the statement, so the file
// is complete when this returns.
inline void WriteFileText(const std::string& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Builds a ZIP archive in memory. Each entry may override the fields the reader
// checks, so tests can make archives it must refuse.
class ZipBuilder {
 public:
  // Tests fill this by position in brace lists, so the order of the fields matters. The CRC is 64
  // bits wide to leave room for -1 beside every 32-bit value.
  struct Entry {
    std::string name, data;
    bool deflate = true;
    int version = 20;
    int method = -1;        // -1: 0 or 8 as deflate says
    int64_t crc = -1;       // -1: the real CRC
  };
  void Add(Entry entry) { entries.push_back(std::move(entry)); }
  void Add(const std::string& name, const std::string& data, bool deflate = true) { Add({name, data, deflate}); }

  std::vector<uint8_t> Build(const std::string& comment = "") const {
    std::vector<uint8_t> out, directory;
    for (const Entry& entry : entries) {
      // Depends on the deflate flag alone: an entry with method 9 still holds ordinary deflate
      // data under a different label.
      std::string stored = entry.deflate ? Deflate(entry.data) : entry.data;
      // The CRC covers the uncompressed bytes, as ZIP requires, even for a deflated entry.
      uint32_t crc = entry.crc >= 0 ? uint32_t(entry.crc) : uint32_t(crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()), uInt(entry.data.size())));
      int method = entry.method >= 0 ? entry.method : entry.deflate ? 8 : 0;
      // Taken before the local header is written, because the directory entry must point at that
      // header. After one stored entry "kept" with "data", the next offset is 30 + 4 + 4 = 38.
      uint32_t offset = uint32_t(out.size());
      Put32(out, 0x04034B50); Put16(out, entry.version); Put16(out, 0); Put16(out, method);
      Put32(out, 0); Put32(out, crc); Put32(out, uint32_t(stored.size())); Put32(out, uint32_t(entry.data.size()));
      Put16(out, entry.name.size()); Put16(out, 0);
      out.insert(out.end(), entry.name.begin(), entry.name.end());
      out.insert(out.end(), stored.begin(), stored.end());
      Put32(directory, 0x02014B50); Put16(directory, 20); Put16(directory, entry.version); Put16(directory, 0);
      Put16(directory, method); Put32(directory, 0); Put32(directory, crc); Put32(directory, uint32_t(stored.size()));
      Put32(directory, uint32_t(entry.data.size())); Put16(directory, entry.name.size()); Put16(directory, 0);
      Put16(directory, 0); Put16(directory, 0); Put16(directory, 0); Put32(directory, 0); Put32(directory, offset);
      directory.insert(directory.end(), entry.name.begin(), entry.name.end());
    }
    // Must be read before the directory is appended, since the end record stores where the
    // directory starts.
    uint32_t directoryOffset = uint32_t(out.size());
    out.insert(out.end(), directory.begin(), directory.end());
    Put32(out, 0x06054B50); Put16(out, 0); Put16(out, 0); Put16(out, entries.size()); Put16(out, entries.size());
    Put32(out, uint32_t(directory.size())); Put32(out, directoryOffset); Put16(out, comment.size());
    out.insert(out.end(), comment.begin(), comment.end());
    return out;
  }

 private:
  // Low byte first, as ZIP stores numbers. Bits above the lower 16 are dropped, which limits
  // names, the comment and the entry count to 65535.
  static void Put16(std::vector<uint8_t>& out, size_t v) { out.push_back(uint8_t(v)); out.push_back(uint8_t(v >> 8)); }
  static void Put32(std::vector<uint8_t>& out, uint32_t v) { Put16(out, v & 0xFFFF); Put16(out, v >> 16); }
  static std::string Deflate(const std::string& data) {
    z_stream stream{};
    // Negative window bits give raw deflate data without the zlib header and trailer, the form ZIP
    // entries hold.
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH completes the
    // stream; the string is cut to the real length afterwards.
    std::string out(deflateBound(&stream, uLong(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
  }
  std::vector<Entry> entries;
};
