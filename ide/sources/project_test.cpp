// Tests of the project file: the exact text written (a golden file), reading it back to
// the same model, the lenient reading rules, the version check and opening a project.
#include "project_private.h"
#include "testhost.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// The sections go in unescaped, so they must be well-formed XML themselves. The default version
// equals the current one, which keeps the version check quiet in tests about something else.
std::string Wrapped(const std::string& sections, const std::string& rootAttributes = "version=\"1.0\"") {
  return "<?xml version=\"1.0\"?><project xmlns=\"" + std::string(ProjectNamespace) + "\" " + rootAttributes +
         ">" + sections + "</project>";
}

// The files are reached by stepping from the beginning, so the index must be below the number of
// files; check the size first.
const ProjectFileEntry& FileAt(const ProjectModel& project, size_t index) {
  return *std::next(project.ProjectFiles.begin(), long(index));
}

std::string GoldenPath(const std::string& name) { return std::string(SOURCES_TESTDATA) + "/" + name; }

// Compares with the golden file; MALLOW_UPDATE_GOLDEN=1 rewrites it for review as a diff.
void ExpectGolden(const std::string& name, const std::string& text) {
  // Setting the variable to any value, even 0, rewrites the file. The temporary stream is closed
  // at the end of this statement, so the comparison below reads the complete new text and passes.
  if (std::getenv("MALLOW_UPDATE_GOLDEN")) std::ofstream(GoldenPath(name), std::ios::binary) << text;
  EXPECT_EQ(text, ReadFileText(GoldenPath(name)));
}

// GoogleTest builds a new fixture for each test, so the folder, the host's recorded messages and
// its answers don't carry over from one test to the next.
struct ProjectTest : ::testing::Test {
  TempFolder Folder;
  TestHost Host;
  std::string ProjectPath;

  void SetUp() override {
    // The folders must exist before a test runs, because Load writes the project with a plain
    // ofstream, which doesn't create them.
    std::filesystem::create_directories(Folder.Path("a/b/c/src"));
    ProjectPath = Folder.Path("a/b/c/app.mwp");
  }

  std::string InProject(const std::string& name) { return Folder.Path("a/b/c/" + name); }

  // A model with values on both sides of most choices: a file inside the project folder and one
  // far outside, a target with many settings and one with hardly any. Changing a value here
  // changes the text compared with full.mwp.
  ProjectModel FullModel() {
    ProjectModel project;
    ProjectSettings& s = project.Settings;
    s.IsProjectOpen = 1;
    s.ProjectFileName = ProjectPath;
    s.ProjectName = "Demo & <Test> \"1\"";
    // Double spaces, a blank line, a tab and trailing spaces show what reading back tidies up.
    s.ProjectComments = "First  line\n\n  second\tline  ";
    s.ProjectCloseFiles = 0;
    s.ProjectOpenMode = 2;
    s.ProjectAutoCloseBuildWindow = 1;
    s.ProjectShowLog = 0;
    s.ProjectExplorerPath = InProject("src");
    s.ProjectExplorerPattern = 2;
    // The file has to exist with exactly this content, since the fingerprint expected after
    // reading back depends on it.
    Folder.Write("a/b/c/src/main.mw", "Print 1\n");
    // The values are given by position, so a field added to or moved within ProjectFileEntry
    // shifts what they mean.
    project.ProjectFiles.push_back({InProject("src/main.mw"), 1, 1, 1, 1, 0, "+", nullptr, 1, ""});
    project.ProjectFiles.push_back({"/far/away/lib.mwi", 0, 1, 0, 0, 999, "", nullptr, 0, ""});
    CompileTarget& web = project.ProjectTargets.emplace_back();
    web.IsProject = web.IsEnabled = web.IsDefault = 1;
    web.Name = "Web";
    web.MainFile = "src/main.mw";
    web.OutputFile = "out/index.html";
    web.CommandLine = "-v";
    web.ExecutableName = InProject("out/app.html");
    web.EnableThread = web.Debugger = 1;
    web.EnableOptimizer = 1;
    web.WindowTheme = "flat";
    web.ExportCommandLine = "/usr/bin/upload";
    web.iOSAppOrientation = 1;
    web.AndroidAppCode = 12;
    web.EnablePurifier = 1;
    web.CompileSourceDirectory = 1;
    web.SubSystem = "gtk";
    web.IconName = "icon.png";
    web.UseIcon = 1;
    web.CPU = 2;
    web.CustomDebugger = 1;
    web.DebuggerType = 2;
    web.EnableCompileCount = 1;
    web.CompileCount = 7;
    web.VersionInfoFields[2] = "1.2";
    web.NbResourceFiles = 1;
    web.ResourceFiles[0] = "data.bin";
    web.NbConstants = 2;
    web.Constants[0] = "#A = 1";
    web.ConstantEnabled[0] = 1;
    web.Constants[1] = "#B = 2";
    web.Watchlist = "a;b";
    web.EnabledTools = "TOOL_A";
    CompileTarget& plain = project.ProjectTargets.emplace_back();
    plain.IsProject = 1;
    plain.Debugger = plain.DebuggerType = plain.WarningMode = 0;
    plain.Name = "Plain";
    return project;
  }

