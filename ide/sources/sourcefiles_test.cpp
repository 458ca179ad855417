// Tests of source files at the byte level: every mark and line ending loaded and saved
// back, wide and NUL-holding texts, the settings block on the way in and out, saves
// that fail (full disk, read-only folder), changes on disk, recent files and the tab
// order rules of the open sources.
#include "sourcetext.h"
#include "testhost.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utility>


namespace {

using namespace std::string_literals;

// One input with its expected decoding. The fields after Route are compared only for rows that go
// to the editor.
struct LoadRow {
  const char* Name;
  std::string Bytes;
  bool IsNative;
  LoadRoute Route;
  int32_t IsUtf8;
  // As the rows show, 0 is CRLF, 1 is LF and 2 is CR; a text without a break, or with CRLF and LF
  // mixed, gives 1.
  int32_t NewLineType;
  std::string Text;  // the editor's text
  bool WasWide;
};

// The s suffix keeps the NULs inside the literals, and a literal is split where a letter such as
// "a" would otherwise be read as part of the hex escape before it. The rows of ten and eleven
// control bytes stand on both sides of the limit between text and binary.
TEST(DecodeSourceBytes, MarksLineEndingsAndRoutes) {
  const LoadRow rows[] = {
      {"plain LF", "a\nb\n", true, LoadRoute::Editor, 0, 1, "a\nb\n", false},
      {"plain CRLF", "a\r\nb\r\n", true, LoadRoute::Editor, 0, 0, "a\nb\n", false},
      {"plain CR", "a\rb\r", true, LoadRoute::Editor, 0, 2, "a\nb\n", false},
      {"mixed CRLF and LF", "a\r\nb\n", true, LoadRoute::Editor, 0, 1, "a\nb\n", false},
      {"LF CR pair", "a\n\rb", true, LoadRoute::Editor, 0, 1, "a\nb", false},
      {"no break", "abc", true, LoadRoute::Editor, 0, 1, "abc", false},
      {"UTF-8 mark", "\xEF\xBB\xBF\xC3\xA9\r\n", true, LoadRoute::Editor, 1, 0, "\xC3\xA9\n", false},
      {"8-bit high byte kept", "\xE9\n", true, LoadRoute::Editor, 0, 1, "\xE9\n", false},
      {"UTF-16 LE native", "\xFF\xFE" "a\0\xE9\0\n\0"s, true, LoadRoute::Editor, 1, 1, "a\xC3\xA9\n", true},
      {"UTF-16 BE native", "\xFE\xFF\0a\0\r\0\n\xD8\x3D\xDE\x00"s, true, LoadRoute::Editor, 1, 0,
       "a\n\xF0\x9F\x98\x80", true},
      {"UTF-32 BE native", "\0\0\xFE\xFF\0\0\0a\0\0\0\n"s, true, LoadRoute::Editor, 1, 1, "a\n", true},
      {"UTF-16 foreign file", "\xFF\xFE" "a\0"s, false, LoadRoute::FileViewer, 0, 1, "", false},
      {"binary foreign file", std::string(11, '\x01'), false, LoadRoute::FileViewer, 0, 1, "", false},
      {"ten control bytes are text", std::string(10, '\x01'), false, LoadRoute::Editor, 0, 1,
       std::string(10, '\x01'), false},
      {"NUL in a native file", "Print 1\n\0Print 2\n"s, true, LoadRoute::Refused, 0, 1, "", false},
      {"UTF-16 NUL character", "\xFF\xFE" "a\0\0\0"s, true, LoadRoute::Refused, 0, 1, "", false},
  };
  for (const LoadRow& row : rows) {
    DecodedSource decoded = DecodeSourceBytes(row.Bytes, row.IsNative);
    EXPECT_EQ(decoded.Route, row.Route) << row.Name;
    // A viewer or refused file never reaches a tab, so only its route matters.
    if (row.Route != LoadRoute::Editor) continue;
    EXPECT_EQ(decoded.IsUtf8, row.IsUtf8) << row.Name;
    EXPECT_EQ(decoded.NewLineType, row.NewLineType) << row.Name;
    EXPECT_EQ(decoded.Text, row.Text) << row.Name;
    EXPECT_EQ(decoded.WasWideText, row.WasWide) << row.Name;
  }
}

// Each sample uses a single kind of line ending. A mixed file would not come back unchanged,
// because decoding turns every break into "\n" and remembers one type for all of them.
TEST(EncodeSourceText, LoadedFilesAreWrittenBackByteForByte) {
  for (std::string bytes : {"a\nb"s, "a\r\nb\r\n"s, "a\rb\r"s, "\xEF\xBB\xBF\xC3\xA9\n"s, "\xE9\x92\r\n"s, ""s}) {
    DecodedSource decoded = DecodeSourceBytes(bytes, true);
    EXPECT_EQ(EncodeSourceText(decoded.Text, decoded.NewLineType, decoded.IsUtf8), bytes);
  }
}

// Each of the 1,500,000 line feeds grows to two bytes, so the result is twice the input, the
// largest growth a text can have here.
TEST(ConvertLineEndings, SizedFromTheTextNotAFixedHeadroom) {
  std::string lines(1500000, '\n');
  std::string converted = ConvertLineEndings(lines, 0);
  ASSERT_EQ(converted.size(), 3000000u);
  EXPECT_EQ(converted.substr(0, 4), "\r\n\r\n");
  // CRLF, a lone CR and the pair LF CR each count as one break, so the three breaks give three CRs
  // and no empty lines.
  EXPECT_EQ(ConvertLineEndings("a\r\nb\rc\n\rd", 2), "a\rb\rc\rd");
}

// The 8-bit side holds the curly quotes U+2018 and U+2019 at 0x91 and 0x92, so these two survive
// both directions although they lie above U+00FF.
TEST(TextConversions, EightBitAndUTF8) {
  EXPECT_EQ(UTF8ToLatin1("\xC3\xA9"), "\xE9");
  EXPECT_EQ(UTF8ToLatin1("\xE2\x82\xAC"), "?");              // euro sign
  EXPECT_EQ(UTF8ToLatin1("\xE2\x80\x98\xE2\x80\x99"), "\x91\x92");
  // A character of four bytes gives one question mark, not four.
  EXPECT_EQ(UTF8ToLatin1("\xF0\x9F\x98\x80" "a"), "?a");
  EXPECT_EQ(UTF8ToLatin1("\xC4\x80"), "?");                  // U+0100 has no 8-bit form
  // A lead byte without its continuation becomes a question mark, and the letter after it is kept.
  EXPECT_EQ(UTF8ToLatin1("\xC3" "a"), "?a");
  EXPECT_EQ(UTF8ToLatin1("\x80\xC3"), "");                   // stray and cut-off bytes
  EXPECT_EQ(Latin1ToUTF8("\x91\x92\xE9" "a"), "\xE2\x80\x98\xE2\x80\x99\xC3\xA9" "a");
}

// Only the extension of the last path part counts: the folder "a.mw" does not make "b" a native
// file.
TEST(HasNativeFileExtension, ProductExtensionsInAnyCase) {
  EXPECT_TRUE(HasNativeFileExtension("/a/b.MW"));
  EXPECT_TRUE(HasNativeFileExtension("/a/b.mwp"));
  EXPECT_FALSE(HasNativeFileExtension("/a/b.tq"));
  EXPECT_FALSE(HasNativeFileExtension("/a.mw/b"));
}

// The keyword comes back in lower case, which lets OpenIncludeFileAtCursor compare it with
// "includebinary" directly. Column 13 in the third row is just behind the keyword's last letter
// and still counts. A name without quotes gives the keyword but no file name, and then nothing is
// opened.
TEST(FindIncludeAtCaret, KeywordAndQuotedName) {
  struct Row {
    const char* Line;
    size_t Column;
    const char* Keyword;
    const char* FileName;
  };
  const Row rows[] = {
      {"  IncludeFile \"lib/a.mwi\" ; note", 4, "includefile", "lib/a.mwi"},
      {"XIncludeFile   \"b.mwi", 0, "xincludefile", "b.mwi"},   // no closing quote: to the end
      {"IncludeBinary \"logo.png\"", 13, "includebinary", "logo.png"},
      {"IncludeFile a.mwi", 3, "includefile", ""},
      {"", 0, "", ""},
  };
  for (const Row& row : rows) {
    IncludeAtCaret found = FindIncludeAtCaret(row.Line, row.Column);
    EXPECT_EQ(found.Keyword, row.Keyword) << row.Line;
    EXPECT_EQ(found.FileName, row.FileName) << row.Line;
  }
}

// ---- Saving

struct SaveTest : ::testing::Test {
  TempFolder Folder;
  TestHost Host;

