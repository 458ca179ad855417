// The file viewer in the running IDE: a binary file the editor cannot show opens there
// as a hex dump, a text with CR LF line ends as text, an image as an image; a name that
// differs only in letter case selects the open tab; the toolbar follows the tabs; the
// size limits ask or refuse; a tool of the file's extension takes it first; closing the
// window forgets the files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "commands.h"
#include "debugger/debugger.h"
#include "editor/editor.h"
#include "externaltools/externaltools.h"
#include "fileviewer/fileviewer_private.h"
#include "testing/gui_test_support.h"
#include "mainwindow.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/images.h"
#include "platform/gui/menus.h"
#include "platform/gui/scintilla.h"
#include "platform/gui/windows.h"
#include "platform/system/environment.h"
#include "platform/system/files.h"
#include "shell.h"
#include "sources/opensources.h"
#include "sources/sourcetabs.h"
#include "testing/ide_parts.h"
#include "tools/tools.h"

namespace {

std::vector<std::string> Messages;  // texts of the message boxes shown
int Answer = 7;                     // the button every question gets: No

void PostMenu(int window, int item) {
  pl::Event event;
  event.kind = pl::EventKind::Menu;
  event.window = window;
  event.menuItem = item;
  pl::PostEvent(event);
  Settle(100);
}

bool IsDisabled(int item) { return pl::IsToolbarButtonDisabled(FileViewer.Toolbar, item); }
std::string ShownText(size_t tab) { return pl::sci::GetText(FileViewer.Files[tab].Content); }
std::string Status() { return pl::GetStatusBarText(FileViewer.StatusBar, 0); }

void MakeSparseFile(const std::string& file, int64_t size) {
  std::ofstream(file).close();
  std::filesystem::resize_file(file, uintmax_t(size));
}

void RunScenario(const std::string& home) {
  // The sources send a binary file here.
  EXPECT_EQ(OpenSourceFile(home + "data.bin", true), 0);
  ASSERT_TRUE(WaitUntil([] { return pl::IsWindow(WINDOW_FileViewer) && pl::IsWindowVisible(WINDOW_FileViewer); }));
  ASSERT_EQ(FileViewer.Files.size(), 1u);
  // The status bar asks for no width of its own: the window keeps the width it opened
  // with once the window manager has placed it.
  WaitUntil([] { return pl::WindowWidth(WINDOW_FileViewer) != Prefs.FileViewer.Width; }, 1500);
  EXPECT_EQ(pl::WindowWidth(WINDOW_FileViewer), Prefs.FileViewer.Width);
  EXPECT_EQ(ShownText(0), "00000000  00 01 02 03 04 05 06 07 0E 0F 10 11 41 42 43 44  ............ABCD\n");
  EXPECT_EQ(Status(), home + "data.bin");
  EXPECT_FALSE(IsDisabled(150));
  EXPECT_TRUE(IsDisabled(151));
  EXPECT_TRUE(IsDisabled(152));

  OpenFileInFileViewer(home + "notes.txt");
  ASSERT_EQ(FileViewer.Files.size(), 2u);
  EXPECT_EQ(ShownText(1), "one\ntwo\n");
  EXPECT_EQ(pl::GetGadgetState(GADGET_FileViewer_Panel), 1);
  EXPECT_FALSE(IsDisabled(152));
  EXPECT_TRUE(IsDisabled(151));

  OpenFileInFileViewer(home + "DATA.BIN");  // already shown: its tab is selected
  EXPECT_EQ(FileViewer.Files.size(), 2u);
  EXPECT_EQ(pl::GetGadgetState(GADGET_FileViewer_Panel), 0);
  EXPECT_FALSE(IsDisabled(151));

  OpenFileInFileViewer(home + "dot.png");
  ASSERT_EQ(FileViewer.Files.size(), 3u);
  EXPECT_NE(FileViewer.Files[2].Image, -1);
  EXPECT_EQ(pl::GetGadgetKind(FileViewer.Files[2].Content), pl::GadgetKind::ScrollArea);
  OpenFileInFileViewer(home + "broken.png");  // not an image after all
  EXPECT_EQ(FileViewer.Files.size(), 3u);
  ASSERT_FALSE(Messages.empty());
  EXPECT_EQ(Messages.back(), Language("FileStuff", "MiscLoadError") + "\n" + home + "broken.png");

  // Over 10 MB is refused; over 4 MB is asked about.
  Messages.clear();
  OpenFileInFileViewer(home + "huge.log");
  OpenFileInFileViewer(home + "large.log");
  EXPECT_EQ(FileViewer.Files.size(), 3u);
  ASSERT_EQ(Messages.size(), 2u);
  EXPECT_EQ(Messages[0], "This file is too large (> 10 MB).");
  EXPECT_EQ(Messages[1], "Warning! This file is very large. (4.0 MB)\nDo you still want to load it?");
  Answer = 6;
  OpenFileInFileViewer(home + "large.log");
  EXPECT_EQ(FileViewer.Files.size(), 4u);

  // A tool for the extension takes the file; the viewer stays as it was.
  OpenFileInFileViewer(home + "taken.dat");
  EXPECT_EQ(FileViewer.Files.size(), 4u);
  EXPECT_EQ(pl::ReadFileBytes(home + "tool.sh.log").value_or(""), home + "taken.dat\n");

  // Previous from the first tab goes round to the last; Close removes the selected one.
  pl::SetGadgetState(GADGET_FileViewer_Panel, 0);
  PostMenu(WINDOW_FileViewer, 152);
  EXPECT_EQ(pl::GetGadgetState(GADGET_FileViewer_Panel), 3);
  PostMenu(WINDOW_FileViewer, 150);
  EXPECT_EQ(FileViewer.Files.size(), 3u);
  EXPECT_EQ(Status(), home + "dot.png");

  // Closed and opened again: no files.
  pl::Event close;
  close.kind = pl::EventKind::CloseWindow;
  close.window = WINDOW_FileViewer;
  pl::PostEvent(close);
  ASSERT_TRUE(WaitUntil([] { return !pl::IsWindow(WINDOW_FileViewer); }));
  EXPECT_TRUE(FileViewer.Files.empty());
  Commands.OpenFileViewerWindow();
  ASSERT_TRUE(pl::IsWindow(WINDOW_FileViewer));
  EXPECT_EQ(pl::CountGadgetItems(GADGET_FileViewer_Panel), 0);
  EXPECT_TRUE(IsDisabled(150));

  // Escape closes it too.
  ASSERT_TRUE(PressKeyInWindow(WINDOW_FileViewer, "Escape"));
  EXPECT_TRUE(WaitUntil([] { return !pl::IsWindow(WINDOW_FileViewer); }, 5000)) << "Escape left the file viewer open";
}

TEST(FileViewer, FilesInTabsInTheRunningIde) {
  std::string home = NewHomeFolder("fileviewer");
  std::ofstream(home + "main.mw") << "a = 1\n";
  std::ofstream(home + "data.bin", std::ios::binary) << std::string("\0\1\2\3\4\5\6\7\16\17\20\21ABCD", 16);
  std::ofstream(home + "notes.txt", std::ios::binary) << "one\r\ntwo\r\n";
  std::ofstream(home + "broken.png") << "no picture";
  MakeSparseFile(home + "huge.log", 10 * 1048576 + 1);
  MakeSparseFile(home + "large.log", 4 * 1048576 + 1);
  std::ofstream(home + "taken.dat") << "data";
  std::ofstream(home + "tool.sh") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$0.log\"\n";
  chmod((home + "tool.sh").c_str(), 0755);
  ConnectIdeParts({ConnectExternalTools, ConnectFileViewer});
  MessageBoxHook = [](const std::string&, const std::string& text, int) {
    Messages.push_back(text);
    return Answer;
  };
  EXPECT_TRUE(RunIdeScenario({"-p", home + "session.prefs", "-a", home + "tools.prefs", home + "main.mw"}, [&] {
    int dot = pl::CreateImage(-1, 3, 2, 0xFF0000FF);
    pl::SaveImagePng(dot, home + "dot.png");
    ExternalTool tool;
    tool.Command = home + "tool.sh";
    tool.MenuItemName = "Data";
    tool.ConfigLine = "dat";
    tool.Trigger = TriggerReplaceViewerSpecial;
    tool.Flags = ToolWaits;
    SetExternalTools({tool});
    RunScenario(home);
  }));
  std::filesystem::remove_all(home);
}

}  // namespace