  ProjectModel Load(const std::string& text) {
    // Opened is emptied so that it holds the files of this load alone. Messages are kept, so a
    // test that loads twice sees those of both.
    Host.Opened.clear();
    std::ofstream(ProjectPath, std::ios::binary) << text;
    ProjectModel project;
    // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
    // can't be used in a function that returns a model.
    EXPECT_TRUE(LoadProject(project, ProjectPath, Host));
    return project;
  }

  // The attributes are put directly after the tag name, so they must begin with a space. The
  // target is returned as a copy, because the project it belongs to ends with this function.
  CompileTarget LoadTarget(const std::string& children, const std::string& attributes = "") {
    ProjectModel project = Load(Wrapped("<section name=\"targets\"><target" + attributes + ">" + children +
                                        "</target></section>"));
    return project.ProjectTargets.front();
  }
};

}  // namespace

TEST_F(ProjectTest, WritesTheExactLayoutAndReadsItBack) {
  ProjectModel written = FullModel();
  std::string text = FormatProjectFile(written, Host);
  ExpectGolden("full.mwp", text);
  ASSERT_TRUE(SaveProject(written, true, Host));
  EXPECT_EQ(ReadFileText(ProjectPath), text);

  ProjectModel read;
  ASSERT_TRUE(LoadProject(read, ProjectPath, Host));
  // The double space becomes one, the blank line and the indentation go, and the tab inside the
  // line stays.
  EXPECT_EQ(read.Settings.ProjectComments, "First line\nsecond\tline");
  EXPECT_EQ(read.Settings.ProjectName, written.Settings.ProjectName);
  // The model set neither the date nor the creator; both are filled in on the way through saving
  // and loading. The number is the same moment that ParseProjectDate gives for 2026-12-18 19:30
  // below.
  EXPECT_EQ(read.Settings.ProjectLastOpenDate, 1797622200);
  EXPECT_EQ(read.Settings.ProjectCreator, "Mallowscript 3.10 (Linux - x64)");
  EXPECT_EQ(FileAt(read, 0).MD5, "2250aa8211cc0d0dc716a8d538b78291");
  EXPECT_EQ(FileAt(read, 1).FileName, "/far/away/lib.mwi");
  EXPECT_EQ(read.DefaultTarget->Name, "Web");
  EXPECT_EQ(read.DefaultTarget->FileName, InProject("src/main.mw"));
  EXPECT_EQ(read.DefaultTarget->ExecutableName, InProject("out/app.html"));
  EXPECT_EQ(read.DefaultTarget->RunCommandsOrigin, ProjectPath);
  EXPECT_EQ(read.ProjectTargets.back().RunCommandsOrigin, "");
  read.Settings.ProjectComments = written.Settings.ProjectComments;  // normalised on purpose
  // Writing the model that was read must give the same text again, so a value lost or altered in
  // reading shows up here even without a check of its own.
  EXPECT_EQ(FormatProjectFile(read, Host), text);
}

TEST_F(ProjectTest, DefaultProjectWritesOnlyWhatIsRequired) {
  ProjectModel project;
  project.Settings.ProjectFileName = ProjectPath;
  project.Settings.ProjectName = "New Project";
  // Formatting comes after this call so that the written project already has its default target.
  EnsureDefaultTarget(project, Host);
  ExpectGolden("default.mwp", FormatProjectFile(project, Host));
}

