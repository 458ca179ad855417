// mwhelppack: builds the installation's help pack at build time from the pages
// written for it and from the help texts of the runtime libraries.
//
//   mwhelppack <pages folder> <libraries folder> <output file>
//
// The pages folder holds contents.txt (one line per contents entry: two blanks of
// indentation per level, then "Title | page"; a line "@libraries" puts the library
// chapters there) and the pages as <folder>/<name>.txt, named "<folder>/<name>" in
// lower case. A page's leading "@index A, B" lines give its index keywords. Every
// library folder's library.txt gives one page per command, with its syntax forms
// and parameters, indexed by the command's name, and one page per library.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "helppack.h"

namespace fs = std::filesystem;

namespace {

// Ends the process with exit code 1, so the callers need no error path of their own.
[[noreturn]] void Fail(const std::string& where, const std::string& why) {
  std::fprintf(stderr, "mwhelppack: %s: %s\n", where.c_str(), why.c_str());
  std::exit(1);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path.string(), "cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Lower(std::string text) {
  // tolower expects a value in the range of unsigned char, so a char that may be negative is cast
  // first.
  for (char& c : text) c = char(std::tolower(uint8_t(c)));
  return text;
}

// Carriage returns are stripped too, so lines from files with CR LF endings parse the same. Text
// of nothing but blanks gives an empty string.
std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r"), last = text.find_last_not_of(" \t\r");
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// A separator within parentheses doesn't split: "A, B(1, 2), C" gives A, B(1, 2) and C. An empty
// item between two separators is kept, an empty one at the end is dropped.
std::vector<std::string> SplitList(const std::string& text, char separator) {
  std::vector<std::string> items;
  int depth = 0;
  std::string item;
  for (char c : text) {
    if (c == '(') depth++;
    if (c == ')') depth--;
    if (c == separator && depth == 0) items.push_back(Trim(item)), item.clear();
    else item += c;
  }
  if (!Trim(item).empty()) items.push_back(Trim(item));
  return items;
}

// Collects what goes into the output file. Pages is a map, so pages are written in name order
// whatever order they were added in. Contents is first a holding place: AddLibraryPages puts the
// library chapters there, and ReadContents replaces them with the final list.
struct Pack {
  std::map<std::string, std::string> Pages;  // name -> text
  std::vector<HelpIndexEntry> Index;
  std::vector<HelpContentsEntry> Contents;

  // emplace leaves an existing page alone and reports it, so a name used twice stops the build,
  // also where a written page meets a generated one.
  void AddPage(const std::string& name, std::string text, const std::string& where) {
    if (!Pages.emplace(name, std::move(text)).second) Fail(where, "page " + name + " is defined twice");
  }
};

// ---------------------------------------------------------------- written pages

void ReadWrittenPages(const fs::path& folder, Pack& pack) {
  std::vector<fs::path> files;
  for (const auto& item : fs::recursive_directory_iterator(folder))
    if (item.is_regular_file() && item.path().extension() == ".txt" && item.path().filename() != "contents.txt")
      files.push_back(item.path());
  // Directory order is unspecified. The files' order decides the order of equal index keywords, so
  // sorting keeps the output the same from run to run.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    // "Reference/For_Next.txt" becomes "reference/for_next"; generic_string gives forward slashes
    // on every platform.
    std::string name = Lower(fs::relative(file, folder).replace_extension().generic_string());
    std::istringstream lines(ReadFile(file));
    std::string line, text;
    bool isHeader = true;
    while (std::getline(lines, line)) {
      // Counts only in the unbroken run of @index lines at the top. After the first other line,
      // even an empty one, such a line is page text.
      if (isHeader && line.rfind("@index ", 0) == 0) {
        for (const std::string& keyword : SplitList(line.substr(7), ',')) pack.Index.push_back({keyword, name});
        continue;
      }
      isHeader = false;
      text += line + "\n";
    }
    pack.AddPage(name, text, file.string());
  }
}

// ---------------------------------------------------------------- library pages

struct Command {
  std::string Name, Syntax, Description;
  // One word per parameter, matched to the names in Syntax by position.
  std::vector<std::string> Kinds;
  // Both may be set; SyntaxLine then goes by ReturnsString.
  bool ReturnsString = false, ReturnsValue = false;
  std::vector<Command> Forms;  // the overloads that follow it
};

