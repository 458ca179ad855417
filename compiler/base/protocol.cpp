// Standby protocol writers and the line reader they share with the command loop.
// Lines are assembled whole and written with one call, so no answer is torn.
#include "base/protocol.h"
#include "base/options.h"
#include <cstdio>

StandbyCompileFlags CompileFlags;

void WriteProtocolLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void PrintProtocolText(const std::string& text) {
  std::string clean;
  for (char c : text)
    if (c != '\r') clean += c;
  WriteProtocolLine(clean);
}

void PrintStartingLine() {
  WriteProtocolLine(std::string("STARTING\t") + CompilerVersionText() + "\t" + ProductLine);
}

void WriteStartupError(const std::string& message) { WriteProtocolLine("ERROR\t" + message); }

void WriteSubsystemError(const std::string& name) { WriteProtocolLine("ERROR\tSUBSYSTEM\t" + name); }

namespace {

// A message as one protocol field: its tabs and line breaks become blanks.
std::string MessageField(const std::string& message) {
  std::string field = message;
  for (char& c : field)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return field;
}

}  // namespace

bool IsProtocolFieldSafe(const std::string& text) {
  return text.find_first_of("\t\n\r") == std::string::npos;
}

void WriteErrorBlock(int line, const std::string& message, const std::string& includeName,
                     int includeLine, int macroLine, const std::string& macroText) {
  std::string block = "ERROR\tSYNTAX\t" + std::to_string(line) + "\nMESSAGE\t" + MessageField(message) + "\n";
  if (!includeName.empty())
    block += "INCLUDEFILE\t" + includeName + "\t" + std::to_string(includeLine) + "\n";
  if (macroLine > 0) {
    int lines = 1;
    for (char c : macroText) lines += c == '\n';
    block += "MACRO\t" + std::to_string(macroLine) + "\t" + std::to_string(lines) + "\n" + macroText +
             "\nMACRO\tCOMPLETE\n";
  }
  block += "OUTPUT\tCOMPLETE";
  WriteProtocolLine(block);
}

void WriteWarningBlock(int line, const std::string& message, const std::string& includeName) {
  if (!CompileFlags.Warnings) return;
  std::string block = "WARNING\t" + std::to_string(line) + "\nMESSAGE\t" + MessageField(message) + "\n";
  if (!includeName.empty())
    block += "INCLUDEFILE\t" + includeName + "\t" + std::to_string(line) + "\n";
  block += "OUTPUT\tCOMPLETE";
  WriteProtocolLine(block);
}

void WriteOptimizerError(const std::string& text) {
  WriteProtocolLine("ERROR\tJAVAOPTIMIZER");
  PrintProtocolText(text);
  WriteProtocolLine("OUTPUT\tCOMPLETE");
}

void ReportProgressLines(int count) {
  if (Options.Standby && CompileFlags.Progress)
    WriteProtocolLine("PROGRESS\tLINES\t" + std::to_string(count));
}

void ReportProgressInclude(const std::string& file) {
  if (Options.Standby && CompileFlags.Progress) WriteProtocolLine("PROGRESS\tINCLUDES\t" + file);
}

void ReportCreatingApp(int percent) {
  if (Options.Standby && CompileFlags.Progress)
    WriteProtocolLine("PROGRESS\tCREATINGAPP\t" + std::to_string(percent));
}

void ReportDeployingApp() {
  if (Options.Standby && CompileFlags.Progress) WriteProtocolLine("PROGRESS\tDEPLOYINGAPP");
}

void ReportCordovaLine(const std::string& text) {
  if (Options.Standby && CompileFlags.Progress) WriteProtocolLine("PROGRESS\tCORDOVALINE\t" + text);
}

// Through stdio rather than std::cin: no C++ stream is set up at start.
// As into a 1,023-byte buffer: a longer line comes in pieces of at most 1,022
// characters, each taken as a line of its own, so whatever the IDE sends, the
// memory a line takes stays bounded.
bool ReadStandbyLine(std::string& line) {
  constexpr size_t LongestPiece = 1022;
  line.clear();
  int c = EOF;
  while (line.size() < LongestPiece && (c = std::getc(stdin)) != EOF && c != '\n') line += char(c);
  if (line.size() == LongestPiece && c != '\n' && (c = std::getc(stdin)) != '\n' && c != EOF)
    std::ungetc(c, stdin);
  return c == '\n' || !line.empty();
}

std::string RequestRedirect(const std::string& file, const std::string& kind) {
  if (!Options.Standby || !CompileFlags.Redirect) return file;
  WriteProtocolLine("REDIRECT\t" + kind + "\t" + file);
  std::string answer;
  if (!ReadStandbyLine(answer)) return "";
  return answer.substr(0, answer.find('\t'));
}
