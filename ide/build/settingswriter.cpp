// The writer of the settings block: a compile target and a source's editor facts become
// key = value lines in a fixed order. Where the lines go is the caller's business.
#include "settingsfields.h"

#include <span>

namespace {

using namespace settings_fields;

// Holds a reference to the caller's vector, not a copy, so lines pushed straight into that vector
// and lines pushed through here share one order and one count. The vector must outlive the object.
class BlockLines {
 public:
  explicit BlockLines(std::vector<std::string>& lines) : lines_(lines) {}
  // A value never carries a line break or a tab into the line-based forms.
  void Value(std::string_view key, std::string_view value) {
    lines_.push_back(std::string(key) + " = " + settings_text::StripLineBreaks(value));
  }
  void Number(std::string_view key, int64_t value) { Value(key, std::to_string(value)); }
  void Switch(std::string_view key) { lines_.emplace_back(key); }
  void Texts(const CompileTarget& target, std::span<const TextKey> keys) {
    // An empty text leaves no line, so a reader sees a missing key, not an empty value.
    for (const TextKey& row : keys)
      if (!(target.*row.Field).empty()) Value(row.Key, target.*row.Field);
  }
  void Switches(const CompileTarget& target, std::span<const FlagKey> keys) {
    for (const FlagKey& row : keys)
      if (target.*row.Field) Switch(row.Key);
  }
  // Value, Number and Switch do not ask this themselves; the open-ended lists (watches, resources,
  // extra lines) do. ReadSettingsTrailer gives up after MaxSettingsLines lines without meeting the
  // header, so an unbounded block would not be found again.
  bool HasRoom() const { return lines_.size() < MaxSettingsLines; }

