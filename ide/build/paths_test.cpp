// Tests of the stored-path rules: normalising and relative names.
#include "build.h"

#include <gtest/gtest.h>

TEST(Paths, NormalizeFoldsDotsAndSlashes) {
  struct { const char* In; const char* Out; } rows[] = {
      {"/a/./b//c", "/a/b/c"}, {"/a/b/../c", "/a/c"}, {"/../x", ""}, {"/a/b/..", "/a/b/.."}};
  for (auto& row : rows) EXPECT_EQ(paths::Normalize(row.In), row.Out) << row.In;
}

TEST(Paths, RelativeNamesClimbAtMostThreeFolders) {
  struct { const char* Base; const char* File; const char* Out; } rows[] = {
      {"/home/u/proj", "/home/u/proj/src/m.mw", "src/m.mw"},
      {"/home/u/proj/", "/home/u/other/m.mw", "../other/m.mw"},
      {"/a/b/c/d/e/", "/x/y.mw", "/x/y.mw"},
      {"/a/b/c/", "/x/y.mw", "../../../x/y.mw"},
      {"/p/", "rel/./x.mw", "rel/x.mw"},
      {"/p/", "", ""}};
  for (auto& row : rows) EXPECT_EQ(paths::CreateRelativePath(row.Base, row.File), row.Out) << row.File;
}

TEST(Paths, ResolveKeepsAbsoluteNames) {
  EXPECT_EQ(paths::ResolveRelativePath("/p", "x/y.mw"), "/p/x/y.mw");
  EXPECT_EQ(paths::ResolveRelativePath("/p/", "/q//y.mw"), "/q/y.mw");
  EXPECT_EQ(paths::ResolveRelativePath("", "a/./b"), "a/b");
  EXPECT_EQ(paths::ResolveRelativePath("/p/q/", "../r.mw"), "/p/r.mw");
}
