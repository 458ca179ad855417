// Forms in the running IDE as a new user reaches them, with fresh preferences
// and real keys and clicks: Form > New Form, a button and an image gadget drawn
// with the mouse, the code view through the Form menu, saved, closed and
// opened again; the code view stays shown over a tab switch, a save and Save
// All; with two forms open, the saves before Syntax check, Compile/Run and
// Create App leave the shown form's object list its own; Help > Check for
// updates asks a loopback feed.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "build/buildcore.h"
#include "build/compilecommands.h"
#include "build/projectbuilds.h"
#include "editor/editor.h"
#include "ide/formdesigner/canvas.h"
#include "ide/formdesigner/designergui.h"
#include "mainmenu.h"
#include "mainwindow.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/images.h"
#include "platform/gui/menus.h"
#include "platform/gui/windows.h"
#include "platform/system/environment.h"
#include "platform/system/files.h"
#include "platform/system/process.h"
#include "platform/system/test_support.h"
#include "shell.h"
#include "sources/opensources.h"
#include "testing/gui_test_support.h"
#include "testing/ide_parts.h"
#include "updates/updates.h"

namespace {

std::string Home;
std::vector<std::string> Boxes;   // the message boxes shown: title|text

void Run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

void Key(const std::string& key) {
  pl::RunAndWait("xdotool", {"key", "--clearmodifiers", key}, 10000, nullptr, {});
  Settle(300);
}

bool MainWindowActive() {
  pl::SetActiveWindow(WINDOW_Main);
  return WaitUntil([] { return pl::GetActiveWindow() == WINDOW_Main; });
}

// A menu of the menu bar opened by its Alt key, then the item clicked: the
// Compiler menu's mnemonics are not all different, so a letter may only select.
bool ChooseMenuItem(const std::string& altKey, int item) {
  if (!MainWindowActive()) return false;
  Key(altKey);
  int x = 0, y = 0;
  if (!WaitUntil([&] { return pl::MenuItemScreenCenter(MainMenu, item, &x, &y); })) return false;
  ClickDesktopPoint(x, y);
  return WaitUntil([&] { return !pl::MenuItemScreenCenter(MainMenu, item, &x, &y); });
}

// A file requester runs its own loop inside the command that opened it, so it
// is answered from the background: the keys that reach the name field, the
// name typed, Return; tried again while it stays open, cancelled at the end.
void AnswerRequester(const std::string& title, const std::string& reachName, const std::string& name) {
  std::string find = "xdotool search --onlyvisible --name '^" + title + "'";
  Run("( for try in 1 2 3; do timeout 60 " + find + " >/dev/null || sleep 1;"
      " w=$(" + find + " | head -n 1); [ -n \"$w\" ] || exit 0;"
      " xdotool windowactivate --sync $w; sleep 0.5; xdotool key --clearmodifiers " + reachName + ";"
      " xdotool type --delay 20 '" + name + "'; sleep 0.3; xdotool key --clearmodifiers Return; sleep 3;"
      " " + find + " >/dev/null || exit 0; done; " + find + " windowactivate --sync key Escape ) >/dev/null 2>&1 &");
}

FormWindow* ShownForm() { return ActiveSource ? static_cast<FormWindow*>(ActiveSource->FormWindow) : nullptr; }

// The code view: the form's editor shown, the designer hidden.
bool CodeViewShown() {
  return ShownForm() && ShownForm()->codeview && ShownSource() == ActiveSource &&
         !pl::IsGadgetHidden(ActiveSource->Editor) && pl::IsGadgetHidden(GADGET_Form);
}

struct Point {
  int x, y;
};

// The desktop position of a point of the shown form (its inner area's origin is
// 0, 0), as the canvas draws it.
Point FormPoint(int64_t x, int64_t y) {
  int cx = 0, cy = 0;
  pl::GadgetDesktopPosition(GADGET_Form_Canvas, cx, cy);
  return {cx + int(10 + FormBorderWidth + x - ShownForm()->scrollx),
          cy + int(10 + FormTitleHeight + FormMenuHeight + FormToolbarHeight + y - ShownForm()->scrolly)};
}

void Mouse(const std::vector<std::string>& arguments) {
  pl::RunAndWait("xdotool", arguments, 10000, nullptr, {});
  Settle(150);
}

// Picks a kind in the chooser beside the canvas by typing its name, as its
// search lets a user, then draws the gadget from one corner to the other.
void DrawGadget(const std::string& kind, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  int fx = 0, fy = 0;
  pl::GadgetDesktopPosition(GADGET_Form, fx, fy);
  Mouse({"mousemove", std::to_string(fx + 80), std::to_string(fy + 12), "click", "1"});
  pl::RunAndWait("xdotool", {"type", "--delay", "40", kind}, 10000, nullptr, {});
  Key("Escape");
  Point from = FormPoint(x1, y1), to = FormPoint(x2, y2);
  Mouse({"mousemove", std::to_string(from.x), std::to_string(from.y), "mousedown", "1"});
  for (int step = 1; step <= 5; ++step)
    Mouse({"mousemove", std::to_string(from.x + (to.x - from.x) * step / 5), std::to_string(from.y + (to.y - from.y) * step / 5)});
  Mouse({"mouseup", "1"});
}

// The gadgets whose rectangles the canvas shows something in that the bare
// window (the same drawing without gadgets) does not.
std::vector<int64_t> GadgetsOnTheCanvas() {
  FormWindow& form = *ShownForm();
  FormPaintWindow();
  int drawn = pl::CopyImage(FormCanvasImage, -1);
  std::vector<FormGadget> gadgets = std::move(form.gadgets);
  form.gadgets.clear();
  FormPaintWindow();
  std::vector<int64_t> seen;
  int64_t left = 10 + FormBorderWidth - form.scrollx, top = 10 + FormTitleHeight + FormMenuHeight + FormToolbarHeight - form.scrolly;
  for (const FormGadget& g : gadgets) {
    bool differs = false;
    for (int64_t y = g.y1; y < g.y2 && !differs; ++y)
      for (int64_t x = g.x1; x < g.x2 && !differs; ++x)
        differs = pl::GetImagePixel(drawn, int(left + x), int(top + y)) != pl::GetImagePixel(FormCanvasImage, int(left + x), int(top + y));
    if (differs) seen.push_back(g.type);
  }
  form.gadgets = std::move(gadgets);
  pl::FreeImage(drawn);
  FormCanvasDirty = true;
  FormPaintWindow();
  return seen;
}

// The screen's bluish pixels in a region: the list's selection colour.
int BluishPixelsOnScreen(int left, int top, int width, int height) {
  std::string shot = Home + "screen.png";
  pl::RunAndWait("import", {"-window", "root", "-crop", std::to_string(width) + "x" + std::to_string(height) + "+" +
                            std::to_string(left) + "+" + std::to_string(top), "+repage", shot}, 10000, nullptr, {});
  int image = pl::LoadImage(-1, shot), count = 0;
  for (int y = 0; image != -1 && y < pl::ImageHeight(image); ++y)
    for (int x = 0; x < pl::ImageWidth(image); ++x) {
      uint32_t p = pl::GetImagePixel(image, x, y);
      count += int(p & 0xFF) > int((p >> 16) & 0xFF) + 80;
    }
  if (image != -1) pl::FreeImage(image);
  return count;
}

std::string FileText(const std::string& path) { return pl::ReadFileBytes(path).value_or(""); }

// Form > New Form, two gadgets, the code view, saved; then the view kept over
// a tab switch and Save All; closed, opened again with both gadgets.
void NewFormToTheFileAndBack() {
  std::string file = Home + "journey.mwf";
  ASSERT_TRUE(ChooseMenuItem("alt+o", 48));
  ASSERT_TRUE(WaitUntil([] { return ShownForm() != nullptr; })) << "Form > New Form made no form";
  Settle(500);
  // The chooser starts at its top, the current kind (Button, its second row) chosen:
  // it was scrolled past both.
  int fx = 0, fy = 0;
  pl::GadgetDesktopPosition(GADGET_Form, fx, fy);
  EXPECT_GT(BluishPixelsOnScreen(fx, fy, 150, 70), 500) << "the chooser does not show the chosen Button";
  DrawGadget("Button", 20, 20, 140, 45);
  DrawGadget("Image", 20, 70, 120, 150);
  ASSERT_EQ(ShownForm()->gadgets.size(), 2u);

  ASSERT_TRUE(ChooseMenuItem("alt+o", 49));
  EXPECT_TRUE(WaitUntil(CodeViewShown)) << "Form > Switch Code/Design View showed no code";
  AnswerRequester("Save source code as", "ctrl+a", "journey.mwf");
  Key("ctrl+s");
  ASSERT_TRUE(WaitUntil([&] { return pl::FileExists(file); }, 60000)) << "the new form was not saved";
  std::string saved = FileText(file);
  EXPECT_NE(saved.find("Button_0 = ButtonGadget(#TQ_Any, 20, 20, 120, 20"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Image_0 = ImageGadget(#TQ_Any, 20, 70, 100, 80"), std::string::npos) << saved;
  EXPECT_TRUE(CodeViewShown()) << "the save left the code view";

  // A form tab left in code view went blank when it was shown again.
  Key("ctrl+Tab");
  ASSERT_TRUE(WaitUntil([] { return ActiveSource && !ShownForm(); }));
  Key("ctrl+Tab");
  ASSERT_TRUE(WaitUntil(ShownForm));
  EXPECT_TRUE(CodeViewShown()) << "back on the form tab, neither code nor design view shows";
  ASSERT_TRUE(ChooseMenuItem("alt+f", 4));   // Save All
  EXPECT_TRUE(WaitUntil(CodeViewShown)) << "after Save All, neither code nor design view shows";

  ASSERT_TRUE(ChooseMenuItem("alt+o", 49));
  EXPECT_TRUE(WaitUntil([] { return ShownForm() && !ShownForm()->codeview && !pl::IsGadgetHidden(GADGET_Form); }));
  Key("ctrl+w");
  ASSERT_TRUE(WaitUntil([] { return !ShownForm(); }));
  AnswerRequester("Choose a file to open", "ctrl+l", "journey.mwf");
  Key("ctrl+o");
  ASSERT_TRUE(WaitUntil(ShownForm, 60000)) << "the form file did not open again";
  Settle(300);
  EXPECT_EQ(FileText(file), saved);
  EXPECT_EQ(GadgetsOnTheCanvas(), (std::vector<int64_t>{FormKindButton, FormKindImage}));
}

// Makes the other form modified (a gadget drawn on it), in the code view when
// asked (its save then reads the code), and shows this one again.
void ChangeTheOther(SourceFile* shown, SourceFile* other, bool inCodeView) {
  ChangeActiveSource(other);
  ASSERT_TRUE(WaitUntil([&] { return ShownForm() == other->FormWindow; }));
  Settle(300);
  size_t before = ShownForm()->gadgets.size();
  DrawGadget("Button", 20, 20 + 30 * int64_t(before), 100, 40 + 30 * int64_t(before));
  ASSERT_EQ(ShownForm()->gadgets.size(), before + 1);
  ASSERT_TRUE(IsSourceModified(other));
  if (inCodeView) ASSERT_TRUE(ChooseMenuItem("alt+o", 49) && WaitUntil(CodeViewShown));
  ChangeActiveSource(shown);
  ASSERT_TRUE(WaitUntil([&] { return ShownForm() == shown->FormWindow; }));
}

// The list and its tree name the shown form's window and gadgets only.
void ExpectTheShownFormsList(const std::string& after) {
  const FormWindow* shown = ShownForm();
  ASSERT_TRUE(shown);
  EXPECT_EQ(FormObjectList.size(), shown->gadgets.size() + 1) << after;
  for (const FormObjectEntry& entry : FormObjectList) EXPECT_EQ(entry.window, shown) << after << ": " << entry.name;
  EXPECT_EQ(pl::CountGadgetItems(Form_PropObjList), int(FormObjectList.size())) << after;
}

// Every compile saves all sources first; the other form's save made its
// objects the shown form's list.
void SavesBeforeACompileLeaveTheShownFormsList() {
  SourceFile* first = ActiveSource;
  ASSERT_TRUE(ChooseMenuItem("alt+o", 48));
  ASSERT_TRUE(WaitUntil([&] { return ShownForm() && ActiveSource != first; }));
  SourceFile* second = ActiveSource;
  Settle(500);
  DrawGadget("Button", 200, 20, 300, 40);
  AnswerRequester("Save source code as", "ctrl+a", "second.mwf");
  Key("ctrl+s");
  ASSERT_TRUE(WaitUntil([&] { return pl::FileExists(Home + "second.mwf"); }, 60000));
  ChangeActiveSource(first);
  ASSERT_TRUE(WaitUntil([] { return CompilerReady && !CompilerBusy; }, 60000)) << "the compiler never came up";
  Prefs.CompilerDefaults.WebServerPort = pl::FreeLoopbackPort();   // the default port may be another test's

  struct Command {
    const char* Name;
    std::function<bool()> Choose;
    bool OtherInCodeView;
  } commands[] = {
      {"Syntax check", [] { return ChooseMenuItem("alt+c", 54); }, false},
      {"Compile/Run", [] { return MainWindowActive() && (Key("F5"), true); }, false},
      {"Create App", [] { return ChooseMenuItem("alt+c", 59); }, true},
  };
  for (const Command& command : commands) {
    ChangeTheOther(first, second, command.OtherInCodeView);
    std::string before = FileText(Home + "second.mwf");
    ASSERT_TRUE(command.Choose()) << command.Name;
    EXPECT_TRUE(WaitUntil([&] { return FileText(Home + "second.mwf") != before && !CompilerBusy; }, 60000))
        << command.Name << " did not save the other form";
    if (pl::IsWindow(WINDOW_CreateApp)) {
      PressKeyInWindow(WINDOW_CreateApp, "Escape");
      EXPECT_TRUE(WaitUntil([] { return !pl::IsWindow(WINDOW_CreateApp); }));
    }
    Settle(300);
    ExpectTheShownFormsList(std::string("after ") + command.Name);
  }
}

std::string UpdatesMessage() { return pl::IsWindow(WINDOW_Updates) ? pl::GetGadgetText(GADGET_Updates_Message) : ""; }

void CheckForUpdatesFromTheHelpMenu(const std::string& feed) {
  UpdateFeedAddressForTests = feed;
  ASSERT_TRUE(ChooseMenuItem("alt+h", 100));
  EXPECT_TRUE(WaitUntil([] { return UpdatesMessage().find("Mallowscript 9.00") != std::string::npos; }, 30000))
      << "Help > Check for updates told of no new version: " << UpdatesMessage();
  if (pl::IsWindow(WINDOW_Updates)) PressKeyInWindow(WINDOW_Updates, "Escape");
  EXPECT_TRUE(WaitUntil([] { return !pl::IsWindow(WINDOW_Updates); }));
}

TEST(FormsFromTheMenus, NewFormSavedReopenedAndTheUpdateCheck) {
  Home = NewHomeFolder("formmenu");
  std::string bin = Home + "bin/";
  std::filesystem::create_directory(bin);
  pl::WriteFileBytes(bin + "xdg-open", "#!/bin/sh\nexit 0\n");   // the page a run opens goes nowhere
  chmod((bin + "xdg-open").c_str(), 0755);
  pl::SetEnvironment("PATH", bin + ":" + pl::GetEnvironment("PATH"));
  httplib::Server feeds;
  feeds.Get("/newer", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("<?xml version=\"1.0\"?>\n<versions xmlns=\"https://www.mallowscript.org/xml\">"
                         "<version category=\"final\" name=\"Mallowscript 9.00\" number=\"9.00\"/></versions>",
                         "text/xml");
  });
  int port = feeds.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { feeds.listen_after_bind(); });
  std::string base = "http://127.0.0.1:" + std::to_string(port);
  UpdateFeedAddressForTests = base + "/missing";   // the start-up check, silent on a failure

  ConnectIdeParts({ConnectCompileCommands, ConnectProjectBuilds, ConnectFormDesigner, ConnectUpdates});
  MessageBoxHook = [](const std::string& title, const std::string& text, int) {
    Boxes.push_back(title + "|" + text);
    return 7;   // No: a question changes nothing
  };
  EXPECT_TRUE(RunIdeScenario({"-p", Home + "session.prefs", "-s", Home}, [&] {
    Settle(500);
    pl::ResizeWindow(WINDOW_Main, 0, 0, 1200, 900);
    Settle(500);
    NewFormToTheFileAndBack();
    SavesBeforeACompileLeaveTheShownFormsList();
    CheckForUpdatesFromTheHelpMenu(base + "/newer");
    EXPECT_EQ(Boxes, std::vector<std::string>{});
  }));
  feeds.stop();
  serving.join();
}

}  // namespace
