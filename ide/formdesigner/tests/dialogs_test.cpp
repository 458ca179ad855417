// The designer's dialogs on model grids: the edit-items and edit-columns rows,
// their buttons and typed entries with their undo steps, the columns window
// following deletions, cuts and undos; the parent dialog's choices (never a
// container inside the gadget, nor a splitter's own gadget) and re-parenting
// as one undo step; the image manager's bounds-checked rows and refilling.
#include "ide/formcode/formcode.h"
#include "ide/formdesigner/canvas.h"
#include "ide/formdesigner/editing.h"
#include "ide/formdesigner/formdialogs.h"
#include "ide/formdesigner/propertygrid.h"
#include "ide/grid/tests/gridtest_support.h"

#include <gtest/gtest.h>

namespace {

// Drives the dialogs without any real input: a test writes cells and queues events on a model
// grid, calls the dialog's handler, then checks the window's gadgets, the undo position and the
// generated code. The grids, the edited gadget's id and the hooks are globals, so each test has to
// set them before filling a grid.
class DialogsTest : public gridtest::GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    FormWindows.clear();
    // window_ points at the window just made in the global list, so FormWindows must be cleared
    // before this line, not after it.
    window_ = &FormNewWindow();
    window_->variable = "Window_0";
    FormRequesters = {};
    // Reads answer_ when the question is asked, so a test can switch from No to Yes between two
    // events.
    FormRequesters.askYesNo = [this](const std::string&) { return answer_; };
    FormModifiedHook = nullptr;
  }
  void TearDown() override {
    // These globals outlive the test: the grids must not be reached after the base class's
    // teardown, and the hooks may hold references to a test's local variables.
    FormItemsGrid = FormColumnsGrid = ImageManagerGrid = nullptr;
    FormCanvasMessage = nullptr;
    FormImagesEdited = nullptr;
    GridTest::TearDown();
  }
  // Puts a gadget straight into the list and records no undo step, so undopos is still -1 after
  // any number of these. Returns the id because moves, cuts and undos change a gadget's place in
  // the list.
  int64_t Add(int64_t kind, const std::string& name, int64_t parent = 0, int64_t item = -1) {
    FormGadget& g = window_->gadgets.emplace_back();
    g.id = FormNextGadgetId++;
    g.type = kind, g.variable = name, g.tqany = true;
    g.x1 = 10, g.y1 = 10, g.x2 = 60, g.y2 = 30;
    g.parent = parent, g.parentitem = item;
    return g.id;
  }
  // Looks the gadget up afresh on each use and dereferences the result, so the id must exist.
  // Tests for a deleted gadget call FormFindGadget and compare with nullptr instead.
  FormGadget& G(int64_t id) { return *FormFindGadget(*window_, id); }
  Grid* OpenItems(int64_t id) {
    FormItemsGrid = Make(6, 0, 618, 418);
    // The fill below takes no arguments, so both the grid and the gadget id must be in the globals
    // before it runs.
    FormItemsGadget = id;
    FormSetUpItemsGrid(FormItemsGrid, false, G(id).type == FormKindTree);
    FillEditItemsGrid();
    return FormItemsGrid;
  }
  void Release(Grid* grid, int column, int row) {
    // The event takes the row before the column, while this helper and the cell functions take the
    // column first.
    GridQueueEvent(grid, GridCellAction, row, column, GridLeftRelease);
  }
  // Stores the text before queueing the change, as the handler finds the new value in the cell and
  // not in the event.
  void TypeInto(Grid* grid, int column, int row, const std::string& text) {
    GridSetCellText(grid, column, row, text);
    GridQueueEvent(grid, GridCellAction, row, column, GridCellChanged);
  }
  std::vector<std::string> Names(const FormGadget& g) {
    std::vector<std::string> names;
    for (const FormGadgetItems& item : g.items) names.push_back(item.name);
    return names;
  }
  // The form's code serves as a snapshot: equal texts before a change and after its undo show that
  // everything written to the code came back.
  std::string Code() { return GenerateFormCode(*window_, true, false); }

  FormWindow* window_ = nullptr;
  bool answer_ = true;
};

