// The property grid on a model grid: the rows shown for the window, every
// gadget kind and the bar elements; edits typed and clicked through the grid's
// own editing calls, each changing the model and the form code with one undo
// step that restores the code; the refusals; the requester rows and popups;
// the sections' remembered states and the event procedure list.
#include "ide/formcode/formcode.h"
#include "ide/formdesigner/canvas.h"
#include "ide/formdesigner/editing.h"
#include "ide/formdesigner/propertygrid.h"
#include "ide/grid/tests/gridtest_support.h"
#include "ide/scanner/scanner.h"

#include <gtest/gtest.h>

namespace {

// The tests reach the property grid through globals, so the fixture resets those before each one.
// Column 1 of the grid holds labels, column 2 values, and column 0 the collapsed state of a
// section row. The helpers send keys and mouse input to the grid and then let the designer handle
// the queued events; a test reads the outcome from the model, the generated code and the cells.
class PropertyTest : public gridtest::GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    FormWindows.clear();
    // Collapsed sections are remembered across objects, so a state left by an earlier test would
    // hide rows here.
    for (int& state : PropertySectionStates) state = 0;
    PropertyToolbarItem = PropertyStatusField = PropertyMenuItem = -1;
    // The grid is made very tall so that rows stay in view, because Click needs a visible cell.
    grid_ = Make(3, 0, 418, 4000);
    PropertyGridAttach(grid_);
    window_ = &FormNewWindow();
    window_->variable = "Window_0";
    messages_.clear();
    // The handler captures this fixture, so TearDown has to remove it before the object goes away.
    FormCanvasMessage = [this](const std::string& text) { messages_.push_back(text); };
    // Tests install callbacks that capture their own locals by reference; emptying the whole set
    // here keeps a later test from calling into a finished one.
    FormRequesters = {};
    FormModifiedHook = nullptr;
  }
  void TearDown() override {
    // The designer lets go of the grid before the base class tears down.
    PropertyGridAttach(nullptr);
    FormCanvasMessage = nullptr;
    GridTest::TearDown();
  }
  // The default rectangle is 100 wide and 25 high. The returned reference points into the window's
  // vector, so a further Add may invalidate it; tests with several gadgets keep ids for the
  // earlier ones.
  FormGadget& Add(int64_t kind, const std::string& name, int64_t x1 = 10, int64_t y1 = 20, int64_t x2 = 110, int64_t y2 = 45) {
    FormGadget& g = window_->gadgets.emplace_back();
    g.id = FormNextGadgetId++;
    g.type = kind, g.variable = name;
    g.x1 = x1, g.y1 = y1, g.x2 = x2, g.y2 = y2;
    g.parentitem = -1;
    return g;
  }
  // Looks the gadget up by id at each call, so the result stays right when an edit or an undo has
  // moved or replaced the stored gadgets. PropertyGadget must name a gadget of window_, since the
  // pointer is dereferenced unchecked.
  FormGadget& Shown() { return *FormFindGadget(*window_, PropertyGadget); }
  std::string Label(int row) { return GridGetCellText(grid_, 1, row); }
  std::string Value(int row) { return GridGetCellText(grid_, 2, row); }
  // A check box keeps its tick in the cell data, not in the cell text; colour rows use the user
  // data instead.
  bool Check(int row) { return GridGetCellData(grid_, 2, row) != 0; }
  bool IsSection(int row) { return GridGetRowData(grid_, row) == PropertySectionMark; }
  // Returns the first row with exactly this label, hidden rows included, or -1 when there is none.
  int RowOf(const std::string& label) {
    for (int row = 0; row < GridGetRowCount(grid_); ++row)
      if (Label(row) == label) return row;
    return -1;
  }
  // Types a value into a row the way the user does: the edit starts, the old
  // text is selected and replaced, Return ends it and the designer takes the events.
  void Type(int row, const std::string& text) {
    GridStartEdit(grid_, 2, row);
    // A fatal assertion ends only this helper; the calling test carries on after it.
    ASSERT_TRUE(GridHasActiveCell(grid_)) << "row " << row << " cannot be edited";
    GridKeyDown(grid_, GridKeyHome, 0);
    GridKeyDown(grid_, GridKeyEnd, GridShift);
    // With no characters to type, nothing would replace the selected text, so it is deleted
    // explicitly.
    if (text.empty()) GridKeyDown(grid_, GridKeyDelete, 0);
    // Characters go in one byte at a time, so the text has to be plain ASCII.
    for (char c : text) GridTypeCharacter(grid_, uint32_t(c));
    GridKeyDown(grid_, GridKeyReturn, 0);
    // Return only ends the edit in the grid; the model changes when the designer works through the
    // queued events here.
    PropertyGridHandleEvents();
  }
  // A click as the canvas reports it: press, release, click.
  void Click(int column, int row) {
    int x, y;
    CellCentre(grid_, column, row, x, y);
    // A negative position means the cell is out of view, for instance in a collapsed section.
    ASSERT_GE(y, 0) << "row " << row << " is not shown";
    GridCanvasInput(grid_, GridInput::LeftDown, x, y, 0, 0);
    GridCanvasInput(grid_, GridInput::LeftUp, x, y, 0, 0);
    GridCanvasInput(grid_, GridInput::LeftClick, x, y, 0, 0);
    PropertyGridHandleEvents();
  }
  // Leaves the popup to FormRequesters.showPopup; the row clicked here is the one a following
  // PropertyGridPopupCommand acts on.
  void RightClick(int row) {
    int x, y;
    CellCentre(grid_, 2, row, x, y);
    GridCanvasInput(grid_, GridInput::RightDown, x, y, 0, 0);
    GridCanvasInput(grid_, GridInput::RightUp, x, y, 0, 0);
    PropertyGridHandleEvents();
  }
  // The generated code serves as a fingerprint of the model: equal text before an edit and after
  // its undo shows that the undo put back what the code expresses.
  std::string Code() { return GenerateFormCode(*window_, true, false); }
  // undopos is the index of the latest step in effect and is -1 when there is none, so an index of
  // 2 means three steps.
  size_t Steps() { return size_t(window_->undopos + 1); }

  Grid* grid_ = nullptr;
  FormWindow* window_ = nullptr;
  std::vector<std::string> messages_;
};