TEST(ProjectValues, LenientNumbersAndTexts) {
  // Leading characters that can't start a number are skipped and reading stops at the first that
  // doesn't fit: "x1.5" gives 1. '$' marks hexadecimal, so "$10" is 16, and '%' binary, so "%101"
  // is 5. "-" and "e5" count as 0, while "abc" and the empty text give the fallback, here -7.
  struct { const char* Text; int64_t Value; } numbers[] = {
      {"12 px", 12}, {"x1.5", 1}, {"$10", 16}, {"%101", 5}, {"-", 0}, {"e5", 0}, {"abc", -7}, {"", -7}, {"-5", -5}};
  for (auto& row : numbers) EXPECT_EQ(ParseNumberOrDefault(row.Text, -7), row.Value) << row.Text;
  // Versions are compared as whole hundredths. "0.29" guards the rounding: 0.29 * 100 is slightly
  // below 29 in floating point, and cutting it off would give 28.
  struct { const char* Text; int32_t Hundredths; } versions[] = {
      {"1.0", 100}, {"1.1", 110}, {"0.9", 90}, {"0.29", 29}, {"", 0}, {"abc", 0}, {" 2", 200}};
  for (auto& row : versions) EXPECT_EQ(VersionInHundredths(row.Text), row.Hundredths) << row.Text;
  // Line breaks are removed without a space in their place, so a and b join up. Spaces at the ends
  // go, but the tab stays.
  EXPECT_EQ(NormalizeSingleLineText("  a\r\nb\t "), "ab\t");
  // Blank lines at the start and end are dropped, the one between the texts is kept, each line
  // loses its outer spaces, and CR LF becomes LF.
  EXPECT_EQ(NormalizeMultilineText("\n  \n one \r\n\r\n two\r  \n"), "one\n\ntwo");
  EXPECT_EQ(ParseProjectDate("2026-12-18 19:30"), 1797622200);
  EXPECT_EQ(ParseProjectDate("18.12.2026 19:30"), -1);
}

TEST_F(ProjectTest, RecognisesProjectFilesByNamespace) {
  std::string valid = Wrapped("");
  // The extension must be mwp in upper or lower case, and the root must be in the project
  // namespace whatever prefix it uses. The unclosed root shows that a correct beginning isn't
  // enough: the document has to parse to its end.
  struct { const char* Name; std::string Text; bool IsProject; } rows[] = {
      {"upper.MWP", valid, true},
      {"plain.xml", valid, false},
      {"nonamespace.mwp", "<project version=\"1.0\"/>", false},
      {"other.mwp", "<project xmlns=\"http://example.org/x\"/>", false},
      {"prefixed.mwp", "<p:project xmlns:p=\"" + std::string(ProjectNamespace) + "\"/>", true},
      {"broken.mwp", "<project xmlns=\"" + std::string(ProjectNamespace) + "\">", false},
      {"missing.mwp", "", false},
  };
  for (auto& row : rows) {
    // An empty text stands for a file that isn't created, which must give false rather than an
    // error.
    if (!row.Text.empty()) Folder.Write(row.Name, row.Text);
    EXPECT_EQ(IsProjectFile(Folder.Path(row.Name)), row.IsProject) << row.Name;
  }
  // The padding alone is 10 * 1024 * 1024 bytes, so the markup around it takes the file past 10
  // MiB. IsProjectFile refuses it at that size, while ReadProjectName still finds the name.
  Folder.Write("big.mwp", Wrapped("<section name=\"config\"><options name=\"Big\"/></section><!--" +
                                  std::string(10485760, ' ') + "-->"));
  EXPECT_FALSE(IsProjectFile(Folder.Path("big.mwp")));
  EXPECT_EQ(ReadProjectName(Folder.Path("big.mwp")), "Big");
  EXPECT_EQ(ReadProjectName(Folder.Path("other.mwp")), "");
}