TEST_F(DialogsTest, ItemRowsAndTheirTitles) {
  int64_t tree = Add(FormKindTree, "Tree");
  G(tree).items = {{"a", 0}, {"b", 1}};
  Grid* grid = OpenItems(tree);
  // Two items and the new-entry row, titled "*", make three rows; the empty combo box below has
  // just that last row.
  EXPECT_EQ(GridGetRowCount(grid), 3);
  EXPECT_EQ(GridGetCellText(grid, 1, 1), "1");
  EXPECT_EQ(GridFindRow(grid, 2)->title, "*");
  EXPECT_EQ(GridFindColumn(grid, 1)->title, "Level");
  EXPECT_EQ(GridCellProcedureOf(grid, 4, 0), DrawDeleteButtonCell);
  int64_t combo = Add(FormKindComboBox, "Combo");
  grid = OpenItems(combo);
  EXPECT_EQ(GridGetRowCount(grid), 1);
  EXPECT_EQ(GridFindColumn(grid, 1)->title, "N/A");
  EXPECT_TRUE(FormHasEditableItems(FormKindPanel));
  EXPECT_FALSE(FormHasEditableItems(FormKindButton));
}

TEST_F(DialogsTest, PanelTabsMoveAndDeleteWithTheirGadgets) {
  int64_t panel = Add(FormKindPanel, "Panel");
  G(panel).items = {{"One"}, {"Two"}, {"Three"}};
  // Other has tab index 1 but no parent. It must keep that index while the panel's tabs are
  // renumbered, which shows that the parent is compared too.
  int64_t on0 = Add(FormKindButton, "On0", panel, 0), on1 = Add(FormKindButton, "On1", panel, 1);
  int64_t on2 = Add(FormKindButton, "On2", panel, 2), other = Add(FormKindButton, "Other", 0, 1);
  std::string code = Code();
  Grid* grid = OpenItems(panel);
  Release(grid, 2, 0);                     // the first cannot move up: no step
  Release(grid, 3, 2);                     // nor the last down
  HandleEditItemsEvents();
  EXPECT_EQ(window_->undopos, -1);
  // Tabs 1 and 2 change places, so the gadgets on them must swap indexes: On2 goes from 2 to 1 and
  // On1 from 1 to 2.
  Release(grid, 2, 2);                     // the third tab up
  HandleEditItemsEvents();
  EXPECT_EQ(Names(G(panel)), (std::vector<std::string>{"One", "Three", "Two"}));
  EXPECT_EQ(G(on2).parentitem, 1);
  EXPECT_EQ(G(on1).parentitem, 2);
  EXPECT_EQ(G(other).parentitem, 1);
  EXPECT_EQ(GridGetCellText(grid, 0, 1), "Three");
  FormUndo();
  EXPECT_EQ(Code(), code);
  // Brings the move back, so the deletion below starts from One, Three, Two and becomes the second
  // step.
  FormRedo();
  answer_ = false;
  Release(grid, 4, 0);                     // No: nothing deleted
  HandleEditItemsEvents();
  EXPECT_EQ(G(panel).items.size(), 3u);
  answer_ = true;
  // Deleting tab 0 removes On0 and lowers the later indexes by one: On2 from 1 to 0, On1 from 2 to
  // 1.
  Release(grid, 4, 0);
  HandleEditItemsEvents();
  EXPECT_EQ(FormFindGadget(*window_, on0), nullptr);
  EXPECT_EQ(G(on2).parentitem, 0);
  EXPECT_EQ(G(on1).parentitem, 1);
  EXPECT_EQ(Names(G(panel)), (std::vector<std::string>{"Three", "Two"}));
  EXPECT_EQ(GridGetRowCount(grid), 3);
  FormUndo();                              // the tab with its gadgets: one step
  EXPECT_NE(FormFindGadget(*window_, on0), nullptr);
  EXPECT_EQ(Names(G(panel)), (std::vector<std::string>{"One", "Three", "Two"}));
  FormRedo();
  EXPECT_EQ(FormFindGadget(*window_, on0), nullptr);
  FormUndo(), FormUndo();                  // and the move
  EXPECT_EQ(Code(), code);
}

