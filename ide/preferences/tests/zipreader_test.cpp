// The in-memory ZIP reader against valid, refused, truncated and mutated archives.
#include "zipreader.h"

#include <gtest/gtest.h>

#include <random>

#include "testfiles.h"

namespace {

// Reads archives made by ZipBuilder in two steps: ReadZipDirectory fills a list and returns its
// length, then InflateZipEntry gives the data of one entry or nothing. Entries point into the
// archive's buffer, so that buffer must outlive the list and stay unchanged. Tests that only care
// which entries are accepted compare names in archive order.
std::vector<std::string> Names(const std::vector<uint8_t>& archive) {
  std::vector<ZipEntry> list;
  ReadZipDirectory(archive.data(), archive.size(), list);
  std::vector<std::string> names;
  for (const ZipEntry& entry : list) names.push_back(entry.Name);
  return names;
}

TEST(ZipReader, ListsAndInflatesStoredAndDeflatedEntries) {
  ZipBuilder zip;
  zip.Add("a/stored.txt", "plain bytes", false);
  zip.Add("deflated.txt", std::string(5000, 'x') + "end");
  // The comment follows the end record, so the reader can't expect that record in the very last
  // bytes.
  auto archive = zip.Build("an archive comment");
  std::vector<ZipEntry> list;
  ASSERT_EQ(ReadZipDirectory(archive.data(), archive.size(), list), 2);
  EXPECT_EQ(list[0].Name, "a/stored.txt");
  auto stored = InflateZipEntry(list[0]);
  auto deflated = InflateZipEntry(list[1]);
  ASSERT_TRUE(stored && deflated);
  EXPECT_EQ(std::string(stored->begin(), stored->end()), "plain bytes");
  EXPECT_EQ(deflated->size(), 5003u);
}

TEST(ZipReader, SkipsEntriesOutsideTheSubset) {
  ZipBuilder zip;
  zip.Add("empty.txt", "", false);
  zip.Add("folder/", "", false);
  // The data is still plain deflate; only the method field says 9, so the refusal must come from
  // that field.
  zip.Add({"deflate64", "data", true, 20, 9});
  zip.Add({"bzip2", "data", true, 20, 12});
  zip.Add({"zip64", "data", true, 45});
  // The limit is exclusive: 3145728 bytes are refused, 3145727 are listed.
  zip.Add("too-big", std::string(3 * 1024 * 1024, 'a'));
  zip.Add("just-fits", std::string(3 * 1024 * 1024 - 1, 'a'));
  zip.Add("kept", "data");
  EXPECT_EQ(Names(zip.Build()), (std::vector<std::string>{"just-fits", "kept"}));
}

TEST(ZipReader, RefusesArchivesThatDoNotStartWithAnEntry) {
  ZipBuilder zip;
  zip.Add("kept", "data");
  auto archive = zip.Build();
  // Moves everything by four bytes, so the stored offsets no longer match either.
  archive.insert(archive.begin(), {'j', 'u', 'n', 'k'});
  EXPECT_TRUE(Names(archive).empty());
  std::vector<ZipEntry> list;
  EXPECT_EQ(ReadZipDirectory(archive.data(), 3, list), 0);
}

TEST(ZipReader, AlteredCrcListsTheEntryButGivesNoData) {
  ZipBuilder zip;
  // The -1 keeps method 8; 12345 replaces the CRC in both headers. The mismatch shows only once
  // the data is inflated.
  zip.Add({"bad", "some data", true, 20, -1, 12345});
  auto archive = zip.Build();
  std::vector<ZipEntry> list;
  ASSERT_EQ(ReadZipDirectory(archive.data(), archive.size(), list), 1);
  EXPECT_FALSE(InflateZipEntry(list[0]));
}

// Every prefix and thousands of byte mutations of a real archive must be read
// without touching memory outside the buffer (run under a sanitizer to see it).
TEST(ZipReader, SurvivesTruncatedAndMutatedArchives) {
  ZipBuilder zip;
  zip.Add("one.png", std::string(300, 'p'));
  zip.Add("two.txt", "two", false);
  const auto archive = zip.Build("comment");
  std::vector<ZipEntry> list;
  for (size_t size = 0; size < archive.size(); size++) {
    // A copy of exactly this size lets a sanitizer catch a read just one byte past the end.
    std::vector<uint8_t> prefix(archive.begin(), archive.begin() + long(size));
    // The list is reused, so each call must discard old entries, which would point into a freed
    // buffer.
    ReadZipDirectory(prefix.data(), prefix.size(), list);
    for (const ZipEntry& entry : list) InflateZipEntry(entry);
  }
  // The fixed seed repeats the same mutations on every run, so a failure can be reproduced.
  std::mt19937 random(7);
  for (int round = 0; round < 20000; round++) {
    std::vector<uint8_t> copy = archive;
    for (int i = 0; i < 4; i++) copy[random() % copy.size()] = uint8_t(random());
    ReadZipDirectory(copy.data(), copy.size(), list);
    for (const ZipEntry& entry : list) {
      // Checked before inflating, which reads from this range. The inflated result is ignored, as
      // damaged data may rightly give none.
      ASSERT_GE(entry.Data, copy.data());
      ASSERT_LE(entry.Data + entry.CompressedSize, copy.data() + copy.size());
      InflateZipEntry(entry);
    }
  }
}

}  // namespace