TEST_F(ProjectTest, SectionsElementsAndAttributesFallBackToDefaults) {
  // The lookup takes the first section of a name. The first "files" section asks for version 2.0,
  // above the 1.0 this IDE reads, so it yields nothing, and the second one isn't tried in its
  // place.
  ProjectModel p = Load(Wrapped(
      "<section name=\"config\"><options name=\" Name \"/></section>"
      "<section name=\"data\"><log/><lastopen date=\"yesterday\"/></section>"
      "<section name=\"files\" minversion=\"2.0\"><file name=\"ignored.mw\"/></section>"
      "<section name=\"files\"><file name=\"never.mw\"/></section>"));
  EXPECT_EQ(p.Settings.ProjectName, "Name");
  EXPECT_EQ(p.Settings.ProjectCloseFiles, 1);
  EXPECT_EQ(p.Settings.ProjectOpenMode, 0);
  EXPECT_EQ(p.Settings.ProjectShowLog, 1);
  EXPECT_EQ(p.Settings.ProjectLastOpenDate, -1);
  EXPECT_TRUE(p.ProjectFiles.empty());
  ASSERT_EQ(p.ProjectTargets.size(), 1u);  // a project without targets gets the default one
  EXPECT_EQ(p.DefaultTarget->Name, "Default Target");
  // A default target made by the IDE has this switched on, whereas a target read from a file
  // without the option gets 0, as the next test shows.
  EXPECT_EQ(p.DefaultTarget->EnableXPSkin, 1);

  p = Load(Wrapped("<section name=\"files\"><file name=\"src/a.mw\"/><file name=\"b.txt\"><config/></file>"
                   "<file name=\"c.mw\"><config sortindex=\"12abc\" load=\"x\"/><fingerprint md5=\"ABC\"/></file>"
                   "</section>"));
  // The files are sorted by their index after reading, not kept in document order: b.txt with 0,
  // c.mw with 12, then src/a.mw with 999.
  ASSERT_EQ(p.ProjectFiles.size(), 3u);
  const ProjectFileEntry& noConfig = FileAt(p, 2);  // 999 sorts last
  EXPECT_EQ(noConfig.FileName, InProject("src/a.mw"));
  // A missing config element and an empty one differ: without it Scan, Panel and Warn are 1 and
  // the index is 999; with it, each absent attribute counts as 0.
  EXPECT_EQ(std::vector<int32_t>({noConfig.Load, noConfig.Scan, noConfig.Panel, noConfig.Warn, noConfig.SortIndex}),
            std::vector<int32_t>({0, 1, 1, 1, 999}));
  const ProjectFileEntry& emptyConfig = FileAt(p, 0);
  EXPECT_EQ(std::vector<int32_t>({emptyConfig.Scan, emptyConfig.Panel, emptyConfig.Warn, emptyConfig.SortIndex}),
            std::vector<int32_t>({0, 0, 0, 0}));
  EXPECT_EQ(FileAt(p, 1).SortIndex, 12);
  // The fingerprint is turned to lower case on reading.
  EXPECT_EQ(FileAt(p, 1).MD5, "abc");
}

TEST_F(ProjectTest, TargetValuesAreReadLeniently) {
  CompileTarget none = LoadTarget("");
  EXPECT_EQ(none.Debugger + none.DPIAware + none.EnableXPSkin + none.EnableOptimizer, 0);

  std::string resources, constants;
  // More entries than a target holds: 20 of the 25 resources and 32 of the 40 constants are kept,
  // and the surplus is dropped without failing the load.
  for (int i = 0; i < 25; ++i) resources += "<resource value=\"r" + std::to_string(i) + "\"/>";
  for (int i = 0; i < 40; ++i) constants += "<constant value=\"#C" + std::to_string(i) + "\" enable=\"1\"/>";
  // The unknown element before inputfile checks that reading skips it and goes on, and the
  // repeated field3 checks that the first value is kept.
  CompileTarget t = LoadTarget(
      "<format exe=\"Console\" cpu=\"3\"/><temporaryexe value=\" Source \"/>"
      "<export iosapporientation=\"abc1\" androidappcode=\"abc1\"/><options optimizejs=\"1\" debug=\"yes\"/>"
      "<debugger custom=\"1\" type=\"other\"/><warnings custom=\"1\" type=\"error\"/>"
      "<resources>" + resources + "</resources><constants>" + constants + "</constants>"
      "<versioninfo enable=\"1\"><field3 value=\"a\"/><field3 value=\"b\"/><field24 value=\"c\"/></versioninfo>"
      "<unknown/><inputfile value=\"main.mw\"/>",
      " name=\"T&#10;1\" enabled=\"1\"");
  // The line break is written as a character reference, so it survives XML parsing and is then
  // removed as in any single-line text.
  EXPECT_EQ(t.Name, "T1");
  EXPECT_EQ(t.ExecutableFormat, 0);
  EXPECT_EQ(t.CPU, 3);
  EXPECT_EQ(t.CompileSourceDirectory, 1);
  // The same text "abc1" is read in two ways: the orientation falls back to 0, while the app code
  // skips the letters and finds 1.
  EXPECT_EQ(t.iOSAppOrientation, 0);
  EXPECT_EQ(t.AndroidAppCode, 1);
  EXPECT_EQ(t.EnableOptimizer, 1);
  EXPECT_EQ(t.Debugger, 0);
  EXPECT_EQ(t.DebuggerType, 1);
  EXPECT_EQ(t.WarningMode, 2);
  EXPECT_EQ(t.NbResourceFiles, 20);
  EXPECT_EQ(t.NbConstants, 32);
  EXPECT_EQ(t.VersionInfoFields[3], "a");
  EXPECT_EQ(t.FileName, InProject("main.mw"));
  EXPECT_NE(t.ID, 0);
}

