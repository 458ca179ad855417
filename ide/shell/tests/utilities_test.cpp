// Path arithmetic and the small text helpers, as tables of input and result.
#include <gtest/gtest.h>

#include "utilities.h"

namespace {

TEST(Utilities, NormalizePath) {
  // The rows ending in "/.." and "/." come back unchanged because only a dot segment followed by
  // another slash is resolved. "/../x" gives an empty string, as there is no folder before it to
  // drop.
  std::pair<const char*, const char*> rows[] = {
      {"C:\\a\\b\\..\\c", "C:/a/c"}, {"/a/./b//c", "/a/b/c"}, {"/../x", ""}, {"/a/b/..", "/a/b/.."},
      {"/a/b/../../c", "/c"},        {"", ""},                {"/a/b/.", "/a/b/."},
  };
  for (auto [path, expected] : rows) EXPECT_EQ(NormalizePath(path), expected) << path;
}

TEST(Utilities, RelativeAndAbsolutePaths) {
  struct Row {
    const char *Base, *File, *Relative;
  } relative[] = {
      {"/home/u/proj", "/home/u/proj/src/m.mw", "src/m.mw"},
      {"/home/u/proj", "/home/u/other/m.mw", "../other/m.mw"},
      {"/a/b/c/d/e/", "/x/y.mw", "/x/y.mw"},
      {"/a/b/c/", "/x/y.mw", "../../../x/y.mw"},
      {"/home/u", "rel/./m.mw", "rel/m.mw"},
      {"/home/u", "", ""},
  };
  // The third row would need five climbs and so yields the absolute name, while the fourth needs
  // three and stays relative. A file without a leading slash is only normalized; the base plays no
  // part.
  for (const Row& row : relative) EXPECT_EQ(CreateRelativePath(row.Base, row.File), row.Relative) << row.File;
  EXPECT_EQ(ResolveRelativePath("/p", "x/y.mw"), "/p/x/y.mw");
  EXPECT_EQ(ResolveRelativePath("/p/", "/q//y.mw"), "/q/y.mw");
  EXPECT_EQ(ResolveRelativePath("", "a/./b.mw"), "a/b.mw");
  EXPECT_EQ(ResolveRelativePath("", "a/../b.mw"), "");  // climbs above its start
  EXPECT_EQ(RelativePathTo("/a/b/c.mw", "/a/d/e.mw"), "../d/e.mw");
  EXPECT_TRUE(IsSameFile("/a/./b.mw", "/a//b.mw"));
  EXPECT_FALSE(IsSameFile("", ""));
  EXPECT_FALSE(IsSameFile("/a/B.mw", "/a/b.mw"));
}

TEST(Utilities, TextHelpers) {
  EXPECT_EQ(FormatByteSize(1023), "1023 Byte");
  EXPECT_EQ(FormatByteSize(1536), "1.50 Kb");
  EXPECT_EQ(FormatByteSize(3 * 1048576), "3.00 Mb");
  // The cast comes before the shift because 5 << 30 does not fit a 32-bit int.
  EXPECT_EQ(FormatByteSize(int64_t(5) << 30), "5.00 Gb");
  EXPECT_FALSE(StartsWithPrefix("abc", "abc"));
  EXPECT_TRUE(StartsWithPrefix("ab", "abc"));
  EXPECT_FALSE(IsNumericString("0"));
  EXPECT_TRUE(IsNumericString("x12"));
  EXPECT_EQ(ColorToRGBText(0x102030), "RGB(48, 32, 16)");
  // Only the low byte counts: 0x161 is cut to 0x61, which is 'a'.
  EXPECT_EQ(UpperCaseAsciiChar(0x161), 'A');
}

TEST(Utilities, BinaryBufferCountsControlBytes) {
  std::vector<unsigned char> text(100, 'a');
  // Ten control bytes are the most that still pass as text; the tab, LF and CR set next do not
  // count, so the byte at index 60 is the eleventh.
  for (int i = 0; i < 10; i++) text[size_t(i)] = 1;
  text[50] = '\t', text[51] = '\n', text[52] = '\r';
  EXPECT_FALSE(IsBinaryBuffer(text.data(), text.size()));
  text[60] = 2;
  EXPECT_TRUE(IsBinaryBuffer(text.data(), text.size()));
  EXPECT_FALSE(IsBinaryBuffer(text.data(), 60));  // only the first Length bytes count
}

TEST(Utilities, SkipCharactersStepsOverUtf8) {
  // Characters of 1, 2, 3 and 4 bytes put "z" at offset 10 and the closing zero byte at 11.
  const unsigned char text[] = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";
  EXPECT_EQ(SkipCharacters(text, 4, 0), text + 10);
  EXPECT_EQ(SkipCharacters(text, 99, 0), text + 11);  // stops at the zero byte
  EXPECT_EQ(SkipCharacters(text, 3, AsciiFormat), text + 3);
  const unsigned char broken[] = "\xC3z";
  EXPECT_EQ(SkipCharacters(broken, 1, 0), broken + 1);  // "z" is no follower
}

TEST(Utilities, UniqueIDsAreNeverZero) {
  int64_t first = GetUniqueID();
  EXPECT_NE(first, 0);
  // Holds only while nothing else draws an ID between the two calls.
  EXPECT_EQ(GetUniqueID(), first + 1);
}

}  // namespace

namespace {

// Each window is 400 wide. At X = -380 its right edge is at 20, short of the 50 pixels that must
// show, so it moves to 50 - 400 = -350.
TEST(Utilities, WindowsComeBackOnScreen) {
  std::vector<DesktopEdges> one = {{0, 0, 1920, 1080}};
  struct Row {
    int X, Y, ExpectedX, ExpectedY;
  } rows[] = {
      {100, 100, 100, 100},    // visible: stays
      {100, 1060, 100, 1030},  // band half below the bottom edge
      {100, 1090, 100, 100},   // entirely below
      {1900, 200, 1870, 200},  // left edge near the right border
      {-380, 200, -350, 200},  // hanging out on the left
      {100, -20, 100, 0},      // band above the top edge
  };
  for (const Row& row : rows) {
    WindowPlace place = OnScreenPosition(row.X, row.Y, 400, one);
    EXPECT_EQ(place.X, row.ExpectedX) << row.X << "," << row.Y;
    EXPECT_EQ(place.Y, row.ExpectedY) << row.X << "," << row.Y;
  }
  // The first desktop does not contain either end of this window, so the second one's bottom edge
  // sets the limit: 1080 - 50 = 1030.
  std::vector<DesktopEdges> two = {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}};
  EXPECT_EQ(OnScreenPosition(3000, 1060, 400, two).Y, 1030);
}

}  // namespace
