// Find in files without a display: the byte scan of one file's content as a table,
// the fast scan against the position-by-position walk on generated texts, and the
// directory walk on a fixture tree with patterns, a link loop, a folder link, an
// unreadable file, a FIFO, a file too large to read and the stop flag.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "fileaccess.h"
#include "filesearch.h"

namespace {

std::vector<std::string> Scan(const std::string& content, const std::string& text, FileSearchOptions options = {}) {
  FileSearch search;
  search.Options = options;
  std::vector<std::string> found;
  search.Found = [&](const FileSearchMatch& match) {
    found.push_back(match.Line ? std::to_string(match.Line) + ": " + match.Text : "binary " + std::to_string(match.Offset));
  };
  search.SearchContent("f", content, text);
  return found;
}

using Lines = std::vector<std::string>;

TEST(FileSearchContent, OptionsMarksAndLineEnds) {
  std::string binary = std::string(11, '\x01') + "key key";
  struct Row {
    const char* name;
    std::string content, text;
    FileSearchOptions options;
    Lines expected;
  } rows[] = {
      {"case folded", "a\nSome Text\n", "text", {}, {"2: Some Text"}},
      {"case sensitive", "Text\ntext\n", "text", {.CaseSensitive = true}, {"2: text"}},
      {"three times on a line: one result", "x = k + k + k\nk\n", "k", {}, {"1: x = k + k + k", "2: k"}},
      {"whole word", "MyText\nText_1\nx=Text(1)\n", "Text", {.WholeWord = true}, {"3: x=Text(1)"}},
      {"comment: before counts, after not", "v = 1 ; v\n; v\n", "v", {.NoComments = true}, {"1: v = 1 ; v"}},
      {"string skipped", "s$ = \"key\"\nkey\n", "key", {.NoStrings = true}, {"2: key"}},
      {"open string ends at the line end", "s$ = \"key\nkey\n", "key", {.NoStrings = true}, {"2: key"}},
      {"escaped string skipped", "e$ = ~\"\\\"key\" + key\n", "key", {.NoStrings = true}, {"1: e$ = ~\"\\\"key\" + key"}},
      {"escaped quote does not end it", "e$ = ~\"\\\" key\"\n", "key", {.NoStrings = true}, {}},
      {"match at the very end", "abc\nxyz", "xyz", {}, {"2: xyz"}},
      {"text longer than the file", "ab", "abc", {}, {}},
      {"empty text", "abc", "", {}, {}},
      {"CR and CRLF line ends", "a\rb\r\nc\nkey", "key", {}, {"4: key"}},
      {"tabs shown as two blanks", "\tkey", "key", {}, {"1:   key"}},
      {"UTF-8 mark: accented text matches", "\xEF\xBB\xBF" "caf\xC3\xA9\n", "é", {}, {"1: café"}},
      {"no mark: single bytes", "caf\xE9\ncaf\xC3\xA9\n", "é", {}, {"1: café"}},
      {"single-byte case folding", "\xC9T\xC9\n", "été", {}, {"1: ÉTÉ"}},
      {"binary: every match with its offset", binary, "key", {}, {"binary 11", "binary 15"}},
      {"binary file keeps comments searched", binary + " ;key", "key", {.NoComments = true},
       {"binary 11", "binary 15", "binary 20"}},
  };
  for (const Row& row : rows) EXPECT_EQ(Scan(row.content, row.text, row.options), row.expected) << row.name;
}

// Without the filters the scan jumps between matches; with a filter it walks every
// position. On texts where the filters find nothing to skip both must agree: dense
// control bytes, and long plain runs with line ends where a rare CR or control byte
// falls anywhere, also across the blocks the jump counts line ends in.
TEST(FileSearchContent, JumpingScanAgreesWithTheWalk) {
  std::mt19937 random(7);
  struct Texts {
    std::string frequent, rare;
    size_t longest;
  } kinds[] = {{"kKeyY _\t\n\r\x01\x02" "ab", "", 400}, {"kKeyY _\tab\n", "\r\x01", 3000}};
  for (const Texts& kind : kinds)
    for (int round = 0; round < 300; round++) {
      std::string content;
      size_t length = random() % kind.longest;
      for (size_t i = 0; i < length; i++)
        content += !kind.rare.empty() && random() % 500 == 0 ? kind.rare[random() % kind.rare.size()]
                                                             : kind.frequent[random() % kind.frequent.size()];
      for (bool wholeWord : {false, true})
        for (bool caseSensitive : {false, true}) {
          FileSearchOptions jump{.CaseSensitive = caseSensitive, .WholeWord = wholeWord};
          FileSearchOptions walk = jump;
          walk.NoComments = true;
          ASSERT_EQ(Scan(content, "key", jump), Scan(content, "key", walk)) << round;
        }
    }
}

class FileSearchTree : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/filesearchXXXXXX";
    Root = std::string(mkdtemp(pattern)) + "/";
    for (const char* name : {"a.mw", "b.mwi", "c.txt", "sub/d.mw", "sub/deeper/e.mw", "odd: name/f.mw"}) Write(name, "key\n");
  }
  void TearDown() override {
    std::filesystem::permissions(Root + "locked.mw", std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 Ignored);
    std::filesystem::remove_all(Root, Ignored);
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(Root + name).parent_path());
    std::ofstream(Root + name, std::ios::binary) << bytes;
  }
  // The found files relative to the root, in the order searched.
  std::vector<std::string> Run(const std::string& patterns, bool recurse, std::function<void()> events = nullptr) {
    Search.Options.Recurse = recurse;
    Search.Root = Root;
    std::vector<std::string> found;
    Search.Found = [&](const FileSearchMatch& match) { found.push_back(match.Path.substr(Root.size())); };
    Search.HandleEvents = events;
    Stopped = Search.SearchDirectory(0, Root, "key", patterns);
    return found;
  }

  std::string Root;
  FileSearch Search;
  bool Stopped = false;
  std::error_code Ignored;
};