TEST_F(ProjectTest, ValuesWithLineBreaksAndOddBytesStayReadable) {
  ProjectModel project = FullModel();
  // Three awkward bytes: a line break, a control character that XML 1.0 doesn't allow, and a byte
  // that isn't valid UTF-8.
  project.Settings.ProjectName = "two\nlines\x01 and \xff";
  project.ProjectTargets.front().CommandLine = "a\r\nb";
  ASSERT_TRUE(SaveProject(project, true, Host));
  std::string text = ReadFileText(ProjectPath);
  // The line break is written as a reference, since an XML parser turns a raw one inside an
  // attribute into a space. The control character is left out and the invalid byte becomes U+FFFD,
  // so the file stays well-formed.
  EXPECT_NE(text.find("name=\"two&#10;lines and \xEF\xBF\xBD\""), std::string::npos);
  EXPECT_NE(text.find("<commandline value=\"a&#13;&#10;b\"/>"), std::string::npos);
  ProjectModel read;
  ASSERT_TRUE(LoadProject(read, ProjectPath, Host));
  // Reading removes the line breaks, so such values don't come back as they were: "two" and
  // "lines" join, and "a" and "b" below do too.
  EXPECT_EQ(read.Settings.ProjectName, "twolines and \xEF\xBF\xBD");
  EXPECT_EQ(read.DefaultTarget->CommandLine, "ab");
}

TEST(DefaultTarget, FirstMarkedTargetWins) {
  TestHost host;
  // With marks 0, 1, 1 the second target is the default; with no mark at all the first one is.
  struct { std::vector<int32_t> Marked; size_t Expected; } rows[] = {{{0, 1, 1}, 1}, {{0, 0, 0}, 0}, {{1, 0, 1}, 0}};
  for (auto& row : rows) {
    ProjectModel project;
    for (int32_t marked : row.Marked) project.ProjectTargets.emplace_back().IsDefault = marked;
    EnsureDefaultTarget(project, host);
    size_t index = 0, defaults = 0;
    for (CompileTarget& target : project.ProjectTargets) {
      // DefaultTarget points into the project's own targets, so its position is found by comparing
      // addresses.
      if (&target == project.DefaultTarget) {
        EXPECT_EQ(index, row.Expected);
      }
      defaults += target.IsDefault;
      ++index;
    }
    // The marks are brought into line as well: later ones are cleared, and an unmarked list gets
    // one.
    EXPECT_EQ(defaults, 1u);
  }
}

