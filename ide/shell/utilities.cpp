// Display-free shared helpers; see utilities.h. Only the GUI thread calls
// GetUniqueID, so its counter is unguarded.
#include "utilities.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "sources/sources.h"

namespace {

int64_t UniqueIDCounter = 0;

// An empty path becomes "/", so callers that treat empty as "no folder" must test for it first.
std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

size_t CountSlashes(const std::string& text, size_t from) {
  size_t count = 0;
  for (size_t i = from; i < text.size(); i++) count += text[i] == '/';
  return count;
}

std::string Repeat(const std::string& text, size_t times) {
  std::string result;
  while (times-- > 0) result += text;
  return result;
}

}  // namespace

std::string NormalizePath(std::string Path) {
  for (char& c : Path)
    if (c == '\\') c = '/';
  // The index stays put after each removal, so the slash now at that place is examined again. In
  // "/a/b/../../c" the first removal leaves "/a/../c" with the index on the second slash, and the
  // next one leaves "/c".
  for (size_t i = 0; i < Path.size();) {
    if (Path[i] != '/') {
      i++;
    } else if (Path.compare(i, 4, "/../") == 0) {
      // At index 0 the subtraction would wrap and the search would cover the whole string, so
      // "/../x" would find a later slash instead of being rejected.
      size_t previous = i == 0 ? std::string::npos : Path.rfind('/', i - 1);
      if (previous == std::string::npos) return "";  // climbs above its start
      Path.erase(previous, i + 3 - previous);
      i = previous;
    } else if (Path.compare(i, 3, "/./") == 0) {
      Path.erase(i, 2);
    } else if (Path.compare(i, 2, "//") == 0) {
      Path.erase(i, 1);
    } else {
      i++;
    }
  }
  return Path;
}

std::string CreateRelativePath(const std::string& BaseDirectory, const std::string& FileName) {
  if (FileName.empty()) return "";
  std::string base = NormalizePath(BaseDirectory), file = NormalizePath(FileName);
  // Without two absolute paths there is no common root to measure from, so the normalized file
  // name is returned as it is.
  if (base.empty() || file.empty() || base[0] != '/' || file[0] != '/') return file;
  base = WithSlash(base);
  const std::string fallback = file;
  // Tries the longest prefix first and cuts only after a slash, so "/a/bc" and "/a/bd" share "/a/"
  // and not "/a/b". Both paths start with "/", so a match is found at length 1 at the latest.
  for (size_t length = base.size(); length >= 1; length--) {
    if (base[length - 1] == '/' && base.compare(0, length, file, 0, length) == 0) {
      base.erase(0, length);
      file.erase(0, length);
      break;
    }
  }
  // What is left of the base is the folders to climb out of, one slash each. From "/home/u/proj/"
  // to "/home/u/other/m.mw" the rest is "proj/", which gives "../other/m.mw".
  size_t climbs = CountSlashes(base, 0);
  if (climbs >= 4) return fallback;
  return Repeat("../", climbs) + file;
}

std::string ResolveRelativePath(const std::string& BaseDirectory, const std::string& FileName) {
  std::string file = FileName;
  if (!BaseDirectory.empty()) {
    std::string base = WithSlash(NormalizePath(BaseDirectory));
    // Joined before normalizing, so a leading ".." can climb into the base: "/p/q" with "../x"
    // becomes "/p/x". An absolute name ignores the base.
    if (file.find('/') == std::string::npos || file[0] != '/') file = base + file;
  }
  return NormalizePath(file);
}

size_t CommonDirectoryPrefixLength(const std::string& A, const std::string& B) {
  size_t length = 0;
  // The length moves on only at a shared slash, so a partly matching folder or file name is never
  // counted.
  for (size_t i = 0; i < A.size() && i < B.size() && A[i] == B[i]; i++)
    if (A[i] == '/') length = i + 1;
  return length;
}

std::string RelativePathTo(std::string FromPath, std::string ToPath) {
  for (std::string* path : {&FromPath, &ToPath})
    for (char& c : *path)
      if (c == '\\') c = '/';
  // Only the slashes are unified here; "." and ".." segments are compared as plain text. For
  // "/a/b/c.mw" and "/a/d/e.mw" the common part is "/a/", and the one slash left in "b/c.mw" gives
  // one "../".
  size_t common = CommonDirectoryPrefixLength(FromPath, ToPath);
  return Repeat("../", CountSlashes(FromPath, common)) + ToPath.substr(common);
}

bool IsSameFile(const std::string& File1, const std::string& File2) {
  // Compares text without asking the file system, so two links to one file count as different.
  return !File1.empty() && !File2.empty() && NormalizePath(File1) == NormalizePath(File2);
}