// The rows every kind has after the shared ones, from row 20 on.
struct KindRows {
  int64_t kind;
  std::vector<std::string> labels;   // colour rows and the kind's own rows
};

// Checks the row layout that the other tests address by number. For a spin gadget, FrontColor and
// BackColor take rows 20 and 21, Min and Max 22 and 23, the event procedure 24, the Constants
// section 25, and the flags start at 26.
TEST_F(PropertyTest, EveryKindShowsItsRows) {
  const std::vector<std::string> colors = {"FrontColor", "BackColor"};
  // Takes the kind's own rows by value and puts the two colour rows in front of them, which is
  // their order in the grid.
  auto with = [&](std::vector<std::string> own, bool hasColors) {
    if (hasColors) own.insert(own.begin(), colors.begin(), colors.end());
    return own;
  };
  const std::vector<KindRows> table = {
      {FormKindButton, {}}, {FormKindButtonImage, {"Current Image", "Change Image"}},
      {FormKindString, with({}, true)}, {FormKindCheckBox, {"Checked"}}, {FormKindText, with({}, true)},
      {FormKindOpenGL, {}}, {FormKindOption, {"Checked"}}, {FormKindTree, with({}, true)},
      {FormKindListView, with({}, true)}, {FormKindListIcon, with({}, true)}, {FormKindComboBox, {}},
      {FormKindSpin, with({"Min", "Max"}, true)}, {FormKindTrackBar, {"Min", "Max"}},
      {FormKindProgressBar, with({"Min", "Max"}, true)}, {FormKindImage, {"Current Image", "Change Image"}},
      {FormKindIP, {}}, {FormKindScrollBar, {"Min", "Max"}}, {FormKindHyperlink, with({}, true)},
      {FormKindEditor, with({}, true)}, {FormKindExplorerTree, with({}, true)},
      {FormKindExplorerList, with({}, true)}, {FormKindExplorerCombo, {}}, {FormKindDate, {}},
      {FormKindCalendar, with({}, true)}, {FormKindScintilla, {}}, {FormKindFrame, {}},
      {FormKindScrollArea, with({"Inner width", "Inner height"}, true)}, {FormKindWeb, {}}, {FormKindWebView, {}},
      {FormKindContainer, with({}, true)}, {FormKindPanel, {}}, {FormKindCanvas, {}},
      {FormKindCustom, {"Select gadget", "Init code", "Create code", "Help"}}, {FormKindSplitter, {"Splitter position"}},
  };
  // The position in this list is the row number: Layout is 7, X is 8, Parent is 14 and Font is 19.
  const std::vector<std::string> fixed = {"Properties", "#TQ_Any", "Variable", "Caption is a variable?", "Caption",
                                          "ToolTip is a variable?", "Tooltip", "Layout", "X", "Y", "Width", "Height",
                                          "Hidden", "Disabled", "Parent", "Lock Left", "Lock Right", "Lock Top",
                                          "Lock Bottom", "Font"};
  for (const KindRows& row : table) {
    SCOPED_TRACE(row.kind);
    FormGadget& g = Add(row.kind, "G");
    PropertyGridShowGadget(g);
    EXPECT_EQ(PropertyGadget, g.id);
    // Row 4 is left out because its label depends on the kind; CaptionRowFollowsTheKind covers it.
    for (size_t r = 0; r < fixed.size(); ++r)
      if (r != 4) EXPECT_EQ(Label(int(r)), fixed[r]) << r;
    EXPECT_TRUE(IsSection(0) && IsSection(7));
    int next = 20;
    for (const std::string& label : row.labels) EXPECT_EQ(Label(next++), label);
    EXPECT_EQ(Label(next), "Event procedure");
    EXPECT_EQ(GridGetCellType(grid_, 2, next), GridComboCell);
    EXPECT_TRUE(IsSection(next + 1));
    // A kind without an entry in the kind table counts as having no flags, so its grid ends with
    // the section row.
    const FormGadgetKind* kind = FormFindKind(row.kind);
    size_t flags = kind ? kind->flags.size() : 0;
    // After the event procedure at index next comes the section row, then one row per flag. A
    // button has no rows of its own, so next is 20 and the count is 22 plus its flags.
    EXPECT_EQ(GridGetRowCount(grid_), next + 2 + int(flags));
    for (size_t f = 0; f < flags; ++f) EXPECT_EQ(Label(next + 2 + int(f)), kind->flags[f].name);
    window_->gadgets.clear();
  }
}

