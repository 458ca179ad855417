// Compiler programs and versions: the installation's compiler, the version banners
// by which targets name a compiler, and the search for the one a target wants among
// the additional compilers of the preferences.
#include "buildcore_private.h"

#include "platform/system/clock.h"
#include "platform/system/fingerprint.h"
#include "platform/system/numbertext.h"

#include <algorithm>

CompilerInfo DefaultCompiler{"", "", "Mallowscript", 621, false};  // named by its start line
CompilerInfo* CurrentCompiler = &DefaultCompiler;
std::string InstallationDirectory;

namespace {

constexpr int VersionProbeTimeout = 2000;  // ms for the first line of "--version"
constexpr int VersionDrainTimeout = 2000;  // ms for the rest of its output

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

int32_t SystemCode(std::string_view text) {
  if (Contains(text, "WINDOWS")) return 1;
  if (Contains(text, "LINUX")) return 2;
  if (Contains(text, "MACOS")) return 4;
  return 3;
}

int32_t ProcessorCode(std::string_view text) {
  if (Contains(text, "X86")) return 2;
  if (Contains(text, "X64")) return 4;
  if (Contains(text, "POWERPC")) return 3;
  if (Contains(text, "ARM64")) return 6;
  return 1;
}

int32_t SortKeyOf(const CompilerInfo& info) {
  ParsedVersion parsed;
  if (!info.IsValid || !ParseVersionText(info.VersionText, parsed)) return -1;
  return int32_t((uint32_t(parsed.CPU) << 28) | (uint32_t(parsed.Version) << 16) | uint32_t(parsed.Beta));
}

}  // namespace

int32_t VersionNumber(std::string_view field) {
  std::string digits;
  for (char c : field)
    if (c != '.') digits += c;
  digits = (digits + "000").substr(0, 3);
  return int32_t(pl::ReadNumberText(digits));
}

bool ParseVersionText(std::string_view text, ParsedVersion& parsed) {
  std::string upper = settings_text::Trim(settings_text::UpperAscii(text));
  std::vector<std::string> words = Words(upper);
  if (words.empty() || words[0] != "MALLOWSCRIPT") return false;
  upper = settings_text::ReplaceAll(upper, " LTS ", " ");
  words = Words(upper);
  parsed.Version = words.size() > 1 ? VersionNumber(words[1]) : 0;
  int32_t level = words.size() > 3 ? int32_t(pl::ReadNumberText(words[3])) : 0;
  if (words.size() > 2 && words[2] == "ALPHA") parsed.Beta = level;
  else if (words.size() > 2 && words[2] == "BETA") parsed.Beta = level << 8;
  else parsed.Beta = 65535;
  parsed.OS = SystemCode(upper);
  parsed.CPU = ProcessorCode(upper);
  if (Contains(upper, "C BACKEND")) parsed.IsCBackend = 1;
  return true;
}

bool CompareVersionTexts(std::string_view wanted, std::string_view candidate, int flags) {
  ParsedVersion a, b;
  if (!ParseVersionText(wanted, a) || !ParseVersionText(candidate, b)) return false;
  if ((flags & CompareOS) && a.OS != b.OS) return false;
  if ((flags & CompareVersion) && a.Version != b.Version) return false;
  if ((flags & CompareMinVersion) && b.Version < a.Version) return false;
  if ((flags & CompareBeta) && a.Beta != b.Beta) return false;
  if ((flags & CompareMinBeta) && b.Beta < a.Beta) return false;
  if ((flags & CompareCPU) && a.CPU != b.CPU) return false;
  return a.IsCBackend == b.IsCBackend;
}

// Four levels, each tried on the default compiler first: the exact text, then the same
// version and release level, the same version and a newer level, any newer version.
CompilerInfo* FindCompiler(const std::string& versionText) {
  std::vector<CompilerInfo*> candidates{&DefaultCompiler};
  for (CompilerInfo& info : Prefs.ExtraCompilerList)
    if (info.IsValid) candidates.push_back(&info);
  for (CompilerInfo* info : candidates)
    if (info->VersionText == versionText) return info;
  for (int flags : {CompareVersion | CompareBeta | CompareCPU, CompareVersion | CompareMinBeta | CompareCPU,
                    CompareMinVersion | CompareCPU})
    for (CompilerInfo* info : candidates)
      if (CompareVersionTexts(versionText, info->VersionText, flags)) return info;
  return nullptr;
}

void SortCompilerList(std::vector<CompilerInfo>& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const CompilerInfo& a, const CompilerInfo& b) { return SortKeyOf(a) > SortKeyOf(b); });
}

bool ReadCompilerVersion(const std::string& executable, CompilerInfo& info) {
  info.Executable = executable;
  info.IsValid = false;
  pl::Process program;
  pl::ProcessOptions options;
  options.pipeOutput = true;
  options.workingDirectory = pl::GetPathPart(executable);
  if (!program.Start(executable, {"--version"}, options)) return false;
  std::string line;
  if (program.ReadLine(line, VersionProbeTimeout) != pl::ReadResult::Line || !StartsWith(line, "Mallowscript ")) {
    program.Kill();
    program.Wait(CompilerEndTimeout);
    return false;
  }
  if (size_t mark = line.find("- (c)"); mark != std::string::npos) line = line.substr(0, mark);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  info.VersionText = line;
  std::vector<std::string> words = Words(line);
  info.Version = words.size() > 1 ? VersionNumber(words[1]) : 0;
  info.IsValid = info.Version >= 410;
  // The fingerprint spares a usable program this probe at the next start; reading a
  // large program for one that is not usable would only slow every start down.
  info.Fingerprint = info.IsValid ? pl::Md5FileFingerprint(executable) : "";
  // The rest of the output is drained, but a program that keeps talking is not waited for.
  int64_t deadline = pl::ElapsedMilliseconds() + VersionDrainTimeout;
  std::string rest;
  while (pl::ElapsedMilliseconds() < deadline && program.ReadLine(rest, 50) != pl::ReadResult::Closed) {
  }
  if (!program.Wait(0)) program.Kill();
  program.Wait(CompilerEndTimeout);
  return info.IsValid;
}
