// The runner with a stand-in tool, a script that records its arguments, working
// folder and environment: file names with blanks, quotes, placeholder names and shell
// syntax reach it unchanged and never run anything; the IDE's own environment stays
// as it was; which tools a trigger runs; the private temporary copy and the reload.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <set>

#include "build/buildcore.h"
#include "externaltools/externaltools.h"
#include "platform/system/files.h"
#include "shell.h"
#include "sources/sources.h"

// The tests here start real shell scripts and judge the runner by the files those scripts leave
// beside themselves. The fixture writes the scripts into a fresh temporary folder, and a test then
// fills the global tool list, fires a trigger or a menu item, and reads back the output. Tools,
// open sources and the host hooks are globals shared by all tests, so SetUp replaces the hooks and
// TearDown empties the lists. Each tool that is run carries ToolWaits, because its output is read
// as soon as the run call returns.
extern char** environ;

namespace {

// Copies the strings, so a snapshot stays comparable after later changes; as a set it ignores the
// order of the entries.
std::set<std::string> Environment() {
  std::set<std::string> entries;
  for (char** entry = environ; *entry; ++entry) entries.insert(*entry);
  return entries;
}

// NUL-separated records, as the stand-in writes them.
std::vector<std::string> Fields(const std::string& file) {
  // A missing file gives no fields. The closing NUL adds none, but an empty record is kept: "arg",
  // NUL, NUL gives "arg" and "".
  std::vector<std::string> fields;
  std::string bytes = pl::ReadFileBytes(file).value_or("");
  for (size_t start = 0, end; start < bytes.size(); start = end + 1) {
    end = bytes.find('\0', start);
    if (end == std::string::npos) end = bytes.size();
    fields.push_back(bytes.substr(start, end - start));
  }
  return fields;
}

class ToolRunner : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array, not a pointer
    // to a literal.
    char pattern[] = "/tmp/toolrunnerXXXXXX";
    Folder = std::string(mkdtemp(pattern)) + "/";
    Recorder = Folder + "recorder.sh";
    // The first printf truncates the output and the loop appends, so only the latest run is
    // recorded. Labels and values alternate, which keeps empty arguments visible. Output goes
    // beside the script through $0, whatever the working folder is.
    std::ofstream(Recorder) << "#!/bin/sh\n"
                               "printf 'cwd\\0%s\\0' \"$(pwd)\" > \"$0.out\"\n"
                               "for a in \"$@\"; do printf 'arg\\0%s\\0' \"$a\" >> \"$0.out\"; done\n"
                               "env -0 > \"$0.env\"\n";
    Logger = Folder + "logger.sh";
    // Appends one line per run, so the log shows the order in which several tools ran.
    std::ofstream(Logger) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$0.log\"\n";
    Changer = Folder + "changer.sh";
    // Without an argument it writes nothing.
    std::ofstream(Changer) << "#!/bin/sh\n[ -n \"$1\" ] && printf 'changed by the tool' > \"$1\"\n";
    for (const std::string& script : {Recorder, Logger, Changer}) chmod(script.c_str(), 0755);
    InstallPath = "/opt/mallow home/";
    // Drops the hooks of the previous test, whose lambdas refer to that test's fixture and locals.
    ToolHost = {};
    ToolHost.EditorFacts = [](SourceFile&) { return ToolEditorFacts{"15x10", "15x1x16x5", "Word", "4242"}; };
    ToolHost.WriteActiveSourceCopy = [](const std::string& file) { return pl::WriteFileBytes(file, "source text"); };
    ToolHost.LoadResult = [this](int64_t id, int mode, const std::string& file) { Loads.push_back({id, mode, file}); };
  }
  void TearDown() override {
    SourceList.clear();
    // Clearing the list destroyed the sources, so these pointers must not outlive it.
    ActiveSource = ProjectSource = nullptr;
    ExternalToolList.clear();
    CleanupRunFiles();  // the run folder that holds the temporary copies
    pl::DeleteDirectory(Folder, true);
  }
  // The list owns each source through a pointer, so the returned reference stays valid while more
  // are opened. The first source gets ID 101.
  SourceFile& OpenSource(const std::string& file) {
    SourceList.push_back(std::make_unique<SourceFile>());
    SourceFile& source = *SourceList.back();
    source.ID = int64_t(SourceList.size()) + 100;
    source.FileName = file;
    ActiveSource = &source;
    return source;
  }
  std::vector<std::string> Logged() {
    std::vector<std::string> lines;
    std::ifstream log(Logger + ".log");
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines;
  }
  struct Load {
    int64_t ID;
    int Mode;
    std::string File;
  };
  std::string Folder, Recorder, Logger, Changer;
  std::vector<Load> Loads;
};