TEST_F(DialogsTest, ObjectListRenamesAndDeletesTabsAndGadgets) {
  int64_t panel = Add(FormKindPanel, "Panel");
  G(panel).items = {{"A"}, {"B"}};
  int64_t onB = Add(FormKindButton, "OnB", panel, 1);
  int64_t inside = Add(FormKindButton, "Inside", onB);   // a hand-made child of a button still goes along
  std::string code = Code();
  RefreshFormObjectList(window_);
  FormRenameTab(*window_, panel, 1, "");                 // an empty name changes nothing
  EXPECT_EQ(window_->undopos, -1);
  FormRenameTab(*window_, panel, 1, "Second");
  EXPECT_EQ(G(panel).items[1].name, "Second");
  EXPECT_TRUE(window_->modified);
  // With tab 0 gone, B slides from index 1 to 0 and OnB has to follow it.
  FormDeleteObjectEntry(*window_, panel, 0);            // tab A: no gadgets on it
  EXPECT_EQ(G(onB).parentitem, 0);
  // Item -1 stands for the gadget itself rather than one of its tabs.
  FormDeleteObjectEntry(*window_, onB, -1);             // a gadget with what it holds
  EXPECT_EQ(FormFindGadget(*window_, inside), nullptr);
  // Three undos for the rename, the tab and the gadget; the empty rename recorded no step.
  FormUndo(), FormUndo(), FormUndo();
  EXPECT_EQ(Code(), code);
}

TEST_F(DialogsTest, TypedItemsAndColumns) {
  int64_t tree = Add(FormKindTree, "Tree");
  G(tree).items = {{"a"}};
  Grid* grid = OpenItems(tree);
  // The level cell gets no event of its own: the change in column 0 makes the handler store the
  // whole row. 300 - 256 leaves 44.
  GridSetCellText(grid, 1, 0, "300");
  TypeInto(grid, 0, 0, "renamed");
  HandleEditItemsEvents();
  EXPECT_EQ(G(tree).items[0].name, "renamed");
  EXPECT_EQ(G(tree).items[0].level, 44);   // kept in 8 bits
  TypeInto(grid, 0, 1, "new");             // the new-entry row appends
  HandleEditItemsEvents();
  EXPECT_EQ(Names(G(tree)), (std::vector<std::string>{"renamed", "new"}));
  int row, column;
  GridGetCursor(grid, &row, &column);
  // The appended item fills row 1, and the cursor moves on to the fresh new-entry row below it,
  // ready for the next name.
  EXPECT_EQ(row, 2);
  EXPECT_EQ(GridGetRowCount(grid), 3);
  TypeInto(grid, 0, -2, "ignored");        // a several-cells event has no row
  HandleEditItemsEvents();
  EXPECT_EQ(G(tree).items.size(), 2u);

  int64_t list = Add(FormKindListIcon, "List");
  G(list).columns = {{"First", 100}};
  FormColumnsGrid = Make(6, 0);
  FormColumnsGadget = list;
  FormSetUpItemsGrid(FormColumnsGrid, true, false);
  FillEditColumnsGrid();
  GridSetCellText(FormColumnsGrid, 1, 0, "70000");
  // 70000 - 65536 = 4464 is what remains of the width.
  TypeInto(FormColumnsGrid, 1, 0, "70000");
  TypeInto(FormColumnsGrid, 0, 1, "Second");
  HandleEditColumnsEvents();
  ASSERT_EQ(G(list).columns.size(), 2u);
  EXPECT_EQ(G(list).columns[0].width, 4464);   // kept in 16 bits
  // No width was typed for the second column, so it gets 100.
  EXPECT_EQ(G(list).columns[1].width, 100);
  Release(FormColumnsGrid, 3, 0);              // a column moves with its width
  HandleEditColumnsEvents();
  EXPECT_EQ(G(list).columns[0].name, "Second");
  EXPECT_EQ(G(list).columns[1].width, 4464);
}

TEST_F(DialogsTest, TheColumnsWindowFollowsDeletionsCutsAndUndos) {
  int64_t list = Add(FormKindListIcon, "List");
  G(list).columns = {{"First", 100}};
  FormColumnsGrid = Make(6, 0);
  FormColumnsGadget = list;
  FillEditColumnsGrid();
  // Changes the gadget behind the grid's back; following the form must then refill it with two
  // columns and the new-entry row.
  G(list).columns.push_back({"Added", 50});   // a paste or redo changed the columns
  EXPECT_TRUE(EditColumnsFollowForm());
  EXPECT_EQ(GridGetRowCount(FormColumnsGrid), 3);
  for (FormGadget& g : window_->gadgets) g.selected = g.id == list;
  FormCutSelection();
  // False means that the edited gadget is no longer in the form.
  EXPECT_FALSE(EditColumnsFollowForm());
  Release(FormColumnsGrid, 4, 0);             // events of the gone gadget do nothing
  HandleEditColumnsEvents();
  // The undo restores the gadget under its old id, so FormColumnsGadget finds it again without
  // being set anew.
  FormUndo();
  EXPECT_TRUE(EditColumnsFollowForm());
  FormUndo();                                 // before the list icon existed: nothing
  // Add recorded no step that an undo could take back, so the gadget is removed by hand.
  window_->gadgets.clear();
  EXPECT_FALSE(EditColumnsFollowForm());
}

