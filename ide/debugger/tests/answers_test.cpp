// The binary answers of a debugged program read through the bounded payload
// reader: well-formed answers give their entries; truncated ones, counts past
// the end, texts without their terminator and values cut short give the
// entries that end inside the payload and nothing after them.
#include <gtest/gtest.h>

#include "debugger/answers.h"
#include "debugger/debugger.h"
#include "debugger/payload.h"

namespace {

// Low byte first, as the reader expects: Long(5) is the bytes 5, 0, 0, 0. The cast to unsigned
// makes the shifts of a negative value plain bit moves.
std::string Long(int32_t value) {
  std::string bytes(4, '\0');
  for (int k = 0; k < 4; k++) bytes[size_t(k)] = char(uint32_t(value) >> (8 * k));
  return bytes;
}

// The low half comes first, so a 32-bit read of Quad(5) sees 5 and then 0.
std::string Quad(int64_t value) { return Long(int32_t(value)) + Long(int32_t(value >> 32)); }
std::string Text8(const std::string& text) { return text + std::string(1, '\0'); }
// Holds for ASCII only: each character becomes its own byte and a zero byte, and two zero bytes
// end the text.
std::string Utf16(const std::string& ascii) {
  std::string bytes;
  for (char c : ascii) bytes += std::string{c, '\0'};
  return bytes + std::string(2, '\0');
}
std::string Byte(int value) { return std::string(1, char(value)); }

TEST(PayloadReader, FieldsEndInsideTheBlock) {
  // One field for each read below, in the same order. The quad has only bit 40 set, so a reader
  // that dropped the upper half would return 0.
  std::string data = Byte(7) + Long(-2) + Quad(1LL << 40) + Text8("caf\xe9") + Utf16("hi") + Text8("end");
  PayloadReader reader(data);
  EXPECT_EQ(reader.Byte(), 7);
  EXPECT_EQ(reader.Long(), -2);
  EXPECT_EQ(reader.PointerSized(true), 1LL << 40);
  EXPECT_EQ(reader.Text8(), "caf\xc3\xa9") << "8-bit texts are one character per byte";
  EXPECT_EQ(reader.TextUtf16(), "hi");
  EXPECT_EQ(reader.TextUtf8(), "end");
  EXPECT_TRUE(reader.Ok());
  EXPECT_TRUE(reader.AtEnd());

  struct Case {
    const char* what;
    std::string data;
    std::function<void(PayloadReader&)> read;
  };
  // Each payload ends before its field does. The texts with zero bytes inside are built with an
  // explicit length, as a plain literal would end at the first zero. In the map case the size and
  // the key flag are whole, but the key has one byte of its first two-byte character.
  std::vector<Case> spent = {
      {"a long past the end", "\x01\x02\x03", [](PayloadReader& r) { r.Long(); }},
      {"a quad past the end", Long(5), [](PayloadReader& r) { r.PointerSized(true); }},
      {"an unterminated 8-bit text", "abc", [](PayloadReader& r) { r.Text8(); }},
      {"a UTF-16 text with half a terminator", std::string("a\0\0", 3), [](PayloadReader& r) { r.TextUtf16(); }},
      {"a string value without its terminator", std::string("a\0b\0", 4), [](PayloadReader& r) { r.Value(TypeString, false); }},
      {"a double cut short", Long(1), [](PayloadReader& r) { r.Value(TypeDouble, false); }},
      {"a map value whose key is cut", Long(3) + Byte(1) + "k", [](PayloadReader& r) { r.Value(TypeMap, false); }},
  };
  for (const Case& c : spent) {
    PayloadReader r(c.data);
    c.read(r);
    EXPECT_FALSE(r.Ok()) << c.what;
    EXPECT_EQ(r.Byte(), 0) << c.what << ": a spent reader reads nothing more";
  }
  // The null pointer comes with a size of 100, so a reader that trusted the size alone would read
  // from address zero.
  PayloadReader empty(nullptr, 100);
  EXPECT_EQ(empty.Long(), 0);
  EXPECT_FALSE(empty.Ok()) << "no bytes, whatever size is named";
}

TEST(Answers, WellFormedTruncatedAndLying) {
  // Each entry is a name and a module, and the module may be empty, so an empty text must not be
  // taken for the end of the table.
  std::string procedures = Text8("Calc") + Text8("") + Text8("Draw") + Text8("Gfx");
  auto table = ReadProcedureTable(procedures, 2);
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[1].Name, "Draw");
  EXPECT_EQ(table[1].Module, "Gfx");
  EXPECT_EQ(ReadProcedureTable(procedures, 1000).size(), 2u) << "a count past the end";
  EXPECT_EQ(ReadProcedureTable(procedures, -5).size(), 0u) << "a negative count";
  // The cut removes the zero byte after Gfx. The second entry then has a name but no complete
  // module and is dropped whole.
  EXPECT_EQ(ReadProcedureTable(procedures.substr(0, procedures.size() - 1), 2).size(), 1u) << "an unterminated last text";