std::string FormatByteSize(int64_t Bytes) {
  struct Unit {
    int64_t Limit;
    double Divisor;
    const char* Name;
  };
  constexpr Unit Units[] = {{1048576, 1024.0, " Kb"}, {1073741824, 1048576.0, " Mb"}, {INT64_MAX, 1073741824.0, " Gb"}};
  if (Bytes < 1024) return std::to_string(Bytes) + " Byte";
  for (const Unit& unit : Units) {
    // The unit is chosen from the unrounded byte count, so 1048575 still prints as "1024.00 Kb".
    // The last row is exempt from its limit, so even INT64_MAX finds a unit.
    if (Bytes >= unit.Limit && unit.Limit != INT64_MAX) continue;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f%s", static_cast<double>(static_cast<float>(Bytes / unit.Divisor)), unit.Name);
    return text;
  }
  return "";
}

bool IsBinaryBuffer(const unsigned char* Buffer, size_t Length) {
  int controls = 0;
  for (size_t i = 0; i < Length; i++) {
    unsigned char c = Buffer[i];
    // The increment stands last in the condition so that only bytes passing the other tests are
    // counted. Zero bytes count like other control bytes.
    if (c < 32 && c != 10 && c != 13 && c != 9 && ++controls > 10) return true;
  }
  return false;
}

const unsigned char* SkipCharacters(const unsigned char* Buffer, size_t Count, int Format) {
  // One byte per character, with no look for a zero byte: the caller must keep Count within the
  // buffer.
  if (Format == AsciiFormat) return Buffer + Count;
  for (; Count > 0 && *Buffer; Count--) {
    unsigned char lead = *Buffer++;
    int followers = lead >= 0xC0 && lead <= 0xDF ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2 : lead >= 0xF0 && lead <= 0xF7 ? 3 : 0;
    // Takes only real follower bytes, so a cut-off sequence ends early and cannot run past the
    // zero byte. A stray follower met as a lead counts as one character.
    for (; followers > 0 && *Buffer >= 0x80 && *Buffer <= 0xBF; followers--) Buffer++;
  }
  return Buffer;
}

const char16_t* FindCharacter(const char16_t* Buffer, size_t Length, char16_t Char) {
  for (size_t i = 0; i < Length; i++)
    if (Buffer[i] == Char) return Buffer + i;
  return nullptr;
}

int UpperCaseAsciiChar(int Char) {
  int low = Char & 0xFF;
  return low >= 'a' && low <= 'z' ? low - 'a' + 'A' : low;
}

bool StartsWithPrefix(const std::string& Prefix, const std::string& Text) {
  return Text.size() > Prefix.size() && Text.compare(0, Prefix.size(), Prefix) == 0;
}

// The default is 0 too, so a text holding zero cannot be told from one without a number; both give
// false.
bool IsNumericString(const std::string& Text) { return ParseNumberOrDefault(Text, 0) != 0; }

std::string ColorToRGBText(uint32_t Color) {
  // Red is in the lowest byte: 0x102030 gives 48, 32, 16.
  return "RGB(" + std::to_string(Color & 0xFF) + ", " + std::to_string((Color >> 8) & 0xFF) + ", " +
         std::to_string((Color >> 16) & 0xFF) + ")";
}

int64_t GetUniqueID() {
  if (++UniqueIDCounter == 0) UniqueIDCounter = 1;  // 0 means "no ID"
  return UniqueIDCounter;
}

WindowPlace OnScreenPosition(int X, int Y, int Width, const std::vector<DesktopEdges>& Desktops) {
  constexpr int Band = 50;
  int right = X + Width, bottom = Y + Band;
  const DesktopEdges* remembered = nullptr;
  int placement = 0;
  for (const DesktopEdges& d : Desktops) {
    // Enough of the title band shows on this desktop, so the position is kept, even if an earlier
    // desktop was already remembered.
    if (right > d.Left + Band && X < d.Right - Band && Y > d.Top && Y < d.Bottom - Band) return {X, Y};
    int found = 0;
    // Records which corner of the band lies inside: 1 top left, 2 bottom left, 3 top right, 4
    // bottom right. With several matches the last desktop wins.
    if (d.Left < X && X < d.Right) found = d.Top < Y && Y < d.Bottom ? 1 : d.Top < bottom && bottom < d.Bottom ? 2 : 0;
    else if (d.Left < right && right < d.Right) found = d.Top < Y && Y < d.Bottom ? 3 : d.Top < bottom && bottom < d.Bottom ? 4 : 0;
    if (found) remembered = &d, placement = found;
  }
  if (!remembered) return {100, 100};
  const DesktopEdges& d = *remembered;
  // A top corner inside can only be too low, so Y is capped; otherwise the band is pushed down
  // from the top edge. For Y = -20 the band's bottom is 30, raised to 50, giving Y = 0.
  if (placement == 1 || placement == 3) Y = std::min(Y, d.Bottom - Band);
  else Y = std::max(bottom, d.Top + Band) - Band;
  // Left corners cap X so that 50 pixels show at the right border; right corners move the window's
  // right edge in and subtract the width again.
  if (placement <= 2) X = std::min(X, d.Right - Band);
  else X = std::max(right, d.Left + Band) - Width;
  return {X, Y};
}
