// The sources' file reads and replacements, passed to the platform layer's files.
#include "atomicfile.h"

#include "platform/system/files.h"

std::string ReplaceFileContents(const std::string& path, std::string_view contents) {
  std::string error;
  pl::WriteFileBytes(path, std::string(contents), &error);
  return error;
}

bool ReadWholeFile(const std::string& path, std::string& contents, uint64_t maxSize) {
  std::optional<std::string> bytes = pl::ReadFileBytes(path, maxSize);
  if (bytes) contents = std::move(*bytes);
  return bytes.has_value();
}