TEST_F(ToolRunner, HostileFileNamesStayOneArgumentEach) {
  std::string folder = Folder + "dir with \"quotes\" and $(touch pwned)/";
  ASSERT_TRUE(pl::CreateDirectory(folder));
  std::string file = folder + "it's %PATH $(touch pwned2) `id`.mw";
  // The gate compares the trimmed, upper-case menu name with blanks as underscores: " record it"
  // becomes RECORD_IT. Without this entry the source-specific tool would not run.
  OpenSource(file).EnabledTools = "RECORD_IT";
  // The template splits into six arguments before any value is put in. Its own quotes only group
  // and vanish, while %cursor%HOME becomes the single argument "15x10/opt/mallow home/" despite
  // the blank.
  ExternalTool tool{.Command = Recorder, .Arguments = "%FILE --dir=%Path \"%FILE\" -at %cursor%HOME %word",
                    .MenuItemName = " record it", .Trigger = TriggerSourceLoaded, .Flags = ToolWaits, .SourceSpecific = 1};
  ExternalToolList = {tool};
  std::set<std::string> before = Environment();
  RunToolsForTrigger(TriggerSourceLoaded, ActiveSource, "");
  EXPECT_EQ(Environment(), before);  // the tool's variables were its own
  // With no WorkingDir set, the tool starts in the source's folder; pwd prints it without the
  // final slash.
  EXPECT_EQ(Fields(Recorder + ".out"),
            (std::vector<std::string>{"cwd", folder.substr(0, folder.size() - 1), "arg", file, "arg", "--dir=" + folder,
                                      "arg", file, "arg", "-at", "arg", "15x10/opt/mallow home/", "arg", "Word"}));
  // Had a shell expanded the names, touch would have left these files in the folder it ran in.
  EXPECT_FALSE(pl::FileExists(folder + "pwned"));
  EXPECT_FALSE(pl::FileExists(Folder + "pwned"));
  EXPECT_FALSE(pl::FileExists(folder + "pwned2"));
  std::vector<std::string> environment = Fields(Recorder + ".env");
  std::set<std::string> child(environment.begin(), environment.end());
  for (const char* entry : {"TQ_TOOL_Cursor=15x10", "TQ_TOOL_Selection=15x1x16x5", "TQ_TOOL_Word=Word", "TQ_TOOL_Scintilla=4242",
                            "TQ_TOOL_Unicode=1", "TQ_TOOL_Language=English"})
    EXPECT_TRUE(child.count(entry)) << entry;
  EXPECT_TRUE(child.count("TQ_TOOL_FileList=" + file));
}

TEST_F(ToolRunner, FileTriggersHandTheFileAsOneArgument) {
  std::string file = Folder + "a \"b\" %HOME.bin";
  // There is no argument template here, so the file name is the only argument: "cwd", folder,
  // "arg", file make four fields.
  ExternalTool tool{.Command = Recorder, .Trigger = TriggerReplaceViewerAll, .Flags = ToolWaits};
  ExternalToolList = {tool};
  EXPECT_TRUE(RunToolsForTrigger(TriggerReplaceViewerAll, nullptr, file));
  std::vector<std::string> fields = Fields(Recorder + ".out");
  ASSERT_EQ(fields.size(), 4u);
  EXPECT_EQ(fields[3], file);
}

