// The register layout and values: the cap of 36 registers, layouts that lie
// about their payload, value slots and notes, and the value texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debugger/registers.h"

namespace {

std::string Word(int value) { return std::string{char(value & 255), char(value >> 8)}; }
std::string Text(const std::string& text) { return text + std::string(1, '\0'); }
std::string Quad(int64_t value) {
  std::string bytes;
  for (int k = 0; k < 8; k++) bytes += char(uint64_t(value) >> (8 * k));
  return bytes;
}

TEST(Registers, Layout) {
  auto layout = ReadRegisterLayout(Word(0) + Word(0x8002) + Word(1) + Text("RAX") + Text("RIP") + Text("RSP"), 3);
  ASSERT_EQ(layout.size(), 3u);
  EXPECT_EQ(layout[1].Name, "RIP");
  EXPECT_EQ(layout[1].Slot(), 2);
  EXPECT_TRUE(layout[1].HasNote());
  EXPECT_FALSE(layout[2].HasNote());

  std::string many;
  for (int k = 0; k < 40; k++) many += Word(k);
  for (int k = 0; k < 40; k++) many += Text("R" + std::to_string(k));
  auto capped = ReadRegisterLayout(many, 40);
  ASSERT_EQ(capped.size(), 36u) << "no more rows than the window has";
  EXPECT_EQ(capped[35].Name, "R35") << "the names follow all 40 flag words";
  struct Lie {
    const char* name;
    std::string data;
    int count;
  } lies[] = {
      {"names missing", Word(0) + Word(1) + Text("A"), 2},
      {"flag words cut", Word(0) + "\x01", 2},
      {"unterminated name", Word(0) + "RAX", 1},
      {"count far past the data", Word(0) + Text("A"), 100000},
      {"negative count", Word(0) + Text("A"), -1},
  };
  for (const Lie& lie : lies) EXPECT_TRUE(ReadRegisterLayout(lie.data, lie.count).empty()) << lie.name;
}

TEST(Registers, Values) {
  auto layout = ReadRegisterLayout(Word(1) + Word(0x8000) + Word(7) + Text("A") + Text("B") + Text("C"), 3);
  auto values = ReadRegisterValues(Quad(-1) + Quad(255) + Quad(3) + Text("flags ZF"), layout, true, false);
  EXPECT_EQ(values[0].Value, "255") << "register A reads slot 1";
  EXPECT_EQ(values[1].Value, "-1");
  EXPECT_EQ(values[1].Note, "(flags ZF)");
  EXPECT_EQ(values[2].Value, "") << "slot 7 is past the values";
  auto cut = ReadRegisterValues(Quad(5), layout, true, false);
  EXPECT_EQ(cut[1].Value, "5");
  EXPECT_EQ(cut[0].Value, "") << "slot 1 was not sent";
  EXPECT_EQ(cut[1].Note, "");

  struct Row {
    int64_t value;
    bool is64Bit, isHex;
    const char* text;
  } rows[] = {{255, false, true, "$000000FF"},  {-1, true, true, "$FFFFFFFFFFFFFFFF"}, {255, false, false, "255"},
              {-1, true, false, "-1"},         {0xFFFFFFFF, false, false, "-1"},     {-1, false, true, "$FFFFFFFF"}};
  for (const Row& row : rows) EXPECT_EQ(RegisterValueText(row.value, row.is64Bit, row.isHex), row.text) << row.text;
}

}  // namespace