  // The source has no file name yet; a test sets one itself or lets a successful save set it.
  SourceFile Source(int32_t newLineType, int32_t isUtf8) {
    SourceFile source;
    ApplyDefaultCompileOptions(source, Host.Prefs.CompilerDefaults);
    source.NewLineType = newLineType;
    source.IsUtf8 = isUtf8;
    return source;
  }
};

TEST_F(SaveTest, SettingsBlockByMode) {
  struct Row {
    int Mode;
    const char* File;
    int32_t NewLineType;
    std::string Begins;  // the start of the saved file
    bool HasTrailer;
    bool HasCfg;
    bool HasProjectCfg;
  };
  const Row rows[] = {
      {0, "a.mw", 0, "A\r\nB\r\n\r\n; IDE Options = Mallowscript 3.10", true, false, false},
      {0, "a.txt", 2, "A\rB\r", false, false, false},  // no trailer for other text
      {1, "a.mw", 1, "A\nB\n", false, true, false},
      {2, "a.mw", 1, "A\nB\n", false, false, true},
      {3, "a.mw", 1, "A\nB\n", false, false, false},
  };
  for (const Row& row : rows) {
    // A new folder for each row, since a ".cfg" or "project.cfg" left by an earlier row would
    // spoil the checks on which files exist.
    TempFolder folder;
    Host.Prefs.Global.SaveSettingsMode = row.Mode;
    SourceFile source = Source(row.NewLineType, 0);
    std::string error, path = folder.Path(row.File);
    ASSERT_TRUE(WriteSourceFile(source, path, "A\nB\n", Host, error)) << error;
    std::string saved = ReadFileText(path);
    // Only the start is compared, so a row need not spell out the rest of the trailer.
    EXPECT_EQ(saved.substr(0, row.Begins.size()), row.Begins) << row.Mode << row.File;
    EXPECT_EQ(saved.find("IDE Options") != std::string::npos, row.HasTrailer) << row.Mode << row.File;
    EXPECT_EQ(pl::FileExists(path + ".cfg"), row.HasCfg) << row.Mode;
    EXPECT_EQ(pl::FileExists(folder.Path("project.cfg")), row.HasProjectCfg) << row.Mode;
    // A successful save gives the source the path it was written to.
    EXPECT_EQ(source.FileName, path);
  }
}

// Goes through a whole cycle: save, decode, read the settings, save again. Line ending and
// encoding of the second source come from the bytes alone, so a lost mark or a wrong break would
// show in the second file.
TEST_F(SaveTest, TrailerReadOnLoadIsCutAndWrittenAgain) {
  std::string path = Folder.Path("a.mw");
  SourceFile first = Source(0, 1);
  std::string error;
  ASSERT_TRUE(WriteSourceFile(first, path, "Print 1\nPrint 2", Host, error));
  DecodedSource decoded = DecodeSourceBytes(ReadFileText(path), true);
  EXPECT_EQ(decoded.NewLineType, 0);
  EXPECT_EQ(decoded.IsUtf8, 1);
  SourceFile loaded = Source(decoded.NewLineType, decoded.IsUtf8);
  loaded.FileName = path;
  SettingsValues values;
  // The result is the length of the code in front of the block. The code has no final break, so
  // the break that the save put before the block must be cut too, or the text would grow with each
  // save.
  size_t kept = ReadSourceSettings(loaded, decoded.Text, false, Host, values);
  EXPECT_EQ(decoded.Text.substr(0, kept), "Print 1\nPrint 2");
  EXPECT_TRUE(values.SettingsFound);
  ASSERT_TRUE(WriteSourceFile(loaded, path, decoded.Text.substr(0, kept), Host, error));
  std::string saved = ReadFileText(path);
  std::string begins = "\xEF\xBB\xBFPrint 1\r\nPrint 2\r\n; IDE Options";
  EXPECT_EQ(saved.substr(0, begins.size()), begins);
  EXPECT_EQ(saved.find("IDE Options"), saved.rfind("IDE Options"));  // one block, not two
}

// Mode 3 writes no settings on a normal save, so the block can only come from the compiler form.
// The source is set to CRLF, yet the copy has LF, and the source keeps its own name.
TEST_F(SaveTest, CopyForTheCompilerHasLFAndTheBlockInEveryMode) {
  Host.Prefs.Global.SaveSettingsMode = 3;
  SourceFile source = Source(0, 0);
  source.FileName = Folder.Path("a.mw");
  ASSERT_TRUE(WriteSourceCopy(source, Folder.Path("copy.mw"), "A\nB\n", Host));
  std::string copy = Folder.Read("copy.mw");
  EXPECT_EQ(copy.substr(0, 4), "A\nB\n");
  EXPECT_NE(copy.find("IDE Options"), std::string::npos);
  EXPECT_EQ(source.FileName, Folder.Path("a.mw"));
}

TEST_F(SaveTest, FullDiskKeepsTheOldFileAndTheOldName) {
  Folder.Write("a.mw", "old text");
  SourceFile source = Source(1, 0);
  source.FileName = Folder.Path("a.mw");
  std::string error;
  bool saved;
  {
    // The limit lives only for this block, so the checks below run without it. 4096 bytes against
    // a limit of 64 make the write fail part of the way.
    FileSizeLimit limit(64);
    saved = WriteSourceFile(source, Folder.Path("b.mw"), std::string(4096, 'x'), Host, error);
  }
  EXPECT_FALSE(saved);
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_EQ(Folder.Read("a.mw"), "old text");
  // Nothing may be left under the new name, not even the part that fitted.
  EXPECT_EQ(ReadFileText(Folder.Path("b.mw")), "<missing>");
  EXPECT_EQ(source.FileName, Folder.Path("a.mw"));
  {
    // The second round saves over the source's own file, where a direct write would already have
    // destroyed the old text.
    FileSizeLimit limit(64);
    saved = WriteSourceFile(source, Folder.Path("a.mw"), std::string(4096, 'x'), Host, error);
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(Folder.Read("a.mw"), "old text");
}

// A save into a folder mounted read-only (which binds the superuser too): the save
// fails with the reason and the file is unchanged.
TEST_F(SaveTest, ReadOnlyFolderKeepsTheFileAndSaysWhy) {
  Folder.Write("a.mw", "old text");
  std::string path = Folder.Path("a.mw");
  // The callback puts all its conditions into one bool, and a status of 0 means that it held.
  int status = RunWithReadOnlyFolder(Folder.Path(), [&] {
    SourceFile source = Source(1, 0);
    source.FileName = path;
    std::string error;
    bool saved = WriteSourceFile(source, path, "new text", Host, error);
    // The message must name the folder as well as the system's reason.
    bool told = error.find(Folder.Path()) != std::string::npos && error.find("Read-only") != std::string::npos;
    return !saved && told && ReadFileText(path) == "old text";
  });
  // Where such a mount cannot be made, the test is skipped, not failed.
  if (status == ReadOnlyFolderUnavailable) GTEST_SKIP() << "no private mount namespace here";
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Folder.Read("a.mw"), "old text");
}

// ---- The file on disk

TEST(HasFileChangedOnDisk, SizeOrContentsButNotATouch) {
  TempFolder folder;
  folder.Write("a.mw", "Print 1");
  SourceFile source;
  source.FileName = folder.Path("a.mw");
  // The state stored here is what each later check compares the file with.
  StoreDiskState(source, ReadDiskState(source.FileName, true));
  EXPECT_EQ(source.FileOnDisk, 1);
  DiskState now;
  EXPECT_FALSE(HasFileChangedOnDisk(source, now));
  source.DiskDate -= 10;  // as if touched: a new date, the same bytes
  EXPECT_FALSE(HasFileChangedOnDisk(source, now));
  // Both texts have seven bytes, so the size cannot give the change away; the contents must be
  // compared.
  folder.Write("a.mw", "Print 2");  // one byte, same size
  EXPECT_TRUE(HasFileChangedOnDisk(source, now));
  // Makes "Print 2" the known state, so that the next check sees only the growth from seven to
  // eight bytes.
  StoreDiskState(source, ReadDiskState(source.FileName, true));
  folder.Write("a.mw", "Print 22");
  EXPECT_TRUE(HasFileChangedOnDisk(source, now));
  // A removed file counts as changed, and the state handed back tells a deletion from a rewrite.
  std::filesystem::remove(source.FileName);
  EXPECT_TRUE(HasFileChangedOnDisk(source, now));
  EXPECT_FALSE(now.Exists);
}

// Another program rewriting the file in the same second as the IDE's own write,
// with the same size: only the finer part of the date tells them apart.
TEST(HasFileChangedOnDisk, ASameSizeRewriteWithinTheSecond) {
  TempFolder folder;
  std::string path = folder.Path("a.mw");
  // Sets the dates after writing, because the write itself would stamp the file with the current
  // time.
  auto writeAt = [&](const std::string& text, long nanoseconds) {
    folder.Write("a.mw", text);
    timespec dates[2] = {{1'700'000'000, nanoseconds}, {1'700'000'000, nanoseconds}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), dates, 0), 0);
  };
  SourceFile source;
  source.FileName = path;
  writeAt("Print 1", 100'000'000);
  StoreDiskState(source, ReadDiskState(path, true));
  // 0.1 s and 0.6 s within the same second, with seven bytes each time: whole seconds and size are
  // equal.
  writeAt("Print 2", 600'000'000);
  DiskState now;
  EXPECT_TRUE(HasFileChangedOnDisk(source, now));
}