TEST_F(PropertyTest, CaptionRowFollowsTheKind) {
  struct Case { int64_t kind; std::string label; bool captionLocked, flagLocked; std::string value; };
  // The caption is set to Go for each kind. A locked caption row shows an empty value even so,
  // while the Scintilla row keeps its text editable and locks the check box above it instead.
  for (const Case& c : std::vector<Case>{{FormKindButton, "Caption", false, false, "Go"},
                                         {FormKindDate, "Mask", false, false, "Go"},
                                         {FormKindEditor, "Caption", true, false, ""},
                                         {FormKindCanvas, "Caption", true, false, ""},
                                         {FormKindScintilla, "Callback", false, true, "Go"}}) {
    FormGadget& g = Add(c.kind, "G");
    g.caption = "Go";
    PropertyGridShowGadget(g);
    EXPECT_EQ(Label(4), c.label) << c.kind;
    EXPECT_EQ(Value(4), c.value) << c.kind;
    EXPECT_EQ(GridIsCellLocked(grid_, 2, 4), c.captionLocked) << c.kind;
    EXPECT_EQ(GridIsCellLocked(grid_, 2, 3), c.flagLocked) << c.kind;
    window_->gadgets.clear();
  }
}

TEST_F(PropertyTest, GadgetValuesShow) {
  // Only the id is kept, because adding the next gadget may move this one in memory.
  int64_t frame = Add(FormKindContainer, "Box", 0, 0, 300, 200).id;
  FormGadget& g = Add(FormKindString, "Name", 10, 20, 110, 45);
  g.parent = frame;
  g.fontname = "Arial", g.fontsize = 10;
  g.fontflags = FormConstantValue("#TQ_Font_Bold") | FormConstantValue("#TQ_Font_Italic");
  g.frontcolor = 0x0000FF;
  g.flags = FormConstantValue("#TQ_String_ReadOnly");
  PropertyGridShowGadget(g);
  EXPECT_EQ(Value(8), "10");
  EXPECT_EQ(Value(10), "100");
  EXPECT_EQ(Value(11), "25");
  EXPECT_EQ(Value(14), "Box");
  EXPECT_EQ(Value(19), "Arial 10 BI");
  EXPECT_EQ(GridGetCellUserData(grid_, 2, 20), 0x0000FF);
  // The back colour was never set; -1 stands for no colour, since 0 is a real one.
  EXPECT_EQ(GridGetCellUserData(grid_, 2, 21), -1);
  EXPECT_TRUE(Check(RowOf("#TQ_String_ReadOnly")));
  // Showing a gadget also makes it the window's reference for alignment.
  EXPECT_EQ(window_->alignref, g.id);
  g.fontflags = 0;
  PropertyGridShowGadget(g);
  // Without styles the space after the size remains, so the expected text ends in a blank.
  EXPECT_EQ(Value(19), "Arial 10 ");
  g.fontname.clear();
  PropertyGridShowGadget(g);
  // An empty font name blanks the row even though the size is still 10.
  EXPECT_EQ(Value(19), "");
}

TEST_F(PropertyTest, WindowAndBarElementRows) {
  // FormIgnore is a marker rather than a position, and the row shows it as the constant's name.
  window_->x = FormIgnore;
  window_->customflags = {"#A", "#B"};
  window_->flags = FormConstantValue("#TQ_Window_SystemMenu");
  PropertyGridShowWindow(*window_);
  EXPECT_EQ(PropertyWindow, window_);
  EXPECT_EQ(Value(6), "#TQ_Ignore");
  EXPECT_EQ(Label(12), "Parent");
  EXPECT_EQ(Label(15), "Event procedure");
  EXPECT_TRUE(IsSection(0) && IsSection(5) && IsSection(16));
  const FormGadgetKind* kind = FormFindKind(FormKindWindow);
  EXPECT_EQ(Label(17), kind->flags[0].name);
  EXPECT_TRUE(Check(RowOf("#TQ_Window_SystemMenu")));
  // The custom flags share one row after the named flags, which begin at row 17.
  int custom = 17 + int(kind->flags.size());
  EXPECT_EQ(Label(custom), "Custom Flags");
  EXPECT_EQ(Value(custom), "#A | #B");

  window_->menus.push_back({1, false, "#MenuItem_1", "Open", "Ctrl+O"});
  PropertyGridShowMenuItem(0);
  // Only one object is shown at a time, so choosing a bar element drops the reference to the
  // window, and the next choice below drops the menu item in turn.
  EXPECT_EQ(PropertyWindow, nullptr);
  EXPECT_EQ(PropertyMenuItem, 0);
  EXPECT_EQ(Value(0), "#MenuItem_1");
  EXPECT_EQ(Value(2), "Ctrl+O");
  EXPECT_EQ(Label(6), "Event procedure");
  EXPECT_EQ(GridGetRowCount(grid_), 7);

  window_->toolbar.push_back({"#Toolbar_0"});
  PropertyGridShowToolbarItem(0);
  EXPECT_EQ(PropertyMenuItem, -1);
  EXPECT_EQ(Label(4), "Toggle Button");
  EXPECT_EQ(GridGetRowCount(grid_), 7);

  // In a status bar field a width of -1 plays the part that FormIgnore plays for the window
  // position.
  window_->statusbar.push_back({-1, "Ready"});
  PropertyGridShowStatusBarField(0);
  EXPECT_EQ(Value(0), "#TQ_Ignore");
  EXPECT_EQ(Label(5), "#TQ_StatusBar_Raised");
  EXPECT_EQ(GridGetRowCount(grid_), 5 + int(FormFindKind(FormKindStatusBar)->flags.size()));
}

