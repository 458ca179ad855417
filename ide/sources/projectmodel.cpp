// The small operations of the project model: lenient numbers and text values of the
// project file, recognising a project file, reading a project's name, the version
// check and the choice of the default target.
#include "project_private.h"

#include "platform/system/files.h"

#include <charconv>
#include <cmath>

// IsProjectRoot compares against this text exactly, so changing it makes existing project files
// unrecognised.
const char* const ProjectNamespace = "http://www.mallowscript.org/project";

namespace {

// Gives -1 for anything that is not a digit of the base, which is what ends the loop in
// ParseInteger. The 99 for other characters is above every base in use, so one comparison covers
// both cases: 'e' is 14 in base 16 but -1 in base 10.
int DigitValue(char c, int base) {
  int value = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
            : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
  return value < base ? value : -1;
}

// Removes spaces only; tabs at either end stay.
std::string TrimSpaces(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Counts days from the first day of the Unix epoch. The year is taken to start in March, which
// puts the leap day at its end, and is split into eras of 400 years, each 146097 days long. For
// the epoch day itself the era is 4 and dayOfEra 135080, so 584388 + 135080 - 719468 = 0.
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) {
  year -= month <= 2;
  // Division truncates toward zero, so negative years are shifted by 399 first to round down. This
  // keeps yearOfEra within 0 to 399.
  int64_t era = (year >= 0 ? year : year - 399) / 400;
  unsigned yearOfEra = unsigned(year - era * 400);
  unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + int64_t(dayOfEra) - 719468;
}

std::string CheckMessageText(const std::string& caseKey, const std::string& fileName, const std::string& version,
                             const std::string& creator, SourcesHost& host) {
  std::string text = host.Language("Project", caseKey) + "\n";
  text += "\n" + host.Language("Project", "ProjectFile") + ": " + fileName + "\n";
  text += host.Language("Project", "ProjectVersion") + ": " + version + "\n";
  text += host.Language("Project", "CurrentVersion") + ": " + ProjectFormatVersion + "\n";
  text += host.Language("Project", "LastWrittenBy") + ": " + creator;
  // The two cases that can end in a question get a line break here, so the question
  // CheckProjectVersion appends stands after a blank line.
  if (caseKey != "VersionTooHigh") text += "\n";
  return text;
}

}  // namespace

// Reads an optional sign, then an optional base mark, '$' for hexadecimal or '%' for binary, then
// digits up to the first character that doesn't fit. "-$1F" gives -31, "12px" gives 12, and text
// without leading digits gives 0.
int64_t ParseInteger(std::string_view text) {
  size_t i = text.find_first_not_of(" \t");
  if (i == std::string_view::npos) return 0;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && (text[i] == '$' || text[i] == '%')) base = text[i++] == '$' ? 16 : 2;
  uint64_t value = 0;
  for (int digit; i < text.size() && (digit = DigitValue(text[i], base)) >= 0; ++i)
    value = value * uint64_t(base) + uint64_t(digit);
  return negative ? -int64_t(value) : int64_t(value);
}

// Filters before parsing, so "1 200 px" becomes "1200" and gives 1200. The fallback applies only
// when no character is kept, as with an empty text; a lone "-" is kept and gives 0.
int64_t ParseNumberOrDefault(std::string_view text, int64_t fallback) {
  std::string kept;
  for (char c : text)
    if (std::string_view("1234567890+-$%.eE").find(c) != std::string_view::npos) kept += c;
  return kept.empty() ? fallback : ParseInteger(kept);
}

// Turns a version into whole hundredths so that versions compare as integers: "1.2" gives 120.
// Text that doesn't start with a number gives 0, which CheckProjectVersion then treats as an old
// version.
int32_t VersionInHundredths(std::string_view text) {
  std::string trimmed = settings_text::Trim(text);
  double value = 0;
  auto result = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  // The limit of 1e7 keeps the product at or below 1e9, which fits an int32_t; the conversion of a
  // larger double would be undefined.
  if (result.ec != std::errc() || !std::isfinite(value) || std::fabs(value) > 1e7) return 0;
  // A small nudge keeps 0.29 at 29 although 0.29 * 100 is a hair below it in binary.
  return int32_t(std::trunc(value * 100 + (value >= 0 ? 1e-6 : -1e-6)));
}

// Line breaks are deleted, not replaced by a space, so "a\r\nb" becomes "ab".
std::string NormalizeSingleLineText(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '\r' && c != '\n') out += c;
  return TrimSpaces(out);
}

// Brings CR LF and lone CR to LF, trims the spaces around each line and drops blank lines at both
// ends. Blank lines in between stay: "\r\n a \r\rb \n" becomes "a\n\nb".
std::string NormalizeMultilineText(std::string_view text) {
  std::string unified;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    unified += text[i] == '\r' ? '\n' : text[i];
  }
  std::string out;
  // The bound includes unified.size() so that an empty last line is processed like the others.
  for (size_t start = 0; start <= unified.size();) {
    size_t end = unified.find('\n', start);
    if (end == std::string::npos) end = unified.size();
    if (start > 0) out += '\n';
    out += TrimSpaces(std::string_view(unified).substr(start, end - start));
    start = end + 1;
  }
  size_t first = out.find_first_not_of('\n');
  if (first == std::string::npos) return "";
  return out.substr(first, out.find_last_not_of('\n') - first + 1);
}

