// The browser and file-manager launchers against stand-in programs on PATH that record
// the arguments they were given: the fallback chain, the file-manager order by window
// manager, and paths and addresses with quotes, blanks and "$(...)" kept as one argument.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/system/environment.h"
#include "platform/system/files.h"
#include "preferences.h"
#include "shell.h"

namespace {

// A shell would split this at the blanks, strip the quotes and substitute the $(...) and backtick
// parts. Getting it back unchanged as one argument shows that none of this happened. It ends in a
// slash because it stands for a folder.
const std::string TrickyPath = "/tmp/a \"b\" 'c' $(touch pwned) `id` d/";
// Besides quotes and blanks this has an ampersand, which would end the command in a shell.
const std::string TrickyUrl = "https://example.invalid/?q=\"a b\"&x=$(touch pwned)";

struct DesktopTest : ::testing::Test {
  // SavedPath is read while the fixture is constructed, before SetUp replaces PATH, so TearDown
  // can put the real value back.
  std::string Folder, Bin, Records, SavedPath = pl::GetEnvironment("PATH");
  std::vector<std::string> Messages;

  void SetUp() override {
    Folder = pl::CreateTemporaryDirectory("desktop-");
    Bin = Folder + "bin/", Records = Folder + "records/";
    pl::CreateDirectory(Bin), pl::CreateDirectory(Records);
    pl::SetEnvironment("PATH", Bin);
    pl::RemoveEnvironment("BROWSER");
    // Forgets the file manager found by an earlier test; a remembered choice would be used again
    // without looking at this PATH.
    FileManagerFound = 0;
    Prefs.CompilerDefaults.WebBrowser.clear();
    // The hook captures the fixture, so TearDown has to clear it before the object goes away.
    // Boxes are kept as "title: text", and an empty Messages means that none was shown.
    MessageBoxHook = [this](const std::string& title, const std::string& text, int) {
      return Messages.push_back(title + ": " + text), 0;
    };
  }
  void TearDown() override {
    pl::SetEnvironment("PATH", SavedPath);
    MessageBoxHook = nullptr;
    Services.WindowManagerName = nullptr;
    std::filesystem::remove_all(Folder);
  }
  // A program that writes its arguments, each ended by NUL, to records/<its name>.
  std::string Install(const std::string& name) {
    std::string path = Bin + name;
    pl::WriteFileBytes(path, "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + Records + "'\"${0##*/}\"\n");
    chmod(path.c_str(), 0755);
    return path;
  }
  // What the program was started with; {"not started"} when it never ran.
  std::vector<std::string> Arguments(const std::string& name, int waitMs = 10000) {
    std::string record = Records + name;
    // The launched program runs on its own, so its record may appear some time after the launcher
    // returned. The loop looks again every 20 ms and gives up after waitMs.
    for (int waited = 0; !pl::FileExists(record) && waited < waitMs; waited += 20)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The shell creates the record file when it opens the redirection, before printf has written
    // to it, so the file's existence alone does not mean that its content is there.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));   // written whole
    std::optional<std::string> bytes = pl::ReadFileBytes(record);
    if (!bytes) return {"not started"};
    std::vector<std::string> arguments;
    // Takes the text up to each NUL, so "exec", NUL, "a b", NUL gives the two arguments exec and a
    // b. Bytes after the last NUL would be left out.
    for (size_t start = 0, end; (end = bytes->find('\0', start)) != std::string::npos; start = end + 1)
      arguments.push_back(bytes->substr(start, end - start));
    return arguments;
  }
};

TEST_F(DesktopTest, FileManagerByWindowManager) {
  struct Row {
    const char* WindowManager;
    std::vector<std::string> Installed;
    // Chosen is the program file expected to start, Name the title expected for the user. Each row
    // installs two candidates, so the row tests the choice between them and not mere presence.
    std::string Chosen, Name;
    std::vector<std::string> Arguments;
  } rows[] = {
      {"Mutter (Metacity)", {"nemo", "nautilus"}, "nautilus", "Nautilus", {TrickyPath}},  // METACITY is looked for first
      {"KWin", {"nautilus", "dolphin"}, "dolphin", "Dolphin", {TrickyPath}},
      {"GNOME Shell (Mutter)", {"nautilus", "pcmanfm"}, "pcmanfm", "PcManFM", {TrickyPath}},
      {"Openbox", {"krusader", "nautilus"}, "krusader", "Krusader", {"--left", TrickyPath}},
      {"", {"gnome-commander", "nemo"}, "gnome-commander", "Gnome Commander", {"-l", TrickyPath}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.WindowManager);
    // Both folders are emptied for each row. A program left over from the row before could win the
    // choice, and an old record would look like a fresh start.
    std::filesystem::remove_all(Bin), pl::CreateDirectory(Bin);
    std::filesystem::remove_all(Records), pl::CreateDirectory(Records);
    for (const std::string& program : row.Installed) Install(program);
    FileManagerFound = 0;
    // Captures the loop's row by reference, so it is replaced in each pass and dropped in
    // TearDown.
    Services.WindowManagerName = [&] { return std::string(row.WindowManager); };
    EXPECT_EQ(GetFileManagerName(), row.Name);
    OpenFolderInFileManager(TrickyPath);
    EXPECT_EQ(Arguments(row.Chosen), row.Arguments);
  }
  EXPECT_FALSE(pl::FileExists(pl::CurrentDirectory() + "pwned"));
}

TEST_F(DesktopTest, FileManagerIsFoundOnceAndMissingOnesDoNothing) {
  EXPECT_EQ(GetFileManagerName(), "Filemanager");
  OpenFolderInFileManager("/tmp/");   // nothing to start, nothing shown
  Install("pcmanfm");
  EXPECT_EQ(GetFileManagerName(), "PcManFM");   // looked for again while none was found
  Install("thunar");                            // earlier in the order, but the choice stands
  EXPECT_EQ(GetFileManagerName(), "PcManFM");
  // Only the folder of the file is handed over, with its closing slash and with the blank kept
  // inside the one argument.
  OpenFileFolderInFileManager("/tmp/x y/file.mw");
  EXPECT_EQ(Arguments("pcmanfm"), (std::vector<std::string>{"/tmp/x y/"}));
  EXPECT_TRUE(Messages.empty());
}

TEST_F(DesktopTest, WebBrowserFallbackChain) {
  struct Row {
    const char* Name;
    std::vector<std::string> Installed;
    const char* Browser;   // nullptr: BROWSER unset
    std::string Started;
    std::vector<std::string> Arguments;
    bool Refused;          // "Cannot open WebBrowser!"
  } rows[] = {
      {"xdg-open first", {"xdg-open", "gnome-open"}, " my-browser ", "xdg-open", {TrickyUrl}, false},
      {"BROWSER trimmed", {"my-browser", "gnome-open"}, " my-browser ", "my-browser", {TrickyUrl}, false},
      {"a missing BROWSER is the last try", {"gnome-open"}, "no-such-browser", "", {}, true},
      {"gnome-open", {"gnome-open", "www-browser"}, nullptr, "gnome-open", {TrickyUrl}, false},
      {"kfmclient takes exec", {"kfmclient", "www-browser"}, "  ", "kfmclient", {"exec", TrickyUrl}, false},
      {"www-browser", {"www-browser"}, nullptr, "www-browser", {TrickyUrl}, false},
      {"none at all", {}, nullptr, "", {}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    std::filesystem::remove_all(Bin), pl::CreateDirectory(Bin);
    std::filesystem::remove_all(Records), pl::CreateDirectory(Records);
    for (const std::string& program : row.Installed) Install(program);
    // The environment outlives a row, so rows with nullptr have to remove the variable that an
    // earlier row set.
    if (row.Browser) pl::SetEnvironment("BROWSER", row.Browser);
    else pl::RemoveEnvironment("BROWSER");
    Messages.clear();
    LaunchWebBrowser(TrickyUrl);
    if (!row.Started.empty()) EXPECT_EQ(Arguments(row.Started), row.Arguments);
    // The whole list is compared: a start must show no box at all, and a refusal exactly one.
    EXPECT_EQ(Messages, row.Refused ? std::vector<std::string>{"Mallowscript: Cannot open WebBrowser!"}
                                    : std::vector<std::string>{});
    // The row with a missing BROWSER has gnome-open installed, and it must not be tried after that
    // failure. Proving that nothing starts uses up the full wait, so it is kept to 300 ms.
    if (row.Refused) EXPECT_EQ(Arguments("gnome-open", 300), std::vector<std::string>{"not started"});
  }
}

TEST_F(DesktopTest, OpenInBrowserUsesThePreferenceElseXdgOpen) {
  Install("xdg-open");
  OpenInBrowser("");
  OpenInBrowser(TrickyPath + "page.html");
  EXPECT_EQ(Arguments("xdg-open"), (std::vector<std::string>{TrickyPath + "page.html"}));
  // The preference is a full path with a blank in it and has to be taken as one program name, not
  // as a program and its argument.
  Prefs.CompilerDefaults.WebBrowser = Install("chosen browser");
  OpenInBrowser(TrickyUrl);
  EXPECT_EQ(Arguments("chosen browser"), (std::vector<std::string>{TrickyUrl}));
  EXPECT_TRUE(Messages.empty());
  // A browser that cannot be started is named in a box, the preference's or xdg-open.
  for (std::string missing : {Folder + "no such browser", std::string()}) {
    Prefs.CompilerDefaults.WebBrowser = missing;
    // With an empty preference xdg-open is the one to start, so it is removed to make this second
    // pass fail too. The box then names xdg-open instead of the path.
    if (missing.empty()) std::filesystem::remove(Bin + "xdg-open");
    Messages.clear();
    OpenInBrowser(TrickyUrl);
    EXPECT_EQ(Messages, std::vector<std::string>{"Mallowscript: Cannot open WebBrowser!\n" + (missing.empty() ? "xdg-open" : missing)});
  }
}

}  // namespace
