// What the file viewer decides without its window: the hex dump of binary data, the
// extensions shown as images, and the size limits.
#include "fileviewer.h"

#include <array>

namespace {

constexpr size_t RowBytes = 16;
constexpr size_t HexWidth = 8 + 2 + RowBytes * 3;  // offset, two blanks, "XX " per byte
constexpr int64_t Megabyte = 1048576;
constexpr std::array<const char*, 6> ImageExtensions = {"bmp", "png", "jpg", "jpeg", "tga", "ico"};

void AppendHex(std::string& text, uint64_t value, int digits) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) text += Digits[(value >> shift) & 15];
}

}  // namespace

// Built in one buffer sized for every row at once.
std::string FormatHexDump(std::string_view Bytes) {
  std::string dump;
  dump.reserve((Bytes.size() / RowBytes + 1) * (HexWidth + 1 + RowBytes + 1));
  for (size_t start = 0; start < Bytes.size(); start += RowBytes) {
    size_t end = std::min(Bytes.size(), start + RowBytes);
    size_t rowStart = dump.size();
    AppendHex(dump, start, 8);
    dump += "  ";
    for (size_t i = start; i < end; i++) {
      AppendHex(dump, static_cast<unsigned char>(Bytes[i]), 2);
      dump += ' ';
    }
    dump.append(HexWidth - (dump.size() - rowStart), ' ');
    dump += ' ';
    for (size_t i = start; i < end; i++) dump += static_cast<unsigned char>(Bytes[i]) < 32 ? '.' : Bytes[i];
    dump += '\n';
  }
  return dump;
}

bool IsViewerImageExtension(const std::string& Extension) {
  for (const char* image : ImageExtensions)
    if (Extension == image) return true;
  return false;
}

bool IsViewerKnownExtension(const std::string& Extension) { return IsViewerImageExtension(Extension) || Extension == "txt"; }

ViewerSizeCheck CheckViewerFileSize(int64_t Bytes) {
  if (Bytes > 10 * Megabyte) return ViewerSizeCheck::Refuse;
  if (Bytes > 4 * Megabyte) return ViewerSizeCheck::Ask;
  return ViewerSizeCheck::Accept;
}
