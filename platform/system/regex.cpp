// PCRE 8 wrapper: compile, find, find all, replace.
#include "platform/system/regex.h"

#include <pcre.h>

namespace pl {

// Owns one compiled PCRE pattern and runs searches with it. Compile must succeed first: it stores
// the pattern and its group count, from which Find sizes its offset table. FindAll repeats Find,
// and ReplaceAll copies the text between those matches. Without a pattern Find returns false, so
// ReplaceAll gives the subject back unchanged.
Regex::~Regex() {
  if (code_) pcre_free(code_);
}

bool Regex::Compile(const std::string& pattern, unsigned flags) {
  if (code_) pcre_free(code_);
  int options = PCRE_UTF8;
  if (flags & RegexCaseless) options |= PCRE_CASELESS;
  if (flags & RegexMultiline) options |= PCRE_MULTILINE;
  if (flags & RegexDotAll) options |= PCRE_DOTALL;
  if (flags & RegexExtended) options |= PCRE_EXTENDED;
  const char* message = nullptr;
  code_ = pcre_compile(pattern.c_str(), options, &message, &errorOffset_, nullptr);
  if (!code_) {
    error_ = message ? message : "invalid pattern";
    return false;
  }
  error_.clear();
  errorOffset_ = -1;
  pcre_fullinfo(code_, nullptr, PCRE_INFO_CAPTURECOUNT, &groupCount_);
  return true;
}

int Regex::GroupNumber(const std::string& name) const {
  if (!code_) return -1;
  int number = pcre_get_stringnumber(code_, name.c_str());
  return number > 0 ? number : -1;
}

bool Regex::Matches(const std::string& subject) const {
  RegexMatch match;
  return Find(subject, 0, match);
}

bool Regex::Find(const std::string& subject, size_t from, RegexMatch& match) const {
  if (!code_ || from > subject.size()) return false;
  // PCRE wants three ints per group, counting the whole match as group 0, and uses the last third
  // as work space: two groups need 9.
  std::vector<int> offsets(size_t(groupCount_ + 1) * 3);
  int found = pcre_exec(code_, nullptr, subject.data(), int(subject.size()), int(from), 0,
                        offsets.data(), int(offsets.size()));
  // Negative covers errors as well as no match, so a subject that is not valid UTF-8 also reads as
  // unmatched.
  if (found < 0) return false;
  match.start = size_t(offsets[0]);
  match.end = size_t(offsets[1]);
  match.groups.clear();
  for (int group = 1; group <= groupCount_; ++group) {
    // PCRE returns the highest set group plus one. For (a)|(b) on "a" that is 2, so group 2 is
    // recorded as -1/-1 and the list keeps its full length.
    bool set = group < found;
    match.groups.emplace_back(set ? offsets[group * 2] : -1, set ? offsets[group * 2 + 1] : -1);
  }
  return true;
}

std::vector<RegexMatch> Regex::FindAll(const std::string& subject) const {
  std::vector<RegexMatch> matches;
  RegexMatch match;
  for (size_t from = 0; from <= subject.size() && Find(subject, from, match);) {
    matches.push_back(match);
    // An empty match must still move on, or the loop would never end.
    from = match.end > match.start ? match.end : match.end + 1;
  }
  return matches;
}

std::string Regex::ReplaceAll(const std::string& subject, const std::string& replacement) const {
  std::string out;
  size_t copied = 0;
  for (const RegexMatch& match : FindAll(subject)) {
    out.append(subject, copied, match.start - copied);
    for (size_t i = 0; i < replacement.size(); ++i) {
      char next = i + 1 < replacement.size() ? replacement[i + 1] : '\0';
      if (replacement[i] != '\\' || next < '0' || next > '9') {
        out += replacement[i];
        continue;
      }
      // One digit is taken: "\12" inserts group 1 and then a plain 2. A group that is unset or
      // does not exist inserts nothing.
      size_t group = size_t(next - '0');
      ++i;
      if (group == 0) out.append(subject, match.start, match.end - match.start);
      else if (group <= match.groups.size() && match.groups[group - 1].first >= 0) {
        auto [start, end] = match.groups[group - 1];
        out.append(subject, size_t(start), size_t(end - start));
      }
    }
    copied = match.end;
  }
  out.append(subject, copied);
  return out;
}

}  // namespace pl
