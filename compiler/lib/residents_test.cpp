// Resident and import files: round trips through the writer, the older layouts,
// the constant kinds, and files cut short at every byte.
#include "base/options.h"
#include "lib/binary_image.h"
#include "lib/descriptors.h"
#include "lib/imports.h"
#include "lib/residents.h"
#include <cstring>
#include <sys/stat.h>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Builds one record set that reaches every section of the file: two structures, seven constants,
// one macro and one prototype. The round-trip test indexes into these lists and the cut-file test
// relies on their totals, so a record added or moved here changes the numbers expected there.
ResidentDeclarations SampleDeclarations() {
  ResidentDeclarations d;
  ResidentStructure point;
  point.Name = "Point", point.Size = 16, point.LargestAlignment = 8, point.AlignValue = 0;
  point.Fields = {{"x", 5, 0, ".l", 0, 4, -1}, {"tag", 8, 0, ".s", 8, 8, -1}};
  ResidentField items{"items", 14, 0, "", 16, 8, -1};
  items.ElementType = 7, items.ElementStructure = "Point", items.DynamicElementSize = 16;
  ResidentField grid{"grid", 15, 0, "", 24, 8, -1};
  // Each dimension is kept as its constant size plus 1, so 4 and 5 stand for the sizes 3 and 4.
  grid.ElementType = 5, grid.DimensionSizes = {4, 5};
  point.Fields.push_back(items), point.Fields.push_back(grid);
  ResidentStructure shape;
  shape.Name = "Shape", shape.Flags = 0x4;
  // The two defaults cover both ways of storing one: the String parameter (8) takes the text "x",
  // and the parameter of type 12 takes the bits of the double 2.0.
  ResidentMethod area{"Area", 12, {{8}, {12}}, {{"x", 0}, {"", 0x4000000000000000ull}}};
  shape.Methods = {area};
  d.Structures = {point, shape};
  // The values need different widths: -5 fits one byte, 300 and -129 need two, 70000 needs four
  // and 1 << 40 needs eight. Their order matters, as the round-trip test expects 1 << 40 at index
  // 3.
  for (int64_t v : {int64_t(300), int64_t(-129), int64_t(70000), int64_t(1) << 40, int64_t(-5)})
    d.Constants.push_back({"N" + std::to_string(v), ResidentConstantKind::Integer, v});
  d.Constants.push_back({"Half", ResidentConstantKind::Double, 0, 0.5});
  d.Constants.push_back({"Text", ResidentConstantKind::String, 0, 0, "hello"});
  d.Macros.push_back({"Twice", 1, {"a"}, {"1"}, "(a)*2"});
  // Two parameters of 8 bytes each give the ParameterSize of 16, in slots 0 and 1. With an
  // OptionalCount of 1, the single default, 7, belongs to the last parameter.
  ResidentPrototype proto{"Callback", 1, 1, 16, 0, {{8, 0, 0, "", 8, 0}, {21, 0, 0, "", 8, 1}}, {{"", 7}}};
  d.Prototypes.push_back(proto);
  return d;
}

TEST(ResidentFiles, WrittenFileReadsBackTheSameDeclarations) {
  std::string image = ResidentFileImage(SampleDeclarations());
  ResidentDeclarations back;
  ASSERT_TRUE(ReadResidentImage(image, back));
  ASSERT_EQ(back.Structures.size(), 2u);
  const ResidentStructure& point = back.Structures[0];
  EXPECT_EQ(point.Fields[2].ElementStructure, "Point");
  EXPECT_EQ(point.Fields[3].DimensionSizes, (std::vector<int32_t>{4, 5}));
  EXPECT_EQ(point.Fields[1].Offset, 8);
  EXPECT_EQ(back.Structures[1].Methods[0].Defaults[0].Text, "x");
  EXPECT_EQ(back.Structures[1].Methods[0].Defaults[1].Bits, 0x4000000000000000ull);
  ASSERT_EQ(back.Constants.size(), 7u);
  EXPECT_EQ(back.Constants[3].Integer, int64_t(1) << 40);
  EXPECT_EQ(back.Constants[5].Double, 0.5);
  EXPECT_EQ(back.Constants[6].Text, "hello");
  EXPECT_EQ(back.Macros[0].Body, "(a)*2");
  EXPECT_EQ(back.Prototypes[0].Parameters[1].Slot, 1);
  EXPECT_EQ(back.Prototypes[0].Defaults[0].Bits, 7u);
  // Comparing the images byte by byte also covers written values that have no check of their own
  // above. Since the writer leaves out resident records, it requires too that ReadResidentImage
  // does not mark what it reads as resident.
  EXPECT_EQ(ResidentFileImage(back), ResidentFileImage(SampleDeclarations()));
}

