// Fuzz target of the standby loop: the input is a source text, a zero byte, and
// the command lines of a conversation about it (no zero byte: commands only).
// Each line is served as the loop serves it and its answer checked; paths are
// kept inside the work folder. Built and run by run_source_fuzz.sh, never by CI.
#include "answer_check.h"
#include "base/files.h"
#include "base/protocol.h"
#include "driver/standby.h"
#include "fuzz_session.h"
#include "line_mutator.h"
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// Commands whose value names a file or folder: it loses its '/' and, for the
// files read, gets the work folder in front, so no input reaches outside it.
struct PathCommand {
  const char* Word;
  bool InWorkFolder;
};
constexpr PathCommand PathCommands[] = {
    {"SOURCE", true},  {"SOURCEALIAS", true},     {"INCLUDEPATH", true},
    {"ICON", true},    {"STARTUPIMAGE", true},    {"TARGET", false},
    {"JAVASCRIPTNAME", false}, {"RESOURCEDIRECTORY", false},
};

std::string WithoutSlashes(std::string text) {
  for (char& c : text)
    if (c == '/') c = '_';
  return text;
}

// COMPILE without OPTIMIZER: the outside optimizer would only slow the run.
std::string WithoutOptimizer(const std::string& line) {
  std::string kept;
  std::istringstream fields(line);
  for (std::string field; std::getline(fields, field, '\t');)
    if (field != "OPTIMIZER") kept += (kept.empty() ? "" : "\t") + field;
  return kept;
}

// The line as it is served, or empty to leave it out (the library copy is slow).
std::string ConfinedLine(const std::string& line) {
  size_t tab = line.find('\t');
  std::string word = line.substr(0, tab), value = tab == std::string::npos ? "" : line.substr(tab + 1);
  if (word == "COPYJAVASCRIPTLIBRARYPATH") return "";
  if (word == "COMPILE") return WithoutOptimizer(line);
  for (const PathCommand& command : PathCommands) {
    if (word != command.Word) continue;
    value = WithoutSlashes(value.substr(0, value.find('\t')));
    return word + "\t" + (command.InWorkFolder && !value.empty() ? FuzzWorkFolder() : "") + value;
  }
  // Any other line may be read as a REDIRECT reply, which names a file.
  return WithoutSlashes(word) + (tab == std::string::npos ? "" : line.substr(tab));
}

std::string ConfinedConversation(const std::string& commands) {
  std::string conversation;
  std::istringstream lines(commands);
  for (std::string line; std::getline(lines, line);) conversation += ConfinedLine(line) + "\n";
  return conversation;
}

void Converse(const std::string& conversation) {
  std::istringstream input(conversation);
  std::streambuf* keyboard = std::cin.rdbuf(input.rdbuf());
  std::string line;
  while (ReadStandbyLine(line)) {
    BeginCapture();
    bool more = ServeStandbyLine(line);
    std::string answer = EndCapture();
    std::string fault = CheckStandbyAnswer(line.substr(0, line.find('\t')), answer);
    if (!fault.empty()) ReportFinding(fault + " (command: " + line + ")", answer);
    if (!more) break;
  }
  std::cin.rdbuf(keyboard);
  std::cin.clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartFuzzSession();
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  return MutateLines(data, size, maxSize, seed, 0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BeginInput();
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t zero = input.find('\0');
  bool written = zero == std::string::npos || WriteWholeFile(FuzzWorkFolder() + "prog.mw", input.substr(0, zero));
  if (written) Converse(ConfinedConversation(zero == std::string::npos ? input : input.substr(zero + 1)));
  EndInput();
  return 0;
}
