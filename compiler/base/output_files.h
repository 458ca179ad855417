// Outputs are written to a temporary file beside their target and renamed over
// it only once complete: a kill or a full disk never leaves a target
// half-written, and the last good output stays until a new one is whole.
#pragma once
#include <cstdio>
#include <string>

struct OutputFile {
  std::FILE* Stream = nullptr;
  std::string Target;      // the file the name finally stands for (links followed)
  std::string Temporary;   // empty: a device or pipe, written as it is
};

// False (errno set) when the temporary file can't be made.
bool OpenOutputFile(const std::string& path, OutputFile& file);
// Closes the stream and puts the file in place; false (errno set) when anything
// written did not reach it, and the target is then left as it was.
bool CommitOutputFile(OutputFile& file);
// Closes the stream and removes the temporary file: the target is left as it was.
void AbandonOutputFile(OutputFile& file);
