// The preference-file format: reading rules, first-wins lookups and the writer.
#include "platform/system/prefs.h"
#include "test_support.h"

namespace pl {
namespace {

// Exercises the reader on text held in memory, then the writer and reader together through a file
// in the scratch folder. The first test loads one text that mixes line ends, repeated headers and
// keys, and an unclosed header, and its checks depend on which group was selected last.
TEST(PreferenceReader, ReadsTheFormat) {
  PreferenceReader reader;
  using namespace std::string_literals;
  // The s suffix keeps the whole length; as a plain C string the text would end at the \0 after
  // "Version = 2".
  reader.Load(
      "\xEF\xBB\xBF\n"
      "Stray = before any header\n"
      ";  comment line\r\n"
      "  [Global]  rest ignored\n"
      "Version = 621\n"
      "\tName =   spaced value ; [kept]  \n"
      "Negative= -42\n"
      "NoDigits = abc\n"
      "Word = caf\xC3\xA9\n"
      "[global]\n"
      "Version = 999\n"
      "Late = only in the second header\n"
      "[Editor]\r"
      "version = 1\r\r"
      "Version = 2\0"
      "[Unclosed\n"
      "Key=v\n"s);
  ASSERT_TRUE(reader.SelectGroup("GLOBAL"));
  EXPECT_EQ(reader.ReadInteger("version", -1), 621);
  EXPECT_EQ(reader.ReadString("Name"), "spaced value ; [kept]");
  EXPECT_EQ(reader.ReadInteger("Negative"), -42);
  // The key exists, so its lack of digits gives 0 and not the fallback 7.
  EXPECT_EQ(reader.ReadInteger("NoDigits", 7), 0);
  EXPECT_EQ(reader.ReadInteger("Missing", 7), 7);
  EXPECT_EQ(reader.ReadString("Word"), "caf\xC3\xA9");
  EXPECT_EQ(reader.ReadString("Late", "default"), "default");   // first header wins
  // Stray stands before the first header and so belongs to the nameless group, not to Global.
  EXPECT_EQ(reader.ReadString("Stray", "none"), "none");
  ASSERT_TRUE(reader.SelectGroup("Editor"));
  EXPECT_EQ(reader.ReadInteger("VERSION"), 1);                   // first key wins
  ASSERT_TRUE(reader.SelectGroup("Unclosed"));
  EXPECT_EQ(reader.ReadString("key"), "v");
  EXPECT_FALSE(reader.SelectGroup("Nothing"));
  EXPECT_EQ(reader.ReadString("Version", "fallback"), "fallback");
  // "[global]" is folded into the earlier "Global", so three names remain of four headers.
  EXPECT_EQ(reader.Groups(), (std::vector<std::string>{"Global", "Editor", "Unclosed"}));
  reader.SelectGroup("global");
  EXPECT_EQ(reader.Keys(), (std::vector<std::string>{"Version", "Name", "Negative", "NoDigits", "Word"}));
}

TEST(PreferenceReader, WithoutMarkBytesAreLatin1) {
  PreferenceReader reader;
  reader.Load("[G]\nWord = caf\xE9\n");
  reader.SelectGroup("G");
  EXPECT_EQ(reader.ReadString("Word"), "caf\xC3\xA9");
}

using PreferenceFileTest = ScratchFolderTest;

TEST_F(PreferenceFileTest, WriterOutputReadsBack) {
  PreferenceWriter writer;
  writer.WriteComment(" Header");
  writer.WriteComment("");
  writer.WriteGroup("Global");
  writer.WriteInteger("Version", 621);
  // Each line break becomes one blank, so the header and key inside this value stay part of its
  // line.
  writer.WriteString("RecentFile_1", "/tmp/evil\n[OpenedFiles]\nOpenedProject = /x.mwp");
  writer.WriteGroup("OpenedFiles");
  writer.WriteString("OpenedProject", "");
  EXPECT_EQ(writer.Bytes(),
            "\xEF\xBB\xBF\n;  Header\n; \n[Global]\nVersion = 621\n"
            "RecentFile_1 = /tmp/evil [OpenedFiles] OpenedProject = /x.mwp\n"
            "[OpenedFiles]\nOpenedProject = \n");
  ASSERT_TRUE(writer.Save(Path("p.prefs")));
  PreferenceReader reader;
  ASSERT_TRUE(reader.Open(Path("p.prefs")));
  ASSERT_TRUE(reader.SelectGroup("OpenedFiles"));
  // An empty value still counts as present, so the default is not used.
  EXPECT_EQ(reader.ReadString("OpenedProject", "default"), "");
  EXPECT_FALSE(reader.Open(Path("missing.prefs")));
  // The failed Open has also dropped the groups of the file read before.
  EXPECT_TRUE(reader.Groups().empty());
}

}  // namespace
}  // namespace pl