using Files = std::vector<std::string>;

TEST_F(FileSearchTree, PatternLists) {
  struct Row {
    const char* patterns;
    Files expected;
  } rows[] = {
      {"*.mw, *.mwi", {"a.mw", "b.mwi"}},
      {"*.mw,,*.mwi", {"a.mw"}},
      {"*, *.mw", {"a.mw", "b.mwi", "c.txt"}},
      {"", {"a.mw", "b.mwi", "c.txt"}},
      {"*.*", {"a.mw", "b.mwi", "c.txt"}},
      {"*.mw,a.*", {"a.mw"}},  // a file matching two patterns is searched once
  };
  for (const Row& row : rows) EXPECT_EQ(Run(row.patterns, false), row.expected) << row.patterns;
}

TEST_F(FileSearchTree, SubFoldersFirstLinksNotFollowed) {
  std::filesystem::create_directory_symlink(Root, Root + "sub/loop");
  std::filesystem::create_directory_symlink(Root + "sub", Root + "linked");
  std::filesystem::create_symlink(Root + "a.mw", Root + "z.mw");        // a link to a file is searched
  std::filesystem::create_symlink(Root + "self.mw", Root + "self.mw");  // a link to itself is not
  ASSERT_EQ(mkfifo((Root + "pipe.mw").c_str(), 0600), 0);              // a FIFO would block a read
  Write("locked.mw", "key\n");
  std::filesystem::permissions(Root + "locked.mw", std::filesystem::perms::none);
  ASSERT_TRUE(DropFileAccessOverride());
  EXPECT_EQ(Run("*.mw", true), (Files{"odd: name/f.mw", "sub/deeper/e.mw", "sub/d.mw", "a.mw", "z.mw"}));
  EXPECT_FALSE(Stopped);
}

TEST_F(FileSearchTree, LargeFilesAreReportedAndSkipped) {
  int fd = open((Root + "huge.mw").c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, FileSearchSizeLimit + 1), 0);  // sparse: no disk space taken
  close(fd);
  std::vector<std::string> skipped;
  Search.SkippedTooLarge = [&](const std::string& path) { skipped.push_back(path.substr(Root.size())); };
  EXPECT_EQ(Run("*.mw", false), (Files{"a.mw"}));
  EXPECT_EQ(skipped, (Files{"huge.mw"}));
}

TEST_F(FileSearchTree, StopEndsTheWalkAtTheNextEventPoint) {
  int calls = 0;
  Files found = Run("*.mw", true, [&] {
    if (++calls == 2) Search.IsStopped = true;
  });
  EXPECT_TRUE(Stopped);
  EXPECT_LE(found.size(), 1u);
  // A stop inside a large file: the scan hands out events every 50,000 bytes.
  Write("big.mw", std::string(400000, 'x') + "\nkey\n");
  calls = 0;
  Search.IsStopped = false;
  Search.Options = {};
  Search.HandleEvents = [&] {
    if (++calls == 3) Search.IsStopped = true;
  };
  std::vector<std::string> lines;
  Search.Found = [&](const FileSearchMatch& match) { lines.push_back(match.Text); };
  Search.SearchFile(Root + "big.mw", "key");
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(calls, 3);
}

}  // namespace