// The state belongs to the section, not to the object or the row: Layout is row 7 for a gadget and
// row 5 for the window, yet collapsing it in one collapses it in the other.
TEST_F(PropertyTest, SectionsKeepTheirStateAcrossObjects) {
  FormGadget& g = Add(FormKindButton, "B");
  PropertyGridShowGadget(g);
  Click(1, 7);   // the Layout section
  EXPECT_EQ(GridGetCellUserData(grid_, 0, 7), 1);
  // For a button the Layout section runs from row 8 to the event procedure at row 20; row 21
  // begins the next section.
  for (int row = 8; row <= 20; ++row) EXPECT_TRUE(GridIsRowHidden(grid_, row)) << row;
  EXPECT_FALSE(GridIsRowHidden(grid_, 21));   // the Constants section and its rows stay
  EXPECT_FALSE(GridIsRowHidden(grid_, 22));
  PropertyGridShowWindow(*window_);
  EXPECT_EQ(GridGetCellUserData(grid_, 0, 5), 1);
  EXPECT_TRUE(GridIsRowHidden(grid_, 6));
  EXPECT_FALSE(GridIsRowHidden(grid_, 1));
  Click(1, 5);
  EXPECT_FALSE(GridIsRowHidden(grid_, 6));
  PropertyGridShowGadget(g);
  EXPECT_FALSE(GridIsRowHidden(grid_, 8));
  // A row that is no section changes nothing.
  PropertyGridSetSectionCollapsed(grid_, 3, 1);
  // Row 4 would be hidden if row 3 had been taken for a section heading.
  EXPECT_FALSE(GridIsRowHidden(grid_, 4));
  EXPECT_EQ(PropertySectionStates[1], 0);
  // Long flag names leave the value column in view; it keeps 40 pixels in a narrow grid.
  FormGadget& list = Add(FormKindListIcon, "List");
  // ListIcon flag names would otherwise widen the label column. With an inner width of 200, the
  // first two columns may take at most 160.
  GridResize(grid_, 0, 0, 200, 400);
  PropertyGridShowGadget(list);
  EXPECT_LE(GridGetColumnWidth(grid_, 0) + GridGetColumnWidth(grid_, 1) + 40, grid_->inner_width);
  GridResize(grid_, 0, 0, 60, 400);
  PropertyGridShowGadget(list);
  // At this width the labels give way so that the value column keeps its minimum.
  EXPECT_GE(GridGetColumnWidth(grid_, 2), 40);
}

// One edit of a gadget row: the change in the model, then its undo restores
// the code and its redo the edited code.
struct GadgetEdit {
  std::string name;
  int64_t kind;
  std::string label;     // the row by its label
  std::string text;      // typed; empty for a click on a check box
  std::function<void(const FormGadget&)> expect;
};

// Each entry starts from the default rectangle. Typing 30 into X moves x1 from 10 to 30 and x2
// from 110 to 130, so the width stays 100; typing 50 into Width sets x2 to 10 + 50 = 60. Text that
// is no number counts as 0, which puts the gadget at 0 to 100.
TEST_F(PropertyTest, EachGadgetRowEditsTheModelWithOneUndoStep) {
  const std::vector<GadgetEdit> table = {
      {"x keeps the width", FormKindButton, "X", "30", [](const FormGadget& g) { EXPECT_EQ(g.x1, 30); EXPECT_EQ(g.x2, 130); }},
      {"y keeps the height", FormKindButton, "Y", "5", [](const FormGadget& g) { EXPECT_EQ(g.y1, 5); EXPECT_EQ(g.y2, 30); }},
      {"width", FormKindButton, "Width", "50", [](const FormGadget& g) { EXPECT_EQ(g.x2, 60); }},
      {"height", FormKindButton, "Height", "40", [](const FormGadget& g) { EXPECT_EQ(g.y2, 60); }},
      {"variable with a space is stored", FormKindButton, "Variable", "Ok Button", [](const FormGadget& g) { EXPECT_EQ(g.variable, "Ok Button"); }},
      {"caption", FormKindButton, "Caption", "Press me", [](const FormGadget& g) { EXPECT_EQ(g.caption, "Press me"); }},
      {"tqany", FormKindButton, "#TQ_Any", "", [](const FormGadget& g) { EXPECT_TRUE(g.tqany); }},
      {"hidden", FormKindButton, "Hidden", "", [](const FormGadget& g) { EXPECT_TRUE(g.hidden); }},
      {"disabled", FormKindButton, "Disabled", "", [](const FormGadget& g) { EXPECT_TRUE(g.disabled); }},
      {"lock right", FormKindButton, "Lock Right", "", [](const FormGadget& g) { EXPECT_TRUE(g.lockright); }},
      {"lock bottom", FormKindButton, "Lock Bottom", "", [](const FormGadget& g) { EXPECT_TRUE(g.lockbottom); }},
      {"a flag", FormKindButton, "#TQ_Button_Toggle", "", [](const FormGadget& g) { EXPECT_EQ(g.flags, FormConstantValue("#TQ_Button_Toggle")); }},
      {"event procedure", FormKindButton, "Event procedure", "OnPress", [](const FormGadget& g) { EXPECT_EQ(g.eventproc, "OnPress"); }},
      {"spin minimum from row 22", FormKindSpin, "Min", "3", [](const FormGadget& g) { EXPECT_EQ(g.min, 3); }},
      {"spin maximum from row 23", FormKindSpin, "Max", "99", [](const FormGadget& g) { EXPECT_EQ(g.max, 99); }},
      {"track bar maximum from row 21", FormKindTrackBar, "Max", "7", [](const FormGadget& g) { EXPECT_EQ(g.max, 7); }},
      {"scroll area inner width", FormKindScrollArea, "Inner width", "900", [](const FormGadget& g) { EXPECT_EQ(g.min, 900); }},
      {"check box checked", FormKindCheckBox, "Checked", "", [](const FormGadget& g) { EXPECT_EQ(g.state, 1); }},
      {"custom init code", FormKindCustom, "Init code", "InitIt()", [](const FormGadget& g) { EXPECT_EQ(g.custominit, "InitIt()"); }},
      {"custom create code", FormKindCustom, "Create code", "Make(%id%)", [](const FormGadget& g) { EXPECT_EQ(g.customcreate, "Make(%id%)"); }},
      {"custom event procedure after four rows", FormKindCustom, "Event procedure", "OnCustom", [](const FormGadget& g) { EXPECT_EQ(g.eventproc, "OnCustom"); }},
      {"a number that is no number", FormKindButton, "X", "abc", [](const FormGadget& g) { EXPECT_EQ(g.x1, 0); EXPECT_EQ(g.x2, 100); }},
  };
  for (const GadgetEdit& edit : table) {
    SCOPED_TRACE(edit.name);
    // The undo list and its position are reset together, so the step count below belongs to this
    // entry alone.
    window_->gadgets.clear(), window_->undo.clear(), window_->undopos = -1;
    FormGadget& g = Add(edit.kind, "Gadget_1");
    if (edit.kind == FormKindCustom) g.custominit = "A()", g.customcreate = "B(%id%)";
    PropertyGridShowGadget(g);
    std::string before = Code();
    // Rows are found by label because their numbers differ by kind: Max is row 23 for a spin
    // gadget but 21 for a track bar, which has no colour rows.
    int row = RowOf(edit.label);
    ASSERT_GE(row, 0);
    if (edit.text.empty()) Click(2, row);
    else Type(row, edit.text);
    edit.expect(Shown());
    EXPECT_TRUE(window_->modified);
    EXPECT_EQ(Steps(), 1u);
    std::string after = Code();
    // Every edit in the table has to show in the generated code, otherwise the undo and redo
    // comparisons would prove nothing.
    EXPECT_NE(after, before);
    FormUndo();
    EXPECT_EQ(Code(), before);
    FormRedo();
    EXPECT_EQ(Code(), after);
  }
}

