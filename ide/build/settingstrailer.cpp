// The trailer form of the settings block: ";" comment lines at the end of a source,
// starting with "; IDE Options". Written after the code; found and cut off when read.
#include "build.h"

#include "platform/system/textcodec.h"

namespace {

const char* LineEnd(int newLineType) {
  switch (newLineType) {
    case 0: return "\r\n";
    case 2: return "\r";
    default: return "\n";
  }
}

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

std::string LeftTrimmed(std::string_view line) {
  size_t first = line.find_first_not_of(" \t");
  return first == std::string_view::npos ? "" : std::string(line.substr(first));
}

}  // namespace

std::string FormatSettingsTrailer(const std::vector<std::string>& lines, int newLineType, bool isUtf8) {
  std::string out;
  for (const std::string& line : lines) {
    out += LineEnd(newLineType);
    out += "; ";
    out += isUtf8 ? line : pl::EncodeText(line, pl::TextEncoding::Ascii);
  }
  return out;
}

size_t ReadSettingsTrailer(CompileTarget& target, SourceSettingsFields* fields,
                           std::string_view text, bool isUtf8, SettingsValues& values,
                           const std::string& origin) {
  std::vector<std::string> taken;  // from the end backwards
  size_t end = text.size();
  while (true) {
    size_t lineBreak = end == 0 ? std::string_view::npos : text.find_last_of("\r\n", end - 1);
    if (lineBreak == std::string_view::npos) return text.size();  // the first line never counts
    std::string_view raw = text.substr(lineBreak + 1, end - lineBreak - 1);
    std::string line = LeftTrimmed(isUtf8 ? std::string(raw) : pl::DecodeText(std::string(raw), pl::TextEncoding::Ascii));
    end = lineBreak;
    if (line.empty()) continue;
    if (line.starts_with("; IDE Options")) {
      taken.push_back(line.substr(1));
      std::vector<std::string> block(taken.rbegin(), taken.rend());
      ParseSourceSettingsLines(target, fields, block, values, origin);
      size_t kept = lineBreak;
      if (kept > 0 && IsBreak(text[kept - 1])) --kept;
      return kept;
    }
    if (line[0] != ';' || taken.size() >= size_t(MaxSettingsLines)) return text.size();
    taken.push_back(line.substr(1));
  }
}