TEST(ResidentFiles, IntegerConstantsTakeTheSmallestKind) {
  struct Row { int64_t Value; uint8_t Kind; };
  // The rows sit on both sides of the signed-byte limits: 127 and -128 still take kind 0, while
  // -129 already takes kind 1.
  for (Row row : {Row{127, 0}, Row{-128, 0}, Row{300, 1}, Row{-129, 1}, Row{70000, 2}, Row{int64_t(1) << 33, 3}}) {
    ResidentDeclarations d;
    d.Constants.push_back({"C", ResidentConstantKind::Integer, row.Value});
    std::string image = ResidentFileImage(d);
    // The name is searched together with its terminating zero, and the kind is the byte right
    // after it. The explicit length 2 is needed because a string built from the bare literal would
    // stop at the zero.
    size_t name = image.find(std::string("C\0", 2));
    ASSERT_NE(name, std::string::npos);
    EXPECT_EQ(uint8_t(image[name + 2]), row.Kind) << row.Value;
  }
}

TEST(ResidentFiles, CutOrForeignFilesAreRefusedWhole) {
  std::string image = ResidentFileImage(SampleDeclarations());
  for (size_t length = 0; length < image.size(); ++length) {
    ResidentDeclarations back;
    // The complete sample holds 7 + 1 + 1 = 9 constants, macros and prototypes, so a shortened
    // file that still reads must come back with at most 8.
    bool read = ReadResidentImage(image.substr(0, length), back);
    // Only a cut exactly between two sections leaves a readable file.
    if (read) EXPECT_LE(back.Constants.size() + back.Macros.size() + back.Prototypes.size(), 8u);
    // The header takes 12 bytes: a tag, a 4-byte number and the version tag. Anything shorter must
    // be refused.
    EXPECT_TRUE(!read || length >= 12) << length;
  }
  std::string wrong = image;
  wrong[8] = '0';   // "RES0"
  ResidentDeclarations back;
  EXPECT_FALSE(ReadResidentImage(wrong, back));
  std::string huge = image;
  // Offset 16 follows the 12-byte header and the 4-byte section tag. The reader has to hold this
  // length against the bytes that remain before it uses it.
  std::memset(&huge[16], 0xFF, 4);   // SRCT length beyond the file
  EXPECT_FALSE(ReadResidentImage(huge, back));
}

TEST(ResidentFiles, ReadsTheFixedRecordLayoutOfVersionFive) {
  std::string structures, field(32, '\0');
  AppendText(structures, "Old");
  AppendUnsigned(structures, 8, 4);
  AppendUnsigned(structures, 1, 2);
  AppendUnsigned(structures, 0, 1);
  // The four 0xFF bytes from offset 20 form the 32-bit value -1, which must come back as
  // FixedCount.
  field[8] = 5, field[12] = 4, field[16] = 4, field[20] = char(0xFF), field[21] = field[22] = field[23] = char(0xFF);
  field += std::string("v\0.l\0", 5);
  // The length is taken after the two names are appended, so it counts them as well: 32 fixed
  // bytes plus 5 make 37.
  AppendUnsigned(structures, field.size(), 4);
  structures += field;
  std::string image;
  AppendTag(image, "TORV"), AppendUnsigned(image, 0, 4), AppendTag(image, "RES5");
  AppendTag(image, "SRCT"), AppendUnsigned(image, structures.size(), 4);
  image += structures;
  ResidentDeclarations back;
  ASSERT_TRUE(ReadResidentImage(image, back));
  const ResidentField& v = back.Structures[0].Fields[0];
  EXPECT_EQ(v.Name, "v");
  EXPECT_EQ(v.TypeName, ".l");
  EXPECT_EQ(v.Offset, 4);
  EXPECT_EQ(v.FixedCount, -1);
  // None of the numbers stored for the structure itself (8, 1, 0 and the length 37) is 4, so the
  // reader has to derive the alignment from the field.
  EXPECT_EQ(back.Structures[0].LargestAlignment, 4);
}