// A refusal puts the old value back into the cell but still records an undo step. Tests that count
// steps have to include refused edits.
TEST_F(PropertyTest, RefusedValuesChangeNothingAndLeaveOneStep) {
  FormGadget& g = Add(FormKindButton, "Ok");
  g.caption = "Ok";
  PropertyGridShowGadget(g);
  std::string code = Code();
  Type(10, "0");                         // width 0
  EXPECT_EQ(Value(10), "100");
  Type(11, "-5");
  EXPECT_EQ(Value(11), "25");
  Type(2, "");                           // empty variable: put back, no message
  EXPECT_EQ(Value(2), "Ok");
  EXPECT_TRUE(messages_.empty());
  // Three refused edits made three steps, although the code is unchanged.
  EXPECT_EQ(Steps(), 3u);
  EXPECT_EQ(Code(), code);

  // The flag decides how row 4 is checked: a caption that is a variable must be a valid name, a
  // literal caption may hold anything.
  Click(2, 3);                           // caption is a variable now
  EXPECT_TRUE(Shown().captionvariable);
  Type(4, "two words");                  // refused with the message, the old caption back
  EXPECT_EQ(Shown().caption, "Ok");
  EXPECT_EQ(Value(4), "Ok");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], "Invalid character in variable name.");
  Click(2, 3);
  Type(4, "a-b");                        // not a variable: stored
  EXPECT_EQ(Shown().caption, "a-b");
  Click(2, 3);                           // checking it now is refused
  EXPECT_FALSE(Shown().captionvariable);
  // The grid has already ticked the box when the designer refuses, so the tick must be taken back
  // as well as the model left alone.
  EXPECT_FALSE(Check(3));
  EXPECT_EQ(messages_.size(), 2u);
  Type(6, "x$y");                        // the tooltip rows behave alike
  Click(2, 5);
  EXPECT_FALSE(Shown().tooltipvariable);
  EXPECT_EQ(messages_.size(), 3u);
  // Three steps came from the first part and seven since: the accepted and refused edits of the
  // caption and tooltip rows count alike.
  EXPECT_EQ(Steps(), 10u);
  // The literal with the hex bytes is split because the b after it would otherwise be read as
  // another hex digit.
  for (const char* name : {"a b", "a.b", "a/b", "a\\b", "a|b", "a?b", "a!b", "a@b", "a\xC2\xA3" "b", "a=b"})
    EXPECT_FALSE(CheckFormVariableName(name)) << name;
  // The check accepts an empty name, a leading digit and letters outside ASCII. That an empty
  // Variable is put back above is a rule of that row, not of this function.
  for (const char* name : {"", "9lives", "Caf\xC3\xA9"}) EXPECT_TRUE(CheckFormVariableName(name)) << name;
}

// The position must lie strictly inside the splitter: at a width of 200, both 0 and 200 are
// refused and 199 is the largest accepted value.
TEST_F(PropertyTest, SplitterPositionStaysInsideTheSplitter) {
  // Ids are kept instead of references, since adding the splitter may move both buttons.
  int64_t leftId = Add(FormKindButton, "L").id, rightId = Add(FormKindButton, "R").id;
  FormGadget& s = Add(FormKindSplitter, "S", 0, 0, 200, 100);
  s.flags = FormConstantValue("#TQ_Splitter_Vertical");
  s.gadget1 = leftId, s.gadget2 = rightId, s.state = 50;
  PropertyGridShowGadget(s);
  int row = RowOf("Splitter position");
  EXPECT_EQ(row, 20);
  for (const char* refused : {"0", "200"}) {
    Type(row, refused);
    EXPECT_EQ(Shown().state, 50);
    EXPECT_EQ(Value(row), "50");
  }
  Type(row, "199");
  EXPECT_EQ(Shown().state, 199);
  // Changing the position also lays out the children again, so the left button now ends at 199.
  EXPECT_EQ(FormFindGadget(*window_, leftId)->x2, 199);
  EXPECT_EQ(Steps(), 3u);
}