struct Library {
  std::string Name, Folder;
  std::vector<Command> Commands;
};

// A command line with one of these flags is left out of the pages, the index and the contents.
const std::set<std::string> HiddenFlags = {"start", "end", "deprecated"};

// A kind not in the table is shown as it is written in library.txt.
std::string KindText(const std::string& kind) {
  static const std::map<std::string, std::string> texts = {
      {"integer", "a number"},           {"quad", "a number"},        {"float", "a floating-point number"},
      {"double", "a floating-point number"}, {"string", "a string"}, {"array", "an array"},
      {"list", "a list"},                {"map", "a map"},            {"structure", "a structured variable"},
      {"any", "a value of any type"},    {"object", "an object"},     {"arrayitems", "the elements of an array"},
      {"mapitems", "the elements of a map"}, {"listitems", "the elements of a list"},
      {"arraystructure", "an array of structures"}, {"mapstructure", "a map of structures"},
      {"liststructure", "a list of structures"}, {"structureornull", "a structured variable or #Null"},
      {"null", "#Null"},
  };
  auto text = texts.find(kind);
  return text == texts.end() ? kind : text->second;
}

// "command Name kind... flag... : (Parameters) - Description."
bool ParseCommand(const std::string& line, Command& command, bool& isOverload) {
  // "command Left string integer returns-string : (Text$, Length) - Returns the start." gives the
  // kinds string and integer, the syntax "(Text$, Length)" and the description "Returns the
  // start." Without " : " there are only kinds and flags, and syntax and description stay empty.
  size_t colon = line.find(" : ");
  // The 8 is the length of "command ", which ReadLibrary has already matched.
  std::istringstream words(line.substr(8, colon == std::string::npos ? std::string::npos : colon - 8));
  words >> command.Name;
  std::string word;
  bool isHidden = false;
  isOverload = false;
  // The order of the tests matters: returns-string must be caught before the general returns-
  // prefix. Other words with a hyphen, and waits, are skipped; taken as kinds they would shift the
  // later kinds to the wrong parameters.
  while (words >> word) {
    if (word == "overload") isOverload = true;
    else if (HiddenFlags.count(word)) isHidden = true;
    else if (word == "returns-string") command.ReturnsString = true;
    else if (word.rfind("returns-", 0) == 0) command.ReturnsValue = true;
    else if (word.find('-') == std::string::npos && word != "waits") command.Kinds.push_back(word);
  }
  std::string help = colon == std::string::npos ? "" : Trim(line.substr(colon + 3));
  size_t close = help.find(')');
  command.Syntax = help.substr(0, close == std::string::npos ? help.size() : close + 1);
  // The search starts behind the syntax, so a " - " among the parameters isn't taken for the start
  // of the description.
  size_t dash = help.find(" - ", command.Syntax.size());
  if (dash != std::string::npos) command.Description = Trim(help.substr(dash + 3));
  // The wording alone can mark a result: a description starting with Returns is enough for a
  // "Result = " line without any returns- flag.
  if (command.Description.rfind("Returns", 0) == 0) command.ReturnsValue = true;
  return !isHidden;
}

Library ReadLibrary(const fs::path& file) {
  Library library;
  // The folder's name stands in until a name line replaces it.
  library.Name = file.parent_path().filename().string();
  std::istringstream lines(ReadFile(file));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("name ", 0) == 0) library.Name = Trim(line.substr(5));
    else if (line.rfind("help ", 0) == 0) library.Folder = Trim(line.substr(5));
    else if (line.rfind("command ", 0) == 0) {
      Command command;
      bool isOverload = false;
      if (!ParseCommand(line, command, isOverload)) continue;
      if (isOverload && !library.Commands.empty()) library.Commands.back().Forms.push_back(command);
      else if (!isOverload) library.Commands.push_back(command);
    }
  }
  // Filled in only after the last line, since a name line anywhere in the file may still change
  // the default.
  if (library.Folder.empty()) library.Folder = library.Name;
  return library;
}

