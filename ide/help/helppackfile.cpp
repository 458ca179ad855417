// The pack file: a signature, then entries to the end of the file, each a header
// (unpacked size, stored size, name length, in the older form six reserved bytes),
// a name nobody reads and the data, stored as it is or as a compressed block. The
// file comes from outside, so every size is checked against what is left of it
// before anything is read or allocated.
#include "helppack.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "brieflz.h"

namespace {

// The first four bytes fix the entry header size for the whole file: 24 bytes with this signature,
// 18 with the compact one.
constexpr char SignatureWithReserved[4] = {'1', 'z', 'l', 'p'};
constexpr char SignatureCompact[4] = {'2', 'z', 'l', 'p'};
constexpr char BlockSignature[4] = {'1', 'z', 'l', 'b'};
// Signature 4, zeros 4, unpacked size 8, chunk size 4, zeros 4, as WriteHelpPack lays them out.
constexpr size_t BlockHeaderSize = 24;

// Little-endian: the loop starts at the last byte and shifts it up, so the bytes 34 12 give 0x12,
// then 0x1234. The caller must have checked that at + size lies within bytes.
uint64_t ReadNumber(std::string_view bytes, size_t at, size_t size) {
  uint64_t value = 0;
  for (size_t i = size; i-- > 0;) value = value << 8 | uint8_t(bytes[at + i]);
  return value;
}

void AppendNumber(std::string& out, uint64_t value, size_t size) {
  for (size_t i = 0; i < size; i++) out += char((value >> (8 * i)) & 0xFF);
}

// A compressed block: its header, then chunks of `blockSize` unpacked bytes each.
std::optional<std::string> UnpackBlock(std::string_view block, uint64_t unpackedSize) {
  if (block.size() < BlockHeaderSize || std::memcmp(block.data(), BlockSignature, 4) != 0) return std::nullopt;
  // The block repeats the size from the entry header; where the two differ it is refused before
  // the output is allocated.
  if (ReadNumber(block, 8, 8) != unpackedSize) return std::nullopt;
  uint64_t blockSize = ReadNumber(block, 16, 4);
  // A chunk size of zero would leave done unchanged and the loop below without an end. An empty
  // entry needs no chunks, so there it is accepted.
  if (blockSize == 0 && unpackedSize != 0) return std::nullopt;
  std::string out(size_t(unpackedSize), '\0');
  const uint8_t* in = reinterpret_cast<const uint8_t*>(block.data());
  size_t at = BlockHeaderSize, done = 0;
  while (done < out.size()) {
    // The last chunk may be short: 10 unpacked bytes at a block size of 4 give chunks of 4, 4 and
    // 2.
    size_t chunk = size_t(std::min<uint64_t>(blockSize, out.size() - done));
    // Chunks carry no stored length, so the start of the next one is known only from the count of
    // bytes this call consumed.
    int64_t used = DepackChunk(in + at, block.size() - at, reinterpret_cast<uint8_t*>(out.data()) + done, chunk);
    if (used < 0) return std::nullopt;
    at += size_t(used);
    done += chunk;
  }
  return out;
}

// Walks zero-ended texts; false at an entry's end before the terminator.
bool TakeText(std::string_view entry, size_t& at, std::string& text) {
  size_t end = entry.find('\0', at);
  if (end == std::string_view::npos) return false;
  text.assign(entry.substr(at, end - at));
  at = end + 1;
  return true;
}

std::vector<HelpContentsEntry> ParseContents(std::string_view entry) {
  std::vector<HelpContentsEntry> contents;
  // The subtraction can't wrap, since TakeText leaves at no further than the entry's end. A record
  // cut short ends the list, and those read before it are kept.
  for (size_t at = 0; entry.size() - at >= 4;) {
    HelpContentsEntry item;
    item.Level = int32_t(uint32_t(ReadNumber(entry, at, 4)));
    at += 4;
    if (!TakeText(entry, at, item.Title) || !TakeText(entry, at, item.Page)) break;
    contents.push_back(std::move(item));
  }
  return contents;
}

std::vector<HelpIndexEntry> ParseIndex(std::string_view entry) {
  std::vector<HelpIndexEntry> index;
  for (size_t at = 0; at < entry.size();) {
    HelpIndexEntry item;
    if (!TakeText(entry, at, item.Keyword) || !TakeText(entry, at, item.Page)) break;
    index.push_back(std::move(item));
  }
  return index;
}

std::vector<HelpPageEntry> ParsePageTable(std::string_view entry, size_t dataSize) {
  std::vector<HelpPageEntry> pages;
  for (size_t at = 0; entry.size() - at >= 8;) {
    HelpPageEntry page;
    page.Offset = uint32_t(ReadNumber(entry, at, 4));
    page.Length = uint32_t(ReadNumber(entry, at + 4, 4));
    at += 8;
    if (!TakeText(entry, at, page.Name)) break;
    // Compared by subtraction, since Offset + Length could overflow 32 bits. HelpPageText relies
    // on this range, so a page reaching past the data is dropped while the rest of the table is
    // still read.
    if (page.Offset <= dataSize && page.Length <= dataSize - page.Offset) pages.push_back(std::move(page));
  }
  return pages;
}

}  // namespace

