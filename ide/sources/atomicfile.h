// Safe replacement of a file: the new contents go to a temporary file in the same
// folder, every write is checked, then fsync and rename() over the target. On any
// failure the old file stays as it was and the reason is returned.
#pragma once

#include <string>
#include <string_view>

// Empty on success, else a short description of what failed (with the system's reason).
std::string ReplaceFileContents(const std::string& path, std::string_view contents);

// The whole file, or false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& contents);
