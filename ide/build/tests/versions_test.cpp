// Version banners of compiler programs: numbers, parsing, comparing, and the search and
// sort of the additional compilers a target may name.
#include "build/buildcore.h"

#include <gtest/gtest.h>

namespace {

// The rows fit one rule: drop the dot, then pad or cut to three digits. So 3.1, 3.10 and 3.100 all
// give 310, and 10.00 gives 100.
TEST(Versions, VersionNumbers) {
  for (auto [field, number] : std::vector<std::pair<const char*, int>>{
           {"3.1", 310}, {"3.10", 310}, {"3.100", 310}, {"4.1", 410}, {"6.21", 621}, {"5.7", 570}, {"10.00", 100}})
    EXPECT_EQ(VersionNumber(field), number) << field;
}

// The second expected number ranks the release stage: 3 for Alpha 3, 512 for Beta 2 and 65535 for
// a banner that names neither, so a plain comparison puts the finished release highest.
TEST(Versions, ParsedBanners) {
  struct Row {
    const char* Banner;
    bool Parses;
    ParsedVersion Expected;
  } rows[] = {
      {"Mallowscript 3.10 (Linux - x64)", true, {310, 65535, 2, 4, 0}},
      {"Mallowscript 6.00 LTS Beta 2 (Windows - x86)", true, {600, 512, 1, 2, 0}},
      {"  mallowscript 5.70 Alpha 3 (MacOS - arm64) C Backend ", true, {570, 3, 4, 6, 1}},
      {"Other 3.10 (Linux - x64)", false, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Banner);
    ParsedVersion parsed;
    ASSERT_EQ(ParseVersionText(row.Banner, parsed), row.Parses);
    if (!row.Parses) continue;
    EXPECT_EQ(parsed.Version, row.Expected.Version);
    EXPECT_EQ(parsed.Beta, row.Expected.Beta);
    EXPECT_EQ(parsed.OS, row.Expected.OS);
    EXPECT_EQ(parsed.CPU, row.Expected.CPU);
    EXPECT_EQ(parsed.IsCBackend, row.Expected.IsCBackend);
  }
  EXPECT_FALSE(CompareVersionTexts("Other 3.10", "Mallowscript 3.10", 0));
  // The version is equal here, so it is the C Backend suffix alone that keeps the two texts from
  // matching.
  EXPECT_FALSE(CompareVersionTexts("Mallowscript 3.10", "Mallowscript 3.10 C Backend", 0));
}

// The version field is cut out by position: "Mallowscript " is 13 characters long and the field
// must have four, as in "6.00". A banner shorter than 13 characters makes substr throw.
CompilerInfo Extra(const std::string& banner, bool isValid = true) {
  return CompilerInfo{"/opt/" + banner, "", banner, VersionNumber(banner.substr(13, 4)), isValid};
}

TEST(Versions, FindAndSortCompilers) {
  DefaultCompiler.VersionText = "Mallowscript 3.10 (Linux - x64)";
  // The checks below compare addresses of elements, so the list must not change until they are
  // done.
  Prefs.ExtraCompilerList = {Extra("Mallowscript 6.00 (Linux - x64)"), Extra("Mallowscript 6.10 (Linux - x64)"),
                             Extra("Mallowscript 6.20 (Linux - x64)", false)};
  // Same version and processor on another system is found at the second level.
  EXPECT_EQ(FindCompiler("Mallowscript 6.00 (Windows - x64)"), &Prefs.ExtraCompilerList[0]);
  // No 6.05 is listed, so the higher 6.10 is expected and not the lower 6.00.
  EXPECT_EQ(FindCompiler("Mallowscript 6.05 (Linux - x64)"), &Prefs.ExtraCompilerList[1]);
  EXPECT_EQ(FindCompiler("Mallowscript 6.20 (Linux - x64)"), nullptr);  // not usable
  EXPECT_EQ(FindCompiler("Mallowscript 3.10 (Linux - x64)"), &DefaultCompiler);
  // The processor has to match: 6.00 is listed for x64 only, so an x86 request finds nothing.
  EXPECT_EQ(FindCompiler("Mallowscript 6.00 (Linux - x86)"), nullptr);

  std::vector<CompilerInfo> list = {Extra("Mallowscript 6.00 (Linux - x86)"), Extra("Mallowscript 5.00 (x)", false),
                                    Extra("Mallowscript 6.00 Beta 1 (Linux - x64)"),
                                    Extra("Mallowscript 6.00 (Linux - x64)"), Extra("Mallowscript 5.10 (Linux - arm64)")};
  SortCompilerList(list);
  std::vector<std::string> order;
  for (const CompilerInfo& info : list) order.push_back(info.VersionText);
  // The unusable 5.00 goes last despite its low number. Among the 6.00 entries the processor
  // outranks the stage: the x64 beta comes after the x64 release but before the x86 release.
  EXPECT_EQ(order, (std::vector<std::string>{"Mallowscript 5.10 (Linux - arm64)", "Mallowscript 6.00 (Linux - x64)",
                                             "Mallowscript 6.00 Beta 1 (Linux - x64)",
                                             "Mallowscript 6.00 (Linux - x86)", "Mallowscript 5.00 (x)"}));
  // Prefs is shared by the whole test program, so these compilers must not stay for later tests.
  Prefs.ExtraCompilerList.clear();
}

}  // namespace