TEST_F(DialogsTest, ParentChoicesLeaveOutTheGadgetsOwnInside) {
  int64_t outer = Add(FormKindContainer, "Outer");
  int64_t inner = Add(FormKindContainer, "Inner", outer);
  int64_t deep = Add(FormKindPanel, "Deep", inner, 0);
  int64_t frame = Add(FormKindFrame, "PlainFrame");
  int64_t holder = Add(FormKindFrame, "HolderFrame");
  // A frame is offered as a parent when this flag is set; PlainFrame lacks it and appears in none
  // of the lists below.
  G(holder).flags = FormFrameContainerBit;
  int64_t left = Add(FormKindContainer, "Left"), right = Add(FormKindContainer, "Right");
  int64_t splitter = Add(FormKindSplitter, "Split");
  G(splitter).gadget1 = left, G(splitter).gadget2 = right;
  auto names = [&](int64_t id) {
    std::vector<std::string> shown;
    for (const FormParentChoice& c : FormParentChoices(*window_, G(id))) shown.push_back(c.name);
    return shown;
  };
  // Inner lies in Outer and Deep in Inner, so the exclusion has to follow the parents through more
  // than one level.
  EXPECT_EQ(names(outer), (std::vector<std::string>{"Window_0", "HolderFrame", "Left", "Right"}));
  EXPECT_EQ(names(deep), (std::vector<std::string>{"Window_0", "Outer", "Inner", "HolderFrame", "Left", "Right"}));
  // Left and Right are missing because the splitter holds them; Deep is offered, being unrelated
  // to it.
  EXPECT_EQ(names(splitter), (std::vector<std::string>{"Window_0", "Outer", "Inner", "Deep", "HolderFrame"}));
  (void)frame;
  // A hand-made cycle does not hang the walk.
  G(outer).parent = deep;
  // The parents now run from Outer to Deep to Inner and back to Outer, so a walk that waits for
  // parent 0 would never end.
  EXPECT_FALSE(FormParentChoices(*window_, G(outer)).empty());
  // Choosing what is not offered changes nothing.
  G(outer).parent = 0;
  // The refusal must come before a step is recorded, hence the check that undopos is still -1.
  FormSetGadgetParent(*window_, outer, deep, 0);
  EXPECT_EQ(G(outer).parent, 0);
  EXPECT_EQ(window_->undopos, -1);
}

TEST_F(DialogsTest, ReparentingIsOneUndoStepThatMarksTheForm) {
  int64_t button = Add(FormKindButton, "Button");
  int64_t panel = Add(FormKindPanel, "Panel");
  G(panel).items = {{"Tab A"}, {"Tab B"}};
  G(button).x1 = 40, G(button).y1 = 50, G(button).x2 = 140, G(button).y2 = 75;
  int64_t left = Add(FormKindButton, "L"), right = Add(FormKindButton, "R");
  int64_t splitter = Add(FormKindSplitter, "S");
  G(splitter).gadget1 = left, G(splitter).gadget2 = right;
  // The link is kept on both sides: the splitter names its two gadgets and each of them names the
  // splitter.
  G(left).splitter = G(right).splitter = splitter;
  FormLayoutSplitters(*window_);
  // Cleared so that the check after the move proves that re-parenting itself marks the form.
  window_->modified = false;
  std::string code = Code();
  EXPECT_EQ(FormParentItems(*window_, panel), (std::vector<std::string>{"Tab A", "Tab B"}));
  FormSetGadgetParent(*window_, button, panel, 1);
  EXPECT_TRUE(window_->modified);
  // undopos is the index of the last applied step: -1 for none, 0 after the first.
  EXPECT_EQ(window_->undopos, 0);
  EXPECT_EQ(G(button).parent, panel);
  EXPECT_EQ(G(button).parentitem, 1);
  // The button starts at the left edge of its new parent and keeps its width: 40 to 140 becomes 0
  // to 100.
  EXPECT_EQ(G(button).x1, 0);
  EXPECT_EQ(G(button).x2, 100);
  EXPECT_EQ(window_->gadgets[1].id, button);   // right after its new parent
  std::string moved = Code();
  FormUndo();
  EXPECT_EQ(Code(), code);
  // The undo also restores the place in the list, where the button came before the panel.
  EXPECT_EQ(window_->gadgets[0].id, button);
  FormRedo();
  EXPECT_EQ(Code(), moved);
  FormSetGadgetParent(*window_, splitter, panel, 0);   // the splitter takes its gadgets along
  for (int64_t id : {left, right, splitter}) EXPECT_EQ(G(id).parent, panel) << id;
  size_t s = 0;
  while (window_->gadgets[s].id != splitter) ++s;
  // The two gadgets must stay directly before their splitter, in their order, after the move as
  // well.
  EXPECT_TRUE(window_->gadgets[s - 1].id == right && window_->gadgets[s - 2].id == left);
  FormSetGadgetParent(*window_, button, 0, -1);        // back on the window: at the end
  EXPECT_EQ(window_->gadgets.back().id, button);
  EXPECT_EQ(G(button).parentitem, -1);
  // One undo for each of the three parent changes; the redo above added no step.
  FormUndo(), FormUndo(), FormUndo();
  EXPECT_EQ(Code(), code);
}