  // Watch list: a long, an entry without a value (it takes no value bytes), a string.
  std::string watch = Byte(TypeLong) + Byte(1) + Byte(1) + Long(-1) + Text8("x") + Long(42) +
                      Byte(TypeDouble) + Byte(3) + Byte(0) + Long(0) + Text8("gone") +
                      Byte(TypeString) + Byte(1) + Byte(1) + Long(-1) + Text8("s$") + Utf16("ok");
  // An entry is a type byte, another byte, a flag telling whether a value follows, the procedure
  // as a long, the name and then the value. If the second entry's missing value were read anyway,
  // the third entry would start at the wrong byte.
  auto entries = ReadWatchList(watch, 3, false);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].Name, "x");
  EXPECT_EQ(DebuggerValueText(entries[0].Type, reinterpret_cast<const uint8_t*>(entries[0].Value.data()), entries[0].Value.size(), false, false), "42");
  EXPECT_FALSE(entries[1].HasValue);
  EXPECT_EQ(entries[1].Procedure, 0);
  EXPECT_EQ(entries[2].Name, "s$");
  EXPECT_EQ(entries[2].Value, Utf16("ok"));
  // Three bytes less leave "ok" without its terminator and without the high byte of the k, so only
  // the first two entries remain.
  EXPECT_EQ(ReadWatchList(watch.substr(0, watch.size() - 3), 3, false).size(), 2u) << "a value without its terminator";

  // Globals: names, then values; locals carry their value.
  std::string names = Byte(TypeLong) + Byte(0) + Byte(1) + Long(0) + Text8("a") + Text8("m") +
                      Byte(TypeStructure) + Byte(0) + Byte(1) + Long(0) + Text8("p") + Text8("");
  auto globals = ReadGlobalNames(names, 2);
  ASSERT_EQ(globals.size(), 2u);
  EXPECT_EQ(globals[0].Module, "m");
  // Five bytes hold the three single bytes and half of the long that follows them.
  EXPECT_EQ(ReadGlobalNames(names.substr(0, 5), 2).size(), 0u) << "a level cut short";
  // The quad has only four of its eight bytes, while the complete long before it is kept.
  auto values = ReadGlobalValues(Byte(TypeLong) + Long(7) + Byte(TypeQuad) + Long(1), 2, false);
  EXPECT_EQ(values.size(), 1u) << "a quad cut short drops that entry";
  std::string locals = Byte(TypeLong | 64) + Byte(0) + Byte(3) + Long(0) + Text8("i") + Long(3);
  auto local = ReadLocalVariables(locals, 1, false);
  ASSERT_EQ(local.size(), 1u);
  EXPECT_EQ(local[0].Type, TypeLong) << "bit 6 is cleared";

  // Containers: arrays, linked lists with pointer-size numbers, maps with an optional key.
  auto arrays = ReadArrays(Text8("a") + Text8("") + Text8("10") + Byte(TypeLong) + Byte(1), 1);
  ASSERT_EQ(arrays.size(), 1u);
  EXPECT_EQ(arrays[0].Dimensions, "10");
  auto lists = ReadLinkedLists(Text8("l") + Text8("") + Byte(TypeLong) + Byte(1) + Quad(5) + Quad(-1), 1, true);
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].Size, 5);
  EXPECT_EQ(lists[0].Current, -1);
  // The same bytes read with 4-byte numbers give 5 and 0, the two halves of the first quad. The
  // second quad is left over and does not cost the entry.
  EXPECT_EQ(ReadLinkedLists(Text8("l") + Text8("") + Byte(TypeLong) + Byte(1) + Quad(5) + Quad(-1), 1, false).size(), 1u)
      << "a 32-bit program's numbers are 4 bytes";
  // The byte after the size tells whether a current key follows. The second map has a 0 there and
  // ends without any key bytes.
  auto maps = ReadMaps(Text8("m") + Text8("") + Byte(TypeLong) + Byte(1) + Long(2) + Byte(1) + Utf16("key") +
                       Text8("n") + Text8("") + Byte(TypeLong) + Byte(1) + Long(-1) + Byte(0), 2, false);
  ASSERT_EQ(maps.size(), 2u);
  EXPECT_EQ(maps[0].CurrentKey, "key");
  EXPECT_FALSE(maps[1].HasCurrent);

  // Call stack, counts and text lists.
  auto frames = ReadCallStack(Long(1 << 20 | 4) + Utf16("Calc(1)") + Long(7), 2);
  // A frame is a line ID and a UTF-16 text. The lone 7 is a line ID with nothing after it, so it
  // gives no frame.
  ASSERT_EQ(frames.size(), 1u) << "the second frame's text is missing";
  EXPECT_EQ(frames[0].Text, "Calc(1)");
  // Nine bytes hold two whole longs and one byte of a third, which is dropped although the count
  // says 3.
  EXPECT_EQ(ReadCallCounts(Long(3) + Long(9) + "\x01", 3), (std::vector<int32_t>{3, 9}));
  EXPECT_EQ(ReadTextList(Text8("a") + Text8("b") + "c", 3), (std::vector<std::string>{"a", "b"}));
}