TEST_F(ProjectTest, VersionCheckAsksOrRefuses) {
  // The current version is 1.0. A missing version counts as 0 and so as lower. An equal version
  // passes without a question, even with minversion 9. A higher one is asked about unless its
  // minversion is also above 1.0, as 1.2 is; then it is refused although the answer would be yes.
  // On the command line nobody can answer, so the lower version is refused.
  struct { const char* Root; bool CommandLine; bool Answer; bool Loads; const char* Case; } rows[] = {
      {"", false, true, true, "lower than"},
      {"version=\"1.0\" minversion=\"9\"", false, false, true, nullptr},
      {"version=\"1.5\"", false, false, false, "higher than the current one"},
      {"version=\"1.5\" minversion=\"1.0\"", false, true, true, "higher than the current one"},
      {"version=\"1.5\" minversion=\"1.2\"", false, true, false, "cannot be loaded"},
      {"version=\"0.9\" creator=\"Old IDE\"", true, true, false, "lower than"},
  };
  for (auto& row : rows) {
    TestHost host;
    host.CommandLine = row.CommandLine;
    host.Answers = {row.Answer};
    std::ofstream(ProjectPath) << Wrapped("", row.Root);
    ProjectModel project;
    EXPECT_EQ(LoadProject(project, ProjectPath, host), row.Loads) << row.Root;
    std::vector<std::string>& shown = row.CommandLine ? host.Printed : host.Messages;
    if (!row.Case) {
      EXPECT_TRUE(shown.empty()) << row.Root;
      continue;
    }
    ASSERT_EQ(shown.size(), 1u) << row.Root;
    EXPECT_NE(shown[0].find(row.Case), std::string::npos) << shown[0];
    // The question may appear only where an answer counts: not on the command line and not when
    // the file can't be loaded anyway.
    EXPECT_EQ(shown[0].find("load it anyway") != std::string::npos,
              !row.CommandLine && std::string(row.Case) != "cannot be loaded") << shown[0];
  }
  TestHost host;
  host.CommandLine = true;
  std::ofstream(ProjectPath) << Wrapped("", "version=\"0.9\" creator=\"Old IDE\"");
  ProjectModel project;
  LoadProject(project, ProjectPath, host);
  EXPECT_EQ(host.Printed[0], "The version number of the project file is lower than the current version.\n"
                             "If loaded, it will be converted to the current version.\n\nProject file: " +
                                 ProjectPath + "\nProject version: 0.9\nCurrent version: 1.0\nLast written by: Old IDE\n");
}

TEST_F(ProjectTest, OpenModesDecideWhichFilesOpen) {
  // The files must exist, since a missing one would bring up the search question of the next test.
  for (const char* name : {"a.mw", "b.mw", "c.mw"}) Folder.Write(std::string("a/b/c/") + name, "x");
  auto project = [&](int mode) {
    return Wrapped("<section name=\"config\"><options openmode=\"" + std::to_string(mode) + "\"/></section>"
                   "<section name=\"files\">"
                   "<file name=\"a.mw\"><config lastopen=\"1\" sortindex=\"2\"/></file>"
                   "<file name=\"b.mw\"><config load=\"1\" sortindex=\"999\"/></file>"
                   "<file name=\"c.mw\"><config lastopen=\"1\" sortindex=\"0\"/></file></section>"
                   "<section name=\"targets\"><target default=\"1\"><inputfile value=\"b.mw\"/></target></section>");
  };
  // The sort indexes put c.mw (0) before a.mw (2) and b.mw (999). Mode 0 opens those marked
  // lastopen, mode 1 adds the one marked load, and mode 4 opens none. b.mw is both marked load and
  // the default target's main file, so modes 2 and 3 give the same list.
  std::vector<std::string> expected[] = {{"c.mw", "a.mw"}, {"c.mw", "a.mw", "b.mw"}, {"b.mw"}, {"b.mw"}, {}};
  for (int mode = 0; mode <= 4; ++mode) {
    Load(project(mode));
    std::vector<std::string> opened;
    for (const std::string& path : Host.Opened) opened.push_back(paths::FilePart(path));
    EXPECT_EQ(opened, expected[mode]) << "open mode " << mode;
  }
}

TEST_F(ProjectTest, MissingAndChangedFilesAreAskedAbout) {
  Folder.Write("a/b/c/changed.mw", "new");
  Folder.Write("a/b/c/replacement.mw", "x");
  Folder.Write("a/b/c/unknown.mw", "x");  // watched, but no fingerprint was ever stored
  // The one answer is for the search question about gone.mw; the host then offers ChosenFile as
  // the file found.
  Host.Answers = {true};
  Host.ChosenFile = InProject("replacement.mw");
  ProjectModel p = Load(Wrapped(
      "<section name=\"config\"><options openmode=\"4\"/></section><section name=\"files\">"
      "<file name=\"gone.mw\"/><file name=\"changed.mw\"><config warn=\"1\"/>"
      "<fingerprint md5=\"00000000000000000000000000000000\"/></file>"
      "<file name=\"unknown.mw\"><config warn=\"1\"/></file></section>"));
  ASSERT_EQ(Host.Messages.size(), 2u);
  EXPECT_EQ(Host.Messages[0], "Mallowscript|The file '" + InProject("gone.mw") +
                                  "' cannot be found.\nDo you want to search for it?");
  // A watched file without a stored fingerprint is listed as modified, just like one whose
  // fingerprint differs.
  EXPECT_EQ(Host.Messages[1], "Mallowscript|The following files were modified while the project was closed:\n\n" +
                                  InProject("changed.mw") + "\n" + InProject("unknown.mw"));
  // Open mode 4 opens nothing by itself, yet the file chosen in the search is opened.
  EXPECT_EQ(Host.Opened, std::vector<std::string>{InProject("replacement.mw")});
  // gone.mw has no config and so gets index 999, while the other two get 0. That moves it from
  // first in the document to last, and its entry now holds the path of the replacement.
  EXPECT_EQ(FileAt(p, 2).FileName, InProject("replacement.mw"));
}

