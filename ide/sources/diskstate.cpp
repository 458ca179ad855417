// The state of a source's file on disk as the IDE last read or wrote it, and the
// comparison the file-change monitor makes with the file as it is now.
#include "sources.h"

#include "platform/system/fingerprint.h"

DiskState ReadDiskState(const std::string& fileName, bool withFingerprint) {
  DiskState state;
  int64_t size = pl::FileSize(fileName);
  if (size < 0) return state;
  state.Exists = true;
  state.Size = size;
  state.Date = pl::FileDateInNanoseconds(fileName);
  if (withFingerprint) state.MD5 = pl::Md5FileFingerprint(fileName);
  return state;
}

void StoreDiskState(SourceFile& source, const DiskState& state) {
  source.FileOnDisk = state.Exists;
  source.DiskSize = state.Size;
  source.DiskDate = state.Date;
  source.DiskMD5 = state.MD5;
}

void StoreDiskStateOfBytes(SourceFile& source, const std::string& fileName, const std::string& bytes) {
  DiskState state = ReadDiskState(fileName, false);
  state.Exists = true;
  state.Size = int64_t(bytes.size());
  state.MD5 = pl::Md5Fingerprint(bytes);
  StoreDiskState(source, state);
}

bool HasFileChangedOnDisk(const SourceFile& source, DiskState& now) {
  now = ReadDiskState(source.FileName, false);
  if (!now.Exists) return true;
  if (now.Size != source.DiskSize) return true;
  if (now.Date == source.DiskDate) return false;
  now.MD5 = pl::Md5FileFingerprint(source.FileName);
  return now.MD5 != source.DiskMD5;
}
