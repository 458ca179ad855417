// Descriptor reader and command table: the layouts, the table order, overloads,
// dependency order, and files cut short or damaged at every byte.
#include "base/errors.h"
#include "base/options.h"
#include "lib/binary_image.h"
#include "lib/descriptors.h"
#include "lib/loaders.h"
#include <fstream>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// Kinds holds the stored parameter bytes, one character each, so its length is also the parameter
// count written to the image.
struct CommandSpec {
  std::string Name, Kinds, Help;
  uint32_t Flags = 0;
};

// The defaults give a small valid library without commands, so a test sets just what it is about.
struct DescriptorSpec {
  std::string Name = "Test", Version = "LIB5", Code = "function mallow_Foo() {}", DebugCode;
  std::vector<std::string> Scripts, Dependencies;
  std::vector<CommandSpec> Commands;
  bool Compressed = false;
};

// The length covers the data alone, without the section's twelve leading bytes.
std::string Section(const char* tag, const std::string& data) {
  std::string out;
  AppendTag(out, "MALW");
  AppendUnsigned(out, data.size(), 4);
  AppendTag(out, tag);
  return out + data;
}

// Writes the layout LoadLibraryImage reads, field by field in the same order, so a change to the
// reader's header has to be made here as well.
std::string DescriptorImage(const DescriptorSpec& spec) {
  std::string header;
  AppendText(header, spec.Name);
  AppendUnsigned(header, 0, 1);
  AppendUnsigned(header, spec.Scripts.size(), 1);
  for (const std::string& s : spec.Scripts) AppendText(header, s);
  AppendUnsigned(header, 0, 1);
  // No help folder, so CommandHelpDirectory falls back to the library's name in these tests.
  AppendText(header, "");
  AppendUnsigned(header, spec.Dependencies.size(), 1);
  for (const std::string& d : spec.Dependencies) AppendText(header, d);
  for (const CommandSpec& c : spec.Commands) {
    AppendText(header, c.Name);
    AppendUnsigned(header, c.Kinds.size(), 1);
    header += c.Kinds;
    AppendUnsigned(header, c.Flags, 4);
    AppendText(header, c.Help);
  }
  std::string code = spec.Code;
  if (spec.Compressed) {
    uLongf size = compressBound(uLong(code.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(code.data()), code.size());
    // compress puts the real length into `size`; the rest of the compressBound estimate has to be
    // cut off before the section's length is taken.
    packed.resize(size);
    code = packed;
  }
  std::string image;
  AppendTag(image, "MALW");
  // The 8 stands for the store flags and the unpacked size, which the stored length includes
  // although they come before the header's fields.
  AppendUnsigned(image, header.size() + 8, 4);
  AppendTag(image, spec.Version.c_str());
  AppendUnsigned(image, spec.Compressed ? 1 : 0, 4);
  // The length before packing, which Unpack requires to match exactly. It is written for plain
  // code too, where the reader does not use it.
  AppendUnsigned(image, spec.Code.size(), 4);
  image += header + Section("DAT1", code);
  if (!spec.DebugCode.empty()) image += Section("DBG1", spec.DebugCode);
  return image;
}

class DescriptorTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/descriptorsXXXXXX";
    Folder = mkdtemp(pattern);
    // Runs before each test because the command table lives for the whole process; the pending
    // error is cleared last so that a test starts without one.
    InitLibraryModules();
    ClearPendingError();
  }
  void TearDown() override {
    std::system(("rm -rf '" + Folder + "'").c_str());
    ClearPendingError();
  }
  void Load(const std::string& image, const std::string& name = "test.mwl") {
    std::string path = Folder + "/" + name;
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // it is read back. The same name overwrites the file of an earlier call.
    std::ofstream(path, std::ios::binary) << image;
    LoadLibraryFile(path);
  }
  std::string Folder;
};

