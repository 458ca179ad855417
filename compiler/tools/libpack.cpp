// mwlibpack: packs a library's readable source (a command table in text and the
// library's JavaScript) into the descriptor file the compiler loads. Run at build
// time for every folder of compiler/libraries/.
//
//   mwlibpack <library.txt> <descriptor>
//
// library.txt lines: "name N", "help FOLDER", "depends LIB", "script FILE",
// "code FILE.js" (several code lines are joined in order), "debugcode FILE.js", and
// "command Name [kind...] [flag...] : syntax text". '#' starts a comment line.
#include "lib/binary_image.h"
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Parameter kind words and the bytes the descriptor stores for them.
const std::map<std::string, uint8_t> KindBytes = {
    {"integer", 1},   {"list", 8},           {"array", 32},          {"string", 64},
    {"float", 65},    {"any", 66},           {"double", 67},         {"quad", 68},
    {"map", 69},      {"structure", 70},     {"arrayitems", 71},     {"mapitems", 72},
    {"listitems", 73}, {"object", 74},       {"arraystructure", 75}, {"mapstructure", 76},
    {"liststructure", 77}, {"structureornull", 78}, {"null", 79},
};

const std::map<std::string, uint32_t> FlagBits = {
    {"returns-string", 0x10}, {"compile-time", 0x80}, {"debug-variant", 0x100},
    {"start", 0x200},         {"end", 0x400},         {"overload", 0x2000},
    {"deprecated", 0x80000000u},      {"waits", 0x1000000},
    {"returns-byte", 0x4},    {"returns-long", 0x8},  {"returns-float", 0x20},
    {"returns-double", 0x8000000}, {"returns-quad", 0x20000000},
};

struct Command {
  std::string Name, Help;
  std::string Kinds;
  uint32_t Flags = 0;
};

struct Library {
  std::string Name, HelpDirectory, Code, DebugCode;
  std::vector<std::string> Scripts, Dependencies;
  std::vector<Command> Commands;
};

[[noreturn]] void Fail(const std::string& where, const std::string& why) {
  std::fprintf(stderr, "mwlibpack: %s: %s\n", where.c_str(), why.c_str());
  std::exit(1);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, "cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Folder(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

Command ParseCommand(std::istringstream& words, const std::string& where) {
  Command command;
  words >> command.Name;
  for (std::string word; words >> word;) {
    if (word == ":") {
      std::getline(words >> std::ws, command.Help);
      break;
    }
    if (auto kind = KindBytes.find(word); kind != KindBytes.end()) command.Kinds += char(kind->second);
    else if (auto flag = FlagBits.find(word); flag != FlagBits.end()) command.Flags |= flag->second;
    else Fail(where, "unknown word '" + word + "'");
  }
  if (command.Name.empty()) Fail(where, "command without a name");
  return command;
}

Library ParseLibrary(const std::string& path) {
  Library library;
  std::istringstream lines(ReadFile(path));
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    std::string where = path + ":" + std::to_string(++number);
    std::istringstream words(line);
    std::string key, value;
    words >> key;
    if (key.empty() || key[0] == '#') continue;
    if (key == "command") {
      library.Commands.push_back(ParseCommand(words, where));
      continue;
    }
    std::getline(words >> std::ws, value);
    if (key == "name") library.Name = value;
    else if (key == "help") library.HelpDirectory = value;
    else if (key == "depends") library.Dependencies.push_back(value);
    else if (key == "script") library.Scripts.push_back(value);
    else if (key == "code") library.Code += ReadFile(Folder(path) + value);
    else if (key == "debugcode") library.DebugCode = ReadFile(Folder(path) + value);
    else Fail(where, "unknown line '" + key + "'");
  }
  if (library.Name.empty()) Fail(path, "no 'name' line");
  // The loader keeps its command list ordered only for files in ascending name order.
  auto lower = [](std::string text) {
    for (char& c : text) c = char(std::tolower(uint8_t(c)));
    return text;
  };
  std::stable_sort(library.Commands.begin(), library.Commands.end(),
                   [&](const Command& a, const Command& b) { return lower(a.Name) < lower(b.Name); });
  return library;
}

void AppendCount(std::string& out, size_t count, const std::string& what) {
  if (count > 127) Fail(what, "more than 127 entries");
  AppendUnsigned(out, count, 1);
}

std::string HeaderSection(const Library& library) {
  std::string out;
  AppendText(out, library.Name);
  AppendUnsigned(out, 0, 1);
  AppendCount(out, library.Scripts.size(), library.Name + " scripts");
  for (const std::string& script : library.Scripts) AppendText(out, script);
  AppendUnsigned(out, 0, 1);
  AppendText(out, library.HelpDirectory);
  AppendCount(out, library.Dependencies.size(), library.Name + " dependencies");
  for (const std::string& name : library.Dependencies) AppendText(out, name);
  for (const Command& command : library.Commands) {
    AppendText(out, command.Name);
    AppendCount(out, command.Kinds.size(), command.Name);
    out += command.Kinds;
    AppendUnsigned(out, command.Flags, 4);
    AppendText(out, command.Help);
  }
  return out;
}

void AppendSection(std::string& out, const char* tag, const std::string& data) {
  AppendTag(out, "MALW");
  AppendUnsigned(out, data.size(), 4);
  AppendTag(out, tag);
  out += data;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) Fail("usage", "mwlibpack <library.txt> <descriptor>");
  Library library = ParseLibrary(argv[1]);
  std::string header = HeaderSection(library);
  std::string image;
  AppendTag(image, "MALW");
  AppendUnsigned(image, header.size() + 8, 4);
  AppendTag(image, "LIB5");
  // Store flags 0, the code unpacked: the compiler reads every descriptor at each
  // start, and inflating them took a third of compiling a one-line program.
  AppendUnsigned(image, 0, 4);
  AppendUnsigned(image, library.Code.size(), 4);
  image += header;
  AppendSection(image, "DAT1", library.Code);
  if (!library.DebugCode.empty()) AppendSection(image, "DBG1", library.DebugCode);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  if (!(out << image) || !out.flush()) Fail(argv[2], "cannot be written");
  return 0;
}
