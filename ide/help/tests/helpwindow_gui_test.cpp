// The help window in the running IDE: F1 on a command and on a keyword in the
// editor opens their pages, a click on a link follows it, Back, Up, << and >> walk
// the history and the contents, the search lists its pages, and a left click off
// a link or a right click on one follows nothing; the contents follow the window's size.
#include <gtest/gtest.h>

#include <filesystem>

#include "commands.h"
#include "debugger/debugger.h"
#include "editor/editor.h"
#include "help.h"
#include "mainmenu.h"
#include "mainwindow.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/scintilla.h"
#include "platform/gui/windows.h"
#include "platform/system/environment.h"
#include "platform/system/process.h"
#include "preferences.h"
#include "shell.h"
#include "sources/sources.h"
#include "testing/gui_test_support.h"
#include "tools/tools.h"

namespace {

void Xdotool(const std::vector<std::string>& arguments) {
  pl::RunAndWait("xdotool", arguments, 10000, nullptr, {});
  Settle(200);
}

std::string ShownPage() { return HelpPageHistory().empty() ? "" : HelpPageHistory().back(); }
std::string ShownText() { return pl::sci::GetText(GADGET_Help_Editor); }

void Click(int gadget) {
  WindowEvent event{};
  event.Kind = WindowEventKind::Gadget;
  event.Window = WINDOW_Help;
  event.Gadget = gadget;
  event.Type = pl::GadgetLeftClick;
  DispatchWindowEvent(event);
}

// A click with a mouse button on the help view at a byte position of its text.
void ClickTextAt(intptr_t position, const char* button, int rightOf = 2) {
  int view = GADGET_Help_Editor;
  pl::SetActiveWindow(WINDOW_Help);
  int x = int(pl::sci::Send(view, SCI_POINTXFROMPOSITION, 0, position)) + rightOf;
  int y = int(pl::sci::Send(view, SCI_POINTYFROMPOSITION, 0, position)) + 5;
  int viewX = 0, viewY = 0;
  pl::GadgetDesktopPosition(view, viewX, viewY);
  Xdotool({"mousemove", std::to_string(viewX + x), std::to_string(viewY + y), "click", button});
}

// F1 with the caret in the word at `column` (from 1) of the first line.
void PressF1At(SourceFile& source, int column) {
  pl::SetActiveWindow(WINDOW_Main);
  FocusSourceEditor(source);
  GotoSourcePosition(source, 1, column);
  Settle(100);
  Xdotool({"key", "--clearmodifiers", "F1"});
}

// The texts of the Debugger menu's items and sub-menus, as the menu shows them.
std::vector<std::string> DebuggerMenuCommands() {
  auto shown = [](std::string text) {
    text = text.substr(0, text.find('\t'));
    std::erase(text, '&');
    return text;
  };
  std::vector<std::string> commands;
  bool inMenu = false;
  for (const MenuEntry& entry : MainMenuPlan()) {
    if (entry.Kind == MenuEntryKind::Title) inMenu = shown(entry.Text) == "Debugger";
    else if (inMenu && entry.Kind != MenuEntryKind::Separator && entry.Kind != MenuEntryKind::CloseSubmenu)
      commands.push_back(shown(entry.Text));
  }
  EXPECT_GE(commands.size(), 7u);
  return commands;
}

void CheckHelp() {
  SourceList.push_back(std::make_unique<SourceFile>());
  SourceFile& source = *SourceList.back();
  ASSERT_NE(CreateSourceEditor(source), -1);
  SetSourceText(source, "openwindow(0, 10, 10, 200, 100, \"Hello\")\n");
  ActiveSource = &source;
  ShowSourceEditor(&source);

  PressF1At(source, 4);
  ASSERT_TRUE(WaitUntil([] { return ShownPage() == "window/openwindow"; })) << ShownPage();
  EXPECT_TRUE(pl::IsWindowVisible(WINDOW_Help));
  EXPECT_TRUE(pl::IsGadgetDisabled(GADGET_Help_Back)) << "one page: nothing to go back to";
  EXPECT_FALSE(pl::IsGadgetDisabled(GADGET_Help_Parent));
  EXPECT_EQ(ShownText().rfind("OpenWindow", 0), 0u) << "the page starts with its title, without the markup";
  EXPECT_NE(ShownText().find("Parameters"), std::string::npos);
  EXPECT_EQ(pl::sci::GetStyleAt(GADGET_Help_Editor, 0), HelpStyleTitle);
  EXPECT_GT(pl::CountGadgetItems(GADGET_Help_Tree), 300);

  SetSourceText(source, "FOR i = 1 To 3 : Next\n");
  PressF1At(source, 2);
  ASSERT_TRUE(WaitUntil([] { return ShownPage() == "reference/for_next"; })) << "a keyword in another letter case";
  EXPECT_EQ(HelpPageHistory().size(), 2u);

  // << on the first topic of its chapter does nothing and is disabled; >> and Up
  // move in the contents; Up from the top of the contents is disabled.
  EXPECT_FALSE(pl::IsGadgetDisabled(GADGET_Help_Back));
  EXPECT_TRUE(pl::IsGadgetDisabled(GADGET_Help_Previous));
  EXPECT_FALSE(pl::IsGadgetDisabled(GADGET_Help_Next));
  Click(GADGET_Help_Previous);
  EXPECT_EQ(ShownPage(), "reference/for_next");
  Click(GADGET_Help_Next);
  EXPECT_EQ(ShownPage(), "reference/foreach_next");
  EXPECT_FALSE(pl::IsGadgetDisabled(GADGET_Help_Previous));
  Click(GADGET_Help_Parent);
  EXPECT_EQ(ShownPage(), "reference/reference");
  EXPECT_TRUE(pl::IsGadgetDisabled(GADGET_Help_Parent));
  EXPECT_TRUE(pl::IsGadgetDisabled(GADGET_Help_Previous) && pl::IsGadgetDisabled(GADGET_Help_Next)) << "the only top entry";
  Click(GADGET_Help_Back);
  EXPECT_EQ(ShownPage(), "reference/foreach_next");

  // Made larger by the window manager, the contents fill the panel's page once the toolkit has given it its new size.
  auto pageHeight = [] { return pl::GetGadgetAttribute(GADGET_Help_Panel, pl::PanelItemHeight); };
  Xdotool({"search", "--sync", "--onlyvisible", "--name", "^Help", "windowsize", "900", "650"});
  EXPECT_TRUE(WaitUntil([&] { return pageHeight() > 450 && pl::GadgetHeight(GADGET_Help_Tree) == pageHeight(); }, 5000))
      << "the tree is " << pl::GadgetHeight(GADGET_Help_Tree) << " high in a page " << pageHeight() << " high";

  // A link followed with the left button at its first and last character; a click
  // right of the text or with the right button follows nothing.
  // Wide enough for the page's lines to stand unwrapped.
  pl::ResizeWindow(WINDOW_Help, 0, 0, 1000, 700);
  ASSERT_TRUE(WaitUntil([] {
    WindowEvent size{};
    size.Kind = WindowEventKind::SizeWindow;
    size.Window = WINDOW_Help;
    DispatchWindowEvent(size);
    return pl::GadgetWidth(GADGET_Help_Editor) > 500;
  }));
  ShowHelpPage("reference/reference", true);
  Settle(300);
  std::string text = ShownText();
  size_t link = text.find("For : Next");
  ASSERT_NE(link, std::string::npos);
  EXPECT_EQ(pl::sci::GetStyleAt(GADGET_Help_Editor, intptr_t(link)), HelpStyleLink);
  ClickTextAt(intptr_t(link + 9), "3");
  EXPECT_EQ(ShownPage(), "reference/reference") << "a right click";
  Xdotool({"key", "Escape"});  // the component's context menu
  ClickTextAt(intptr_t(link + 9), "1");
  EXPECT_TRUE(WaitUntil([] { return ShownPage() == "reference/for_next"; })) << "the link's last character";
  Click(GADGET_Help_Back);
  Settle(300);
  ClickTextAt(intptr_t(link), "1");
  EXPECT_TRUE(WaitUntil([] { return ShownPage() == "reference/for_next"; })) << "the link's first character";
  ShowHelpPage("Reference/REFERENCE", true);
  Settle(300);
  ClickTextAt(intptr_t(text.find('\n', link)), "1", 60);
  Settle(300);
  EXPECT_EQ(ShownPage(), "reference/reference") << "a click right of a short line";

  // The debugger's page tells what each command of the Debugger menu does, by the name the menu gives it.
  ShowHelpPage("ide/debugger", true);
  for (const std::string& command : DebuggerMenuCommands())
    EXPECT_NE(ShownText().find(command), std::string::npos) << "the debugger's page does not name " << command;

  // An unknown page changes nothing; the search lists the pages holding a text.
  size_t shown = HelpPageHistory().size();
  ShowHelpPage("reference/nothing", true);
  EXPECT_EQ(HelpPageHistory().size(), shown);
  pl::SetGadgetText(GADGET_Help_SearchValue, "EnumerationBinary");
  Click(GADGET_Help_SearchGo);
  ASSERT_GE(pl::CountGadgetItems(GADGET_Help_SearchResults), 1);
  EXPECT_EQ(pl::GetGadgetItemText(GADGET_Help_SearchResults, 0), "Enumerations");

  // Escape closes the window, also from the search field.
  pl::SetActiveGadget(GADGET_Help_SearchValue);
  ASSERT_TRUE(PressKeyInWindow(WINDOW_Help, "Escape"));
  EXPECT_TRUE(WaitUntil([] { return !pl::IsWindow(WINDOW_Help); }, 5000)) << "Escape left the help window open";

  // Help from the menu on an empty line opens the overview.
  SetSourceText(source, "\n");
  PressF1At(source, 1);
  EXPECT_TRUE(WaitUntil([] { return ShownPage() == "reference/reference"; }));

  // A language change reopens the window on the page it showed.
  ShowHelpPage("reference/dim", true);
  Prefs.Global.CurrentLanguage = "Another";
  UpdateHelpWindowLanguage();
  EXPECT_TRUE(pl::IsWindow(WINDOW_Help));
  EXPECT_EQ(HelpPageHistory(), std::vector<std::string>{"reference/dim"});
  EXPECT_EQ(ShownText().rfind("Dim and ReDim", 0), 0u);

  // Closed maximised, it remembers that and keeps the last normal geometry.
  Prefs.Global.MemorizeWindow = 1;
  int width = Prefs.Help.Width, height = Prefs.Help.Height;
  pl::SetWindowState(WINDOW_Help, pl::WindowStateMaximized);
  ASSERT_TRUE(WaitUntil([] { return pl::GetWindowState(WINDOW_Help) == pl::WindowStateMaximized; }));
  WindowEvent close{};
  close.Kind = WindowEventKind::CloseWindow;
  close.Window = WINDOW_Help;
  DispatchWindowEvent(close);
  EXPECT_FALSE(pl::IsWindow(WINDOW_Help));
  EXPECT_EQ(Prefs.Help.IsMaximized, 1);
  EXPECT_EQ(Prefs.Help.Width, width);
  EXPECT_EQ(Prefs.Help.Height, height);
  ActiveSource = nullptr;
  FreeSourceEditor(source);
  SourceList.clear();
}

TEST(HelpInTheIde, F1LinksHistoryAndSearch) {
  std::string folder = NewHomeFolder("helpgui");
  ConnectGui();
  ConnectDebugger();
  ConnectEditor();
  ConnectTools();
  ConnectHelp();
  EXPECT_TRUE(RunIdeScenario({"-p", folder + "session.prefs"}, [&] {
    CheckHelp();
  }));
  std::filesystem::remove_all(folder);
}

}  // namespace