// Covers an edit still open when the selection changes. The typed text has to be settled against
// the gadget it was typed for, before the rows are filled for the new one.
TEST_F(PropertyTest, APendingRefusedWidthMeetsANewSelectionOnce) {
  int64_t firstId = Add(FormKindButton, "First").id;
  FormGadget& second = Add(FormKindButton, "Second", 200, 200, 260, 230);
  PropertyGridShowGadget(*FormFindGadget(*window_, firstId));
  // The edit is started by hand because Type would finish it with Return.
  GridStartEdit(grid_, 2, 10);
  GridKeyDown(grid_, GridKeyHome, 0);
  GridKeyDown(grid_, GridKeyEnd, GridShift);
  GridTypeCharacter(grid_, '0');
  // Picking the other gadget takes the typed width first: refused, once.
  PropertyGridShowGadget(second);
  // Handling the events afterwards must not apply the closed edit a second time, now to the second
  // gadget.
  PropertyGridHandleEvents();
  EXPECT_EQ(FormFindGadget(*window_, firstId)->x2, 110);
  EXPECT_EQ(PropertyGadget, second.id);
  EXPECT_EQ(Value(2), "Second");
  EXPECT_EQ(Value(10), "60");
  EXPECT_FALSE(GridHasActiveCell(grid_));
  // The refused width counts as one step; two would mean it was handled both on the selection
  // change and in the event loop.
  EXPECT_EQ(Steps(), 1u);
  // A typed value that is taken reaches the gadget shown before.
  GridStartEdit(grid_, 2, 8);
  GridKeyDown(grid_, GridKeyHome, 0);
  GridKeyDown(grid_, GridKeyEnd, GridShift);
  GridTypeCharacter(grid_, '7');
  PropertyGridShowWindow(*window_);
  PropertyGridHandleEvents();
  // The window is shown by now, yet the 7 typed into row 8 goes to the x of the second gadget and
  // not to the window.
  EXPECT_EQ(FormFindGadget(*window_, second.id)->x1, 7);
  EXPECT_EQ(Steps(), 2u);
}

TEST_F(PropertyTest, WindowRowsEditTheWindow) {
  PropertyGridShowWindow(*window_);
  std::string code = Code();
  // The constant's name is accepted in place of a number and stored as FormIgnore.
  Type(6, "#TQ_Ignore");
  EXPECT_EQ(window_->x, FormIgnore);
  Type(8, "640");
  EXPECT_EQ(window_->width, 640);
  Type(4, "My form");
  EXPECT_EQ(window_->caption, "My form");
  Click(2, RowOf("#TQ_Window_SystemMenu"));
  // The click takes the flag off: a new window starts with this flag alone, so 0 remains.
  EXPECT_EQ(window_->flags, 0);
  EXPECT_EQ(Steps(), 4u);
  for (int i = 0; i < 4; ++i) FormUndo();
  EXPECT_EQ(Code(), code);
  PropertyGridShowWindow(*window_);
  Type(6, "#TQ_Ignore");
  // Showing the window again fills the row from the model, which proves that the value was stored
  // and not just left in the cell.
  PropertyGridShowWindow(*window_);
  EXPECT_EQ(Value(6), "#TQ_Ignore");
  int custom = RowOf("Custom Flags");
  // The text is split at the bars and the blanks around each name are dropped.
  Type(custom, "  #One |#Two  ");
  EXPECT_EQ(window_->customflags, (std::vector<std::string>{"#One", "#Two"}));
  Type(custom, "");
  // Clearing the row gives an empty list, not a list with one empty name.
  EXPECT_TRUE(window_->customflags.empty());
}

TEST_F(PropertyTest, BarElementRowsEditTheirLists) {
  // The repeated ids are needed here: a toolbar button and a menu item with the same id share
  // their event procedure, and the duplicates show that only the first match in the other list
  // follows.
  window_->menus = {{0, false, "", "File"}, {1, false, "#Save", "Save"}, {1, false, "#Save", "Save again"}};
  window_->toolbar = {{"#Save"}, {"#Save"}};
  window_->statusbar = {{50, "Ready"}};
  std::string code = Code();
  PropertyGridShowToolbarItem(0);
  Type(6, "OnSave");
  EXPECT_EQ(window_->toolbar[0].event, "OnSave");
  EXPECT_EQ(window_->menus[1].event, "OnSave");
  // The second menu item with this id is left alone, as is the second toolbar button further down.
  EXPECT_EQ(window_->menus[2].event, "");
  PropertyGridShowMenuItem(2);
  Type(6, "OnAgain");
  EXPECT_EQ(window_->toolbar[0].event, "OnAgain");
  EXPECT_EQ(window_->toolbar[1].event, "");
  PropertyGridShowStatusBarField(0);
  Type(0, "#TQ_Ignore");
  EXPECT_EQ(window_->statusbar[0].width, -1);
  Click(2, 5);
  EXPECT_EQ(window_->statusbar[0].flags, FormConstantValue("#TQ_StatusBar_Raised"));
  Type(2, "/tmp/pic.png");
  ASSERT_EQ(window_->images.size(), 1u);
  // The field stores the key of an entry in the window's image list, not the path itself; key 0
  // means no image.
  EXPECT_EQ(window_->statusbar[0].img, window_->images[0].key);
  Type(2, "");
  EXPECT_EQ(window_->statusbar[0].img, 0u);
  // Once the last use of an image is gone, its entry leaves the list too.
  EXPECT_TRUE(window_->images.empty());
  // Six edits make six steps, even where one edit changed both a menu item and a toolbar button or
  // added an image entry.
  EXPECT_EQ(Steps(), 6u);
  for (int i = 0; i < 6; ++i) FormUndo();
  EXPECT_EQ(Code(), code);
}