// The first section with the name decides: if its minversion is above 1.00 the result is null, and
// later sections of the same name are not tried. The returned node belongs to the parent's tree
// and must not outlive it.
const XmlNode* FindProjectSection(const XmlNode& parent, std::string_view name) {
  for (const auto& child : parent.Children) {
    if (!child->IsElement || child->Name != "section" || child->Attribute("name") != name) continue;
    std::string minVersion = child->Attribute("minversion");
    return minVersion.empty() || VersionInHundredths(minVersion) <= 100 ? child.get() : nullptr;
  }
  return nullptr;
}

bool IsProjectRoot(const XmlNode& root) {
  return root.ExpandedName == std::string(ProjectNamespace) + "/project";
}

// Returns seconds since the Unix epoch without any time zone conversion, 0 for empty text and -1
// for text it can't read. The day after the epoch day at 01:30 gives 86400 + 3600 + 1800 = 91800.
int64_t ParseProjectDate(const std::string& text) {
  if (text.empty()) return 0;
  int year, month, day, hour, minute;
  char tail;
  // The trailing %c converts only if something follows the minutes, so a count of exactly 5 means
  // the text ended there.
  if (text.size() != 16 || std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d%c", &year, &month, &day, &hour,
                                       &minute, &tail) != 5)
    return -1;
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || hour < 0 || minute < 0)
    return -1;
  return DaysFromCivil(year, unsigned(month), unsigned(day)) * 86400 + hour * 3600 + minute * 60;
}

// The cheap tests on extension and size come first, so parsing is done only for plausible files.
// The extension matches in any case, and a file of 10 MiB or more is refused here, though
// LoadProject sets no such limit.
bool IsProjectFile(const std::string& fileName) {
  std::string filePart = paths::FilePart(fileName);
  size_t dot = filePart.rfind('.');
  if (dot == std::string::npos) return false;
  std::string extension = filePart.substr(dot);
  for (char& c : extension) c = char(std::tolower((unsigned char)c));
  if (extension != ".mwp") return false;
  if (pl::FileSize(fileName) >= 10485760) return false;
  std::unique_ptr<XmlNode> root = ParseXmlFile(fileName);
  return root && IsProjectRoot(*root);
}

// Reads the name without touching the open project model. An unreadable file, a foreign root and a
// missing name all give an empty string, so callers can't tell them apart.
std::string ReadProjectName(const std::string& fileName) {
  std::unique_ptr<XmlNode> root = ParseXmlFile(fileName);
  if (!root || !IsProjectRoot(*root)) return "";
  const XmlNode* config = FindProjectSection(*root, "config");
  const XmlNode* options = config ? config->FirstChild("options") : nullptr;
  return options ? NormalizeSingleLineText(options->Attribute("name")) : "";
}

// Afterwards DefaultTarget is not null and exactly one target has IsDefault set; LoadProject
// dereferences the pointer right after this call. An empty list gets a new enabled target built
// from the compiler preferences.
void EnsureDefaultTarget(ProjectModel& project, SourcesHost& host) {
  auto& targets = project.ProjectTargets;
  if (targets.empty()) {
    CompileTarget& target = targets.emplace_back();
    ApplyDefaultCompileOptions(target, host.Preferences().CompilerDefaults);
    target.ID = host.GetUniqueID();
    target.IsProject = 1;
    target.Name = host.Language("Compiler", "DefaultTargetName");
    target.IsEnabled = target.IsDefault = 1;
    project.DefaultTarget = &target;
    return;
  }
  // The first target stands in when none is flagged. If several are, the first flagged one wins
  // and the loop at the end clears the rest: 0, 1, 1 becomes 0, 1, 0.
  project.DefaultTarget = &targets.front();
  for (CompileTarget& target : targets)
    if (target.IsDefault) {
      project.DefaultTarget = &target;
      break;
    }
  for (CompileTarget& target : targets) target.IsDefault = &target == project.DefaultTarget;
}

// Only version 1.00 passes without a message. Version "1.20" with minversion "1.00" gives 120 and
// 100, so the user is asked; with minversion "1.10" the file is refused. Older versions also lead
// to the question.
bool CheckProjectVersion(const std::string& fileName, const std::string& version, const std::string& creator,
                         const std::string& minVersion, SourcesHost& host) {
  int32_t v = VersionInHundredths(version);
  int32_t m = minVersion.empty() ? 0 : VersionInHundredths(minVersion);
  if (v == 100) return true;
  std::string caseKey = v < 100 ? "VersionLow" : m <= 100 ? "VersionHigh" : "VersionTooHigh";
  std::string text = CheckMessageText(caseKey, fileName, version, creator, host);
  // A command line build can't put a question to the user, so every other version is refused after
  // printing the text.
  if (host.IsCommandLineBuild()) {
    host.PrintLine(text);
    return false;
  }
  std::string title = host.Language("Project", "TitleShort");
  if (caseKey == "VersionTooHigh") {
    host.ShowMessage(title, text);
    return false;
  }
  return host.AskYesNo(title, text + "\n" + host.Language("Project", "LoadAnyway"));
}
