// Writing an open source's text to its file or to a copy for the compiler. The file
// is replaced in one step (temporary file, checked writes, fsync, rename), so a full
// disk or an unwritable folder leaves the old file as it was.
#include "sources.h"
#include "sourcetext.h"

bool WriteSourceFile(SourceFile& source, const std::string& fileName, std::string_view text,
                     SourcesHost& host, std::string& error) {
  std::string oldName = source.FileName;
  int32_t oldIsCode = source.IsCode;
  // The settings follow the new name: its ".cfg" file, and a trailer only for code.
  source.FileName = fileName;
  source.IsCode = host.IsCodeFileName(fileName);
  std::string bytes = EncodeSourceText(text, source.NewLineType, source.IsUtf8 != 0);
  if (SaveSourceWithSettings(source, fileName, bytes, false, host, error)) return true;
  source.FileName = oldName;
  source.IsCode = oldIsCode;
  return false;
}

bool WriteSourceCopy(SourceFile& source, const std::string& fileName, std::string_view text,
                     SourcesHost& host) {
  std::string bytes = EncodeSourceText(text, 1, source.IsUtf8 != 0);
  std::string error;
  return SaveSourceWithSettings(source, fileName, bytes, true, host, error);
}
