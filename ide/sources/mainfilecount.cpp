// The compile counter of a main file that is not open: its settings are parsed where the
// settings mode keeps them, the counter set, and the block written back by the settings
// writer through the same safe replacement as every save, so no other line changes.
#include "sources.h"

#include "platform/system/files.h"

#include <algorithm>
#include <optional>

namespace {

// The storage host, except that the main file's record counts as the active source whose
// editor state is what its block held, so caret, folds and markers are written back too.
class MainFileHost : public SourcesHost {
 public:
  MainFileHost(SourcesHost& host, const SettingsValues& values) : Host(host), Values(values) {}
  const Settings& Preferences() override { return Host.Preferences(); }
  std::string CompilerVersionText() override { return Host.CompilerVersionText(); }
  int64_t GetUniqueID() override { return Host.GetUniqueID(); }
  std::string Language(const std::string& group, const std::string& key) override { return Host.Language(group, key); }
  bool IsActiveSource(const SourceFile&) override { return true; }
  EditorFacts ReadEditorFacts(const SourceFile&) override {
    return {.CurrentLine = Values.SettingsCursorPosition + 1, .CursorColumn = std::max(Values.SettingsCursorColumn, 1),
            .FirstVisibleLine = Values.SettingsFirstLine, .Folding = Values.SettingsFolding, .Markers = Values.SettingsMarkers};
  }
  void ShowMessage(const std::string& title, const std::string& text) override { Host.ShowMessage(title, text); }
  bool AskYesNo(const std::string& title, const std::string& text) override { return Host.AskYesNo(title, text); }
  void PrintLine(const std::string& text) override { Host.PrintLine(text); }

 private:
  SourcesHost& Host;
  const SettingsValues& Values;
};

int LineEndingOf(std::string_view text) {
  size_t at = text.find_first_of("\r\n");
  if (at == std::string_view::npos || text[at] == '\n') return 1;
  return at + 1 < text.size() && text[at + 1] == '\n' ? 0 : 2;
}

// Whether the block that was read lies where the mode writes it back, so that a write
// never creates settings the file did not have.
bool SettingsLieWhereWritten(int mode, bool fromTrailer, SourceFile& record) {
  SourceFile probe;
  probe.FileName = record.FileName;
  SettingsValues values;
  if (mode == 0) return fromTrailer;
  if (mode == 1) return ReadSettingsCfgFile(probe, values);
  return mode == 2 && ReadProjectCfgSettings(probe, values);
}

}  // namespace

bool StoreMainFileCompileCount(const std::string& mainFile, int32_t count, SourcesHost& host) {
  int mode = host.Preferences().Global.SaveSettingsMode;
  std::optional<std::string> bytes = pl::ReadFileBytes(mainFile);
  if (mode == 3 || !bytes) return false;
  SourceFile record;
  record.FileName = mainFile;
  record.IsCode = 1;  // a main file is compiled, whatever its name
  record.IsUtf8 = bytes->starts_with("\xEF\xBB\xBF");
  std::string_view text = std::string_view(*bytes).substr(record.IsUtf8 ? 3 : 0);
  record.NewLineType = LineEndingOf(text);
  SettingsValues values;
  size_t kept = ReadSourceSettings(record, text, false, host, values);
  if (!values.SettingsFound || !SettingsLieWhereWritten(mode, kept < text.size(), record)) return false;
  record.CompileCount = count;
  MainFileHost writer(host, values);
  if (mode != 0) {
    std::string trailer;
    return WriteSourceSettings(record, false, false, writer, trailer);
  }
  std::string code = bytes->substr(0, (record.IsUtf8 ? 3 : 0) + kept);
  std::string error;
  return SaveSourceWithSettings(record, mainFile, code, false, writer, error);
}