// A result marked on the command's first form is shown for its overloads too, so their lines
// needn't repeat the flag. An empty syntax is written as ().
std::string SyntaxLine(const Command& name, const Command& form) {
  std::string result = form.ReturnsString || name.ReturnsString ? "Result$ = " : form.ReturnsValue || name.ReturnsValue ? "Result = " : "";
  return result + "{COLOR:FUNCTION:" + name.Name + "}" + (form.Syntax.empty() ? "()" : form.Syntax) + "\n";
}

std::string CommandPage(const Library& library, const Command& command) {
  std::string page = "{TITLE}" + command.Name + "{TEXT}\n\n{BOLD}Syntax{TEXT}\n\n{EXAMPLE}" + SyntaxLine(command, command);
  for (const Command& form : command.Forms) page += SyntaxLine(command, form);
  page += "{TEXT}\n";
  if (!command.Description.empty()) page += "{BOLD}Description{TEXT}\n\n" + command.Description + "\n\n";
  // Parameters of every form, each named once, with the kind of its first use.
  std::vector<std::pair<std::string, std::string>> parameters;
  std::vector<const Command*> forms{&command};
  for (const Command& form : command.Forms) forms.push_back(&form);
  for (const Command* form : forms) {
    // Drops the outer parentheses: "(A, B)" gives "A, B", and "()" gives an empty text, for which
    // SplitList returns no names.
    std::string inner = form->Syntax.size() >= 2 ? form->Syntax.substr(1, form->Syntax.size() - 2) : "";
    std::vector<std::string> names = SplitList(inner, ',');
    for (size_t i = 0; i < names.size(); i++) {
      // The forms (A) and (A, B) list A and B once each, A with the kind from the first form.
      bool isKnown = std::any_of(parameters.begin(), parameters.end(), [&](auto& p) { return p.first == names[i]; });
      // A form may name more parameters than it has kinds; the surplus ones are listed without a
      // kind.
      if (!isKnown) parameters.emplace_back(names[i], i < form->Kinds.size() ? KindText(form->Kinds[i]) : "");
    }
  }
  page += "{BOLD}Parameters{TEXT}\n\n";
  if (parameters.empty()) page += "None.\n";
  for (auto& [name, kind] : parameters) page += "  " + name + (kind.empty() ? "" : ": " + kind) + "\n";
  if (command.Forms.size()) page += "\nA parameter that some of the forms above leave out is optional.\n";
  // Must match the index page name that AddLibraryPages builds, or CheckTargets stops the build on
  // the dead link.
  page += "\n{BOLD}Library{TEXT}\n\n{LINK:" + Lower(library.Folder) + "/index:" + library.Name + "}\n";
  return page;
}

void AddLibraryPages(const fs::path& folder, Pack& pack) {
  std::vector<fs::path> files;
  for (const auto& item : fs::directory_iterator(folder))
    if (fs::exists(item.path() / "library.txt")) files.push_back(item.path() / "library.txt");
  std::sort(files.begin(), files.end());
  std::string overview = "{TITLE}Libraries{TEXT}\n\nThe commands of the runtime libraries, library by library:\n\n";
  std::vector<HelpContentsEntry> chapters;
  for (const fs::path& file : files) {
    Library library = ReadLibrary(file);
    // A library left without commands gets no page, no chapter and no line in the overview.
    if (library.Commands.empty()) continue;
    std::string folderName = Lower(library.Folder);
    std::string indexPage = "{TITLE}" + library.Name + " library{TEXT}\n\nThe commands of this library:\n\n";
    // Levels are relative to the library: 0 for its index page, 1 for its commands. ReadContents
    // adds the level of the @libraries line.
    chapters.push_back({0, library.Name, folderName + "/index"});
    for (const Command& command : library.Commands) {
      // The folder is part of the name, so two libraries may share a command name. They can't
      // share a folder, as their index pages would collide in AddPage.
      std::string name = folderName + "/" + Lower(command.Name);
      pack.AddPage(name, CommandPage(library, command), file.string());
      pack.Index.push_back({command.Name, name});
      chapters.push_back({1, command.Name, name});
      indexPage += "  {LINK:" + name + ":" + command.Name + "}" +
                   (command.Description.empty() ? "" : " - " + command.Description) + "\n";
    }
    indexPage += "\n{LINK:reference/libraries:All libraries}\n";
    pack.AddPage(folderName + "/index", indexPage, file.string());
    pack.Index.push_back({library.Name + " library", folderName + "/index"});
    overview += "  {LINK:" + folderName + "/index:" + library.Name + "}\n";
  }
  pack.AddPage("reference/libraries", overview, folder.string());
  pack.Contents = std::move(chapters);  // placed by ReadContents
}

