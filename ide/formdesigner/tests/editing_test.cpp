// The designer's editing driven by synthetic canvas events: creating each kind
// by mouse, moving and resizing with snapping, selecting by click and by
// rectangle, aligning, the keyboard, cut and paste, deleting, and the menu
// editor; each change undone and redone back to the form file byte for byte.
#include "ide/formcode/formcode.h"
#include "ide/formdesigner/canvas.h"
#include "ide/formdesigner/editing.h"
#include "ide/formdesigner/propertygrid.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <iterator>

namespace {

class EditingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FormCreateCanvasPictures();
    FormWindows.clear();
    FormClipboard.clear();
    FormCanvasDrag = {};
    FormCurrentTool = FormKindButton;
    PropertyMenuItem = PropertyToolbarItem = PropertyStatusField = -1;
    FormSetCanvasPreferences(2, 7, true, 10);
    window_ = &FormNewWindow();
    window_->width = 400, window_->height = 300;
    FormResizeCanvasImage(600, 500);
    FormPaintWindow();
  }
  // Canvas positions of a form position.
  int64_t X(int64_t fx) { return fx + FormBorderWidth + 10 - window_->scrollx; }
  int64_t Y(int64_t fy) { return fy + FormTitleHeight + FormMenuHeight + FormToolbarHeight + 10 - window_->scrolly; }
  void Drag(int64_t fx1, int64_t fy1, int64_t fx2, int64_t fy2, int modifiers = 0) {
    FormCanvasPress(X(fx1), Y(fy1), modifiers);
    FormCanvasMove(X((fx1 + fx2) / 2), Y((fy1 + fy2) / 2));
    FormCanvasMove(X(fx2), Y(fy2));
    FormCanvasRelease(X(fx2), Y(fy2));
    FormPaintWindow();
  }
  void Click(int64_t fx, int64_t fy, int modifiers = 0) { Drag(fx, fy, fx, fy, modifiers); }
  FormGadget& Draw(int64_t kind, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    FormCurrentTool = kind;
    Drag(x1, y1, x2, y2);
    return window_->gadgets.back();
  }
  std::string Code() { return GenerateFormCode(*window_, true, false); }
  // Undoes every step and checks the code before each, then redoes them all.
  void ExpectUndoRedoRoundTrip(const std::vector<std::string>& states) {
    for (size_t i = states.size() - 1; i > 0; --i) {
      FormUndo();
      EXPECT_EQ(Code(), states[i - 1]) << "undo to state " << i - 1;
    }
    for (size_t i = 1; i < states.size(); ++i) {
      FormRedo();
      EXPECT_EQ(Code(), states[i]) << "redo to state " << i;
    }
  }

  FormWindow* window_ = nullptr;
};

TEST_F(EditingTest, EveryKindIsCreatedByMouseAndUndone) {
  std::string empty = Code();
  for (int64_t kind = FormKindButton; kind <= FormKindCanvas; ++kind) {
    FormGadget& g = Draw(kind, 23, 27, 147, 91);
    EXPECT_EQ(g.type, kind);
    EXPECT_EQ(g.x1, 20);
    EXPECT_EQ(g.y1, 20);
    EXPECT_EQ(g.x2, 140);
    EXPECT_EQ(g.y2, 90);
    EXPECT_TRUE(g.selected);
    EXPECT_EQ(window_->gadgets.size(), 1u) << kind;
    EXPECT_TRUE(window_->modified);
    FormUndo();
    EXPECT_TRUE(window_->gadgets.empty());
  }
  EXPECT_EQ(Code(), empty);
  // Names count per kind; the two web kinds share one counter; defaults by kind.
  int64_t lists = window_->namecounters[size_t(FormNameCounter::ListView)];
  EXPECT_EQ(Draw(FormKindListView, 10, 10, 50, 50).variable, "ListView_" + std::to_string(lists));
  EXPECT_EQ(Draw(FormKindListView, 60, 60, 90, 90).variable, "ListView_" + std::to_string(lists + 1));
  int64_t web = window_->namecounters[size_t(FormNameCounter::WebView)];
  EXPECT_EQ(Draw(FormKindWeb, 60, 10, 100, 50).variable, "WebView_" + std::to_string(web));
  EXPECT_EQ(Draw(FormKindWebView, 110, 10, 150, 50).variable, "WebView_" + std::to_string(web + 1));
  EXPECT_EQ(Draw(FormKindListIcon, 10, 60, 100, 100).columns.size(), 1u);
  EXPECT_EQ(Draw(FormKindPanel, 10, 110, 200, 200).items.size(), 1u);
  // A click without a drag creates nothing.
  size_t count = window_->gadgets.size();
  Click(300, 250);
  EXPECT_EQ(window_->gadgets.size(), count);
}

