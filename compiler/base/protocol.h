// Standby protocol writers: every answer line the compiler sends to the IDE.
// In standby mode stdout carries these lines only; each line is flushed at once.
#pragma once
#include <string>

// Flags of the current standby COMPILE (cleared by ResetCompileOptions).
struct StandbyCompileFlags {
  bool Progress = false;   // PROGRESS lines are written
  bool Warnings = false;   // warning blocks are written
  bool Redirect = false;   // file names are asked for (REDIRECT exchange)
};
extern StandbyCompileFlags CompileFlags;

// Writes one line (a line feed is added) and flushes.
void WriteProtocolLine(const std::string& line);
// Writes an outside tool's text as it is, carriage returns removed, then a line feed.
void PrintProtocolText(const std::string& text);

// No tab, line feed or carriage return: the text can stand as one field of a line.
bool IsProtocolFieldSafe(const std::string& text);

void PrintStartingLine();
void WriteStartupError(const std::string& message);
void WriteSubsystemError(const std::string& name);
// Error block; line is the main-source line (-1 in an included file or for none).
// With a macro line above 0 the block carries the expansion the error lies in.
void WriteErrorBlock(int line, const std::string& message, const std::string& includeName,
                     int includeLine, int macroLine = 0, const std::string& macroText = "");
void WriteWarningBlock(int line, const std::string& message, const std::string& includeName);
void WriteOptimizerError(const std::string& text);

void ReportProgressLines(int count);
void ReportProgressInclude(const std::string& file);
void ReportCreatingApp(int percent);
void ReportDeployingApp();
void ReportCordovaLine(const std::string& text);

// REDIRECT exchange: asks the IDE which file to read for kind "MAINFILE" or
// "INCLUDEFILE" and returns the first field of its answer. Without the REDIRECT
// flag the name is returned unchanged.
std::string RequestRedirect(const std::string& file, const std::string& kind);
// Reads one whole line of standby input (any length); false at end of input.
bool ReadStandbyLine(std::string& line);