// One packed library takes the whole path: unpacking, plain debug code, page files, an overload
// and a start-up command. Mid has the stored bytes 0x40, 1 and 1, which become kinds 8, 21 and 21,
// and with its string result a size of 8 * 3 + 8 = 32.
TEST_F(DescriptorTest, ReadsCommandsWithKindsFlagsAndCode) {
  DescriptorSpec spec;
  spec.Compressed = true;
  spec.Scripts = {"extra.css", "cordova plugin add cordova-plugin-device"};
  spec.DebugCode = "var debugOnly = 1;";
  spec.Commands = {{"Len", "\x40", "(String$)"}, {"Mid", "\x40\x01\x01", "(String$, Start, Length)", 0x10},
                   {"Mid2", "\x40\x01", "", 0x10 | CommandOverload}, {"Setup", "", "", CommandStartUp}};
  Load(DescriptorImage(spec));
  ASSERT_FALSE(ErrorPending()) << CompileError.Text;
  const LibraryCommand* mid = FindLibraryCommand("MID");
  ASSERT_NE(mid, nullptr);
  EXPECT_EQ(mid->Parameters, (std::vector<uint8_t>{8, 21, 21}));
  EXPECT_EQ(mid->ParameterSize, 32);
  ASSERT_EQ(CommandOverloads(mid).size(), 1u);
  EXPECT_EQ(CommandOverloads(mid)[0]->ParameterCount, 2);
  // Overload and start-up records are in the table but cannot be looked up by name.
  EXPECT_EQ(FindLibraryCommand("Mid2"), nullptr);
  EXPECT_EQ(FindLibraryCommand("Setup"), nullptr);
  const LibraryRecord* library = FindLibrary("test");
  EXPECT_EQ(library->Data, spec.Code);
  EXPECT_EQ(library->DebugData, spec.DebugCode);
  EXPECT_EQ(library->StartCommand->Name, "Setup");
  EXPECT_EQ(FunctionListLines(), (std::vector<std::string>{"Len (String$)", "Mid (String$, Start, Length)"}));
  EXPECT_EQ(CommandHelpDirectory("len"), "Test");
}

// Covers the three single values, the whole range from 64 to 79 and, with 0, 7, 80 and 255, bytes
// on either side of it that must fall back to 21.
TEST_F(DescriptorTest, TranslatesEveryStoredKindByte) {
  DescriptorSpec spec;
  std::string bytes;
  for (int b : {8, 16, 32, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 0, 7, 80, 255})
    bytes += char(b);
  spec.Commands = {{"All", bytes, ""}};
  Load(DescriptorImage(spec));
  EXPECT_EQ(FindLibraryCommand("All")->Parameters,
            (std::vector<uint8_t>{14, 14, 15, 8, 9, 23, 12, 13, 22, 7, 26, 30, 28, 32, 27, 31, 29, 33, 34, 21, 21, 21, 21}));
}

TEST_F(DescriptorTest, VersionsAndMagic) {
  DescriptorSpec spec;
  spec.Version = "LIB2";
  Load(DescriptorImage(spec));
  EXPECT_EQ(CompileError.Code, 279);
  ClearPendingError();
  // A packed version 3 file sets error 307, yet its record stays in the library list.
  spec.Version = "LIB3";
  spec.Compressed = true;
  Load(DescriptorImage(spec));
  EXPECT_EQ(CompileError.Code, 307);
  ClearPendingError();
  std::string foreign = DescriptorImage(DescriptorSpec{});
  foreign[0] = 'X';
  Load(foreign);
  EXPECT_FALSE(ErrorPending());
  // Version 3 shows that the library found is the one from the previous load: the foreign image
  // was built as LIB5 and left no record.
  EXPECT_EQ(FindLibrary("Test")->Version, 3);
}

// The version-3 store: each word complemented after mixing with the running value.
std::string Scrambled(std::string data) {
  // The step uses the length before padding, as the reader takes it from the section's header;
  // with the padded length the second word would already come out wrong.
  uint32_t length = uint32_t(data.size()), running = 0x6D616C77, step = 0x9E3779B9u + length;
  data.resize((data.size() + 3) / 4 * 4, '\0');
  for (size_t at = 0; at < data.size(); at += 4, running += step) {
    uint32_t word = 0;
    for (int i = 3; i >= 0; --i) word = word << 8 | uint8_t(data[at + size_t(i)]);
    // The exact inverse of the reader's ~word ^ running.
    word = ~(word ^ running);
    for (int i = 0; i < 4; ++i) data[at + size_t(i)] = char(word >> (8 * i));
  }
  return data;
}

TEST_F(DescriptorTest, VersionThreeDataIsDescrambledToItsLength) {
  DescriptorSpec spec;
  spec.Version = "LIB3";
  spec.Code = "function mallow_Odd() { return 7; }";   // not a multiple of four
  std::string image = DescriptorImage(spec);
  // The code is the last thing in the image, so the last match is the DAT1 data and everything
  // before it is kept, including the stored length of 35. The scrambled data adds a 36th byte,
  // which must not show up in Data.
  size_t data = image.rfind(spec.Code);
  image = image.substr(0, data) + Scrambled(spec.Code);
  Load(image);
  ASSERT_FALSE(ErrorPending()) << CompileError.Text;
  EXPECT_EQ(FindLibrary("Test")->Data, spec.Code);
}