TEST_F(EditingTest, MovesAndResizesSnapToEveryGridSize) {
  for (int64_t grid : {10, 7}) {
    FormSetCanvasPreferences(2, 7, false, grid);   // snapping applies without the dots too
    window_->gadgets.clear();
    window_->undo.clear(), window_->undopos = -1;
    FormGadget& g = Draw(FormKindButton, 23, 27, 103, 61);
    EXPECT_EQ(g.x1, FormSnapToGrid(23)) << grid;
    EXPECT_EQ(g.y2, FormSnapToGrid(61)) << grid;
    std::vector<std::string> states{Code()};
    // Move by a press inside and a drag of about 33, 22 pixels.
    int64_t x1 = g.x1, y1 = g.y1, w = g.x2 - g.x1;
    Drag(g.x1 + 5, g.y1 + 5, g.x1 + 38, g.y1 + 27);
    FormGadget& moved = window_->gadgets.back();
    EXPECT_EQ(moved.x1, x1 + FormSnapToGrid(x1 + 38) - FormSnapToGrid(x1 + 5)) << grid;
    EXPECT_EQ(moved.y1, y1 + FormSnapToGrid(y1 + 27) - FormSnapToGrid(y1 + 5)) << grid;
    EXPECT_EQ(moved.x2 - moved.x1, w);
    states.push_back(Code());
    // Resize by the bottom-right handle.
    Drag(moved.x2, moved.y2, moved.x2 + 41, moved.y2 + 19);
    EXPECT_EQ(window_->gadgets.back().x2 % grid, 0) << grid;
    EXPECT_EQ(window_->gadgets.back().x1, moved.x1);
    states.push_back(Code());
    ExpectUndoRedoRoundTrip(states);
  }
}

TEST_F(EditingTest, MovesStopAtTheEdgesAndTinyResizesKeepAGridStep) {
  FormGadget& g = Draw(FormKindButton, 20, 20, 60, 40);
  Drag(30, 30, -80, 30);   // far past the left edge
  EXPECT_EQ(window_->gadgets[0].x1, 0);
  EXPECT_EQ(window_->gadgets[0].x2, 40);
  // The top-left handle dragged beyond the bottom-right corner.
  Drag(30, 30, 100, 100);
  ASSERT_EQ(g.x1, 70);
  ASSERT_EQ(g.y1, 90);
  Drag(g.x1, g.y1, 200, 200);
  EXPECT_EQ(g.x2 - g.x1, 10);
  EXPECT_EQ(g.y2 - g.y1, 10);
  EXPECT_EQ(g.x2, 110);
  EXPECT_EQ(g.y2, 110);
}

