// The pack file: chunks packed and unpacked again, both entry forms, stored and
// compressed entries, and damaged files (cut short, sizes past the end, huge sizes,
// references outside the data, random damage) that must fail cleanly.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "brieflz.h"
#include "helppack.h"

namespace {

// The output buffer has exactly the given size, so a wrong size is a test of its own. A negative
// result of DepackChunk means refused data; otherwise it is the number of input bytes used, handed
// out through used.
std::string Unpack(const std::string& packed, size_t size, int64_t* used = nullptr) {
  std::string out(size, '\0');
  int64_t n = DepackChunk(reinterpret_cast<const uint8_t*>(packed.data()), packed.size(),
                          reinterpret_cast<uint8_t*>(out.data()), size);
  if (used) *used = n;
  return n < 0 ? "<damaged>" : out;
}

// The fixed seed gives the same bytes in every run, so a failure can be repeated.
std::string RandomBytes(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string out(size, '\0');
  for (char& c : out) c = char(random());
  return out;
}

HelpPack SamplePack() {
  HelpPack pack;
  pack.Contents = {{0, "Reference", "reference/reference"}, {1, "For : Next", "reference/for_next"}};
  pack.Index = {{"For", "reference/for_next"}, {"Next", "reference/for_next"}};
  pack.Data = "{TITLE}Reference{TEXT} overview. {LINK:reference/for_next:For}{TITLE}For{TEXT} loops";
  pack.Pages = {{"reference/reference", 0, 47}, {"reference/for_next", 47, uint32_t(pack.Data.size() - 47)}};
  // A long page, so that the page data gains from packing.
  std::string loops = "{EXAMPLE}";
  for (int i = 0; i < 100; i++) loops += "For i = 1 To " + std::to_string(i) + " : Next\n";
  // The offset is the size of Data before the page is appended, so this line has to come before
  // the next one.
  pack.Pages.push_back({"reference/loops", uint32_t(pack.Data.size()), uint32_t(loops.size())});
  pack.Data += loops;
  return pack;
}

// The pack's entries are recognized by their order: contents, index, page table, page data. As
// they are plain bytes, a test can replace one of them before writing the file.
std::vector<std::string> Entries(const HelpPack& pack) {
  return {HelpContentsBytes(pack.Contents), HelpIndexBytes(pack.Index), HelpPageTableBytes(pack.Pages), pack.Data};
}

// The sizes are asserted first, because the loops index b with the positions of a. Pages are
// compared by name and text, not by offset. A failed ASSERT leaves this helper but not the test
// that called it.
void ExpectSamePack(const HelpPack& a, const HelpPack& b) {
  ASSERT_EQ(a.Contents.size(), b.Contents.size());
  for (size_t i = 0; i < a.Contents.size(); i++) {
    EXPECT_EQ(a.Contents[i].Level, b.Contents[i].Level);
    EXPECT_EQ(a.Contents[i].Title, b.Contents[i].Title);
    EXPECT_EQ(a.Contents[i].Page, b.Contents[i].Page);
  }
  ASSERT_EQ(a.Index.size(), b.Index.size());
  for (size_t i = 0; i < a.Index.size(); i++) EXPECT_EQ(a.Index[i].Keyword + a.Index[i].Page, b.Index[i].Keyword + b.Index[i].Page);
  ASSERT_EQ(a.Pages.size(), b.Pages.size());
  for (size_t i = 0; i < a.Pages.size(); i++) {
    EXPECT_EQ(a.Pages[i].Name, b.Pages[i].Name);
    EXPECT_EQ(HelpPageText(a, a.Pages[i]), HelpPageText(b, b.Pages[i]));
  }
}

// Writes the lowest byte first, over bytes that must already exist: 12345 is 0x3039 and becomes
// 0x39, 0x30 and then zeros. The size may be 8 at most, the width of value.
void PutNumber(std::string& file, size_t at, uint64_t value, size_t size) {
  for (size_t i = 0; i < size; i++) file[at + i] = char((value >> (8 * i)) & 0xFF);
}

}  // namespace