TEST(Answers, ArrayViews) {
  // After the array's name come pairs of an index text and a value, here one byte each. The index
  // goes between the parentheses of the name, so "a()" and "2" give "a(2)".
  std::string bytes = Utf16("a()") + Text8("0") + Byte(7) + Text8("1") + Byte(8) + Text8("2") + Byte(9);
  ArrayView array = ReadArrayView(bytes, 17, TypeByte, false);
  EXPECT_EQ(array.Name, "a()");
  ASSERT_EQ(array.Rows.size(), 3u);
  EXPECT_EQ(array.Rows[2].Name, "a(2)");
  EXPECT_EQ(array.Rows[2].Value, Byte(9));
  EXPECT_EQ(ReadArrayView(bytes + Text8("3"), 17, TypeByte, false).Rows.size(), 3u) << "an element without its value";

  // The field table lists a type, a byte, a long and a name per field, and a byte of 255 ends it.
  std::string fields = Byte(TypeLong) + Byte(0) + Long(1) + Text8("x") + Byte(TypeLong) + Byte(0) + Long(1) + Text8("y") + Byte(255);
  // Each element is a number followed by its field values: element 3 holds 10 and 20, element 4
  // holds 11 and 21. Every element gives a row of its own and one row per field, so 2 * 3 = 6.
  std::string points = Utf16("Items()") + fields + Long(3) + Long(10) + Long(20) + Long(4) + Long(11) + Long(21);
  ArrayView list = ReadArrayView(points, 19, TypeStructure, false);
  ASSERT_EQ(list.Rows.size(), 6u) << "each element with its two fields";
  EXPECT_EQ(list.Rows[0].Name, "Items(:3:)");
  EXPECT_EQ(list.Rows[0].Type, TypeStructure);
  EXPECT_EQ(list.Rows[2].Name, "y");
  EXPECT_EQ(list.Rows[2].Level, 1);
  // The cut takes half of the 21. The whole second element goes with it, its own row and its
  // complete x included, which leaves the three rows of the first.
  EXPECT_EQ(ReadArrayView(points.substr(0, points.size() - 2), 19, TypeStructure, false).Rows.size(), 3u)
      << "a field cut short drops its element";
  EXPECT_TRUE(ReadArrayView(Utf16("Items()") + fields.substr(0, fields.size() - 1), 19, TypeStructure, false).Rows.empty())
      << "a field table without its end";
  // The payload has no field table after the name, so taking the pointer type for a plain
  // structure would read the index text as fields.
  ArrayView pointers = ReadArrayView(Utf16("p()") + Text8("0") + Quad(5), 17, TypeStructure | TypePointer, true);
  EXPECT_FALSE(pointers.IsStructure) << "a pointer element is one row";
  EXPECT_EQ(pointers.Rows.size(), 1u);
  ArrayView map = ReadArrayView(Utf16("m()") + Utf16("k") + Long(1), 21, TypeLong, false);
  ASSERT_EQ(map.Rows.size(), 1u);
  EXPECT_EQ(map.Rows[0].Name, "m(\"k\")");
}

}  // namespace
