// The packer: round trips of raw streams and blocks, a known stream, and damaged
// input that must fail cleanly.
#include "platform/system/brieflz.h"

#include <gtest/gtest.h>
#include <random>

namespace pl {
namespace {

std::string Sample(size_t size, unsigned seed, int alphabet) {
  std::mt19937 random(seed);
  std::string data;
  while (data.size() < size) {
    if (!data.empty() && random() % 3 == 0) {
      size_t from = random() % data.size();
      data += data.substr(from, 1 + random() % 40);   // repeats give matches
    } else {
      data += char('a' + random() % alphabet);
    }
  }
  return data.substr(0, size);
}

TEST(BriefLz, RoundTripsRawStreams) {
  const std::string samples[] = {
      "", "x", "ab", "aaaa", std::string(100000, '\0'), Sample(5000, 1, 4), Sample(300000, 2, 200),
      "abcabcabcabcabcabcabcabc",
  };
  for (const std::string& data : samples) {
    std::string packed = BriefLzPack(data);
    size_t consumed = 0;
    std::optional<std::string> unpacked = BriefLzUnpack(packed + "trailing", data.size(), &consumed);
    ASSERT_TRUE(unpacked) << data.size();
    EXPECT_EQ(*unpacked, data);
    EXPECT_EQ(consumed, packed.size());
  }
  EXPECT_LT(BriefLzPack(std::string(100000, 'z')).size(), 100u);
}

TEST(BriefLz, UnpacksAKnownStream) {
  // "a", then the tag 0xC000 (stored low byte first): 1 (match), gamma(3) = 1 0
  // for length 5, gamma(2) = 0 0 for the offset's high part; then the offset byte 0
  // (offset 1). That repeats the "a" five times.
  const std::string packed("a\x00\xC0\x00", 4);
  std::optional<std::string> unpacked = BriefLzUnpack(packed, 6);
  ASSERT_TRUE(unpacked);
  EXPECT_EQ(*unpacked, "aaaaaa");
}

TEST(BriefLz, DamagedInputFails) {
  std::string packed = BriefLzPack(Sample(4000, 3, 8));
  EXPECT_FALSE(BriefLzUnpack(packed.substr(0, packed.size() / 2), 4000));   // cut short
  EXPECT_FALSE(BriefLzUnpack(std::string("a\x00\x80\x01", 4), 10));       // offset 2 after one byte
  EXPECT_FALSE(BriefLzUnpack("", 1));
  EXPECT_FALSE(BriefLzUnpack(packed, 4001));                                 // claims too much
}

TEST(BriefLz, BlocksRoundTripAcrossChunks) {
  std::string data = Sample(10000, 4, 30);
  std::string block = PackBlock(data, 1024);
  EXPECT_EQ(block.substr(0, 4), "1zlb");
  EXPECT_EQ(*UnpackBlock(block), data);
  EXPECT_EQ(*UnpackBlock(PackBlock("")), "");
  EXPECT_FALSE(UnpackBlock("2zlb" + block.substr(4)));
  EXPECT_FALSE(UnpackBlock(block.substr(0, block.size() - 10)));
  std::string huge = block;
  huge[15] = '\x7F';   // an absurd unpacked size must fail, not allocate
  EXPECT_FALSE(UnpackBlock(huge));
}

}  // namespace
}  // namespace pl
