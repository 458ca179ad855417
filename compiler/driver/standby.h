// Standby mode: the command loop that serves the IDE over stdin and stdout.
#pragma once
#include <string>

// Never returns: ends the process with status 0 at "END" or at the end of input.
[[noreturn]] void RunStandbyLoop();
// Handles one command line and writes its answer; false at "END".
bool ServeStandbyLine(const std::string& line);
// Forgets every per-compilation option and COMPILE flag.
void ResetCompileOptions();
// One COMPILE command with its flag fields; true on success.
bool HandleCompileCommand(const std::string& flagFields);
