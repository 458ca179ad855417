// The spill is one stream of bytes: its first FileLength bytes are in the
// scratch file, the rest wait in Pending until a block's worth is gathered.
// Texts are read back through a window of the file, since the script writer
// asks for many small neighbouring stretches in turn.
#include "emit/spill.h"
#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

int ScratchFile = -1;          // per process: opened at the first spill, kept
bool ScratchUnusable = false;  // opening or a write failed: the texts stay in Pending
uint64_t FileLength = 0;       // bytes of this compilation's spill in the file
std::string Pending;           // the spill's bytes after FileLength
std::string Window;            // a copy of the file's bytes from WindowAt
uint64_t WindowAt = 0;

// Unnamed where the file system allows it, else removed as soon as it is made:
// a killed compilation leaves nothing behind.
int OpenScratchFile() {
  const char* variable = std::getenv("TMPDIR");
  std::string folder = variable && *variable ? variable : "/tmp";
  int file = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (file >= 0) return file;
  std::string name = folder + "/.mwspill.XXXXXX";
  file = mkostemp(name.data(), O_CLOEXEC);
  if (file >= 0) unlink(name.c_str());
  return file;
}

bool ScratchFileReady() {
  if (ScratchFile < 0 && !ScratchUnusable) ScratchUnusable = (ScratchFile = OpenScratchFile()) < 0;
  return !ScratchUnusable;
}

// Writes the text at the file's end; returns how much of it got there.
size_t WriteToFile(std::string_view text) {
  size_t written = 0;
  while (written < text.size()) {
    ssize_t n = pwrite(ScratchFile, text.data() + written, text.size() - written, off_t(FileLength + written));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ScratchUnusable = true;
      break;
    }
    written += size_t(n);
  }
  FileLength += written;
  return written;
}

void WritePending() {
  if (Pending.empty() || !ScratchFileReady()) return;
  Pending.erase(0, WriteToFile(Pending));
}

void Append(std::string_view text) {
  if (Pending.size() + text.size() > SpillBlockSize) WritePending();
  if (Pending.empty() && text.size() >= SpillBlockSize && ScratchFileReady())
    text.remove_prefix(WriteToFile(text));
  if (Pending.capacity() < SpillBlockSize) Pending.reserve(SpillBlockSize);
  Pending.append(text);
}

// Makes the window hold the file's bytes from `at` on; false (errno set) when they can't be read.
bool FillWindow(uint64_t at) {
  Window.resize(size_t(std::min<uint64_t>(SpillBlockSize, FileLength - at)));
  size_t got = 0;
  while (got < Window.size()) {
    ssize_t n = pread(ScratchFile, Window.data() + got, Window.size() - got, off_t(at + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      Window.clear();
      return false;
    }
    got += size_t(n);
  }
  WindowAt = at;
  return true;
}

}  // namespace

SpillExtent SpillText(std::string_view text, std::string_view more) {
  SpillExtent extent{FileLength + Pending.size(), text.size() + more.size()};
  Append(text);
  Append(more);
  return extent;
}

bool WriteSpilledText(const SpillExtent& extent, std::FILE* stream) {
  uint64_t at = extent.At, end = extent.At + extent.Length;
  while (at < end && at < FileLength) {
    if (at < WindowAt || at >= WindowAt + Window.size())
      if (!FillWindow(at)) return false;
    size_t n = size_t(std::min(end, WindowAt + Window.size()) - at);
    std::fwrite(Window.data() + (at - WindowAt), 1, n, stream);
    at += n;
  }
  if (at < end) std::fwrite(Pending.data() + (at - FileLength), 1, size_t(end - at), stream);
  return true;
}

void ResetScriptSpill() {
  if (ScratchFile >= 0 && FileLength > 0 && ftruncate(ScratchFile, 0) != 0) {}
  FileLength = 0;
  ScratchUnusable = false;   // a full disk may have room again
  if (Pending.capacity() > 2 * SpillBlockSize) std::string().swap(Pending);
  Pending.clear();
  std::string().swap(Window);
  WindowAt = 0;
}
