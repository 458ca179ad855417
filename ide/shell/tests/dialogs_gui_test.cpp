// The IDE's dialog definitions on a real display: every window opens and lays
// itself out at two font sizes with no two visible sibling gadgets overlapping
// (the pages of a multibox and a frame with what it surrounds excepted), every
// gadget inside its parent and no list column's title cut; where a dialog
// without a remembered place opens; the About window; and how long the largest
// dialog, the preferences, takes to open in the running IDE.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include "about.h"
#include "catalog.h"
#include "dialogdefinitions.h"
#include "dialogwindows.h"
#include "mainwindow.h"
#include "platform/gui/app.h"
#include "platform/gui/drawing.h"
#include "platform/gui/events.h"
#include "platform/gui/fonts.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/images.h"
#include "platform/gui/windows.h"
#include "platform/system/clock.h"
#include "platform/system/environment.h"
#include "preferencefile.h"
#include "shell.h"

namespace {

// Waits at least this long in steps of 10 ms and drains the event queue in each step. 25 gives
// three rounds, at 0, 10 and 20; 0 gives none, so the queue isn't even polled. The events read
// here are thrown away, so a test must not call this while it still needs one of them.
void Settle(int milliseconds) {
  for (int waited = 0; waited < milliseconds; waited += 10) {
    while (pl::PollEvent().kind != pl::EventKind::None) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// True once the window manager has the window at (x, y), give or take its frame's rounding.
bool WaitUntilPlaced(int window, int x, int y) {
  // Up to 100 tries with 50 ms between them, so a window that never arrives costs about five
  // seconds before the answer is false.
  for (int waited = 0; waited < 5000; waited += 50) {
    if (std::abs(pl::WindowX(window) - x) <= 2 && std::abs(pl::WindowY(window) - y) <= 2) return true;
    Settle(50);
  }
  return false;
}

// X and Y are relative to the space that holds the box, so two boxes can be compared only when
// they share that space.
struct Box {
  int X, Y, Width, Height;
};

bool Inside(const Box& inner, const Box& outer) {
  return inner.X >= 0 && inner.Y >= 0 && inner.X + inner.Width <= outer.Width && inner.Y + inner.Height <= outer.Height;
}

// Boxes that only touch don't overlap: one at X 0 with Width 10 and one at X 10 fail the test 10 <
// 10. A box without width or height overlaps nothing, so an empty gadget can't cause a fault.
bool Overlap(const Box& a, const Box& b) {
  return a.Width > 0 && a.Height > 0 && b.Width > 0 && b.Height > 0 && a.X < b.X + b.Width && b.X < a.X + a.Width &&
         a.Y < b.Y + b.Height && b.Y < a.Y + a.Height;
}

// A visible gadget: where it is, in which gadget list, and what it may overlap.
struct Placed {
  // Borrowed from the open dialog, so it may be followed only while that window exists.
  const DialogElement* Element;
  Box Rect;
  const void* Space;                                  // the element whose gadget list holds it
  std::map<const DialogElement*, size_t> MultiPages;  // multibox -> which of its children it is in
  std::vector<const DialogElement*> Frames;           // frames around it
};

// One checker can serve many windows: Faults and Checked add up over the calls of Check, while
// Spaces and Gadgets describe just the window checked last.
class LayoutChecker {
 public:
  // Kept as finished text, so the faults can still be reported after their dialog is closed.
  std::vector<std::string> Faults;
  int Checked = 0;  // visible gadgets looked at

  // Walk first records the visible gadgets and the size of each space; the comparisons run
  // afterwards on those records.
  void Check(DialogWindow& window, const std::string& name) {
    Name = name;
    Spaces.clear(), Gadgets.clear();
    // The key must be the same pointer that Walk gets as its space. A space that isn't registered
    // would be created here as an empty box on lookup, and its gadgets would all be reported as
    // outside their parent.
    Spaces[&window] = {0, 0, pl::WindowWidth(window.Window), pl::WindowHeight(window.Window)};
    Walk(&window, &window, {}, {});
    for (const Placed& gadget : Gadgets) {
      if (!Inside(gadget.Rect, Spaces[gadget.Space])) Fault("lies outside its parent", gadget, nullptr);
    }
    // With j starting after i, a pair is compared once and reported once. Gadgets in different
    // spaces are skipped because their coordinates have different origins.
    for (size_t i = 0; i < Gadgets.size(); i++)
      for (size_t j = i + 1; j < Gadgets.size(); j++)
        if (Gadgets[i].Space == Gadgets[j].Space && !MayOverlap(Gadgets[i], Gadgets[j]) && Overlap(Gadgets[i].Rect, Gadgets[j].Rect))
          Fault("overlaps", Gadgets[i], &Gadgets[j]);
  }

 private:
  std::string Name;
  std::map<const void*, Box> Spaces;
  std::vector<Placed> Gadgets;

  static std::string Describe(const Placed& gadget) {
    const Box& r = gadget.Rect;
    return "gadget " + std::to_string(gadget.Element->Gadget) + " kind " + std::to_string(int(gadget.Element->Definition->Kind)) +
           " at " + std::to_string(r.X) + "," + std::to_string(r.Y) + " " + std::to_string(r.Width) + "x" + std::to_string(r.Height);
  }
  // A null b means the fault concerns one gadget alone, as when it lies outside its parent.
  void Fault(const std::string& what, const Placed& a, const Placed* b) {
    Faults.push_back(Name + ": " + Describe(a) + " " + what + (b ? " " + Describe(*b) : ""));
  }
  // Two gadgets may overlap when some multibox holds both on different pages, since those pages
  // share one place, or when one is a frame around the other. Gadgets on the same page are still
  // compared. Frames are looked up both ways, so the order of the arguments doesn't matter.
  static bool MayOverlap(const Placed& a, const Placed& b) {
    for (auto [multibox, page] : a.MultiPages)
      if (auto found = b.MultiPages.find(multibox); found != b.MultiPages.end() && found->second != page) return true;
    for (const DialogElement* frame : a.Frames)
      if (frame == b.Element) return true;
    for (const DialogElement* frame : b.Frames)
      if (frame == a.Element) return true;
    return false;
  }
  // Goes depth first through the element tree. The pages and frames are passed by value, so what
  // one branch adds is not seen by its siblings.
  void Walk(const DialogElement* element, const void* space, std::map<const DialogElement*, size_t> pages,
            std::vector<const DialogElement*> frames) {
    // Ends the whole branch, so gadgets inside a hidden or folded element are skipped even if they
    // are not marked hidden themselves.
    if (element->Folded || (element->HasGadget() && pl::IsGadgetHidden(element->Gadget))) return;
    DialogKind kind = element->Definition->Kind;
    // A column exactly as wide as its title passes; only a narrower one is a fault.
    if (kind == DialogKind::ListIcon)
      for (int column = 0; column < pl::CountGadgetColumns(element->Gadget); column++)
        if (pl::GetGadgetColumnWidth(element->Gadget, column) < pl::GadgetColumnTitleWidth(element->Gadget, column))
          Faults.push_back(Name + ": list " + std::to_string(element->Gadget) + " cuts the title of its column " + std::to_string(column));
    // The window is left out because it is the outermost space and has no parent to fit into.
    if (element->HasGadget() && kind != DialogKind::Window) {
      int g = element->Gadget;
      Gadgets.push_back({element, {pl::GadgetX(g), pl::GadgetY(g), pl::GadgetWidth(g), pl::GadgetHeight(g)}, space, pages, frames});
    Checked++;
    }
    // Elements without a gadget list of their own, such as frames and multiboxes, hand the
    // surrounding space on to their children.
    const void* inner = space;
    if (kind == DialogKind::Container) inner = element, Spaces[element] = {0, 0, pl::GadgetWidth(element->Gadget), pl::GadgetHeight(element->Gadget)};
    // The inner size counts, not the visible one: a child may lie beyond what is scrolled into
    // view as long as the inner area holds it.
    if (kind == DialogKind::ScrollArea)
      inner = element, Spaces[element] = {0, 0, pl::GetGadgetAttribute(element->Gadget, pl::ScrollAreaInnerWidth),
                                          pl::GetGadgetAttribute(element->Gadget, pl::ScrollAreaInnerHeight)};
    // Added after the frame itself was recorded, so only what it surrounds carries it in Frames.
    if (kind == DialogKind::Frame) frames.push_back(element);
    std::vector<DialogElement*> children = element->Children();
    for (size_t i = 0; i < children.size(); i++) {
      const void* childSpace = inner;
      // Each page is a space of its own, and the child's index is taken as the panel's item index.
      if (kind == DialogKind::Panel) {
        childSpace = children[i];
        Spaces[children[i]] = {0, 0, pl::GetGadgetAttribute(element->Gadget, pl::PanelItemWidth),
                               pl::GetGadgetAttribute(element->Gadget, pl::PanelItemHeight)};
        if (pl::GetGadgetState(element->Gadget) != int(i)) continue;  // only the page shown has its real size
      }
      // Each side has its own origin and size, so gadgets on the two sides are never compared with
      // each other.
      if (kind == DialogKind::Splitter) {
        childSpace = children[i];
        DialogSize side = GuiDialogBackend().SplitterSideSize(element->Gadget, int(i));
        Spaces[children[i]] = {0, 0, side.Width, side.Height};
      }
      auto childPages = pages;
      if (kind == DialogKind::MultiBox) childPages[element] = i;
      Walk(children[i], childSpace, childPages, frames);
    }
  }
};

// Adds an outer multibox or panel before those nested in it.
void CollectPaged(const DialogElement* element, std::vector<const DialogElement*>& paged) {
  DialogKind kind = element->Definition->Kind;
  if (kind == DialogKind::MultiBox || kind == DialogKind::Panel) paged.push_back(element);
  for (const DialogElement* child : element->Children()) CollectPaged(child, paged);
}

// Checks the window as opened, then with each page of each multibox and panel
// shown in turn, the deferred ones made first.
void CheckEveryPage(DialogWindow& window, const std::string& name, LayoutChecker& checker) {
  checker.Check(window, name);
  std::vector<const DialogElement*> paged;
  // A page made now may itself contain multiboxes or panels with deferred pages, so the tree is
  // collected again until a round makes nothing. The list left by that last round is then
  // complete.
  for (bool made = true; made;) {
    made = false;
    paged.clear();
    CollectPaged(&window, paged);
    // The call stands before "|| made", so the remaining pages are still tried in the same round
    // once one has been made.
    for (const DialogElement* element : paged)
      for (DialogElement* page : element->Children()) made = (page->HasGadget() && window.MakeDeferredPage(page->Gadget)) || made;
  }
  Settle(20);
  for (const DialogElement* element : paged) {
    std::vector<DialogElement*> pages = element->Children();
    bool isPanel = element->Definition->Kind == DialogKind::Panel;
    std::vector<bool> hidden;
    // Remembers which pages were hidden, so that the multibox can be put back as it was after its
    // pages have been shown.
    for (DialogElement* page : pages) hidden.push_back(page->HasGadget() && pl::IsGadgetHidden(page->Gadget));
    // Starts at 1 because page 0 is taken to be the one seen by the check made on opening.
    for (size_t shown = 1; shown < pages.size(); shown++) {
      // A panel changes page through its state. A multibox has no such state here, so its pages
      // are hidden except one: with shown 2 of four pages, 0, 1 and 3 are hidden.
      if (isPanel) pl::SetGadgetState(element->Gadget, int(shown));
      for (size_t i = 0; i < pages.size() && !isPanel; i++)
        if (pages[i]->HasGadget()) pl::HideGadget(pages[i]->Gadget, i != shown);
      Settle(20);
      checker.Check(window, name + " page " + std::to_string(shown));
    }
    // Without going back, the next element in the list would be checked with this one on its last
    // page, and not as the dialog opened.
    if (isPanel) pl::SetGadgetState(element->Gadget, 0);
    for (size_t i = 0; i < pages.size() && !isPanel; i++)
      if (pages[i]->HasGadget()) pl::HideGadget(pages[i]->Gadget, hidden[i]);
  }
}

struct DialogsGuiTest : testing::Test {
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // display.
    ASSERT_TRUE(pl::InitGui());
    std::string language = "English", file;
    LoadLanguage({&language, &file, "", {}});
  }
};

TEST_F(DialogsGuiTest, EveryDefinitionFitsAtTwoFontSizes) {
  std::string font = pl::DefaultFontName();
  // Shared by both sizes and all dialogs, so one run lists the faults of every window instead of
  // ending at the first.
  LayoutChecker checker;
  for (int size : {10, 16}) {
    pl::SetDefaultFont(font, size);
    Settle(200);
    for (const std::string& name : DialogDefinitionNames()) {
      DialogWindowPosition none{-1, -1, -1, -1, 0};
      DialogWindow* window = OpenDialogWindow(name, -1, &none);
      // Fatal, because the pointer is followed right below.
      ASSERT_TRUE(window) << name;
      pl::HideWindow(window->Window, false);
      Settle(60);
      CheckEveryPage(*window, name + " at " + std::to_string(size) + " points", checker);
      window->DialogWindowClose(nullptr);
    }
  }
  for (const std::string& fault : checker.Faults) ADD_FAILURE() << fault;
  // Guards against an empty success: if the walk skipped everything, there would be no faults
  // either.
  EXPECT_GT(checker.Checked, 1000);
  // The default font outlives the test, so it is set back to 10 points for the tests that follow.
  pl::SetDefaultFont(font, 10);
  Settle(100);
}

TEST_F(DialogsGuiTest, AnOpenDialogGrowsWithTheDesktopFont) {
  std::string font = pl::DefaultFontName();
  pl::SetDefaultFont(font, 10);
  Settle(100);
  DialogWindowPosition none{-1, -1, -1, -1, 0};
  DialogWindow* window = OpenDialogWindow("goto", -1, &none);
  ASSERT_TRUE(window);
  Settle(100);
  int height = pl::WindowHeight(window->Window);
  pl::SetDefaultFont(font, 18);
  // The open window has to notice the font change and lay itself out again before it is measured.
  Settle(600);
  EXPECT_GT(pl::WindowHeight(window->Window), height);
  LayoutChecker checker;
  checker.Check(*window, "goto after the font change");
  for (const std::string& fault : checker.Faults) ADD_FAILURE() << fault;
  // The check itself sees a button moved onto its neighbour.
  pl::ResizeGadget(GADGET_Goto_Ok, pl::GadgetX(GADGET_Goto_Cancel), pl::GadgetY(GADGET_Goto_Cancel), pl::Ignore, pl::Ignore);
  checker.Check(*window, "goto moved");
  // Faults still holds those of the first check, so exactly one here also needs that check to have
  // found none.
  EXPECT_EQ(checker.Faults.size(), 1u);
  window->DialogWindowClose(nullptr);
  pl::SetDefaultFont(font, 10);
  Settle(100);
}

// A dialog with no remembered place opens centred over its parent, or over the
// main window when it has none; a remembered place is kept.
TEST_F(DialogsGuiTest, ADialogWithoutAPlaceOpensCentredOverTheMainWindow) {
  ASSERT_NE(pl::OpenWindow(WINDOW_Main, 300, 200, 640, 480, "Main", pl::WindowCloseButton | pl::WindowTitleBar), -1);
  // The expected places are worked out from 300, 200, so the main window must really stand there
  // before a dialog is centred over it.
  ASSERT_TRUE(WaitUntilPlaced(WINDOW_Main, 300, 200));
  struct Case {
    const char* Name;
    int Parent;
    DialogWindowPosition Place;
    bool IsCentred;
  };
  const Case cases[] = {
      {"goto", WINDOW_Main, {-1, -1, -1, -1, 0}, true},
      {"goto", -1, {-1, -1, -1, -1, 0}, true},
      {"addtools", WINDOW_Main, {-1, -1, -1, -1, 0}, true},
      {"goto", WINDOW_Main, {50, 60, -1, -1, 0}, false},
  };
  for (const Case& c : cases) {
    // The table is const and the call takes a pointer to a changeable place, so each case works on
    // a copy.
    DialogWindowPosition place = c.Place;
    DialogWindow* window = OpenDialogWindow(c.Name, c.Parent, &place);
    ASSERT_TRUE(window) << c.Name;
    pl::HideWindow(window->Window, false);
    int w = pl::WindowWidth(window->Window), h = pl::WindowHeight(window->Window);
    // A dialog of 300 by 140 is expected at 300 + (640 - 300) / 2 = 470 and 200 + (480 - 140) / 2
    // = 370. A case that isn't centred is always expected at 50, 60, so another one with a
    // different place would need its own numbers here.
    int x = c.IsCentred ? 300 + (640 - w) / 2 : 50, y = c.IsCentred ? 200 + (480 - h) / 2 : 60;
    EXPECT_TRUE(WaitUntilPlaced(window->Window, x, y)) << c.Name << " with parent " << c.Parent << " is at " << pl::WindowX(window->Window)
                                                       << "," << pl::WindowY(window->Window) << ", not " << x << "," << y;
    window->DialogWindowClose(nullptr);
  }
  pl::CloseWindow(WINDOW_Main);
}

TEST_F(DialogsGuiTest, AboutWindowOpensOnceAndClosesWithOk) {
  ASSERT_NE(pl::OpenWindow(WINDOW_Main, 0, 0, 400, 300, "Main", pl::WindowCloseButton), -1);
  // Starts without a place or size, so the width found at the end can only have been stored by
  // this test.
  Prefs.About = {-1, -1, -1, -1, 0};
  Prefs.Global.MemorizeWindow = 1;
  OpenAboutWindow();
  Settle(100);
  ASSERT_TRUE(pl::IsWindow(WINDOW_About));
  EXPECT_TRUE(pl::IsWindowVisible(WINDOW_About));
  // Searching backwards from position 0 can match only at the start, so a result of 0 means that
  // the text begins with the version line.
  EXPECT_EQ(pl::GetGadgetText(GADGET_About_Editor).rfind(DefaultCompiler.VersionText + "\n", 0), 0u);
  EXPECT_NE(pl::GetGadgetText(GADGET_About_Editor).find("Build: "), std::string::npos);
  // The version line fits on one line of the credits.
  int image = pl::CreateImage(-1, 16, 16);
  ASSERT_TRUE(pl::StartDrawingImage(image));
  pl::DrawingFont(-1);
  double versionWidth = pl::TextWidth(DefaultCompiler.VersionText);
  pl::StopDrawing();
  pl::FreeImage(image);
  EXPECT_GE(pl::GadgetWidth(GADGET_About_Editor), versionWidth + 20);
  EXPECT_TRUE(pl::IsImage(2));
  // The picture follows the desktop's scale: at 1.5 it must be 150 pixels wide.
  EXPECT_EQ(pl::ImageWidth(2), int(100 * pl::DesktopScale()));
  OpenAboutWindow();  // brought to the front, not opened twice
  EXPECT_EQ(OpenDialogList.size(), 1u);
  WindowEvent ok;
  // The keys arrive as a menu event that carries the button's number, not as a gadget event.
  ok.Kind = WindowEventKind::Menu, ok.Window = WINDOW_About, ok.MenuItem = GADGET_About_Ok;  // Return or Escape
  EXPECT_EQ(AboutWindowEvents(ok), 0);
  EXPECT_FALSE(pl::IsWindow(WINDOW_About));
  EXPECT_FALSE(IsAboutWindowOpen());
  EXPECT_GT(Prefs.About.Width, 0);  // remembered
  pl::CloseWindow(WINDOW_Main);
}

}  // namespace
