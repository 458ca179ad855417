// Files that only their owner may touch: a private directory (mode 0700, ours, not a
// link), files created there exclusively without following links, and reads that
// trust a file only when it is a plain file of ours. For run-time files such as the
// single-instance marker, which another user must neither plant nor redirect.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace pl {

int CurrentUserId();   // the effective user id
// Creates the directory (one level, mode 0700) when it is missing and narrows its mode
// to 0700 when it is ours. False when it is a link, no directory, or another user's.
bool EnsurePrivateDirectory(const std::string& path);
// A new file (mode 0600) with these bytes; false when the name exists, even as a
// dangling link, or the bytes cannot all be written (nothing is left behind then).
bool CreateExclusiveFile(const std::string& path, const std::string& bytes);
// The bytes of a plain file owned by us, read without following a link; nullopt for
// anything else or a file larger than maxSize.
std::optional<std::string> ReadOwnFile(const std::string& path, uint64_t maxSize = 1 << 20);

}  // namespace pl
