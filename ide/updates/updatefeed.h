// The versions feed of the update check without a display: reading the feed, which
// releases are news for the user, and whether an automatic check is due. The GUI part
// (updatecheck.cpp) downloads the feed and shows what this file selects.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

// The root element of a versions feed: its namespace, "/", its local name.
extern const char* const VersionsFeedRoot;

enum UpdateCategory : int32_t { CategoryBeta = 1, CategoryBugfix = 2, CategoryFinal = 3 };

struct UpdateVersion {
  std::string Name;       // shown to the user
  int32_t Category = 0;   // UpdateCategory
  int32_t Number = 0;     // "3.10" is 310
  int32_t Beta = 0;       // the beta number of a beta release
  int32_t Lts = 0;        // non-zero for a long term support release
  int32_t SortKey = 0;    // Beta + Number * 10000 + Category * 100
};

// A version text with two decimals as a whole number, read exactly: "4.10" is 410
// (never 409), "3.1" is 310, "3.105" is 310; blanks around it are ignored and
// anything from the first character that is no digit on is dropped.
int32_t ParseFeedVersionNumber(std::string_view Text);

// True when the file is a versions feed; List then holds its releases, highest
// SortKey first. List is emptied in every case.
bool ParseVersionsXml(const std::string& FileName, std::vector<UpdateVersion>& List);

// Our own release, from the compiler's version number and beta value (65535: a release).
UpdateVersion OwnUpdateVersion(int32_t VersionNumber, int32_t BetaValue);

// The releases of Downloaded that are newer than Own, wanted by the versions setting
// (0 all, 1 no betas, 2 long term support releases only) and not in Known (the feed
// of the previous check), in the order of Downloaded.
std::vector<UpdateVersion> NewReleases(const std::vector<UpdateVersion>& Downloaded,
                                       const std::vector<UpdateVersion>& Known, const UpdateVersion& Own,
                                       int32_t VersionsSetting);

// Whether a check at start-up is due by the interval setting (0 every start, 1 weekly,
// 2 monthly, 3 never); times are seconds since 1970 with local time counted as UTC.
bool IsUpdateCheckDue(int32_t Interval, int64_t LastCheck, int64_t Now);