TEST(Chunks, PackedDataUnpacksToItself) {
  std::string repeated;
  for (int i = 0; i < 3000; i++) repeated += "Procedure Draw(x, y) ; " + std::to_string(i % 7) + "\n";
  // From the shortest inputs through a long run and a short repeating pattern with a different
  // last byte to random bytes, which offer hardly anything to shorten.
  const std::string rows[] = {"x", "ab", std::string(70000, 'a'), "abcabcabcabcabcabcd", RandomBytes(5000, 1),
                              repeated};
  for (const std::string& data : rows) {
    SCOPED_TRACE(data.substr(0, 20));
    std::string packed = PackChunk(data);
    int64_t used = 0;
    EXPECT_EQ(Unpack(packed, data.size(), &used), data);
    // The packed data must be used up to its last byte, since a reader of several chunks finds the
    // next one by this count.
    EXPECT_EQ(used, int64_t(packed.size()));
  }
  // Guards the compression itself: a packer that merely copied its input would pass the
  // comparisons above.
  EXPECT_LT(PackChunk(repeated).size(), repeated.size() / 5);
}

TEST(Chunks, DamageIsRefusedNotFollowed) {
  std::string data = "abcdabcdabcdabcd and then some more text abcdabcd";
  std::string packed = PackChunk(data);
  // Cut short at every length: never a result, never a read past the input.
  for (size_t length = 0; length < packed.size(); length++)
    EXPECT_EQ(Unpack(packed.substr(0, length), data.size()), "<damaged>") << length;
  // A reference to before the start: first byte, tag 1 then length 4 and an offset of 2.
  std::string before = std::string("a") + char(0x00) + char(0x80) + char(0x01);
  // Five is the literal byte plus the four copied ones, so the output size fits and the refusal
  // can come from the offset alone: 2 back when one byte has been written.
  EXPECT_EQ(Unpack(before, 5), "<damaged>");
  // A length that runs past the end of the output.
  EXPECT_EQ(Unpack(PackChunk("aaaaaaaaaa"), 5), "<damaged>");
}

TEST(HelpPackFile, BothFormsStoredAndCompressedGiveTheSameArrays) {
  HelpPack sample = SamplePack();
  // A block size of 100 makes the page data span several chunks, while 1 << 20 holds each entry in
  // one.
  for (HelpPackForm form : {HelpPackForm::WithReserved, HelpPackForm::Compact})
    for (uint32_t blockSize : {1u << 20, 100u}) {
      HelpPack pack;
      ASSERT_TRUE(ParseHelpPack(WriteHelpPack(Entries(sample), form, blockSize), pack));
      ExpectSamePack(pack, sample);
    }
  // Entries too small to gain from packing are stored; both kinds occur in one file.
  std::string file = WriteHelpPack(Entries(sample), HelpPackForm::Compact);
  // The sample's text does not contain this marker, so finding it shows that at least one entry
  // was compressed.
  EXPECT_NE(file.find("1zlb"), std::string::npos);
}

TEST(HelpPackFile, EmptyEntriesGiveEmptyArraysAndAMissingEntryFails) {
  HelpPack pack;
  EXPECT_TRUE(ParseHelpPack(WriteHelpPack({"", "", "", ""}, HelpPackForm::Compact), pack));
  EXPECT_TRUE(pack.Contents.empty() && pack.Index.empty() && pack.Pages.empty());
  // Three entries are one too few, even though all of them are empty; empty entries by themselves
  // are valid.
  EXPECT_FALSE(ParseHelpPack(WriteHelpPack({"", "", ""}, HelpPackForm::Compact), pack));
  EXPECT_FALSE(ParseHelpPack("3zlp", pack));
  EXPECT_FALSE(LoadHelpPackFile("/nonexistent/mallowscript.help", pack));
}

