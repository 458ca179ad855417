// The spill is one stream of bytes: its first FileLength bytes are in the
// scratch file, the rest wait in Pending until a block's worth is gathered.
// The script writer sends the file's stretches on to the script by the kernel.
#include "emit/spill.h"
#include <fcntl.h>
#include <sys/sendfile.h>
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

}  // namespace

SpillExtent SpillText(std::string_view text, std::string_view more) {
  SpillExtent extent{FileLength + Pending.size(), text.size() + more.size()};
  Append(text);
  Append(more);
  return extent;
}

namespace {
constexpr size_t GatherSize = 1 << 16;      // small texts go out in blocks of this size
constexpr uint64_t SendAtLeast = 1 << 14;   // shorter stretches are read into the block instead
}  // namespace

void SpillWriter::Put(std::string_view text) {
  SendStretch();
  Gather(text);
}

void SpillWriter::PutSpilled(const SpillExtent& extent) {
  if (extent.At != stretchEnd_) SendStretch(), stretchAt_ = stretchEnd_ = extent.At;
  stretchEnd_ += extent.Length;
}

bool SpillWriter::Finish() {
  SendStretch();
  Flush();
  if (Failed()) errno = error_;
  return !Failed();
}

void SpillWriter::Gather(std::string_view text) {
  if (gathered_.size() + text.size() > GatherSize) Flush();
  if (text.size() >= GatherSize) return WriteOut(text);
  if (gathered_.capacity() < GatherSize) gathered_.reserve(GatherSize);
  gathered_.append(text);
}

// The stretch's bytes in the scratch file, then those still waiting in memory.
void SpillWriter::SendStretch() {
  uint64_t at = stretchAt_, end = stretchEnd_;
  stretchAt_ = end;
  uint64_t fileEnd = std::min(end, FileLength);
  if (at < fileEnd) {
    if (fileEnd - at < SendAtLeast) ReadFromScratch(at, fileEnd - at);
    else SendFromScratch(at, fileEnd - at);
    at = fileEnd;
  }
  if (at < end) Gather(std::string_view(Pending).substr(size_t(at - FileLength), size_t(end - at)));
}

void SpillWriter::SendFromScratch(uint64_t at, uint64_t length) {
  Flush();
  off_t offset = off_t(at);
  uint64_t end = at + length;
  while (!Failed() && uint64_t(offset) < end) {
    ssize_t n = sendfile(file_, ScratchFile, &offset, size_t(std::min<uint64_t>(end - uint64_t(offset), 1 << 30)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EINVAL || errno == ENOSYS)) break;   // a file the kernel can't send to
    if (n <= 0) error_ = n == 0 ? EIO : errno;
  }
  for (uint64_t from = uint64_t(offset); !Failed() && from < end; from += GatherSize) {
    ReadFromScratch(from, std::min<uint64_t>(GatherSize, end - from));
    Flush();
  }
}

void SpillWriter::ReadFromScratch(uint64_t at, uint64_t length) {
  if (Failed()) return;
  if (gathered_.size() + length > GatherSize) Flush();
  size_t start = gathered_.size(), got = 0;
  gathered_.resize(start + size_t(length));
  while (got < length) {
    ssize_t n = pread(ScratchFile, gathered_.data() + start + got, size_t(length) - got, off_t(at + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n == 0 ? EIO : errno;
      gathered_.resize(start);
      return;
    }
    got += size_t(n);
  }
}

void SpillWriter::WriteOut(std::string_view text) {
  while (!Failed() && !text.empty()) {
    ssize_t n = write(file_, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) error_ = n == 0 ? EIO : errno;
    else text.remove_prefix(size_t(n));
  }
}

void SpillWriter::Flush() {
  WriteOut(gathered_);
  gathered_.clear();
}

void ResetScriptSpill() {
  if (ScratchFile >= 0 && FileLength > 0 && ftruncate(ScratchFile, 0) != 0) {}
  FileLength = 0;
  ScratchUnusable = false;   // a full disk may have room again
  if (Pending.capacity() > 2 * SpillBlockSize) std::string().swap(Pending);
  Pending.clear();
}