// A save stores the state of the bytes it wrote, not of the file a moment later:
// another program writing the file just after the save (here while the settings
// file beside it is written) makes a change, the save itself is none.
TEST_F(SaveTest, AWriteJustAfterTheSaveIsAChange) {
  // Gathering the settings asks the host for the compiler version, which gives this override a
  // fixed moment between the write of the source and the write of its settings file.
  struct WritingHost : TestHost {
    std::string Path;  // written over once, while the settings are written
    std::string CompilerVersionText() override {
      // The exchange empties Path before the write, so the foreign text is written once and later
      // calls only answer.
      if (!Path.empty()) pl::WriteFileBytes(std::exchange(Path, ""), "Print 20\n");
      return TestHost::CompilerVersionText();
    }
  } host;
  // With a trailer the version would be asked for before the source is written, and the save would
  // then overwrite the foreign text.
  host.Prefs.Global.SaveSettingsMode = 1;  // the settings go to a ".cfg" file after the source
  SourceFile source = Source(1, 0);
  std::string error, path = Folder.Path("a.mw");
  // Path is still empty here, so this save runs undisturbed and shows that a save alone is no
  // change.
  ASSERT_TRUE(WriteSourceFile(source, path, "Print 9\nPrint 10\n", host, error)) << error;
  DiskState now;
  EXPECT_FALSE(HasFileChangedOnDisk(source, now)) << "the save itself";
  host.Path = path;
  ASSERT_TRUE(WriteSourceFile(source, path, "Print 9\nPrint 11\n", host, error)) << error;
  // Makes sure that the foreign write came last. A state read back from disk at this point would
  // match it, and the change would go unnoticed.
  ASSERT_EQ(ReadFileText(path), "Print 20\n");
  EXPECT_TRUE(HasFileChangedOnDisk(source, now)) << "the other program's write";
}