// At doubles as the state: 0 stands for an unknown signature or an earlier failure, 4 or more is
// the position of the next entry.
HelpPackReader::HelpPackReader(std::string_view file) : File(file) {
  if (file.size() < 4) return;
  if (std::memcmp(file.data(), SignatureCompact, 4) == 0) IsCompact = true, At = 4;
  else if (std::memcmp(file.data(), SignatureWithReserved, 4) == 0) At = 4;
}

std::optional<std::string> HelpPackReader::ReadHelpPackEntry() {
  size_t headerSize = IsCompact ? 18 : 24;
  // The end of the file looks the same to the caller as a damaged entry: both return nothing, and
  // At = 0 makes later calls do so too.
  if (At == 0 || File.size() - At < headerSize) return At = 0, std::nullopt;
  uint64_t unpackedSize = ReadNumber(File, At, 8);
  uint64_t storedSize = ReadNumber(File, At + 8, 8);
  // Read as signed, so a length of 0x8000 or more comes out negative and is refused below.
  int16_t nameLength = int16_t(ReadNumber(File, At + 16, 2));
  size_t left = File.size() - At - headerSize;
  // Each size is taken off what remains before the next is compared, so no sum of numbers from the
  // file can wrap. With 100 bytes left and a name of 10, up to 90 stored bytes pass.
  if (nameLength < 0 || size_t(nameLength) > left || storedSize > left - size_t(nameLength) ||
      unpackedSize > MaxHelpEntrySize)
    return At = 0, std::nullopt;
  std::string_view data = File.substr(At + headerSize + size_t(nameLength), size_t(storedSize));
  At += headerSize + size_t(nameLength) + size_t(storedSize);
  // No flag marks compression: equal sizes mean the data is stored as it is. WriteHelpPack keeps
  // to this by using a block only when it is shorter than the entry.
  std::optional<std::string> entry =
      storedSize == unpackedSize ? std::optional<std::string>(std::string(data)) : UnpackBlock(data, unpackedSize);
  if (!entry) At = 0;
  return entry;
}

// Takes the first four entries by position: contents, index, page table, data. The pack is emptied
// first and filled only once all four were read, so after a failure it stays empty.
bool ParseHelpPack(std::string_view file, HelpPack& pack) {
  pack = HelpPack{};
  HelpPackReader reader(file);
  std::optional<std::string> entries[4];
  for (auto& entry : entries)
    if (!(entry = reader.ReadHelpPackEntry())) return false;
  pack.Contents = ParseContents(*entries[0]);
  pack.Index = ParseIndex(*entries[1]);
  // Set before the page table is parsed, because the table's ranges are checked against the data's
  // size.
  pack.Data = std::move(*entries[3]);
  pack.Pages = ParsePageTable(*entries[2], pack.Data.size());
  return true;
}

bool LoadHelpPackFile(const std::string& path, HelpPack& pack) {
  pack = HelpPack{};
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return ParseHelpPack(bytes.str(), pack);
}

// Writes what ParseContents reads: a 4-byte level, then title and page, each closed by a zero
// byte.
std::string HelpContentsBytes(const std::vector<HelpContentsEntry>& contents) {
  std::string out;
  for (const HelpContentsEntry& item : contents) {
    AppendNumber(out, uint32_t(item.Level), 4);
    out += item.Title + '\0' + item.Page + '\0';
  }
  return out;
}

std::string HelpIndexBytes(const std::vector<HelpIndexEntry>& index) {
  std::string out;
  for (const HelpIndexEntry& item : index) out += item.Keyword + '\0' + item.Page + '\0';
  return out;
}

std::string HelpPageTableBytes(const std::vector<HelpPageEntry>& pages) {
  std::string out;
  for (const HelpPageEntry& page : pages) {
    AppendNumber(out, page.Offset, 4);
    AppendNumber(out, page.Length, 4);
    out += page.Name + '\0';
  }
  return out;
}

// blockSize must not be zero for a non-empty entry, since the chunk loop advances by it.
std::string WriteHelpPack(const std::vector<std::string>& entries, HelpPackForm form, uint32_t blockSize) {
  static const char* const Names[] = {"contents", "index", "pages", "data"};
  std::string out(form == HelpPackForm::Compact ? SignatureCompact : SignatureWithReserved, 4);
  for (size_t i = 0; i < entries.size(); i++) {
    const std::string& entry = entries[i];
    std::string block(BlockSignature, 4);
    AppendNumber(block, 0, 4);
    AppendNumber(block, entry.size(), 8);
    AppendNumber(block, blockSize, 4);
    AppendNumber(block, 0, 4);
    for (size_t at = 0; at < entry.size(); at += blockSize) block += PackChunk(std::string_view(entry).substr(at, blockSize));
    // A block costs at least its 24-byte header, so an entry of 24 bytes or fewer is stored as it
    // is.
    const std::string& data = block.size() < entry.size() ? block : entry;
    std::string name = i < 4 ? Names[i] : "entry";
    AppendNumber(out, entry.size(), 8);
    AppendNumber(out, data.size(), 8);
    AppendNumber(out, name.size(), 2);
    if (form == HelpPackForm::WithReserved) AppendNumber(out, 0, 6);
    out += name + data;
  }
  return out;
}