TEST_F(EditingTest, ClickRectangleSelectionAndAlignment) {
  Draw(FormKindButton, 20, 20, 100, 40);
  Draw(FormKindButton, 50, 80, 200, 110);
  Draw(FormKindString, 30, 150, 90, 170);
  // A click selects one; Ctrl adds the next, which becomes the reference.
  Click(60, 90);
  EXPECT_TRUE(window_->gadgets[1].selected);
  EXPECT_FALSE(window_->gadgets[2].selected);
  Click(40, 30, FormControlModifier);
  EXPECT_TRUE(window_->gadgets[0].selected && window_->gadgets[1].selected);
  EXPECT_EQ(window_->alignref, window_->gadgets[0].id);
  std::vector<std::string> states{Code()};
  FormAlignSelection(FormAlignment::Left);
  EXPECT_EQ(window_->gadgets[1].x1, 20);
  EXPECT_EQ(window_->gadgets[1].x2, 170);
  states.push_back(Code());
  FormAlignSelection(FormAlignment::Width);
  EXPECT_EQ(window_->gadgets[1].x2, 100);
  states.push_back(Code());
  ExpectUndoRedoRoundTrip(states);
  // Without a reference gadget the alignment does nothing and records nothing.
  window_->alignref = 0;
  size_t steps = window_->undo.size();
  FormAlignSelection(FormAlignment::Top);
  EXPECT_EQ(window_->undo.size(), steps);

  // A rectangle drawn on free canvas without a kind selects what it spans.
  Click(350, 280);   // deselects
  FormCurrentTool = -1;
  FormCanvasPress(X(10), Y(60), 0);
  for (int64_t step = 0; step <= 10; ++step) FormCanvasMove(X(11 + 24 * step), Y(61 + 13 * step));
  FormCanvasRelease(X(250), Y(190));
  FormCurrentTool = FormKindButton;
  EXPECT_FALSE(window_->gadgets[0].selected);
  EXPECT_TRUE(window_->gadgets[1].selected);
  EXPECT_TRUE(window_->gadgets[2].selected);
}

TEST_F(EditingTest, CutPasteDuplicateAndDeleteAreOneStepEach) {
  FormGadget& box = Draw(FormKindContainer, 20, 20, 220, 160);
  int64_t boxId = box.id;
  FormCurrentTool = FormKindButton;
  Drag(60, 60, 120, 90);   // inside the container
  EXPECT_EQ(window_->gadgets[1].parent, boxId);
  EXPECT_EQ(window_->gadgets[1].x1, 40);
  std::vector<std::string> states{Code()};
  for (FormGadget& g : window_->gadgets) g.selected = g.id == boxId;
  FormCutSelection();
  EXPECT_TRUE(window_->gadgets.empty());
  states.push_back(Code());
  FormPasteGadgets();
  ASSERT_EQ(window_->gadgets.size(), 2u);
  EXPECT_EQ(window_->gadgets[0].variable, "Container_0_Copy1");
  EXPECT_EQ(window_->gadgets[1].parent, window_->gadgets[0].id);
  EXPECT_EQ(PropertyGadget, window_->gadgets[1].id) << "the properties shown are the last pasted gadget's";
  states.push_back(Code());
  for (FormGadget& g : window_->gadgets) g.selected = g.parent != 0;
  FormDuplicateGadget();
  ASSERT_EQ(window_->gadgets.size(), 3u);
  EXPECT_EQ(window_->gadgets[2].y1, window_->gadgets[1].y2);
  states.push_back(Code());
  // The container and its selected child: each gadget deleted once, in one step.
  for (FormGadget& g : window_->gadgets) g.selected = true;
  FormDeleteSelection();
  EXPECT_TRUE(window_->gadgets.empty());
  states.push_back(Code());
  ExpectUndoRedoRoundTrip(states);
}

TEST_F(EditingTest, DeletingAContainerWithASplitterDeletesItsGadgets) {
  FormGadget& box = Draw(FormKindContainer, 10, 10, 300, 200);
  int64_t boxId = box.id;
  for (int i = 0; i < 3; ++i) {
    FormGadget& g = window_->gadgets.emplace_back();
    g.id = FormNextGadgetId++, g.parent = boxId, g.type = i == 2 ? FormKindSplitter : FormKindButton;
    g.x1 = 0, g.y1 = 0, g.x2 = 100, g.y2 = 100, g.variable = "G" + std::to_string(i);
  }
  FormGadget& split = window_->gadgets.back();
  split.gadget1 = window_->gadgets[1].id, split.gadget2 = window_->gadgets[2].id;
  window_->gadgets[1].splitter = window_->gadgets[2].splitter = split.id;
  for (FormGadget& g : window_->gadgets) g.selected = g.id == boxId;
  FormCanvasKeyDown(0xFFFF, 0);
  EXPECT_TRUE(window_->gadgets.empty());
  FormUndo();
  EXPECT_EQ(window_->gadgets.size(), 4u);
  EXPECT_EQ(window_->gadgets[1].splitter, window_->gadgets[3].id);
}

