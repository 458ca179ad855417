// Regular expressions through PCRE, UTF-8 aware. A Regex is compiled once and then
// matched many times; offsets are byte positions in the subject.
#pragma once

#include <string>
#include <vector>

struct real_pcre;

namespace pl {

enum RegexFlags : unsigned {
  RegexCaseless = 1,
  RegexMultiline = 2,     // ^ and $ at every line
  RegexDotAll = 4,        // . matches line ends too
  RegexExtended = 8,      // blanks and # comments in the pattern are ignored
};

struct RegexMatch {
  size_t start = 0, end = 0;                            // the whole match
  std::vector<std::pair<long, long>> groups;            // start/end per group; -1 when unset
};

class Regex {
 public:
  Regex() = default;
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;
  ~Regex();

  // False with Error() and ErrorOffset() set for a bad pattern.
  bool Compile(const std::string& pattern, unsigned flags = 0);
  bool IsValid() const { return code_ != nullptr; }
  const std::string& Error() const { return error_; }
  int ErrorOffset() const { return errorOffset_; }

  // The number of a named group, "(?<name>...)", for RegexMatch::groups[number - 1];
  // -1 when the pattern has no group of that name.
  int GroupNumber(const std::string& name) const;

  bool Matches(const std::string& subject) const;
  bool Find(const std::string& subject, size_t from, RegexMatch& match) const;
  std::vector<RegexMatch> FindAll(const std::string& subject) const;
  // Every match replaced; "\0" to "\9" in the replacement insert the groups.
  std::string ReplaceAll(const std::string& subject, const std::string& replacement) const;

 private:
  real_pcre* code_ = nullptr;
  std::string error_;
  int errorOffset_ = -1;
  int groupCount_ = 0;
};

}  // namespace pl