TEST_F(PropertyTest, RequesterRowsAndPopups) {
  FormGadget& g = Add(FormKindString, "Field");
  PropertyGridShowGadget(g);
  std::string code = Code();
  int64_t picked = -1;
  // The stub answers with whatever picked holds at the time; -1 is the requester's answer for a
  // cancel, and no step is recorded for it.
  FormRequesters.chooseColor = [&](int64_t) { return picked; };
  Click(2, 20);                                    // cancelled: nothing
  EXPECT_EQ(Steps(), 0u);
  picked = 0x00FF00;
  Click(2, 20);
  EXPECT_EQ(Shown().frontcolor, 0x00FF00);
  EXPECT_EQ(GridGetCellUserData(grid_, 2, 20), 0x00FF00);
  FormRequesters.chooseFont = [](std::string& name, int64_t& size, int& style) {
    name = "Sans", size = 12, style = 1;
    return true;
  };
  Click(2, 19);
  // Style 1 is bold, hence the B after the size.
  EXPECT_EQ(Value(19), "Sans 12 B");
  EXPECT_EQ(Steps(), 2u);
  int shownPopup = 0;
  FormRequesters.showPopup = [&](int menu) { shownPopup = menu; };
  RightClick(19);
  EXPECT_EQ(shownPopup, 100);
  // Popup commands carry no row, so each one relies on the right click just before it. This one
  // resets the font, and 127 below resets the colour.
  PropertyGridPopupCommand(128);
  EXPECT_EQ(Shown().fontname, "");
  EXPECT_EQ(Value(19), "");
  RightClick(20);
  EXPECT_EQ(shownPopup, 99);
  PropertyGridPopupCommand(127);
  EXPECT_EQ(Shown().frontcolor, -1);
  int64_t parentAsked = 0;
  FormRequesters.openParentDialog = [&](int64_t id) { parentAsked = id; };
  Click(2, 14);
  // Clicking the Parent row only opens the dialog with the gadget's id; it changes nothing and
  // adds no step.
  EXPECT_EQ(parentAsked, g.id);
  std::string visited;
  FormRequesters.gotoEventProcedure = [&](const std::string& name) { visited = name; };
  // Written straight into the model, so no undo step covers it. It is cleared again below, or the
  // code after the undos would not match the code at the start.
  Shown().eventproc = "OnField";
  GridQueueEvent(grid_, GridCellAction, RowOf("Event procedure"), 2, GridDoubleClick);
  PropertyGridHandleEvents();
  EXPECT_EQ(visited, "OnField");
  Shown().eventproc.clear();
  // Two requester choices and two popup resets; the cancelled colour, the parent dialog and the
  // jump to the procedure add nothing.
  EXPECT_EQ(Steps(), 4u);
  for (int i = 0; i < 4; ++i) FormUndo();
  EXPECT_EQ(Code(), code);

  // The window's colour popup and the event file's removal bracket their change.
  window_->eventfile = "/tmp/events.mw";
  // Cleared so that the check below shows the popup command itself marks the form as modified.
  window_->modified = false;
  PropertyGridShowWindow(*window_);
  std::string windowCode = Code();
  RightClick(15);
  EXPECT_EQ(shownPopup, 102);
  PropertyGridPopupCommand(129);
  EXPECT_EQ(window_->eventfile, "");
  EXPECT_TRUE(window_->modified);
  FormUndo();
  EXPECT_EQ(window_->eventfile, "/tmp/events.mw");
  EXPECT_EQ(Code(), windowCode);
}

// An image taken at its size shows that size in the Width and Height rows,
// which kept the gadget's old size.
TEST_F(PropertyTest, ChangeImageAtItsSizeShowsTheNewSize) {
  FormGadget& g = Add(FormKindButtonImage, "Picture", 10, 20, 110, 80);
  PropertyGridShowGadget(g);
  FormRequesters.chooseImageFile = [] { return std::string("/pictures/a.png"); };
  FormRequesters.askYesNo = [](const std::string&) { return true; };
  FormRequesters.imageSize = [](int64_t& width, int64_t& height, const std::string&) {
    width = 40, height = 30;
    return true;
  };
  Click(2, RowOf("Change Image"));
  EXPECT_EQ(Shown().x2 - Shown().x1, 40);
  EXPECT_EQ(Value(RowOf("Width")), "40");
  EXPECT_EQ(Value(RowOf("Height")), "30");
  EXPECT_EQ(Value(RowOf("Current Image")), "/pictures/a.png");
}