TEST_F(ToolRunner, WhichToolsATriggerRuns) {
  auto logger = [&](const char* name, int trigger) {
    return ExternalTool{.Command = Logger, .Arguments = name, .MenuItemName = name, .Trigger = trigger, .Flags = ToolWaits};
  };
  ExternalTool off = logger("off", TriggerReplaceViewerAll);
  off.Deactivate = 1;
  ExternalTool logs = logger("logs", TriggerReplaceViewerSpecial);
  logs.ConfigLine = " TXT , log ,";
  ExternalTool gated = logger("gated", TriggerEditorStartup);
  // The startup trigger below passes no source, so a source-specific tool has nothing that enables
  // it.
  gated.SourceSpecific = 1;
  ExternalTool blank = logger("blank", TriggerEditorStartup);
  blank.Command = "  ";
  ExternalToolList = {off, logger("first", TriggerReplaceViewerAll), logger("second", TriggerReplaceViewerAll), logs,
                      logger("start1", TriggerEditorStartup), gated, blank, logger("start2", TriggerEditorStartup)};
  // Two active tools have this trigger, but only the first in the list runs.
  EXPECT_TRUE(RunToolsForTrigger(TriggerReplaceViewerAll, nullptr, "/x/y.dat"));
  EXPECT_FALSE(RunToolsForTrigger(TriggerReplaceViewerSpecial, nullptr, "/x/y.dat"));
  // Extensions match in any letter case and with blanks around the list entries: "Log" meets " log
  // ".
  EXPECT_TRUE(RunToolsForTrigger(TriggerReplaceViewerSpecial, nullptr, "/x/Y.Log"));
  // Both startup tools run, yet the result is false; true is seen here only where a tool took over
  // the file.
  EXPECT_FALSE(RunToolsForTrigger(TriggerEditorStartup, nullptr, ""));
  // Menu items count list positions, deactivated tools included: offset 2 is "second", and the
  // eight tools end at offset 7.
  RunToolOfMenuItem(FirstToolMenuItem + 2);
  RunToolOfMenuItem(FirstToolMenuItem);      // deactivated, even from its shortcut
  RunToolOfMenuItem(FirstToolMenuItem + 8);  // beyond the list
  EXPECT_EQ(Logged(), (std::vector<std::string>{"first", "logs", "start1", "start2", "second"}));
}

TEST_F(ToolRunner, TheTemporaryCopyIsPrivateAndItsResultGoesBack) {
  SourceFile& source = OpenSource(Folder + "main.mw");
  ExternalTool tool{.Command = Changer, .Arguments = "%TEMPFILE", .Trigger = TriggerMenuOrShortcut, .Flags = ToolWaits,
                    .ReloadSource = 2};
  ExternalToolList = {tool};
  RunToolOfMenuItem(FirstToolMenuItem);
  ASSERT_EQ(Loads.size(), 1u);
  EXPECT_EQ(Loads[0].ID, source.ID);
  EXPECT_EQ(Loads[0].Mode, 2);
  EXPECT_EQ(pl::ReadFileBytes(Loads[0].File).value_or(""), "changed by the tool");
  struct stat folder;
  ASSERT_EQ(stat(pl::GetPathPart(Loads[0].File).c_str(), &folder), 0);
  // Only the owner may enter or list the folder that holds the copy.
  EXPECT_EQ(folder.st_mode & 0777, 0700u);

  // A copy that cannot be written gives an empty argument and nothing to reload.
  ToolHost.WriteActiveSourceCopy = [](const std::string&) { return false; };
  // Loads still holds the first run's entry, so a count of 1 below means that nothing was added.
  RunToolOfMenuItem(FirstToolMenuItem);
  EXPECT_EQ(Loads.size(), 1u);

  // A tool that did not start changed nothing: no reload either.
  ToolHost.WriteActiveSourceCopy = [](const std::string& file) { return pl::WriteFileBytes(file, "x"); };
  // The list holds its own copy of the tool, so the change is made there and not in the local
  // variable.
  ExternalToolList[0].Command = Folder + "no such tool";
  RunToolOfMenuItem(FirstToolMenuItem);
  EXPECT_EQ(Loads.size(), 1u);
}

// %FILE of the active source saves it first; the saved file is what comes back.
TEST_F(ToolRunner, FileOfTheActiveSourceIsSavedFirst) {
  SourceFile& source = OpenSource(Folder + "main.mw");
  int saves = 0;
  ToolHost.SaveActiveSource = [&](SourceFile& saved) {
    EXPECT_EQ(&saved, &source);
    saves++;
    return true;
  };
  ExternalToolList = {ExternalTool{.Command = Changer, .Arguments = "%FILE", .Trigger = TriggerMenuOrShortcut,
                                   .Flags = ToolWaits, .ReloadSource = 1}};
  RunToolOfMenuItem(FirstToolMenuItem);
  EXPECT_EQ(saves, 1);
  ASSERT_EQ(Loads.size(), 1u);
  EXPECT_EQ(Loads[0].Mode, 1);
  // The result is the source's own path and not a temporary copy, because the template names
  // %FILE.
  EXPECT_EQ(Loads[0].File, Folder + "main.mw");
}

}  // namespace
