// Outputs are written to a file that has no name yet (or, where the file system
// can't make one, to a hidden temporary file beside the target) and take the
// target's name only once complete: a kill or a full disk never leaves a target
// half-written or a stray file, and the last good output stays until a new one
// is whole.
#pragma once
#include <cstdio>
#include <string>

struct OutputFile {
  std::FILE* Stream = nullptr;
  std::string Target;      // the file the name finally stands for (links followed)
  std::string Temporary;   // the hidden name the new file has before it takes Target's
  bool IsUnnamed = false;  // the new file has no name until it is committed
  bool IsDirect = false;   // a device or pipe, written as it is
};

// False (errno set) when the new file can't be made.
bool OpenOutputFile(const std::string& path, OutputFile& file);
// Closes the stream and puts the file in place; false (errno set) when anything
// written did not reach it, and the target is then left as it was.
bool CommitOutputFile(OutputFile& file);
// Closes the stream and removes the new file: the target is left as it was.
void AbandonOutputFile(OutputFile& file);
