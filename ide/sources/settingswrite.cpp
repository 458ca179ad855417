// Writing the settings of a source where the settings mode keeps them: the trailer at
// the end of its text, its ".cfg" companion, or its section of the folder's
// "project.cfg". Every file is replaced safely; a failure leaves the old file.
#include "atomicfile.h"
#include "settingsfiles.h"

namespace {

using namespace settings_files;

// For the active source outside a command-line build, the caret is read from the live editor and
// also stored into the source, so building a context changes the record. Otherwise the line and
// column remembered there are used.
SettingsWriteContext ContextFor(SourceFile& source, bool forCompiler, SourcesHost& host) {
  const Settings& prefs = host.Preferences();
  SettingsWriteContext context;
  context.IsCode = source.IsCode;
  context.ForCompiler = forCompiler;
  context.IsActiveSource = host.IsActiveSource(source);
  context.IsCommandLineBuild = host.IsCommandLineBuild();
  context.MemorizeCursor = prefs.Global.MemorizeCursor;
  context.EnableFolding = prefs.Folding.EnableFolding;
  context.MemorizeMarkers = prefs.Global.MemorizeMarkers;
  context.CompilerVersionText = host.CompilerVersionText();
  if (context.IsActiveSource && !context.IsCommandLineBuild) {
    context.Editor = host.ReadEditorFacts(source);
    source.CurrentLine = context.Editor.CurrentLine;
    source.CursorColumn = context.Editor.CursorColumn;
  } else {
    context.Editor.CurrentLine = source.CurrentLine;
    context.Editor.CursorColumn = source.CursorColumn;
  }
  return context;
}

// The folder file without this source's own section, then that section at the end.
std::string RewriteProjectCfg(const std::string& old, const std::string& filePart,
                              const std::vector<std::string>& block) {
  std::string header = "[" + filePart + "]";
  std::vector<std::string> out;
  bool skipping = false;
  for (const std::string& line : SplitLines(old)) {
    // Tested before the end of a section is looked for, so a second section of the same name is
    // dropped as well.
    if (settings_text::Trim(line) == header) {
      skipping = true;
      continue;
    }
    // The next section ends the skipping. With the block {"z"} for "a", the lines "[a]", "  x",
    // "[b]", "  y" become an empty line, "[b]", "  y", "[a]", "  z".
    if (skipping && IsSectionHeader(line)) {
      skipping = false;
      out.emplace_back();
      out.push_back(line);
      continue;
    }
    if (!skipping && !settings_text::Trim(line).empty()) out.push_back(line);
  }
  out.push_back(header);
  for (const std::string& line : block)
    if (!IsSectionHeader(line)) out.push_back("  " + line);  // a kept unknown line must not open a section
  std::string text;
  for (size_t i = 0; i < out.size(); ++i) text += out[i] + (i + 1 < out.size() ? "\n" : "");
  return text;
}

std::string JoinLinesWithFeeds(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Writes the companion or folder file of a source; the path that failed, else "".
std::string WriteSettingsFile(const SourceFile& source, int mode, const std::vector<std::string>& lines) {
  if (mode == 1) {
    std::string name = CfgFileName(source);
    // ReplaceFileContents answers with an error text, empty on success. The answer is turned round
    // here: the caller gets the path only when the write failed.
    return ReplaceFileContents(name, JoinLinesWithFeeds(lines)).empty() ? "" : name;
  }
  std::string name = ProjectCfgFileName(source);
  std::string filePart = paths::FilePart(source.FileName);
  if (filePart.find_first_of("\r\n") != std::string::npos) return name;  // would break the sections
  std::string old;
  ReadWholeFile(name, old);
  return ReplaceFileContents(name, RewriteProjectCfg(old, filePart, lines)).empty() ? "" : name;
}

}  // namespace

bool WriteSourceSettings(SourceFile& source, bool forCompiler, bool reportErrors, SourcesHost& host,
                         std::string& trailer) {
  trailer.clear();
  int mode = host.Preferences().Global.SaveSettingsMode;
  // Mode 3 keeps no settings, except in a copy for the compiler; in mode 0 a text that is not code
  // never gets a trailer.
  if ((mode == 3 && !forCompiler) || (mode == 0 && !source.IsCode)) return true;
  std::vector<std::string> lines = BuildSettingsLines(source, &source, ContextFor(source, forCompiler, host));
  if (mode == 0 || forCompiler) {
    trailer = FormatSettingsTrailer(lines, source.NewLineType, source.IsUtf8);
    return true;
  }
  // Without a file name there is no folder or companion to write to, which counts as success, not
  // as an error.
  if (source.FileName.empty() || source.IsProject) return true;
  std::string failed = WriteSettingsFile(source, mode, lines);
  if (failed.empty()) return true;
  if (reportErrors) host.ShowMessage("Mallowscript", host.Language("FileStuff", "SaveConfigError") + ":\n" + failed);
  return false;
}

bool SaveSourceWithSettings(SourceFile& source, const std::string& fileName, std::string_view code,
                            bool forCompiler, SourcesHost& host, std::string& error) {
  int mode = host.Preferences().Global.SaveSettingsMode;
  std::string trailer;
  bool trailerForm = forCompiler || mode == 0;
  // The trailer is part of the bytes written below, so it must exist first. The result can be
  // dropped because this form touches no file and returns true on each path.
  if (trailerForm) WriteSourceSettings(source, forCompiler, false, host, trailer);
  std::string bytes = std::string(code) + trailer;
  error = ReplaceFileContents(fileName, bytes);
  if (!error.empty()) return false;
  // Taken from the bytes in memory and before the settings file is written, so a write by another
  // program in between still shows as a change. A compiler copy leaves the stored state alone.
  if (!forCompiler) StoreDiskStateOfBytes(source, fileName, bytes);
  // Companion files follow only once the text is saved. Their failure is shown to the user, but
  // the save still counts as done.
  if (!trailerForm) WriteSourceSettings(source, false, true, host, trailer);
  return true;
}
