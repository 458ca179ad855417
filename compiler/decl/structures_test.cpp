// Structures made from resident records: the standby texts of fields and
// methods (pseudotype suffixes, unions, pointer and array fields), which source
// declarations cannot all produce.
#include "decl/structures.h"
#include "lib/residents.h"
#include <gtest/gtest.h>

namespace {

// Installs resident structures for one test and takes them away again.
class ResidentStructures : public ::testing::Test {
 protected:
  // Call this once per test: a second call would overwrite the saved tables with the first call's
  // structures. A test that never calls it would have TearDown install an empty saved_.
  void Load(std::deque<ResidentStructure> structures) {
    saved_ = ResidentTables;
    ResidentTables.Structures = std::move(structures);
    InitStructures();
  }
  void TearDown() override {
    ResidentTables = saved_;
    // Lookups follow the restored tables only after this second pass.
    InitStructures();
  }

 private:
  ResidentDeclarations saved_;
};

ResidentField Field(const char* name, uint8_t type, const char* typeName, int32_t offset, int32_t size) {
  ResidentField f;
  f.Name = name, f.TypeCode = type, f.TypeName = typeName, f.Offset = offset, f.ElementSize = size;
  return f;
}

TEST_F(ResidentStructures, MethodLinesShowParameterSuffixes) {
  ResidentStructure shape;
  shape.Name = "IText", shape.Flags = 0x4;
  ResidentMethod put{"Put", 0x1, {}, {}};
  // The parameters get no names here, so the expected line letters them by position, a to j.
  for (uint8_t type : {16, 17, 18, 19, 20, 5, 3, 8, 21, 25}) put.Parameters.emplace_back().TypeCode = type;
  shape.Methods = {put, {"Size", 0x2, {}, {}}};
  Load({shape});
  // Lower case finds "IText" too. Codes 5 (f) and 8 (h) show no suffix.
  EXPECT_EQ(InterfaceMethodLines("itext"),
            (std::vector<std::string>{"Put.s(a.p-ascii, b.p-unicode, c.p-bstr, d.p-utf8, e.p-variant, f, g.w, h, i.i, j.u)",
                                      "Size.f()"}));
  EXPECT_EQ(StructureFieldLines("IText"), InterfaceMethodLines("IText"));
  EXPECT_EQ(StructureListLines(true), std::vector<std::string>{"IText"});
}

TEST_F(ResidentStructures, FieldLinesShowUnionsPointersAndArrays) {
  ResidentStructure s;
  s.Name = "Rec", s.Size = 24;
  ResidentField next = Field("next", 21, "Rec", 16, 8);
  // This is FieldPointerOrByName, which puts the '*' before the name.
  next.FieldFlags = 1;
  ResidentField cells = Field("cells", 3, ".w", 8, 2);
  // Four elements of 2 bytes fill offsets 8 to 15, so next starts at 16.
  cells.FixedCount = 4;
  // No field is marked as a union member: b and c share offset 4, and that overlap alone yields
  // the StructureUnion block.
  s.Fields = {Field("a", 5, ".l", 0, 4), Field("b", 9, ".f", 4, 4), Field("c", 5, ".l", 4, 4), cells, next};
  Load({s});
  EXPECT_EQ(StructureFieldLines("rec"), (std::vector<std::string>{"a.l", "StructureUnion", "    b.f", "    c.l",
                                                                  "EndStructureUnion", "cells.w[4]", "*next.Rec"}));
  EXPECT_TRUE(StructureFieldLines("Missing").empty());
  // "Rec" exists but lacks the interface flag, so it has no method lines.
  EXPECT_TRUE(InterfaceMethodLines("Rec").empty());
}

TEST(TypeSuffixTexts, LongIsLeftOutOnRequest) {
  EXPECT_EQ(TypeSuffixText(5, true), "");
  EXPECT_EQ(TypeSuffixText(5, false), ".l");
  // Code 8 has no suffix even when longs keep theirs.
  EXPECT_EQ(TypeSuffixText(8, false), "");
  EXPECT_EQ(TypeSuffixText(17, false), ".p-unicode");
}

}  // namespace
