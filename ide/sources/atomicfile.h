// Whole-file reads and safe replacement for the settings and project writers, in the
// forms their callers use: the platform layer does the work (temporary file beside
// the target, checked writes, fsync, rename; the old file stays on any failure).
#pragma once

#include <string>
#include <string_view>

#include "platform/system/files.h"

// Empty on success, else a short description of what failed (with the system's reason).
std::string ReplaceFileContents(const std::string& path, std::string_view contents);

// The whole file, or false when it cannot be read, is no regular file or is
// larger than maxSize.
bool ReadWholeFile(const std::string& path, std::string& contents,
                   uint64_t maxSize = pl::DefaultReadLimit);
