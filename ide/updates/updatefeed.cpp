// The versions feed: see updatefeed.h.
#include "updatefeed.h"

#include <algorithm>
#include <charconv>

#include "platform/system/files.h"
#include "platform/system/xml.h"

// Turns a feed file into a sorted list of releases and decides which of them are news and when to
// look again. ParseVersionsXml fills the list, and NewReleases sifts it against our own version,
// the user's setting and the list of the previous check. Nothing is remembered between calls: the
// caller keeps the old feed and the time of the last check and passes them in.
const char* const VersionsFeedRoot = "https://www.mallowscript.org/xml/versions";

namespace {

// The same figure as maximumBytes in UpdateDownloadThread. Raise both together, or a larger feed
// is downloaded and then refused here.
constexpr uint64_t LargestFeed = 1 << 20;   // a feed lists a few dozen releases

// from_chars accepts no leading blanks, so they are skipped first. It leaves value alone when
// there is no number or it does not fit, which makes an empty or unreadable attribute 0.
int32_t IntegerAttribute(const pl::XmlNode& node, const char* name) {
  std::string text = node.Attribute(name);
  int32_t value = 0;
  size_t first = text.find_first_not_of(' ');
  if (first != std::string::npos) std::from_chars(text.data() + first, text.data() + text.size(), value);
  return value;
}

// 0 is no UpdateCategory; ParseVersionsXml takes it as the sign to skip the entry. The match is
// case-sensitive.
int32_t CategoryOf(const std::string& text) {
  if (text == "final") return CategoryFinal;
  if (text == "bugfix") return CategoryBugfix;
  if (text == "beta") return CategoryBeta;
  return 0;
}

// Number, then Category, then Beta.
bool IsNewer(const UpdateVersion& release, const UpdateVersion& own) {
  if (release.Number != own.Number) return release.Number > own.Number;
  // Relies on the enum rising from beta through bugfix to final: the final 3.20 is news to a user
  // of 3.20 Beta 2.
  if (release.Category != own.Category) return release.Category > own.Category;
  return release.Beta > own.Beta;
}

bool IsWanted(const UpdateVersion& release, int32_t versionsSetting) {
  // A beta is left out here even when it carries the long term support mark.
  if (versionsSetting == 2) return release.Lts != 0 && release.Category != CategoryBeta;
  if (versionsSetting == 1) return release.Category != CategoryBeta;
  return true;
}

// The name counts too, so a release renamed in the feed is told again. SortKey is left out because
// it follows from the other fields.
bool SameRelease(const UpdateVersion& a, const UpdateVersion& b) {
  return a.Category == b.Category && a.Number == b.Number && a.Beta == b.Beta && a.Lts == b.Lts && a.Name == b.Name;
}

struct CalendarMonth {
  int Year, Month;
};
// gmtime_r, because the seconds already hold local time counted as UTC; localtime_r would apply
// the zone a second time.
CalendarMonth MonthOf(int64_t seconds) {
  std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&time, &parts);
  return {parts.tm_year + 1900, parts.tm_mon + 1};
}

}  // namespace

int32_t ParseFeedVersionNumber(std::string_view Text) {
  size_t at = Text.find_first_not_of(" \t");
  if (at == std::string_view::npos) return 0;
  int64_t whole = 0;
  for (; at < Text.size() && Text[at] >= '0' && Text[at] <= '9' && whole < 10000000; ++at)
    whole = whole * 10 + (Text[at] - '0');
  int32_t hundredths = 0;
  if (at < Text.size() && Text[at] == '.') {
    ++at;
    // Runs twice whatever the text holds, so a missing digit counts as 0: "3.1" gives 1, then 10.
    // The third decimal of "3.105" is not reached.
    for (int digit = 0; digit < 2; ++digit, ++at)
      hundredths = hundredths * 10 + (at < Text.size() && Text[at] >= '0' && Text[at] <= '9' ? Text[at] - '0' : 0);
  }
  return static_cast<int32_t>(whole * 100 + hundredths);
}

bool ParseVersionsXml(const std::string& FileName, std::vector<UpdateVersion>& List) {
  List.clear();
  std::optional<std::string> text = pl::ReadFileBytes(FileName, LargestFeed);
  if (!text) return false;
  pl::XmlDocument document = pl::ParseXml(*text, true);
  if (!document.error.empty() || !document.root ||
      document.root->namespaceUri + "/" + document.root->name != VersionsFeedRoot)
    return false;
  for (const auto& child : document.root->children) {
    // Children with no namespace pass as well as those in the root's. Other elements are skipped
    // without making the feed invalid.
    if (child->name != "version" || (!child->namespaceUri.empty() && child->namespaceUri != document.root->namespaceUri))
      continue;
    UpdateVersion release;
    release.Category = CategoryOf(child->Attribute("category"));
    if (release.Category == 0) continue;
    release.Name = child->Attribute("name");
    release.Number = ParseFeedVersionNumber(child->Attribute("number"));
    release.Beta = IntegerAttribute(*child, "beta");
    release.Lts = IntegerAttribute(*child, "lts");
    // Number, category and beta stay apart in the key as long as Beta is below 100: 6.30 Beta 2
    // gives 2 + 6300000 + 100 = 6300102.
    release.SortKey = release.Beta + release.Number * 10000 + release.Category * 100;
    List.push_back(std::move(release));
  }
  // Stable, so releases with equal keys keep the order of the feed.
  std::stable_sort(List.begin(), List.end(), [](const UpdateVersion& a, const UpdateVersion& b) { return a.SortKey > b.SortKey; });
  return true;
}

UpdateVersion OwnUpdateVersion(int32_t VersionNumber, int32_t BetaValue) {
  UpdateVersion own;
  own.Number = VersionNumber;
  if (BetaValue == 65535) {
    // A version ending in 0 counts as final: 310 is final, 311 a bugfix.
    own.Category = VersionNumber % 10 == 0 ? CategoryFinal : CategoryBugfix;
  } else {
    own.Category = CategoryBeta;
    // The beta number sits above the low byte: 512 >> 8 is 2.
    own.Beta = BetaValue >> 8;   // an alpha gives 0
  }
  return own;
}

std::vector<UpdateVersion> NewReleases(const std::vector<UpdateVersion>& Downloaded,
                                       const std::vector<UpdateVersion>& Known, const UpdateVersion& Own,
                                       int32_t VersionsSetting) {
  std::vector<UpdateVersion> news;
  for (const UpdateVersion& release : Downloaded) {
    // With an empty Known, as after CheckForUpdatesNow has deleted the cache, this holds nothing
    // back.
    bool known = std::any_of(Known.begin(), Known.end(), [&](const UpdateVersion& old) { return SameRelease(old, release); });
    if (IsNewer(release, Own) && IsWanted(release, VersionsSetting) && !known) news.push_back(release);
  }
  return news;
}

bool IsUpdateCheckDue(int32_t Interval, int64_t LastCheck, int64_t Now) {
  switch (Interval) {
    case 0: return true;
    // Strictly more than seven days of 86400 seconds; exactly a week is not yet due.
    case 1: return Now > LastCheck + 604800;
    case 2: {
      // Year and month compared each on its own, as the setting always did.
      CalendarMonth now = MonthOf(Now), last = MonthOf(LastCheck);
      return now.Year > last.Year || now.Month > last.Month;
    }
    default: return false;
  }
}