// ---- Recent files

TEST(AddRecentFile, MovesToTheTopAndDropsTheOldest) {
  std::array<std::string, 201> recent{};
  // Entries start at index 1 with the newest first, so adding "/c", "/b", "/a" leaves "/a" on top.
  for (const char* name : {"/c", "/b", "/a"}) EXPECT_TRUE(AddRecentFile(recent, 3, name, false));
  EXPECT_FALSE(AddRecentFile(recent, 3, "/a", false));  // the newest already: nothing changes
  EXPECT_TRUE(AddRecentFile(recent, 3, "/c", false));   // the third moves up
  EXPECT_EQ(recent[1] + recent[2] + recent[3], "/c/a/b");
  EXPECT_TRUE(AddRecentFile(recent, 3, "/d", false));   // full: the oldest goes
  // Slot 4 is included to show that the entry pushed out of a history of three is not kept behind
  // it.
  EXPECT_EQ(recent[1] + recent[2] + recent[3] + recent[4], "/d/c/a");
  // A name with a line break is refused and the list stays as it was.
  EXPECT_FALSE(AddRecentFile(recent, 3, "/x\n[Group]", false));
  // Projects have their own range from index 101, so adding one leaves the files alone.
  EXPECT_TRUE(AddRecentFile(recent, 3, "/p.mwp", true));
  EXPECT_EQ(recent[101], "/p.mwp");
  EXPECT_EQ(recent[1], "/d");
}