 private:
  std::vector<std::string>& lines_;
};

void WriteEditorLines(BlockLines& out, const CompileTarget& target, const SettingsWriteContext& c) {
  if (target.IsProject) return;
  bool keepCaret = c.MemorizeCursor || c.ForCompiler;
  if (keepCaret && c.Editor.CurrentLine > 1) out.Number("CursorPosition", c.Editor.CurrentLine - 1);
  if (c.ForCompiler) out.Number("CursorColumn", c.Editor.CursorColumn);
  // A source that is not active counts as scrolled to 0, which the test below drops.
  int32_t firstLine = c.IsActiveSource ? c.Editor.FirstVisibleLine : 0;
  if (keepCaret && firstLine >= 1) out.Number("FirstLine", firstLine);
  if (c.IsActiveSource && c.EnableFolding && c.IsCode && !c.Editor.Folding.empty())
    out.Value("Folding", c.Editor.Folding);
  if (!c.IsCommandLineBuild && c.IsActiveSource && (c.MemorizeMarkers || c.ForCompiler) &&
      !c.Editor.Markers.empty())
    out.Value("Markers", c.Editor.Markers);
}

// The three Number lines are written even when their value is 0; texts and switches appear only
// when set.
void WriteExportLines(BlockLines& out, const CompileTarget& t) {
  out.Texts(t, WebTexts);
  out.Switches(t, WebSwitches);
  out.Texts(t, IOSTexts);
  out.Switches(t, IOSResourceSwitch);
  out.Number("iOSAppOrientation", t.iOSAppOrientation);
  out.Switches(t, IOSSwitches);
  out.Texts(t, AndroidTextsFirst);
  out.Number("AndroidAppCode", t.AndroidAppCode);
  out.Texts(t, AndroidTextsSecond);
  out.Switches(t, AndroidResourceSwitch);
  out.Number("AndroidAppOrientation", t.AndroidAppOrientation);
  out.Switches(t, AndroidSwitches);
}

// Null marks a type without a name. Callers must test it before Value, because a string_view
// cannot be built from a null pointer.
const char* DebuggerTypeName(int32_t type) {
  switch (type) {
    case 1: return "IDE";
    case 2: return "Standalone";
    case 3: return "Console";
    default: return nullptr;
  }
}

const char* WarningModeName(int32_t mode) {
  switch (mode) {
    case 0: return "Ignore";
    case 1: return "Display";
    case 2: return "Error";
    default: return nullptr;
  }
}

void WriteCompilerLines(BlockLines& out, const CompileTarget& t, const SourceSettingsFields* fields) {
  out.Switches(t, OptionSwitches);
  if (t.UseIcon) out.Value("UseIcon", t.IconName);
  if (t.UseMainFile) out.Value("UseMainFile", t.MainFile);
  if (!t.ExecutableName.empty())
    out.Value("Executable", paths::CreateRelativePath(paths::FolderOf(t.FileName), t.ExecutableName));
  if (t.CPU != 0) out.Number("CPU", t.CPU);
  out.Texts(t, BuildTexts);
  if (t.Debugger == 0) out.Switch("DisableDebugger");
  // CopyForCompiler passes no fields, so this line is absent from the compiler's copy.
  if (fields && fields->ErrorLogShown == 0) out.Switch("HideErrorLog");
  out.Texts(t, RunTexts);
  if (t.CompileSourceDirectory) out.Switch("CompileSourceDirectory");
  if (!t.EnabledTools.empty()) out.Value("EnabledTools", t.EnabledTools);
  if (t.UseCompiler) out.Value("Compiler", t.CompilerVersion);
  if (t.CustomDebugger && DebuggerTypeName(t.DebuggerType))
    out.Value("Debugger", DebuggerTypeName(t.DebuggerType));
  if (t.CustomWarning && WarningModeName(t.WarningMode)) out.Value("Warnings", WarningModeName(t.WarningMode));
}

// A switched-off option with something to remember is kept under a Disable key: a count of 7 with
// counting off gives "DisableCompileCount = 7", while off with a count of 0 leaves no line.
void WriteCounterLines(BlockLines& out, const CompileTarget& t) {
  if (t.EnablePurifier && !t.PurifierGranularity.empty())
    out.Value("EnablePurifier", t.PurifierGranularity);
  else if (t.EnablePurifier)
    out.Switch("EnablePurifier");
  else if (!t.PurifierGranularity.empty())
    out.Value("DisablePurifier", t.PurifierGranularity);
  if (t.EnableCompileCount) out.Number("EnableCompileCount", t.CompileCount);
  else if (t.CompileCount >= 1) out.Number("DisableCompileCount", t.CompileCount);
  if (t.EnableBuildCount) out.Number("EnableBuildCount", t.BuildCount);
  else if (t.BuildCount >= 1) out.Number("DisableBuildCount", t.BuildCount);
  if (t.EnableExeConstant) out.Switch("EnableExeConstant");
  for (int i = 0; i < t.NbConstants && i < MaxConstants; ++i)
    out.Value(t.ConstantEnabled[i] ? "Constant" : "ConstantOff", t.Constants[i]);
  if (t.IncludeVersionInfo) out.Switch("IncludeVersionInfo");
  // The index is part of the key, so skipped empty fields do not shift the others: the third field
  // is VersionField2 even if the first two are empty.
  for (int i = 0; i < MaxVersionFields; ++i)
    if (!t.VersionInfoFields[i].empty()) out.Value("VersionField" + std::to_string(i), t.VersionInfoFields[i]);
}

// The watch list is split over lines of about 80 characters.
void WriteWatchlistLines(BlockLines& out, std::vector<std::string>& lines, const std::string& watchlist) {
  if (watchlist.empty() || !out.HasRoom()) return;
  std::string line = "Watchlist = ";
  bool any = false;
  size_t start = 0;
  while (start <= watchlist.size()) {
    size_t end = watchlist.find(';', start);
    std::string entry = settings_text::StripLineBreaks(
        watchlist.substr(start, end == std::string::npos ? std::string::npos : end - start));
    // A closing ";" ends up here: for "a;b;" start becomes 4, the size of the text, substr gives
    // "" and the loop stops.
    if (entry.empty()) break;
    // The length is tested before the entry is added, so an entry is never cut in two and a line
    // may pass 80. With no room left the current line just grows, which keeps the remaining
    // entries.
    if (line.size() > 80 && out.HasRoom()) {
      line.pop_back();
      lines.push_back(line);
      line = "Watchlist = ";
    }
    line += entry + ";";
    any = true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // Without an entry the line is still the bare "Watchlist = ", and pop_back would eat its blank
  // instead of a ";".
  if (!any) return;
  line.pop_back();
  lines.push_back(line);
}

}  // namespace

std::vector<std::string> BuildSettingsLines(const CompileTarget& target,
                                            const SourceSettingsFields* fields,
                                            const SettingsWriteContext& context) {
  std::vector<std::string> lines;
  BlockLines out(lines);
  // This must stay the first line: ReadSettingsTrailer collects lines from the end of the text
  // backwards and stops at "; IDE Options".
  out.Value("IDE Options", context.CompilerVersionText);
  if (context.IsCode && target.ExecutableFormat == 1) out.Value("ExecutableFormat", "Console");
  if (context.IsCode && target.ExecutableFormat == 2) out.Value("ExecutableFormat", "Shared .so");
  WriteEditorLines(out, target, context);
  if (context.IsCode) {
    WriteExportLines(out, target);
    WriteCompilerLines(out, target, fields);
    WriteCounterLines(out, target);
    WriteWatchlistLines(out, lines, target.Watchlist);
    for (int i = 0; i < target.NbResourceFiles && i < MaxResourceFiles && out.HasRoom(); ++i)
      out.Value("AddResource", target.ResourceFiles[i]);
  }
  // Extra lines go last, so they take only the room the known keys have left.
  if (fields && !target.IsProject && !context.ForCompiler)
    for (const std::string& extra : fields->ExtraSettingsLines) {
      if (!out.HasRoom()) break;
      lines.push_back(settings_text::StripLineBreaks(extra));
    }
  return lines;
}