TEST_F(EditingTest, ArrowKeysMoveByGridAndShiftResizes) {
  FormGadget& g = Draw(FormKindButton, 20, 20, 70, 40);
  g.x1 = 13, g.x2 = 63;
  FormCanvasKeyDown(0xFF51, 0);   // Left
  EXPECT_EQ(window_->gadgets[0].x1, 0);
  EXPECT_EQ(window_->gadgets[0].x2, 50);
  size_t steps = window_->undo.size();
  FormCanvasKeyDown(0xFF51, 0);   // refused: snap(-10) is below 0
  EXPECT_EQ(window_->undo.size(), steps);
  window_->gadgets[0].x2 = 63;
  FormCanvasKeyDown(0xFF53, FormShiftModifier);   // Shift+Right: the far edge, not snapped
  EXPECT_EQ(window_->gadgets[0].x2, 73);
  FormUndo();
  EXPECT_EQ(window_->gadgets[0].x2, 63);
}

TEST_F(EditingTest, MenuEditorAddsNestsAndRemovesEntries) {
  std::vector<std::string> states{Code()};
  FormCurrentTool = FormKindMenu;
  Drag(100, 100, 200, 150);   // switches the menu bar on
  FormCurrentTool = FormKindButton;
  FormPaintWindow();
  EXPECT_TRUE(window_->menupresent);
  states[0] = Code();
  auto press = [](int64_t x, int64_t y) {
    FormCanvasPress(x, y, 0);
    FormCanvasRelease(x, y);
    FormPaintWindow();
  };
  press(window_->menuaddx + 4, window_->menuaddy + 4);   // a title
  ASSERT_EQ(window_->menus.size(), 1u);
  EXPECT_EQ(window_->menus[0].item, "MenuTitle");
  states.push_back(Code());
  press(window_->menus[0].x1 + 2, window_->menus[0].y1 + 2);   // shows the title: its drop-down opens
  ASSERT_EQ(window_->menuslots.size(), 1u);
  press(window_->menuslots[0].x1 + 10, window_->menuslots[0].y1 + 5);   // "Add Item..."
  ASSERT_EQ(window_->menus.size(), 2u);
  EXPECT_EQ(window_->menus[1].level, 1);
  EXPECT_EQ(window_->menus[1].id, "#MenuItem_1");
  states.push_back(Code());
  ASSERT_EQ(window_->menuslots.size(), 2u);   // the new entry is shown: its submenu's row is there
  press(window_->menuslots[1].x1 + 10, window_->menuslots[1].y1 + 5);
  ASSERT_EQ(window_->menus.size(), 3u);
  EXPECT_EQ(window_->menus[2].level, 2);
  EXPECT_EQ(window_->menus[2].id, "#MenuItem_2");
  states.push_back(Code());
  FormRemoveMenuEntry(1);   // the entry and its submenu
  EXPECT_EQ(window_->menus.size(), 1u);
  states.push_back(Code());
  ExpectUndoRedoRoundTrip(states);
}