TEST_F(ProjectTest, SameProjectAgainChangesNothingAndBadFilesAreReported) {
  ProjectModel p = Load(Wrapped("<section name=\"config\"><options name=\"One\"/></section>"));
  std::ofstream(ProjectPath) << "not xml";
  // The path differs in spelling but names the open project, so the call succeeds without reading:
  // the file now holds "not xml", and reading it would have failed.
  EXPECT_TRUE(LoadProject(p, Folder.Path("a/b/./c/app.mwp"), Host));
  EXPECT_EQ(p.Settings.ProjectName, "One");
  EXPECT_TRUE(Host.Messages.empty());

  Folder.Write("bad.mwp", "not xml");
  EXPECT_FALSE(LoadProject(p, Folder.Path("bad.mwp"), Host));
  EXPECT_EQ(Host.Messages.back(), "Project|The project file cannot be loaded.\n" + Folder.Path("bad.mwp"));
  EXPECT_EQ(p.Settings.ProjectName, "One");  // the open project stays
  // Elements nested past any stack's depth, inside a valid project.
  std::string nest;
  // The tags are balanced, so the document is well-formed and its depth alone must cause the
  // refusal, reported like any other bad file.
  for (int i = 0; i < 400000; i++) nest += "<a>";
  for (int i = 0; i < 400000; i++) nest += "</a>";
  Folder.Write("deep.mwp", Wrapped(nest));
  EXPECT_FALSE(LoadProject(p, Folder.Path("deep.mwp"), Host));
  EXPECT_EQ(Host.Messages.back(), "Project|The project file cannot be loaded.\n" + Folder.Path("deep.mwp"));
  EXPECT_EQ(p.Settings.ProjectName, "One");
  // Loading another project first has to close the open one. When the host declines that, the load
  // fails and the settings still name the old project.
  Host.AllowClose = false;
  Folder.Write("other.mwp", Wrapped(""));
  EXPECT_FALSE(LoadProject(p, Folder.Path("other.mwp"), Host));
  EXPECT_EQ(p.Settings.ProjectFileName, ProjectPath);
}

TEST_F(ProjectTest, FailedSaveKeepsTheOldFileAndReports) {
  ProjectModel p = FullModel();
  Folder.Write("a/b/c/app.mwp", "old project");
  {
    // The full project is longer than 64 bytes, so writing breaks off partway and the old content
    // must still be there. The braces end the limit before the rest of the test writes files.
    FileSizeLimit limit(64);
    EXPECT_FALSE(SaveProject(p, false, Host));
  }
  EXPECT_EQ(ReadFileText(ProjectPath), "old project");
  // Saving doesn't create missing folders, so this path fails too.
  p.Settings.ProjectFileName = Folder.Path("a/b/c/missing/app.mwp");
  // The second argument decides about the report: with false the failure shows in the return value
  // alone, with true there is also one message.
  EXPECT_FALSE(SaveProject(p, false, Host));
  EXPECT_TRUE(Host.Messages.empty());
  EXPECT_FALSE(SaveProject(p, true, Host));
  ASSERT_EQ(Host.Messages.size(), 1u);
  EXPECT_TRUE(Host.Messages[0].starts_with("Project|The project file cannot be saved to disk.\n"));
  // The file has to go first, because a folder can't be created under a name that is taken. The
  // failed save must then leave that folder standing.
  std::filesystem::remove(ProjectPath);
  std::filesystem::create_directory(ProjectPath);  // a folder where the file should go
  p.Settings.ProjectFileName = ProjectPath;
  EXPECT_FALSE(SaveProject(p, true, Host));
  EXPECT_TRUE(std::filesystem::is_directory(ProjectPath));
}