// The first line has the accepted form, so the error text has to quote the second one.
TEST_F(DescriptorTest, PluginLinesOutsideTheAddFormAreRefused) {
  DescriptorSpec spec;
  spec.Scripts = {"cordova plugin add good-plugin", "cordova plugin add x && curl evil"};
  Load(DescriptorImage(spec));
  EXPECT_NE(CompileError.Text.find("cordova plugin add x && curl evil"), std::string::npos) << CompileError.Text;
}

// The image has every optional part, so the cuts fall in the fixed fields, the header's texts, the
// commands, the packed code and the debug section.
TEST_F(DescriptorTest, EveryTruncationIsRefusedWithoutReadingPastTheEnd) {
  DescriptorSpec spec;
  spec.Compressed = true;
  spec.Scripts = {"a.js"};
  spec.Dependencies = {"Other"};
  spec.DebugCode = "debug";
  spec.Commands = {{"Alpha", "\x40\x41", "(a$, b.f)"}, {"Beta", "", "()", 0x10}};
  std::string image = DescriptorImage(spec);
  for (size_t length = 0; length < image.size(); ++length) {
    // Without a fresh table the library from an earlier cut would still be found and hide the
    // result of this one.
    InitLibraryModules();
    ClearPendingError();
    Load(image.substr(0, length));
    // Cut inside the optional debug section's header leaves a library without it.
    bool acceptable = ErrorPending() ? CompileError.Code == 96 : FindLibrary("Test") == nullptr ||
                                                                     FindLibrary("Test")->DebugData.empty();
    // Three outcomes are fine: error 96, no library at all when the cut comes before the end of
    // the version tag, or a library without debug code when the cut leaves no complete section
    // header to read.
    EXPECT_TRUE(acceptable) << "cut at " << length;
  }
}

TEST_F(DescriptorTest, DamagedCountsAndPackedSizesAreRefused) {
  DescriptorSpec spec;
  spec.Compressed = true;
  spec.Commands = {{"Alpha", "\x40", ""}};
  std::string image = DescriptorImage(spec);
  struct Damage { size_t Offset; uint32_t Value; int Size; };
  // Offsets follow from DescriptorImage: 20 bytes of fixed fields, five for the name "Test", one
  // extra byte at 25, then the script count at 26. The count is 0x7F because a larger byte would
  // be negative and take another path.
  const Damage damages[] = {
      {4, 0xFFFFFFF0u, 4},   // header length past the end
      {16, 0xFFFFFFFFu, 4},  // unpacked size far too large
      {16, 3, 4},            // unpacked size smaller than the data
      {26, 0x7F, 1},         // script file count beyond the header
  };
  for (const Damage& d : damages) {
    std::string bad = image;
    // Stored numbers have their lowest byte first.
    for (int i = 0; i < d.Size; ++i) bad[d.Offset + size_t(i)] = char((d.Value >> (8 * i)) & 0xFF);
    InitLibraryModules();
    ClearPendingError();
    Load(bad);
    EXPECT_EQ(CompileError.Code, 96) << "offset " << d.Offset;
  }
}

// The library loaded second is named first in the message, since its command is the one being
// inserted.
TEST_F(DescriptorTest, DuplicateCommandNamesBothLibraries) {
  DescriptorSpec first, second;
  first.Name = "One", second.Name = "Two";
  first.Commands = second.Commands = {{"Foo", "", ""}};
  Load(DescriptorImage(first), "one.mwl");
  Load(DescriptorImage(second), "two.mwl");
  EXPECT_EQ(CompileError.Code, 95);
  EXPECT_EQ(CompileError.Text, "Duplicated library command: Foo() (in libraries Two and One).");
}

// Names that tie or differ around their eighth character, in case only, or
// above byte 127, arriving from two libraries in turn.
TEST_F(DescriptorTest, CommandTableIsInCaseBlindNameOrder) {
  DescriptorSpec first, second;
  first.Name = "One", second.Name = "Two";
  first.Commands = {{"ab", "", ""}, {"openwindowa", "", ""}, {"OpenWindowB", "", ""}, {"Zed", "", ""}};
  // The names starting with "openwind" have equal order keys and must be told apart by their full
  // texts; "Z\xC4" must land behind "Zed", which a signed comparison would reverse.
  second.Commands = {{"A", "", ""}, {"ABC", "", ""}, {"OPENWINDOW", "", ""}, {"OpenWindowAB", "", ""},
                     {"Z\xC4", "", ""}};
  Load(DescriptorImage(first), "one.mwl");
  Load(DescriptorImage(second), "two.mwl");
  std::vector<std::string> names;
  for (const LibraryCommand* command : CommandList()) names.push_back(command->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "ab", "ABC", "OPENWINDOW", "openwindowa", "OpenWindowAB",
                                             "OpenWindowB", "Zed", "Z\xC4"}));
}