TEST_F(EditingTest, SavedFileComesBackByteForByteAfterUndoingEverything) {
  std::string file = testing::TempDir() + "/undo.mwf", again = testing::TempDir() + "/undo-again.mwf";
  Draw(FormKindButton, 20, 20, 100, 45);
  ASSERT_TRUE(SaveFormFile(*window_, file, 0));
  std::string before;
  {
    std::ifstream in(file, std::ios::binary);
    before.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::remove(file.c_str());
  Draw(FormKindString, 20, 60, 200, 85);
  Drag(30, 30, 80, 50);
  FormCanvasKeyDown(0xFF54, 0);
  FormUndo(), FormUndo(), FormUndo();
  ASSERT_TRUE(SaveFormFile(*window_, again, 0));
  std::string after;
  {
    std::ifstream in(again, std::ios::binary);
    after.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::remove(again.c_str());
  EXPECT_EQ(after, before);
}

}  // namespace

namespace {

TEST_F(EditingTest, BarDropsAreUndoneAndMarkTheForm) {
  for (int i = 0; i < 3; ++i) FormAddToolbarItem(FormToolbarAddition::Button);
  for (int i = 0; i < 3; ++i) FormAddStatusField(FormStatusAddition::Label);
  window_->statusbar[0].text = "A", window_->statusbar[2].text = "C";
  FormPaintWindow();
  std::vector<std::string> states{Code()};
  window_->modified = false;
  // The first button dragged onto the third: it goes before it.
  const FormToolbar first = window_->toolbar[0];
  FormCanvasPress(first.x1 + 4, first.y + 4, 0);
  FormCanvasMove(window_->toolbar[2].x1, first.y + 4);
  FormCanvasRelease(window_->toolbar[2].x1, first.y + 4);
  EXPECT_EQ(window_->toolbar[1].id, first.id);
  EXPECT_TRUE(window_->modified);
  states.push_back(Code());
  FormPaintWindow();
  // The first status field dropped beyond the last one.
  FormCanvasPress(window_->statusbar[0].x1 + 4, window_->statusbar[0].y + 4, 0);
  FormCanvasMove(window_->statusbar[2].x2 + 20, window_->statusbar[0].y + 4);
  FormCanvasRelease(window_->statusbar[2].x2 + 20, window_->statusbar[0].y + 4);
  EXPECT_EQ(window_->statusbar[2].text, "A");
  states.push_back(Code());
  ExpectUndoRedoRoundTrip(states);
  // A new button takes the smallest id no item uses.
  window_->toolbar.erase(window_->toolbar.begin());
  std::set<std::string> ids;
  for (const FormToolbar& t : window_->toolbar) ids.insert(t.id);
  FormAddToolbarItem(FormToolbarAddition::Toggle);
  EXPECT_EQ(ids.count(window_->toolbar.back().id), 0u);
  EXPECT_TRUE(window_->toolbar.back().toggle);
}

TEST_F(EditingTest, DeletingTheAlignReferenceForgetsIt) {
  FormGadget& reference = Draw(FormKindButton, 20, 20, 100, 40);
  EXPECT_EQ(window_->alignref, reference.id);
  FormCanvasKeyDown(0xFFFF, 0);
  EXPECT_EQ(window_->alignref, 0);
}

TEST_F(EditingTest, WindowCornerResizesTheWindowAsOneStep) {
  std::vector<std::string> states{Code()};
  // The Linux skin's corner lies at (width + 2, height + 2) of the gadget area.
  Drag(402, 302, 503, 354);
  EXPECT_EQ(window_->width, 500);
  EXPECT_EQ(window_->height, 350);
  states.push_back(Code());
  Drag(502, 352, -300, -300);   // to the canvas's top left: the smallest window
  EXPECT_EQ(window_->width, 80);
  EXPECT_EQ(window_->height, 5);
  states.push_back(Code());
  ExpectUndoRedoRoundTrip(states);
}

}  // namespace

namespace {

TEST_F(EditingTest, MenuEntriesAreDraggedWithTheirSubmenu) {
  auto entry = [](int level, const char* text) {
    FormMenu m;
    m.level = level, m.item = text;
    return m;
  };
  window_->menus = {entry(0, "File"), entry(1, "Open"), entry(2, "Deep"), entry(1, "Quit"), entry(0, "Edit")};
  PropertyMenuItem = 1;
  FormPaintWindow();
  std::vector<std::string> states{Code()};
  const FormMenu open = window_->menus[1], quit = window_->menus[3];
  // Open (with Deep) dragged to below Quit.
  FormCanvasPress(open.x1 + 30, open.y1 + 5, 0);
  FormCanvasMove(quit.x1 + 30, quit.y1 + 10);
  FormCanvasRelease(quit.x1 + 30, quit.y1 + 10);
  ASSERT_EQ(window_->menus.size(), 5u);
  EXPECT_EQ(window_->menus[1].item, "Quit");
  EXPECT_EQ(window_->menus[2].item, "Open");
  EXPECT_EQ(window_->menus[3].item, "Deep");
  EXPECT_EQ(window_->menus[3].level, 2);
  EXPECT_EQ(PropertyMenuItem, 2);
  states.push_back(Code());
  // Dropped inside its own submenu: nothing moves, no step.
  FormPaintWindow();
  size_t steps = window_->undo.size();
  const FormMenu moved = window_->menus[2], deep = window_->menus[3];
  ASSERT_NE(deep.x2, 0);   // the shown entry's submenu is open
  FormCanvasPress(moved.x1 + 30, moved.y1 + 5, 0);
  FormCanvasMove(deep.x1 + 30, deep.y1 + 10);
  FormCanvasRelease(deep.x1 + 30, deep.y1 + 10);
  EXPECT_EQ(window_->undo.size(), steps);
  EXPECT_EQ(window_->menus[3].item, "Deep");
  ExpectUndoRedoRoundTrip(states);
}

}  // namespace

namespace {

int64_t IdOf(const FormWindow& window, const std::string& name) {
  for (const FormGadget& g : window.gadgets)
    if (g.variable == name) return g.id;
  return 0;
}

// A splitter drawn after its two gadgets were chosen takes them into its own
// gadget list, right before it with what lies inside them, and one undo takes
// all of it back.
TEST_F(EditingTest, SplitterIsDrawnFromTheTwoChosenGadgetsAndUndoneWhole) {
  Draw(FormKindContainer, 20, 20, 150, 120);
  Draw(FormKindButton, 60, 60, 100, 90);   // inside the container
  Draw(FormKindButton, 200, 20, 300, 50);
  Draw(FormKindButton, 200, 200, 300, 230);
  ASSERT_EQ(window_->gadgets[1].parent, IdOf(*window_, "Container_0"));
  std::vector<std::string> states{Code()};
  FormSplitterGadget1 = IdOf(*window_, "Button_1"), FormSplitterGadget2 = IdOf(*window_, "Container_0");
  FormGadget& s = Draw(FormKindSplitter, 160, 70, 380, 190);
  ASSERT_EQ(s.type, FormKindSplitter);
  EXPECT_EQ(s.variable, "Splitter_0");
  EXPECT_EQ(s.gadget1, IdOf(*window_, "Button_1"));
  EXPECT_EQ(s.gadget2, IdOf(*window_, "Container_0"));
  EXPECT_EQ(s.state, 60);
  std::vector<std::string> order;
  for (const FormGadget& g : window_->gadgets) order.push_back(g.variable);
  EXPECT_EQ(order, (std::vector<std::string>{"Button_2", "Button_1", "Container_0", "Button_0", "Splitter_0"}));
  const FormGadget& first = window_->gadgets[1];
  const FormGadget& second = window_->gadgets[2];
  EXPECT_EQ(first.splitter, s.id);
  EXPECT_EQ(second.splitter, s.id);
  EXPECT_EQ(std::vector<int64_t>({first.x1, first.y1, first.x2, first.y2}), (std::vector<int64_t>{160, 70, 380, 130}));
  EXPECT_EQ(std::vector<int64_t>({second.x1, second.y1, second.x2, second.y2}), (std::vector<int64_t>{160, 139, 380, 190}));
  EXPECT_EQ(window_->gadgets[3].parent, second.id);   // the container keeps its gadget
  EXPECT_EQ(FormCurrentTool, FormKindButton);
  EXPECT_EQ(FormSplitterGadget1, 0);
  std::string code = Code();
  EXPECT_NE(code.find("SplitterGadget(#TQ_Any, 160, 70, 220, 120, Button_1, Container_0)"), std::string::npos) << code;
  // The file reads back the same: the splitter's gadgets come before it.
  FormWindow reread;
  ASSERT_TRUE(ParseFormCodeText(reread, code).ok);
  EXPECT_EQ(GenerateFormCode(reread, true, false), code);
  states.push_back(code);
  FormUndo();
  EXPECT_EQ(window_->gadgets.size(), 4u);
  for (const FormGadget& g : window_->gadgets) EXPECT_EQ(g.splitter, 0) << g.variable;
  FormRedo();
  ExpectUndoRedoRoundTrip(states);
}

// The tool 83 draws nothing without a valid pair, and the next rectangle is a button again.
TEST_F(EditingTest, SplitterWithoutTwoValidGadgetsDrawsNothing) {
  Draw(FormKindContainer, 20, 20, 150, 120);
  Draw(FormKindButton, 60, 60, 100, 90);   // inside the container
  Draw(FormKindButton, 200, 20, 300, 50);
  int64_t box = IdOf(*window_, "Container_0"), inner = IdOf(*window_, "Button_0"), outer = IdOf(*window_, "Button_1");
  struct Case {
    const char* what;
    int64_t first, second, x1, y1;
  } cases[] = {
    {"none chosen", 0, 0, 160, 150},
    {"the same gadget twice", outer, outer, 160, 150},
    {"a deleted gadget", outer, 9999, 160, 150},
    {"two gadget lists", inner, outer, 160, 150},
    {"drawn inside a chosen container", box, outer, 40, 40},
  };
  for (const Case& c : cases) {
    size_t steps = window_->undo.size();
    FormSplitterGadget1 = c.first, FormSplitterGadget2 = c.second;
    FormCurrentTool = FormKindSplitter;
    Drag(c.x1, c.y1, c.x1 + 60, c.y1 + 50);
    EXPECT_EQ(window_->gadgets.size(), 3u) << c.what;
    EXPECT_EQ(window_->undo.size(), steps) << c.what;
    EXPECT_EQ(FormCurrentTool, FormKindButton) << c.what;
  }
}

// Dragging a scroll area's bar scrolls its inside by the way along the bar,
// scaled to the inner size, between 0 and the inner size plus the margin less
// the visible size; the form itself does not change.
TEST_F(EditingTest, ScrollAreaBarsScrollItsInside) {
  FormGadget& area = Draw(FormKindScrollArea, 20, 20, 220, 170);   // inner 400 x 350
  ASSERT_EQ(area.min, 400);
  ASSERT_EQ(area.max, 350);
  std::string code = Code();
  size_t steps = window_->undo.size();
  struct Case {
    const char* what;
    bool horizontal;
    int64_t press, to, expected;
  } cases[] = {
    // 60 pixels along a 182-pixel track of a 200-wide area: 60 / 182 * (400 - 200 + 100).
    {"horizontal", true, 60, 120, 98},
    {"past the end", true, 60, 500, 220},
    {"before the start", true, 60, 0, 0},
    // 30 pixels along the 132-pixel track of the 150-high area: 30 / 132 * (350 - 150 + 84).
    {"vertical", false, 60, 90, 64},
  };
  for (const Case& c : cases) {
    area.scrollx = area.scrolly = 0;
    if (c.horizontal) Drag(c.press, 160, c.to, 160);
    else Drag(210, c.press, 210, c.to);
    EXPECT_EQ(c.horizontal ? area.scrollx : area.scrolly, c.expected) << c.what;
    EXPECT_EQ(c.horizontal ? area.scrolly : area.scrollx, 0) << c.what;
  }
  EXPECT_EQ(area.x1, 20);
  EXPECT_EQ(window_->undo.size(), steps);
  EXPECT_EQ(Code(), code);
  // An inside narrower than the area has nothing to scroll to, at any move.
  area.min = 100, area.scrollx = 0;
  FormCanvasPress(X(60), Y(160), 0);
  for (int64_t fx : {200, 120, 300}) {
    FormCanvasMove(X(fx), Y(160));
    EXPECT_EQ(area.scrollx, 0) << fx;
  }
  FormCanvasRelease(X(300), Y(160));
}

// The canvas scroll bars scroll over the drawn window and its margins.
TEST_F(EditingTest, ScrollExtentFollowsTheSkinAndTheBars) {
  int64_t title = FormConstantValue("#TQ_Window_SystemMenu");
  struct Case {
    int skin;
    int64_t flags;
    bool toolbar, menu;
    int64_t width, height;
  } cases[] = {
    {2, title, false, false, 620, 448},
    {2, 0, true, true, 620, 420},      // the bars lie inside the window
    {1, title, false, false, 636, 457},
    {4, title, true, true, 620, 489},  // title, menu and toolbar above the window
    {4, 0, true, false, 620, 444},     // a toolbar switched on without buttons
  };
  for (const Case& c : cases) {
    FormSetCanvasPreferences(c.skin, 7, true, 10);
    FormWindow w;
    w.width = 600, w.height = 400, w.flags = c.flags, w.toolbarpresent = c.toolbar, w.menupresent = c.menu;
    int64_t width, height;
    FormScrollExtent(w, width, height);
    EXPECT_EQ(width, c.width) << c.skin;
    EXPECT_EQ(height, c.height) << c.skin << " " << c.flags;
  }
}

}  // namespace