TEST_F(PropertyTest, ProcedureListSkipsMacroBodiesAndKeepsEachSource) {
  // Builds scan data with one item per line, in the order given, which matters because a macro's
  // body is whatever lies between its start and end items.
  auto scan = [](std::vector<std::pair<int, std::string>> items) {
    auto data = std::make_unique<SourceScanData>();
    data->Lines = std::make_unique<ScanLineEntry[]>(items.size());
    data->LineCount = int32_t(items.size());
    for (size_t line = 0; line < items.size(); ++line)
      AddScanItem(data->Lines.get(), items[line].first, int(line), 0, 1)->Name = items[line].second;
    return data;
  };
  auto a = scan({{ItemProcedure, "zeta"}, {ItemMacro, "M"}, {ItemProcedure, "InMacro"}, {ItemMacroEnd, ""},
                 {ItemProcedure, "Alpha"}});
  auto b = scan({{ItemProcedure, "beta"}, {ItemProcedure, "Alpha"}});
  // The callback hands out raw pointers; a and b own the data and must outlive its use.
  PropertyProcedureSources = [&] { return std::vector<const SourceScanData*>{a.get(), b.get()}; };
  PropertyGridShowWindow(*window_);
  std::vector<std::string> names;
  for (const GridChoiceItem& item : PropertyProcedureList->items) names.push_back(item.text);
  // The names of both sources are sorted into one list. InMacro is missing because it lies inside
  // a macro, and Alpha appears twice because each source keeps its own.
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Alpha", "beta", "zeta"}));
  // SetUp does not reset this callback, and it refers to locals of this test, so it is removed
  // here.
  PropertyProcedureSources = nullptr;
}

// With no grid attached, showing a gadget still records which one is current, but edits and event
// handling do nothing.
TEST_F(PropertyTest, WithoutTheGridOnlyTheReferencesMove) {
  PropertyGridAttach(nullptr);
  FormGadget& g = Add(FormKindButton, "B");
  PropertyGridShowGadget(g);
  EXPECT_EQ(PropertyGadget, g.id);
  ApplyPropertyEdit(2, 8);
  PropertyGridHandleEvents();
  EXPECT_EQ(Steps(), 0u);
  // The fixture's grid still exists and must not have been filled after it was detached.
  EXPECT_EQ(GridGetRowCount(grid_), 0);
}

// Moving a gadget and dragging its corner with the mouse: the Layout rows follow
// each step, not only when the gadget is chosen again.
TEST_F(PropertyTest, LayoutRowsFollowTheMouse) {
  FormCreateCanvasPictures();
  // Drag state is global, so one left unfinished elsewhere must not leak into this press.
  FormCanvasDrag = {};
  FormSetCanvasPreferences(2, 7, true, 10);
  window_->width = 400, window_->height = 300;
  FormResizeCanvasImage(600, 500);
  FormPaintWindow();
  Add(FormKindButton, "B", 50, 40, 150, 70);
  // Turns form coordinates into canvas coordinates: the window is drawn 10 pixels in, behind its
  // border, and shifted by the scroll position. The vertical version also adds the title, menu and
  // toolbar heights.
  auto x = [this](int64_t fx) { return fx + FormBorderWidth + 10 - window_->scrollx; };
  auto y = [this](int64_t fy) { return fy + FormTitleHeight + FormMenuHeight + FormToolbarHeight + 10 - window_->scrolly; };
  auto layout = [this] { return std::vector<std::string>{Value(8), Value(9), Value(10), Value(11)}; };
  using Rows = std::vector<std::string>;
  // The press both selects the button and shows it in the grid; the test makes no separate call
  // for that.
  FormCanvasPress(x(60), y(50), 0);
  EXPECT_EQ(layout(), (Rows{"50", "40", "100", "30"}));
  FormCanvasMove(x(100), y(80));
  // The mouse moved by 40 and 30, so the position goes from 50, 40 to 90, 70. These distances are
  // multiples of the grid step of 10, so snapping does not alter them.
  EXPECT_EQ(layout(), (Rows{"90", "70", "100", "30"})) << "while moving";
  FormCanvasMove(x(140), y(110));
  FormCanvasRelease(x(140), y(110));
  EXPECT_EQ(layout(), (Rows{"130", "100", "100", "30"}));
  FormPaintWindow();
  // The button now spans 130 to 230 across and 100 to 130 down, so this point is its corner.
  // Dragging it by 30 and 20 gives 130 by 50.
  FormCanvasPress(x(230), y(130), 0);   // the bottom-right handle
  FormCanvasMove(x(260), y(150));
  EXPECT_EQ(layout(), (Rows{"130", "100", "130", "50"})) << "while resizing";
  FormCanvasRelease(x(260), y(150));
  EXPECT_EQ(layout(), (Rows{"130", "100", "130", "50"}));
}

// Duplicate selects the copy, and the grid shows it: an edit typed next goes to the
// copy, not to the gadget it was made from.
TEST_F(PropertyTest, DuplicateShowsTheCopy) {
  // The paste counter is global, so it is reset to keep earlier pastes from influencing this copy.
  FormPasteCounter = 0;
  FormGadget& source = Add(FormKindButton, "Button_0", 50, 40, 150, 70);
  source.selected = true;
  PropertyGridShowGadget(source);
  // Duplicating adds to the gadget vector and may move its contents, so the source is found by id
  // afterwards.
  int64_t sourceId = source.id;
  FormDuplicateGadget();
  ASSERT_EQ(window_->gadgets.size(), 2u);
  const FormGadget& copy = window_->gadgets[1];
  EXPECT_TRUE(copy.selected);
  EXPECT_EQ(PropertyGadget, copy.id);
  EXPECT_EQ(Value(2), "Button_1");
  // The copy lies 30 below the source, which stands at 40, so this row tells the two apart.
  EXPECT_EQ(Value(9), "70");
  Type(4, "Copy");
  EXPECT_EQ(window_->gadgets[1].caption, "Copy");
  EXPECT_EQ(FormFindGadget(*window_, sourceId)->caption, "");
}

}  // namespace
