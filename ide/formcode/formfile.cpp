// Form files: the header, the byte-order mark and the 8-bit or UTF-8 encoding
// of the text, saving through the shared file writer, and reading a file into a
// form window.
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "ide/formcode/formcode_private.h"
#include "platform/system/files.h"

const std::string_view FormFileHeader =
    "; Form Designer for Torvane - 6.21\n"
    "; Warning: this file uses a strict syntax, if you edit it, make sure to respect the Form "
    "Designer limitation or it won't be opened again.\n"
    "\n";

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t MaximumFormFileSize = 64 << 20;  // larger files are not form code

// The code point at `i` of a UTF-8 text and its length; length 0 when invalid.
std::pair<uint32_t, size_t> DecodeUtf8(std::string_view text, size_t i) {
  auto byte = [&](size_t k) { return uint8_t(text[k]); };
  uint8_t lead = byte(i);
  if (lead < 0x80) return {lead, 1};
  size_t length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
  if (lead >= 0xF5 || length == 0 || i + length > text.size()) return {0, 0};
  uint32_t code = lead & (0x7F >> length);
  for (size_t k = 1; k < length; k++) {
    if ((byte(i + k) & 0xC0) != 0x80) return {0, 0};
    code = code << 6 | (byte(i + k) & 0x3F);
  }
  bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  if (overlong || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return {0, 0};
  return {code, length};
}

bool IsValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    size_t length = DecodeUtf8(text, i).second;
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string Latin1ToUtf8(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x80) out += char(c);
    else out += char(0xC0 | c >> 6), out += char(0x80 | (c & 0x3F));
  }
  return out;
}

// The text as 8-bit bytes, or nothing when a character does not fit in 8 bits.
std::optional<std::string> Utf8ToLatin1(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    auto [code, length] = DecodeUtf8(text, i);
    if (length == 0 || code > 0xFF) return std::nullopt;
    out += char(code);
    i += length;
  }
  return out;
}

// The bytes of a form file. An 8-bit file keeps its text in UTF-8 when a
// character needs more than 8 bits, so that nothing is lost; the reader tells
// the two apart.
std::string EncodeFormFile(const std::string& text, int encoding) {
  if (encoding == 1) return std::string(ByteOrderMark) + text;
  return Utf8ToLatin1(text).value_or(text);
}

std::optional<std::string> ReadWholeFile(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool IsOpenElsewhere(const FormWindow& window, const std::string& fileName) {
  for (const FormWindow& other : FormWindows)
    if (&other != &window && !other.file.empty() && other.file == fileName) return true;
  return false;
}

}  // namespace

// Written as every stored file is (see pl::WriteFileBytes): a failed save leaves the
// old file whole, a read-only file is refused, and a link leads to the file replaced.
bool SaveFormFile(FormWindow& window, const std::string& fileName, int encoding, std::string* error) {
  std::string bytes = EncodeFormFile(std::string(FormFileHeader) + GenerateFormCode(window, true, false), encoding);
  if (!pl::WriteFileBytes(fileName, bytes, error)) return false;
  window.file = fileName;
  window.modified = false;
  return true;
}

FormParseResult ParseFormFile(FormWindow& window, const std::string& fileName) {
  if (IsOpenElsewhere(window, fileName)) return {false, "This file is already opened."};
  std::error_code error;
  if (std::filesystem::file_size(fileName, error) > MaximumFormFileSize && !error)
    return {false, "This is not a form file: it is too large."};
  std::optional<std::string> bytes = ReadWholeFile(fileName);
  if (!bytes) return {false, "The form file cannot be read: " + fileName};
  int encoding = bytes->starts_with(ByteOrderMark) ? 1 : 0;
  std::string text = encoding ? bytes->substr(ByteOrderMark.size()) : *bytes;
  if (!IsValidUtf8(text)) {
    if (encoding == 1) return {false, "This is not a form file: its UTF-8 text is damaged."};
    text = Latin1ToUtf8(text);
  }
  FormParseResult result = ParseFormText(window, text, fileName, false);
  result.encoding = encoding;
  // Relative image paths of the form refer to its folder. A folder that cannot
  // be entered only leaves them unresolved; the form still opens.
  std::filesystem::path folder = std::filesystem::path(fileName).parent_path();
  if (result.ok && !folder.empty()) std::filesystem::current_path(folder, error);
  return result;
}
