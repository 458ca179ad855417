// Main files for the compile commands: a source that compiles another file reads that
// file's settings, compiles a copy of it and counts the compilation in it, in the open
// source of that file or in its stored settings.
#include "sources_private.h"

#include "platform/system/files.h"

bool ReadMainFileSettings(SourceFile& target, const std::string& fileName) {
  SettingsValues values;
  return ReadSourceSettingsFromFile(target, fileName, IdeSourcesHost(), values);
}

bool WriteMainFileCopy(SourceFile& target, const std::string& copy) {
  std::optional<std::string> bytes = pl::ReadFileBytes(target.FileName);
  if (!bytes) return false;
  // Without a block of its own the copy carries the settings the compiler reads.
  if (IdeSourcesHost().Preferences().Global.SaveSettingsMode != 0) {
    std::string trailer;
    WriteSourceSettings(target, true, false, IdeSourcesHost(), trailer);
    *bytes += trailer;
  }
  return pl::WriteFileBytes(copy, *bytes);
}

bool CountMainFileCompilation(const std::string& mainFile, int32_t count) {
  return StoreMainFileCompileCount(mainFile, count, IdeSourcesHost());
}

void MarkSourceModified(SourceFile& source) {
  source.Modified = 1;
  ShowModifiedState(source);
}

void RecordSourceSaved(SourceFile& source) { RecordSourceHistory(source, 3); }