TEST_F(DialogsTest, ImageManagerRowsAreCheckedAndFollowTheList) {
  FormImg& a = FormAddImage(*window_, "/home/u/img/a.png");
  // Copies the key now, since the reference may not survive further additions to the image list.
  FormImageRef aKey = a.key;
  // Adding a path again returns the existing entry, while the next path differs in case alone and
  // counts as a second image.
  EXPECT_EQ(&FormAddImage(*window_, "/home/u/img/a.png"), &window_->images[0]);
  FormAddImage(*window_, "/home/u/img/A.png");
  EXPECT_EQ(window_->images.size(), 2u);
  int edits = 0;
  FormImagesEdited = [&] { ++edits; };
  ImageManagerGrid = Make(5, 0);
  FillImageManagerGrid();
  EXPECT_EQ(GridGetRowCount(ImageManagerGrid), 2);
  EXPECT_EQ(GridGetCellType(ImageManagerGrid, 1, 0), GridCheckBoxCell);
  GridSetCellData(ImageManagerGrid, 1, 0, 1);
  GridQueueEvent(ImageManagerGrid, GridCellAction, 0, 1, GridCellChanged);
  HandleImageManagerEvents();
  EXPECT_TRUE(window_->images[0].isinline);
  // Unused images go (as at every code generation): the grid's second row is past the end.
  window_->gadgets.clear();
  Add(FormKindImage, "Picture");
  // The reference by key keeps a.png in the list; A.png has no user and is removed.
  window_->gadgets.back().image = aKey;
  FormRemoveUnusedImages(*window_);
  ASSERT_EQ(window_->images.size(), 1u);
  // The grid still shows two rows but the form has one image, so row 1 must be checked against the
  // list before it is used as an index.
  GridSetCellText(ImageManagerGrid, 0, 1, "/stale.png");
  GridQueueEvent(ImageManagerGrid, GridCellAction, 1, 0, GridCellChanged);
  HandleImageManagerEvents();
  EXPECT_EQ(window_->images[0].img, "/home/u/img/a.png");
  ImageManagerFollowForm();
  EXPECT_EQ(GridGetRowCount(ImageManagerGrid), 1);
  // Relative Path needs a saved form.
  std::vector<std::string> messages;
  FormCanvasMessage = [&](const std::string& text) { messages.push_back(text); };
  Release(ImageManagerGrid, 4, 0);
  HandleImageManagerEvents();
  EXPECT_EQ(messages, (std::vector<std::string>{"You need to save your project first."}));
  window_->file = "/home/u/forms/f.mwf";
  Release(ImageManagerGrid, 4, 0);
  HandleImageManagerEvents();
  // The form lies in /home/u/forms, so the path goes up one level to /home/u and down into img.
  EXPECT_EQ(window_->images[0].img, "../img/a.png");
  EXPECT_EQ(GridGetCellText(ImageManagerGrid, 0, 0), "../img/a.png");
  // The check box and the successful path change count; the stale row and the refused request do
  // not.
  EXPECT_EQ(edits, 2);
  EXPECT_EQ(FormRelativeImagePath("/home/u/forms/f.mwf", "/home/u/forms/pics/b.png"), "pics/b.png");
  // From /a/b/c to the shared folder /a are two levels up, hence two "../".
  EXPECT_EQ(FormRelativeImagePath("/a/b/c/f.mwf", "/a/x.png"), "../../x.png");
}

}  // namespace