TEST(ResidentFiles, FolderSkipsTheIgnoredFileAndBindsLaterStructures) {
  // mkdtemp writes the final name over the X characters, so this must be a writable array and not
  // a pointer to a literal.
  char pattern[] = "/tmp/residentsXXXXXX";
  std::string home = std::string(mkdtemp(pattern)) + "/";
  mkdir((home + "residents").c_str(), 0700);
  ResidentDeclarations outer, inner, ignored;
  ResidentStructure box{"Box", 8};
  box.Fields = {{"inside", 7, 0, "Inner", 0, 8, -1}};
  outer.Structures = {box};
  inner.Structures = {ResidentStructure{"Inner", 8}};
  ignored.Constants = {{"Skipped", ResidentConstantKind::Integer, 1}};
  // Each temporary stream is closed at the end of its statement, so the files are complete before
  // the folder is scanned. In name order Box comes before the Inner it refers to, which is why
  // binding has to wait until the whole folder is loaded.
  std::ofstream(home + "residents/a_outer.res", std::ios::binary) << ResidentFileImage(outer);
  std::ofstream(home + "residents/z_inner.res", std::ios::binary) << ResidentFileImage(inner);
  std::ofstream(home + "residents/Skip.res", std::ios::binary) << ResidentFileImage(ignored);
  std::string savedHome = HomeDirectory;
  // The option differs from the file name Skip.res in the case of its letters, so the file is left
  // out only if the comparison ignores case.
  HomeDirectory = home, Options.IgnoreResident = "skip.RES";
  InitLibraryFolderLists();
  InitResidents();
  ScanLibraryFolder("residents/", FolderMode::Residents, 114);
  BindResidents();
  // The globals are put back before the first check, because a failing ASSERT leaves the test at
  // once and later tests would otherwise see the temporary folder.
  HomeDirectory = savedHome, Options.IgnoreResident.clear();
  EXPECT_TRUE(ResidentTables.Constants.empty());
  const ResidentStructure* loaded = FindResidentStructure("box");
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->IsResident);
  EXPECT_EQ(loaded->Fields[0].Structure, FindResidentStructure("Inner"));
  // Two null pointers would also pass the comparison above, so the binding itself needs this
  // check.
  EXPECT_NE(loaded->Fields[0].Structure, nullptr);
  std::system(("rm -rf '" + home + "'").c_str());
}

std::string ImportImage() {
  std::string body;
  AppendText(body, "Device");
  AppendText(body, "Vibrate"), AppendText(body, "navigator.vibrate"), AppendText(body, "Duration, Text$");
  AppendUnsigned(body, 0x1, 4), AppendUnsigned(body, 0, 4);
  AppendUnsigned(body, 16, 2), AppendUnsigned(body, 1, 2), AppendUnsigned(body, 0, 2);
  // The 3 matches the three type codes that follow and the 2 matches the two defaults after them.
  // The defaults belong to the last two parameters: "buzz" to type 8, and the bits of the double
  // 1.5 to type 12.
  AppendUnsigned(body, 3, 2), AppendUnsigned(body, 2, 2);
  body += char(5), body += char(8), body += char(12);
  AppendText(body, "buzz");
  AppendUnsigned(body, 0x3FF8000000000000ull, 8);
  std::string image;
  AppendTag(image, "TORV"), AppendUnsigned(image, 0, 4), AppendTag(image, "IMP1"), AppendTag(image, "PROC");
  AppendUnsigned(image, body.size(), 4);
  return image + body;
}

TEST(ImportFiles, ReadsFunctionsWithDefaultsAndRefusesCutFiles) {
  char pattern[] = "/tmp/importsXXXXXX";
  std::string folder = mkdtemp(pattern), path = folder + "/device.imp";
  std::string image = ImportImage();
  // Unlike a resident file, which may still read when cut between sections, this one has a single
  // section, so no shorter length may yield a function.
  for (size_t length = 0; length < image.size(); ++length) {
    InitImports();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << image.substr(0, length);
    LoadImportFile(path);
    EXPECT_TRUE(ImportListLines().empty()) << length;
  }
  InitImports();
  std::ofstream(path, std::ios::binary | std::ios::trunc) << image;
  LoadImportFile(path);
  ImportedFunction* f = FindImportedFunction("VIBRATE");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->ScriptName, "navigator.vibrate");
  // The image stores no size for this parameter, so 4 has to follow from its type code 5.
  EXPECT_EQ(f->Parameters[0].Size, 4);
  EXPECT_EQ(f->TextDefaults, (std::vector<std::string>{"buzz"}));
  EXPECT_EQ(f->ValueDefaults, (std::vector<uint64_t>{0x3FF8000000000000ull}));
  EXPECT_EQ(ImportListLines(), (std::vector<std::string>{"Vibrate(Duration, Text$)"}));
  std::system(("rm -rf '" + folder + "'").c_str());
}

TEST(ImportFiles, PluginLinesAcceptOnlyTheAddForm) {
  struct Row { const char* Line; bool Accepted; };
  // Accepted lines name one plugin, plain, scoped with a version or as a URL, optionally followed
  // by --variable and a KEY=value pair. The refused ones use another verb, shell characters, a
  // --variable without its pair, an unknown option, or an option where the plugin belongs.
  const Row rows[] = {
      {"cordova plugin add cordova-plugin-device", true},
      {"cordova plugin add @scope/plugin@1.2.3 --variable API_KEY=abc", true},
      {"cordova plugin add https://host/x.git", true},
      {"cordova plugin rm x", false},
      {"cordova plugin add x; rm -rf /", false},
      {"cordova plugin add $(id)", false},
      {"cordova plugin add x --variable", false},
      {"cordova plugin add x --other A=b", false},
      {"cordova plugin add --force", false},
  };
  for (const Row& row : rows) {
    std::vector<std::string> words;
    EXPECT_EQ(SplitPluginLine(row.Line, words), row.Accepted) << row.Line;
  }
}

}  // namespace