// A is loaded before B but needs it, and names it in lower case, so both the reordering and the
// matching without case are tested. C's missing dependency must stay unnoticed as long as C is
// unused.
TEST_F(DescriptorTest, DependenciesComeFirstInStartCallsAndScripts) {
  DescriptorSpec base, a, b, c;
  base.Name = "SystemBase", base.Code = "BASE";
  a.Name = "A", a.Code = "CODE_A", a.Dependencies = {"b"}, a.Scripts = {"shared.js", "a.css"};
  a.Commands = {{"UseA", "", ""}, {"StartA", "", "", CommandStartUp}};
  b.Name = "B", b.Code = "CODE_B", b.Scripts = {"shared.js"}, b.Commands = {{"StartB", "", "", CommandStartUp}};
  c.Name = "C", c.Dependencies = {"Missing"}, c.Commands = {{"UseC", "", ""}};
  for (const DescriptorSpec* spec : {&base, &a, &b, &c}) Load(DescriptorImage(*spec), spec->Name + ".mwl");
  ASSERT_FALSE(ErrorPending());
  UseLibraryCommand("UseA");
  ResolveUsedLibraries(false);
  EXPECT_EQ(LibraryStartCalls(), "mallow_StartB();\nmallow_StartA();\n");
  // BASE is expected although no command marked SystemBase used.
  EXPECT_EQ(LibraryExpressionTexts(), "BASE\nCODE_B\nCODE_A\n");
  // Both libraries name shared.js; it is written once, at B's turn, ahead of A's style sheet.
  EXPECT_EQ(LibraryPageTags("lib/"),
            "<script type=\"text/javascript\" src=\"lib/shared.js\"></script>\n"
            "<link rel=\"stylesheet\" href=\"lib/a.css\" type=\"text/css\"/>\n");
  // Takes the mark off A and B, so that the next resolving starts from C alone.
  ResetLibraryUse();
  UseLibraryCommand("UseC");
  ResolveUsedLibraries(false);
  EXPECT_EQ(CompileError.Code, 110);
  EXPECT_EQ(CompileError.Text, "Library missing: MISSING (needed by 'C' library).");
  ClearPendingError();
  ResetLibraryUse();
  DisableLibrary("c");
  EXPECT_EQ(FindLibraryCommand("UseC"), nullptr);
}

TEST_F(DescriptorTest, ProgramNeedsAndTheDebuggerMarkTheirLibraries) {
  for (const char* name : {"LinkedList", "Map", "Date", "Runtime"}) {
    DescriptorSpec spec;
    // Each library's code is its own name, so the joined text shows directly which were used and
    // in what order.
    spec.Name = name, spec.Code = name;
    Load(DescriptorImage(spec), std::string(name) + ".mwl");
  }
  ProgramLibraryNeeds.Lists = true;
  ResolveUsedLibraries(false);
  EXPECT_EQ(LibraryExpressionTexts(), "LinkedList\n");
  ResetLibraryUse();   // also forgets the program's needs
  // The debugger's list also names libraries that are not loaded here, and these must be passed
  // over without an error.
  ResolveUsedLibraries(true);
  EXPECT_EQ(LibraryExpressionTexts(), "Map\nDate\n");   // in load order: the list is walked from its end
}

TEST_F(DescriptorTest, TestSourceLinesUsePlaceholdersPerKind) {
  DescriptorSpec spec;
  // The length is given explicitly, so all four bytes are taken. They become kinds 15, 27, 8 and
  // 21; 27 has no placeholder, which leaves three arguments. Fill2 is listed under the name Fill,
  // and the start-up command Go not at all.
  spec.Commands = {{"Fill", std::string("\x20\x4B\x40\x01", 4), ""}, {"Fill2", "", "", CommandOverload},
                   {"Go", "", "", CommandStartUp}};
  Load(DescriptorImage(spec));
  EXPECT_EQ(CommandTestLines(), (std::vector<std::string>{"Fill(Array(),a$,a)", "Fill()"}));
}

}  // namespace