// ---------------------------------------------------------------- contents

void ReadContents(const fs::path& file, Pack& pack) {
  // Takes over the chapters that AddLibraryPages left in pack.Contents, so it must run after it.
  // Without an @libraries line the library pages are still in the pack but not in its contents.
  std::vector<HelpContentsEntry> libraryChapters = std::move(pack.Contents), contents;
  std::istringstream lines(ReadFile(file));
  std::string line;
  for (int number = 1; std::getline(lines, line); number++) {
    if (Trim(line).empty()) continue;
    // Integer division: 4 blanks give level 2, and 5 still give 2. The blank-line test above makes
    // sure there is a character to find.
    int32_t level = int32_t(line.find_first_not_of(' ') / 2);
    if (Trim(line) == "@libraries") {
      for (HelpContentsEntry chapter : libraryChapters) contents.push_back({chapter.Level + level, chapter.Title, chapter.Page});
      continue;
    }
    size_t bar = line.find('|');
    if (bar == std::string::npos) Fail(file.string() + ":" + std::to_string(number), "expected \"Title | page\"");
    contents.push_back({level, Trim(line.substr(0, bar)), Lower(Trim(line.substr(bar + 1)))});
  }
  pack.Contents = std::move(contents);
}

// Every page the contents, the index and the links name must exist.
void CheckTargets(const Pack& pack) {
  // The lookup is exact and page names are in lower case, so callers pass names already lowered.
  auto check = [&](const std::string& page, const std::string& from) {
    if (!pack.Pages.count(page)) Fail(from, "names the missing page " + page);
  };
  for (const auto& item : pack.Contents) check(item.Page, "contents entry " + item.Title);
  for (const auto& item : pack.Index) check(item.Page, "index entry " + item.Keyword);
  // Pages are rendered just for their links, so the links checked are the ones a reader of the
  // page gets. Links is a member of the returned view, so the range loop keeps the whole temporary
  // alive.
  for (const auto& [name, text] : pack.Pages)
    for (const HelpLink& link : RenderHelpPage(text).Links) check(Lower(link.Target), "page " + name);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) Fail("usage", "mwhelppack <pages folder> <libraries folder> <output file>");
  Pack pack;
  // Written pages come first, so their index entries precede those of the libraries. ReadContents
  // needs the library chapters, and CheckTargets needs the pages, index and contents complete.
  ReadWrittenPages(argv[1], pack);
  AddLibraryPages(argv[2], pack);
  ReadContents(fs::path(argv[1]) / "contents.txt", pack);
  CheckTargets(pack);
  // Stable, so entries whose keywords differ only in case, or not at all, stay in the order they
  // were added.
  std::stable_sort(pack.Index.begin(), pack.Index.end(),
                   [](const HelpIndexEntry& a, const HelpIndexEntry& b) { return Lower(a.Keyword) < Lower(b.Keyword); });
  std::vector<HelpPageEntry> table;
  std::string data;
  for (const auto& [name, text] : pack.Pages) {
    // The offset is taken before the text is appended: texts of 5 and 7 bytes get the offsets 0
    // and 5.
    table.push_back({name, uint32_t(data.size()), uint32_t(text.size())});
    data += text;
  }
  // ParseHelpPack tells the four entries apart by position alone, so this order must match the one
  // it reads.
  std::string file = WriteHelpPack({HelpContentsBytes(pack.Contents), HelpIndexBytes(pack.Index), HelpPageTableBytes(table), data},
                                   HelpPackForm::Compact);
  std::string temporary = std::string(argv[3]) + ".part";
  std::ofstream out(temporary, std::ios::binary);
  // Closing flushes the last buffered bytes, so the stream is checked once more after it. The
  // rename comes only then, and a failed write leaves an earlier output file as it was.
  if (!out.write(file.data(), std::streamsize(file.size())) || (out.close(), !out)) Fail(temporary, "cannot be written");
  fs::rename(temporary, argv[3]);
  return 0;
}