TEST(RecentFileMenuText, NumbersAlignedToTheHistorySize) {
  std::array<std::string, 201> recent{};
  recent[1] = "/src/a&b.mw";
  recent[101] = "/gone/p.mwp";
  // A history of ten needs two digits, so "1" is padded with a space; a history of five needs no
  // padding.
  EXPECT_EQ(RecentFileMenuText(recent, 10, 1), " 1)  /src/a&b.mw");
  EXPECT_EQ(RecentFileMenuText(recent, 5, 1), "1)  /src/a&b.mw");
  // Projects are numbered from 1 again, although they start at index 101, and show only the file
  // part of the path.
  EXPECT_EQ(RecentFileMenuText(recent, 10, 101), " 1)  p.mwp");
  EXPECT_EQ(RecentFileMenuText(recent, 10, 2), "");
}

// ---- Tab order of the open sources

TEST(OpenSourceTabs, ActivationAfterCloseAndSwitching) {
  EXPECT_EQ(IndexAfterClose(2, 2), 1);  // the active tab goes: its left neighbour
  EXPECT_EQ(IndexAfterClose(0, 0), 0);  // the first goes: the new first
  // The active tab itself stays, but its index drops from 2 to 1 because a tab to its left is
  // gone.
  EXPECT_EQ(IndexAfterClose(0, 2), 1);  // another tab goes: the active one stays
  EXPECT_EQ(IndexAfterClose(3, 2), 2);
  // Switching wraps round at both ends: forward from the last of three tabs to 0, backward from 0
  // to 2.
  EXPECT_EQ(SwitchedTabIndex(2, 3, false), 0);
  EXPECT_EQ(SwitchedTabIndex(0, 3, true), 2);
  EXPECT_EQ(SwitchedTabIndex(0, 1, false), 0);
}

TEST(OpenSourceTabs, FoundByIdAndByFileName) {
  // Fills the program's global list, so the end of the test has to empty it again.
  for (int64_t id : {7, 8}) {
    SourceList.push_back(std::make_unique<SourceFile>());
    SourceList.back()->ID = id;
    SourceList.back()->FileName = "/src/" + std::to_string(id) + ".mw";
  }
  EXPECT_EQ(FindSourceByID(8), SourceList[1].get());
  // 0 stands for no source and is refused before the list is searched.
  EXPECT_EQ(FindSourceByID(0), nullptr);
  // Both paths are normalised before the comparison, so "/src/./7.mw" finds "/src/7.mw".
  EXPECT_EQ(FindSourceByFileName("/src/./7.mw"), SourceList[0].get());
  // The project tab is left out of the search by name, even when its file name matches.
  ProjectSource = SourceList[0].get();
  EXPECT_EQ(FindSourceByFileName("/src/7.mw"), nullptr);
  // Reset before the list is cleared, since the list owns the source and the pointer would outlive
  // it.
  ProjectSource = nullptr;
  SourceList.clear();
  EXPECT_EQ(FindSourceByID(7), nullptr);
}

}  // namespace
