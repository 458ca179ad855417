// Byte-order marks and the conversions between UTF-8, Latin-1 and UTF-16.
#include "platform/system/textcodec.h"
#include "test_support.h"

namespace pl {
namespace {

// Compares conversions with byte strings written out by hand, so that an error made alike in both
// directions cannot hide. The file tests run in a scratch folder and go through detection and
// decoding together.
TEST(TextCodec, DetectsMarks) {
  size_t length = 99;
  EXPECT_EQ(DetectBom("\xEF\xBB\xBFx", &length), TextEncoding::Utf8);
  EXPECT_EQ(length, 3u);
  EXPECT_EQ(DetectBom("\xFF\xFEx\0", &length), TextEncoding::Utf16Le);
  EXPECT_EQ(DetectBom("\xFE\xFF\0x", &length), TextEncoding::Utf16Be);
  // Two of the three mark bytes are no mark, and the length left from the previous call must be
  // reset.
  EXPECT_FALSE(DetectBom("\xEF\xBB", &length).has_value());
  EXPECT_EQ(length, 0u);
}

TEST(TextCodec, RoundTripsEveryEncoding) {
  const std::string text = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80";   // "Grüße € 😀"
  for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Utf16Le, TextEncoding::Utf16Be}) {
    EXPECT_EQ(DecodeText(EncodeText(text, encoding), encoding), text) << int(encoding);
  }
  // The explicit length is needed because the third byte is zero and would end the string.
  EXPECT_EQ(EncodeText("\xF0\x9F\x98\x80", TextEncoding::Utf16Le), std::string("\x3D\xD8\x00\xDE", 4));
  // Latin-1 keeps what it can hold and marks the rest.
  EXPECT_EQ(EncodeText("\xC3\xBC\xE2\x82\xAC", TextEncoding::Ascii), "\xFC?");
  EXPECT_EQ(DecodeText("\xFC", TextEncoding::Ascii), "\xC3\xBC");
}

TEST(TextCodec, DamagedInputBecomesReplacementCharacters) {
  const std::string replacement = "\xEF\xBF\xBD";
  EXPECT_EQ(DecodeText("a\xC3", TextEncoding::Utf8), "a" + replacement);
  // C0 AF is refused as a pair and skipped by one byte; AF alone is then refused too, hence two
  // replacements.
  EXPECT_EQ(DecodeText("\xC0\xAF", TextEncoding::Utf8), replacement + replacement);   // overlong
  EXPECT_EQ(DecodeText(std::string("\x00\xD8", 2), TextEncoding::Utf16Le), replacement);   // lone surrogate
  EXPECT_EQ(DecodeText("a", TextEncoding::Utf16Le), replacement);   // odd byte count
  EXPECT_FALSE(IsValidUtf8("\xFF"));
  // A genuine U+FFFD in the text must not count as damage.
  EXPECT_TRUE(IsValidUtf8("plain \xE2\x82\xAC " + replacement));
}

using TextFileTest = ScratchFolderTest;

TEST_F(TextFileTest, ReadsBackWhatItWrites) {
  ASSERT_TRUE(WriteTextFile(Path("a"), "\xE2\x82\xAC", TextEncoding::Utf16Be, true));
  // The mark comes first, then U+20AC with its high byte first.
  EXPECT_EQ(*ReadFileBytes(Path("a")), "\xFE\xFF\x20\xAC");
  std::optional<TextFile> file = ReadTextFile(Path("a"));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->text, "\xE2\x82\xAC");
  EXPECT_EQ(file->encoding, TextEncoding::Utf16Be);
  EXPECT_TRUE(file->hasBom);
  // Without a mark, bytes that are not UTF-8 are read as Latin-1.
  WriteFileBytes(Path("b"), "caf\xE9");
  file = ReadTextFile(Path("b"));
  EXPECT_EQ(file->encoding, TextEncoding::Ascii);
  EXPECT_EQ(file->text, "caf\xC3\xA9");
}

}  // namespace
}  // namespace pl
