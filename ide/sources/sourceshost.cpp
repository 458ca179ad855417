// The default answers of SourcesHost: the built-in English catalog texts these files
// use, the caret of the source record, and the date, user and computer of this system.
#include "sources.h"

#include "platform/system/clock.h"
#include "platform/system/environment.h"

#include <algorithm>

namespace {

// The pointers refer to string literals, which live as long as the program, so rows can be
// constexpr and need no cleanup.
struct CatalogText { const char* Group; const char* Key; const char* Text; };

// Looked up by group and key together. Line breaks are written as %newline%, and other
// placeholders such as %filename% stay in the text for the caller to fill.
constexpr CatalogText EnglishTexts[] = {
    {"Project", "DefaultName", "New Project"},
    {"Compiler", "DefaultTargetName", "Default Target"},
    {"Compiler", "AllFilesPattern", "All Files (*.*)|*.*"},
    {"FileStuff", "OpenFileTitle", "Choose a file to open..."},
    {"FileStuff", "SaveConfigError", "Cannot save Compiler options to file"},
    {"Project", "TitleShort", "Project"},
    {"Project", "FileMissing", "The file '%filename%' cannot be found.%newline%Do you want to search for it?"},
    {"Project", "FilesChanged", "The following files were modified while the project was closed"},
    {"Project", "LoadError", "The project file cannot be loaded."},
    {"Project", "SaveError", "The project file cannot be saved to disk."},
    {"Project", "VersionLow",
     "The version number of the project file is lower than the current version.%newline%"
     "If loaded, it will be converted to the current version."},
    {"Project", "VersionHigh",
     "The version number of the project file is higher than the current one. %newline%"
     "If loaded, some data of the project may be lost."},
    {"Project", "VersionTooHigh", "Project files with this version cannot be loaded."},
    {"Project", "ProjectFile", "Project file"},
    {"Project", "ProjectVersion", "Project version"},
    {"Project", "CurrentVersion", "Current version"},
    {"Project", "LastWrittenBy", "Last written by"},
    {"Project", "LoadAnyway", "Do you want to load it anyway?"},
};

bool SameIgnoringCase(const std::string& a, const char* b) {
  return settings_text::UpperAscii(a) == settings_text::UpperAscii(b);
}

}  // namespace

// Walks the table from the top and takes the first row where both names match regardless of ASCII
// case, so "project" with "loaderror" finds the LoadError text.
std::string SourcesHost::Language(const std::string& group, const std::string& key) {
  for (const CatalogText& row : EnglishTexts) {
    if (!SameIgnoringCase(group, row.Group) || !SameIgnoringCase(key, row.Key)) continue;
    return settings_text::ReplaceAll(row.Text, "%newline%", "\n");
  }
  // An unknown pair gives a visible text, not an empty one, so a missing row shows up on screen.
  return "##### String not found! #####";
}

bool SourcesHost::IsCodeFileName(const std::string& fileName) {
  // The folder is cut off first, so a dot in a folder name is not taken for the start of an
  // extension.
  std::string filePart = paths::FilePart(fileName);
  size_t dot = filePart.rfind('.');
  if (dot == std::string::npos) return false;
  // Only what follows the last dot counts, in upper case: "a.b.mw" gives "MW".
  std::string extension = settings_text::UpperAscii(filePart.substr(dot + 1));
  for (const char* code : {"TQ", "TQI", "TQF", "MW", "MWI", "MWF"})
    if (extension == code) return true;
  const std::string& extra = Preferences().Editor.CodeFileExtensions;
  // Walks the comma-separated preference. With "txt, inc" the first piece ends at 3, the next
  // starts at 4, and the missing comma is clamped to the size 8, giving " inc", which is trimmed.
  // Then start becomes 9 and the loop ends.
  for (size_t start = 0; start <= extra.size();) {
    size_t comma = std::min(extra.find(',', start), extra.size());
    if (settings_text::UpperAscii(settings_text::Trim(extra.substr(start, comma - start))) == extension) return true;
    start = comma + 1;
  }
  return false;
}

// With no editor to ask, the caret comes from the record and the other facts keep their defaults.
EditorFacts SourcesHost::ReadEditorFacts(const SourceFile& source) {
  EditorFacts facts;
  facts.CurrentLine = source.CurrentLine;
  facts.CursorColumn = source.CursorColumn;
  return facts;
}

// Shows no dialog: whatever the arguments, the answer is an empty name.
std::string SourcesHost::ChooseFileToOpen(const std::string&, const std::string&, const std::string&) {
  return "";
}

std::string SourcesHost::CurrentDateText() { return pl::FormatDate("%yyyy-%mm-%dd %hh:%ii", pl::CurrentDate()); }

std::string SourcesHost::LoginName() { return pl::UserName(); }

// The pl:: prefix is needed, since a bare HostName would find this member and recurse.
std::string SourcesHost::HostName() { return pl::HostName(); }