TEST(HelpPackFile, DamagedFilesFailWithoutReadingOrAllocatingPastThem) {
  const std::string good = WriteHelpPack(Entries(SamplePack()), HelpPackForm::Compact, 100);
  HelpPack pack;
  // Each proper prefix has to fail, including the one that lacks just the last byte.
  for (size_t length = 0; length < good.size(); length++)
    EXPECT_FALSE(ParseHelpPack(good.substr(0, length), pack)) << "cut at " << length;
  // The offsets belong to the first entry of the Compact form, right after the four signature
  // bytes: unpacked size at 4, stored size at 12, name length at 20. The value ~0 - 3 makes a
  // careless sum wrap: 20 plus it gives 16 in 64 bits.
  struct Row {
    const char* Name;
    size_t At, Size;
    uint64_t Value;
  };
  const Row rows[] = {
      {"huge unpacked size", 4, 8, ~uint64_t(0)},
      {"unpacked size just over the cap", 4, 8, MaxHelpEntrySize + 1},
      {"stored size past the end", 12, 8, good.size()},
      {"huge stored size", 12, 8, ~uint64_t(0) - 3},
      {"negative name length", 20, 2, 0xFFFF},
      {"name past the end", 20, 2, 0x7FFF},
  };
  for (const Row& row : rows) {
    // Each row starts from an undamaged copy, so one field at a time is wrong.
    std::string file = good;
    PutNumber(file, row.At, row.Value, row.Size);
    EXPECT_FALSE(ParseHelpPack(file, pack)) << row.Name;
  }
  // A compressed block whose header disagrees with its entry, or has no chunk size.
  size_t block = good.find("1zlb");
  // Asserted, because the writes below are relative to block and would go astray if the marker was
  // not found.
  ASSERT_NE(block, std::string::npos);
  std::string file = good;
  PutNumber(file, block + 8, 12345, 8);
  EXPECT_FALSE(ParseHelpPack(file, pack));
  file = good;
  PutNumber(file, block + 16, 0, 4);
  EXPECT_FALSE(ParseHelpPack(file, pack));
}

TEST(HelpPackFile, PagesOutsideThePageDataAreDropped) {
  HelpPack sample = SamplePack();
  uint32_t size = uint32_t(sample.Data.size());
  // Of these four, one is valid. The first starts at the end but wants a byte, the second wraps in
  // 32 bits (0xFFFFFFF0 + 0x20 = 0x10), the third ends 10 bytes too far, and the last is empty
  // exactly at the end.
  sample.Pages.push_back({"past/end", size, 1});
  sample.Pages.push_back({"wraps/around", 0xFFFFFFF0u, 0x20});
  sample.Pages.push_back({"too/long", 10, size});
  sample.Pages.push_back({"empty/at/end", size, 0});
  HelpPack pack;
  ASSERT_TRUE(ParseHelpPack(WriteHelpPack(Entries(sample), HelpPackForm::Compact), pack));
  // The sample's three pages and the empty one; a bad record costs itself and not the whole pack.
  ASSERT_EQ(pack.Pages.size(), 4u);
  EXPECT_EQ(pack.Pages[3].Name, "empty/at/end");
  // A record cut off inside its text is dropped, the records before it kept.
  std::string contents = HelpContentsBytes(sample.Contents) + std::string("\x01\0\0\0Cut", 7);
  ASSERT_TRUE(ParseHelpPack(WriteHelpPack({contents, "", "", ""}, HelpPackForm::Compact), pack));
  // The sample has two entries. The added record holds a level of 1 and "Cut"; its length of 7
  // leaves out the literal's zero byte, so the text has no end.
  EXPECT_EQ(pack.Contents.size(), 2u);
}

TEST(HelpPackFile, RandomDamageNeverCrashes) {
  const std::string good = WriteHelpPack(Entries(SamplePack()), HelpPackForm::WithReserved, 100);
  std::mt19937 random(33);
  for (int round = 0; round < 20000; round++) {
    std::string file = good;
    // Changes one to four bytes and spares the first four, so that the signature stays valid and
    // the damage reaches the code behind it.
    for (int n = 1 + int(random() % 4); n > 0; n--) file[4 + random() % (file.size() - 4)] = char(random());
    HelpPack pack;
    // Damage may also hit harmless bytes, so a successful parse is no error; the pages it yields
    // must then lie inside the data.
    if (!ParseHelpPack(file, pack)) continue;
    // The sum is formed in 64 bits, as in 32 it could wrap and pass for a small number.
    for (const HelpPageEntry& page : pack.Pages) ASSERT_LE(uint64_t(page.Offset) + page.Length, pack.Data.size());
  }
}
