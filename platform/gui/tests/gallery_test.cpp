// The gallery: one window with every gadget kind, their text, state and items
// round-tripped, geometry and natural sizes, containers and splitters, menus,
// toolbar and status bar, and a screenshot that must show something.
#include "gui_test_support.h"

#include "platform/gui/gadgets.h"
#include "platform/gui/images.h"
#include "platform/gui/menus.h"
#include "platform/gui/windows.h"
#include "platform/system/files.h"
#include "platform/system/process.h"

#include <gtk/gtk.h>

namespace pl {
namespace {

using testing::Settle;
using testing::WaitFor;

// Drives the gadget, menu and toolbar calls against a real window and reads what they did back
// through the matching getters, going down to GTK, cairo or a screenshot where the getters can't
// tell what is painted. SetUp opens a fresh window and TearDown closes it, so a test's gadgets
// land in that window without naming it. Containers redirect later gadgets into their own list
// until CloseGadgetList, so the order of create and close calls decides who the parent is. What
// depends on layout, focus or painting is read after Settle or inside WaitUntil, since the main
// loop has to run first.
class GalleryTest : public testing::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    window_ = OpenWindow(-1, 20, 20, 900, 700, "Gallery", WindowCloseButton | WindowTitleBar | WindowResizable);
    // A fatal failure here makes the test framework skip the test body, so no test runs without a
    // window.
    ASSERT_NE(window_, -1);
  }
  void TearDown() override { CloseWindow(window_); }
  int window_ = -1;
};

// The rows hold functions rather than gadgets, so a gadget exists only during its own turn of the
// loop and is gone before the next kind is made.
TEST_F(GalleryTest, EveryKindIsCreatedWithItsKind) {
  // Two of the creators capture this number by reference, so the image is made before the table
  // and freed only at the end.
  int image = CreateImage(-1, 16, 16, 0xFFFF0000);
  struct Row { const char* name; GadgetKind kind; std::function<int()> create; };
  const Row rows[] = {
      {"button", GadgetKind::Button, [] { return ButtonGadget(-1, 0, 0, 80, 25, "&Ok"); }},
      {"image button", GadgetKind::ButtonImage, [&] { return ButtonImageGadget(-1, 0, 0, 30, 30, image, ButtonToggle); }},
      {"check box", GadgetKind::CheckBox, [] { return CheckBoxGadget(-1, 0, 0, 80, 25, "Check", CheckBoxThreeState); }},
      {"option", GadgetKind::Option, [] { return OptionGadget(-1, 0, 0, 80, 25, "One"); }},
      {"text", GadgetKind::Text, [] { return TextGadget(-1, 0, 0, 80, 25, "Label", TextBorder); }},
      {"string", GadgetKind::String, [] { return StringGadget(-1, 0, 0, 80, 25, "", StringNumeric); }},
      {"editor", GadgetKind::Editor, [] { return EditorGadget(-1, 0, 0, 80, 50); }},
      {"combo box", GadgetKind::ComboBox, [] { return ComboBoxGadget(-1, 0, 0, 80, 25, ComboEditable); }},
      {"list view", GadgetKind::ListView, [] { return ListViewGadget(-1, 0, 0, 80, 50); }},
      {"list icon", GadgetKind::ListIcon, [] { return ListIconGadget(-1, 0, 0, 80, 50, "A", 40, ListCheckBoxes); }},
      {"tree", GadgetKind::Tree, [] { return TreeGadget(-1, 0, 0, 80, 50); }},
      {"frame", GadgetKind::Frame, [] { return FrameGadget(-1, 0, 0, 80, 50, "Frame"); }},
      {"image", GadgetKind::Image, [&] { return ImageGadget(-1, 0, 0, 16, 16, image); }},
      {"progress bar", GadgetKind::ProgressBar, [] { return ProgressBarGadget(-1, 0, 0, 80, 20, 0, 10); }},
      {"track bar", GadgetKind::TrackBar, [] { return TrackBarGadget(-1, 0, 0, 80, 20, 0, 10); }},
      {"scroll bar", GadgetKind::ScrollBar, [] { return ScrollBarGadget(-1, 0, 0, 80, 20, 0, 100, 10, false); }},
      {"hyperlink", GadgetKind::HyperLink, [] { return HyperLinkGadget(-1, 0, 0, 80, 20, "Link", 0x0000FF); }},
      {"shortcut", GadgetKind::Shortcut, [] { return ShortcutGadget(-1, 0, 0, 80, 25, 'S' | ShortcutControl); }},
      {"explorer list", GadgetKind::ExplorerList, [] { return ExplorerListGadget(-1, 0, 0, 80, 50, "/"); }},
      {"explorer tree", GadgetKind::ExplorerTree, [] { return ExplorerTreeGadget(-1, 0, 0, 80, 50, "/"); }},
      {"explorer combo", GadgetKind::ExplorerCombo, [] { return ExplorerComboGadget(-1, 0, 0, 80, 25, "/usr/"); }},
      {"canvas", GadgetKind::Canvas, [] { return CanvasGadget(-1, 0, 0, 80, 50, CanvasKeyboard); }},
      {"splitter", GadgetKind::Splitter, [] { return SplitterGadget(-1, 0, 0, 80, 50); }},
  };
  for (const Row& row : rows) {
    int gadget = row.create();
    // A creation that fails ends the whole test, as the checks below need a valid number; the
    // other mismatches are reported and the loop goes on.
    ASSERT_NE(gadget, -1) << row.name;
    EXPECT_EQ(GetGadgetKind(gadget), row.kind) << row.name;
    EXPECT_EQ(GadgetWindow(gadget), window_) << row.name;
    FreeGadget(gadget);
    EXPECT_FALSE(IsGadget(gadget)) << row.name;
  }
  // Containers open their own list; it must be closed again.
  for (int container : {ContainerGadget(-1, 0, 0, 50, 50), ScrollAreaGadget(-1, 0, 0, 50, 50, 200, 200)}) {
    ASSERT_NE(container, -1);
    // Both containers are made before the loop body first runs, the scroll area while the first
    // container's list is still open. The two turns of the loop therefore close two lists, which
    // brings gadget 77 back into the window.
    CloseGadgetList();
  }
  // A number chosen by the caller comes back unchanged, while -1 asks for a free one.
  EXPECT_EQ(ButtonGadget(77, 0, 0, 10, 10, "fixed"), 77);
  EXPECT_EQ(ButtonGadget(77, 0, 0, 10, 10, "again"), 77) << "a number in use is freed and reused";
  EXPECT_EQ(GetGadgetText(77), "again");
  FreeImage(image);
}

// Options made after the options before them in the list were freed form a
// group of their own, and the freed ones are never looked at.
TEST_F(GalleryTest, OptionsAfterFreedOptionsGroupTogether) {
  int warnings = 0;
  // A GLib log handler is a plain C callback, so the lambda captures nothing and gets the counter
  // through the user data pointer. A handler set this way replaces the default one for its domain
  // and levels, so the messages are counted instead of printed.
  auto count = [](const gchar*, GLogLevelFlags, const gchar*, gpointer counter) { ++*static_cast<int*>(counter); };
  std::vector<std::pair<const char*, guint>> handlers;
  for (const char* domain : {"GLib-GObject", "Gtk"})
    handlers.emplace_back(domain, g_log_set_handler(domain, GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL), count, &warnings));
  // The braces make A and B before the loop frees either, so they are neighbours in the list when
  // they go.
  for (int gadget : {OptionGadget(-1, 0, 0, 80, 25, "A"), OptionGadget(-1, 0, 30, 80, 25, "B")}) FreeGadget(gadget);
  int c = OptionGadget(-1, 0, 0, 80, 25, "C"), d = OptionGadget(-1, 0, 30, 80, 25, "D");
  // Switching D on must switch C off. Had they landed in two groups, C would still read 1.
  SetGadgetState(c, 1);
  SetGadgetState(d, 1);
  EXPECT_EQ(GetGadgetState(c), 0) << "C and D are one group";
  EXPECT_EQ(warnings, 0);
  // The handlers write to a local variable, so they have to go before the function returns. Only
  // non-fatal checks stand above, so a failed one doesn't skip this.
  for (auto [domain, handler] : handlers) g_log_remove_handler(domain, handler);
}

TEST_F(GalleryTest, TextAndStateRoundTrip) {
  int button = ButtonGadget(-1, 0, 0, 80, 25, "Save &As");
  int toggle = ButtonGadget(-1, 0, 30, 80, 25, "Toggle", ButtonToggle);
  int check = CheckBoxGadget(-1, 0, 60, 120, 25, "Three", CheckBoxThreeState);
  int optionA = OptionGadget(-1, 0, 90, 80, 25, "A");
  int optionB = OptionGadget(-1, 0, 120, 80, 25, "B");
  int text = TextGadget(-1, 0, 150, 80, 25, "Label");
  int field = StringGadget(-1, 0, 180, 80, 25, "start");
  int numeric = StringGadget(-1, 0, 210, 80, 25, "", StringNumeric);
  int editor = EditorGadget(-1, 0, 240, 200, 60);
  int progress = ProgressBarGadget(-1, 0, 310, 80, 20, 0, 200);
  int track = TrackBarGadget(-1, 0, 340, 80, 20, 0, 10);
  int scroll = ScrollBarGadget(-1, 0, 370, 80, 20, 0, 100, 10, false);
  int link = HyperLinkGadget(-1, 0, 400, 80, 20, "a & b", 0x0000FF);
  int shortcut = ShortcutGadget(-1, 0, 430, 120, 25, 0);

  // The getter returns the label in GTK's form: the "&" that marks the access key comes back as
  // "_". The hyperlink below keeps its "&" as plain text.
  EXPECT_EQ(GetGadgetText(button), "Save _As");
  SetGadgetText(text, "Changed");
  EXPECT_EQ(GetGadgetText(text), "Changed");
  // A character of three bytes in UTF-8 shows that text outside ASCII survives both ways.
  SetGadgetText(field, "\xE2\x82\xAC 10");
  EXPECT_EQ(GetGadgetText(field), "\xE2\x82\xAC 10");
  SetGadgetText(editor, "line 1\nline 2");
  EXPECT_EQ(GetGadgetText(editor), "line 1\nline 2");
  EXPECT_EQ(GetGadgetText(link), "a & b");
  int picture = CreateImage(-1, 8, 8, 0xFF0000FF);
  // An image number of -1 makes the button without an image, and the attribute reads -1 until one
  // is set.
  int imageButton = ButtonImageGadget(-1, 100, 0, 30, 30, -1);
  EXPECT_EQ(GetGadgetAttribute(imageButton, GadgetImage), -1);
  SetGadgetAttribute(imageButton, GadgetImage, picture);
  EXPECT_EQ(GetGadgetAttribute(imageButton, GadgetImage), picture);
  FreeImage(picture);

  // The value set and the value expected are separate because a gadget may limit what it is given.
  struct StateRow { const char* name; int gadget; int set; int expected; };
  // The track bar runs from 0 to 10, so 99 reads back as 10. The scroll bar has a maximum of 100
  // and a page of 10, and 500 reads back as 100, the maximum itself, not 90.
  const StateRow rows[] = {
      {"toggle on", toggle, 1, 1},        {"toggle off", toggle, 0, 0},
      {"check", check, StateChecked, StateChecked},
      {"in between", check, StateInbetween, StateInbetween},
      {"unchecked", check, StateUnchecked, StateUnchecked},
      {"progress", progress, 150, 150},   {"track", track, 7, 7},
      {"track clamps", track, 99, 10},    {"scroll", scroll, 90, 90},
      {"scroll clamps to the last page", scroll, 500, 100},
      {"shortcut", shortcut, 'K' | ShortcutControl, 'K' | ShortcutControl},
  };
  for (const StateRow& row : rows) {
    SetGadgetState(row.gadget, row.set);
    EXPECT_EQ(GetGadgetState(row.gadget), row.expected) << row.name;
  }
  // The gadget was made with shortcut 0; this text comes from the last row of the table, so the
  // loop has to run first.
  EXPECT_EQ(GetGadgetText(shortcut), "Ctrl+K");
  // B is switched on first and then A, so the exclusion is seen in both directions.
  SetGadgetState(optionB, 1);
  EXPECT_EQ(GetGadgetState(optionA), 0) << "options of one group exclude each other";
  SetGadgetState(optionA, 1);
  EXPECT_EQ(GetGadgetState(optionB), 0);
  EXPECT_EQ(GetGadgetAttribute(scroll, AttributeMaximum), 100);
  EXPECT_EQ(GetGadgetAttribute(scroll, AttributePageLength), 10);

  // Setting a value is not a user's change: no event for it.
  testing::DrainEvents();
  SetGadgetText(field, "quiet");
  // The queue was drained just before, so an event for this field could only come from the call
  // above. A passing run waits the full 100 ms.
  EXPECT_FALSE(WaitFor([&](const Event& e) { return e.gadget == field; }, 100));

  // Digits-only fields refuse the rest, typed or set.
  SetActiveGadget(numeric);
  // xdotool sends its keys to whatever has the focus, so the focus must have arrived before typing
  // starts.
  Settle(100);
  Process typing;
  // The two letters are dropped on the way in, so "12ab3" leaves "123".
  ASSERT_TRUE(typing.Start("xdotool", {"type", "--delay", "20", "12ab3"}));
  typing.Wait(5000);
  // Three characters only tell that the typing got through: "12a" would end this wait as well,
  // which is why the exact text is compared afterwards.
  testing::WaitUntil([&] { return GetGadgetText(numeric).size() >= 3; }, 3000);
  Settle(100);   // a stray letter would arrive now
  EXPECT_EQ(GetGadgetText(numeric), "123");
}

TEST_F(GalleryTest, ItemsOfListsTreesAndCombos) {
  int list = ListIconGadget(-1, 0, 0, 300, 200, "Name", 100, ListCheckBoxes | ListMultiSelect);
  AddGadgetColumn(list, 1, "Size", 60);
  AddGadgetColumn(list, 2, "Date", 80);
  EXPECT_EQ(CountGadgetColumns(list), 3);
  // Line breaks split the text into columns: "b.mw" goes to column 0, "10" to column 1 and "today"
  // to column 2. Position -1 appends, while the 0 in the next call inserts in front, so the rows
  // end up as a, b, c.
  AddGadgetItem(list, -1, "b.mw\n10\ntoday");
  AddGadgetItem(list, 0, "a.mw\n20");
  AddGadgetItem(list, -1, "c.mw");
  ASSERT_EQ(CountGadgetItems(list), 3);
  EXPECT_EQ(GetGadgetItemText(list, 0), "a.mw");
  EXPECT_EQ(GetGadgetItemText(list, 1, 2), "today");
  // The text comes before the column here, while the getter takes the column last after the item.
  // Row 2 was added without a size, so this fills an empty cell.
  SetGadgetItemText(list, 2, "30", 1);
  EXPECT_EQ(GetGadgetItemText(list, 2, 1), "30");
  SetGadgetItemData(list, 1, 4242);
  EXPECT_EQ(GetGadgetItemData(list, 1), 4242);
  SetGadgetItemState(list, 2, ItemChecked | ItemSelected);
  EXPECT_EQ(GetGadgetItemState(list, 2), ItemChecked | ItemSelected);
  SetGadgetItemColor(list, 0, GadgetBackColor, 0xFFEEEE);
  SetGadgetState(list, 1);
  EXPECT_EQ(GetGadgetState(list), 1);
  EXPECT_EQ(GetGadgetText(list), "b.mw");
  RemoveGadgetColumn(list, 1);
  // Column 1 still means the second piece of the row's text, even though the column that showed it
  // is gone.
  EXPECT_EQ(GetGadgetItemText(list, 0, 1), "20") << "the model keeps the data; columns show it";
  FreezeGadget(list, true);
  for (int i = 0; i < 100; ++i) AddGadgetItem(list, -1, "bulk");
  FreezeGadget(list, false);
  // The 3 rows from before and the 100 added while the list was frozen: freezing holds back none
  // of them from the count.
  EXPECT_EQ(CountGadgetItems(list), 103);
  RemoveGadgetItem(list, 0);
  EXPECT_EQ(GetGadgetItemText(list, 0), "b.mw");
  // Removing the row under the cursor (where a click leaves it) selects no other row.
  for (int row = 0; row < 4; row++) SetGadgetItemState(list, row, row == 1 || row == 3 ? ItemSelected : 0);
  // Row 1 gets the cursor as a click would leave it. Setting the cursor also selects that row
  // alone, so the states are set again afterwards to have rows 1 and 3 selected. The path stays
  // the caller's and is freed here.
  GtkTreePath* cursor = gtk_tree_path_new_from_indices(1, -1);
  gtk_tree_view_set_cursor(GTK_TREE_VIEW(GadgetInnerNative(list)), cursor, nullptr, FALSE);
  gtk_tree_path_free(cursor);
  for (int row = 0; row < 4; row++) SetGadgetItemState(list, row, row == 1 || row == 3 ? ItemSelected : 0);
  RemoveGadgetItem(list, 1);
  // With row 1 gone, the old row 3 is now row 2 and must be the only one selected of the three
  // looked at.
  for (int row = 0; row < 3; row++)
    EXPECT_EQ(GetGadgetItemState(list, row) & ItemSelected, row == 2 ? ItemSelected : 0) << "row " << row;
  ClearGadgetItems(list);
  EXPECT_EQ(CountGadgetItems(list), 0);
  EXPECT_EQ(GetGadgetState(list), -1);

  int tree = TreeGadget(-1, 310, 0, 200, 200);
  struct Node { const char* text; int level; };
  // A tree is given as a flat list in the order shown, and the level alone decides the parent:
  // "main.mw" at level 2 belongs to "src", the nearest level 1 item before it.
  const Node nodes[] = {{"project", 0}, {"src", 1}, {"main.mw", 2}, {"lib.mw", 2}, {"docs", 1}, {"other", 0}};
  for (const Node& node : nodes) AddGadgetItem(tree, -1, node.text, -1, node.level);
  ASSERT_EQ(CountGadgetItems(tree), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(GetGadgetItemText(tree, i), nodes[i].text);
    EXPECT_EQ(GetGadgetItemLevel(tree, i), nodes[i].level) << nodes[i].text;
  }
  // Position 4 with level 2 lies after "lib.mw" and before "docs", so the new item becomes the
  // last child of "src" and "docs" moves to 5.
  EXPECT_EQ(AddGadgetItem(tree, 4, "inserted.mw", -1, 2), 4);
  EXPECT_EQ(GetGadgetItemText(tree, 4), "inserted.mw");
  EXPECT_EQ(AddGadgetItem(tree, 0, "first top", -1, 0), 0);
  RemoveGadgetItem(tree, 0);
  // Adding a top item at 0 and removing it again must leave the numbers as they were, so item 4 is
  // still the inserted one.
  EXPECT_EQ(GetGadgetItemLevel(tree, 4), 2);
  SetGadgetState(tree, 3);   // selecting expands the way to it
  EXPECT_EQ(GetGadgetState(tree), 3);
  // Item 1 is "src", the parent of the selected "lib.mw".
  EXPECT_TRUE(GetGadgetItemState(tree, 1) & ItemExpanded);
  RemoveGadgetItem(tree, 1);   // a node goes with its children
  // Seven items less "src" and its three children leave "project", "docs" and "other".
  EXPECT_EQ(CountGadgetItems(tree), 3);

  int combo = ComboBoxGadget(-1, 520, 0, 150, 25);
  for (const char* item : {"one", "two", "three"}) AddGadgetItem(combo, -1, item);
  SetGadgetState(combo, 2);
  EXPECT_EQ(GetGadgetState(combo), 2);
  EXPECT_EQ(GetGadgetText(combo), "three");
  int editable = ComboBoxGadget(-1, 520, 30, 150, 25, ComboEditable);
  SetGadgetText(editable, "typed");
  EXPECT_EQ(GetGadgetText(editable), "typed");
  SetActiveWindow(window_);
  // A timeout here isn't checked; the focus check below decides the outcome.
  testing::WaitUntil([&] { return GetActiveWindow() == window_; });   // the window manager may be slow
  SetActiveGadget(editable);
  EXPECT_TRUE(testing::WaitUntil([&] { return GetActiveGadget() == editable; }))
      << "the field of an editable combo box takes the focus";

  // A list given the focus with no row selected still shows none selected, as its state says.
  int plain = ListViewGadget(-1, 0, 210, 200, 100);
  for (const char* item : {"Ascii", "Byte"}) AddGadgetItem(plain, -1, item);
  SetActiveGadget(plain);
  EXPECT_TRUE(testing::WaitUntil([&] { return GetActiveGadget() == plain; }));
  EXPECT_EQ(GetGadgetState(plain), -1);
  // GTK's own selection is asked as well, because the gadget could report -1 while the view still
  // shows a selected row.
  EXPECT_EQ(gtk_tree_selection_count_selected_rows(gtk_tree_view_get_selection(GTK_TREE_VIEW(GadgetInnerNative(plain)))), 0);

  std::string folder = CreateTemporaryDirectory("gallery-");
  // The folder's path already ends in a separator, so names are appended to it directly.
  WriteFileBytes(folder + "a.mw", "1");
  WriteFileBytes(folder + "b.txt", "1");
  CreateDirectory(folder + "sub");
  int explorer = ExplorerListGadget(-1, 520, 60, 200, 150, folder + "*.mw");
  // The pattern filters files but not folders: "..", "sub" and "a.mw" are listed and "b.txt"
  // isn't.
  ASSERT_EQ(CountGadgetItems(explorer), 3);
  EXPECT_EQ(GetGadgetItemText(explorer, 0), "..");
  EXPECT_EQ(GetGadgetItemText(explorer, 1), "sub");
  // The item data tells folders from files: a folder carries 1.
  EXPECT_EQ(GetGadgetItemData(explorer, 1), 1);
  EXPECT_EQ(GetGadgetItemText(explorer, 2), "a.mw");
  EXPECT_EQ(GetGadgetText(explorer), folder);
  int explorerTree = ExplorerTreeGadget(-1, 520, 220, 200, 150, folder);
  // "sub", its placeholder, "a.mw" and "b.txt". The count includes the placeholder but the state
  // doesn't, so state 1 below is "a.mw".
  ASSERT_EQ(CountGadgetItems(explorerTree), 4) << "a folder with its placeholder child, then the files";
  SetGadgetState(explorerTree, 0);
  EXPECT_EQ(GetGadgetText(explorerTree), folder + "sub/");
  SetGadgetState(explorerTree, 1);  // the folder's placeholder child is not shown
  EXPECT_EQ(GetGadgetText(explorerTree), folder + "a.mw");
  WriteFileBytes(folder + ".hidden", "1");
  // Setting the text reads the folder again with the new pattern, so "b.txt" now joins "..", "sub"
  // and "a.mw".
  SetGadgetText(explorer, folder + "*");
  EXPECT_EQ(CountGadgetItems(explorer), 4) << "hidden files stay out";
  int withHidden = ExplorerListGadget(-1, 520, 60, 200, 150, folder + "*", ExplorerShowHidden);
  EXPECT_EQ(CountGadgetItems(withHidden), 5);
  DeleteDirectory(folder, true);
}

// An item added with its data reads like one added and then given the data, in
// a list's one-line rows, in rows of columns and in a tree.
TEST_F(GalleryTest, ItemsAddedWithTheirData) {
  // This list is made outside the loop because it needs its second column before items are added.
  int icons = ListIconGadget(-1, 0, 0, 300, 200, "Name", 100, 0);
  AddGadgetColumn(icons, 1, "Size", 60);
  for (int gadget : {ListViewGadget(-1, 0, 0, 200, 100, ListUniformRows | ListWidestRow), icons,
                     TreeGadget(-1, 0, 0, 200, 100, 0)}) {
    AddGadgetItem(gadget, -1, "plain");
    // The return value is the new item's position; "plain" already holds 0.
    EXPECT_EQ(AddGadgetItemWithData(gadget, "a.mw\n20", 7), 1);
    EXPECT_EQ(AddGadgetItemWithData(gadget, "b.mw", 9), 2);
    ASSERT_EQ(CountGadgetItems(gadget), 3);
    EXPECT_EQ(GetGadgetItemText(gadget, 1), "a.mw");
    // The second piece of the text can be read as column 1 even in the list view and the tree,
    // which were given no such column.
    EXPECT_EQ(GetGadgetItemText(gadget, 1, 1), "20");
    EXPECT_EQ(GetGadgetItemText(gadget, 2), "b.mw");
    // An item added without data reads 0.
    EXPECT_EQ(GetGadgetItemData(gadget, 0), 0);
    EXPECT_EQ(GetGadgetItemData(gadget, 1), 7);
    EXPECT_EQ(GetGadgetItemData(gadget, 2), 9);
  }
}

// Rows set in one step read like added ones; a later change of any kind turns
// them into ordinary rows without losing them or the selection.
TEST_F(GalleryTest, ListRowsSetInOneStep) {
  int list = ListViewGadget(-1, 0, 0, 200, 100, ListUniformRows);
  std::vector<std::string> rows;
  for (int i = 0; i < 5000; ++i) rows.push_back("row " + std::to_string(i));
  SetGadgetItems(list, rows);
  ASSERT_EQ(CountGadgetItems(list), 5000);
  EXPECT_EQ(GetGadgetItemText(list, 4999), "row 4999");
  // One past the last row gives an empty text rather than a failure.
  EXPECT_EQ(GetGadgetItemText(list, 5000), "");
  SetGadgetState(list, 3);
  EXPECT_EQ(GetGadgetText(list), "row 3");
  // Giving a single row its data is one of the changes that make the rows ordinary, so the
  // selection set just before has to survive it.
  SetGadgetItemData(list, 4, 77);
  EXPECT_EQ(GetGadgetItemData(list, 4), 77);
  EXPECT_EQ(GetGadgetState(list), 3);
  SetGadgetItems(list, {"a", "b"});
  // Setting a whole new set of rows drops the selection, unlike a change to one row.
  EXPECT_EQ(GetGadgetState(list), -1);
  AddGadgetItem(list, 0, "first");
  EXPECT_EQ(GetGadgetItemText(list, 0), "first");
  // Inserting in front of "a" and "b" gives "first", "a", "b", so "b" is now row 2.
  EXPECT_EQ(GetGadgetItemText(list, 2), "b");
  SetGadgetItems(list, {"x"});
  // Clearing must also work on rows set in one step and not yet changed, and leave a list that
  // takes single items again.
  ClearGadgetItems(list);
  EXPECT_EQ(CountGadgetItems(list), 0);
  AddGadgetItem(list, -1, "y");
  EXPECT_EQ(CountGadgetItems(list), 1);
  Settle();
}

// The colour a list view paints in the middle of a row's end (past its text).
uint32_t RowEndPixel(int gadget, int item) {
  auto* view = static_cast<GtkWidget*>(GadgetInnerNative(gadget));
  GtkTreePath* path = gtk_tree_path_new_from_indices(item, -1);
  GdkRectangle cell;
  gtk_tree_view_get_cell_area(GTK_TREE_VIEW(view), path, gtk_tree_view_get_column(GTK_TREE_VIEW(view), 0), &cell);
  gtk_tree_path_free(path);
  int x = 0, y = 0;
  // The cell's area is measured in the part of the view below the column headers, while the
  // drawing covers the whole widget, so the point has to be converted. It lies 4 pixels in from
  // the cell's right edge, at half its height.
  gtk_tree_view_convert_bin_window_to_widget_coords(GTK_TREE_VIEW(view), cell.x + cell.width - 4, cell.y + cell.height / 2, &x, &y);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, gtk_widget_get_allocated_width(view),
                                                        gtk_widget_get_allocated_height(view));
  cairo_t* cr = cairo_create(surface);
  // The widget draws itself into a surface of its own, so other windows on the screen can't affect
  // the pixel.
  gtk_widget_draw(view, cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  uint32_t pixel = 0;
  // A row not laid out yet, or outside the widget, gives 0, which looks like black. Callers
  // therefore wait for a colour, or also rule out 0.
  if (cell.height > 0 && x >= 0 && x < cairo_image_surface_get_width(surface) && y >= 0 && y < cairo_image_surface_get_height(surface))
    pixel = *reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface) + x * 4);
  cairo_surface_destroy(surface);
  // An RGB24 pixel takes four bytes and the top one is undefined, so it is masked off before
  // comparing.
  return pixel & 0xFFFFFF;
}

// Rows read from their keeper as they are shown, colours too: a change told by
// its place and its removed and added counts shows the keeper's rows, the
// selected row keeps its selection where it moves and loses it with its row,
// and an item call copies the rows into the list without losing their colours.
TEST_F(GalleryTest, ListRowsReadFromTheirKeeper) {
  int list = ListIconGadget(-1, 10, 10, 300, 300, "Name", 200, 0);
  std::vector<std::string> rows{"a", "b", "red", "d", "e"};
  SetGadgetItemReader(list, int(rows.size()), [&rows](int item, ListRow& row) {
    // Between a change to the rows and the call that tells of it, the list may still ask by its
    // old count. The cast also turns a negative item into a huge one, so it is refused as well.
    if (size_t(item) >= rows.size()) return;
    row.text = rows[size_t(item)];
    if (row.text == "red") row.backColor = 0xFF0000;
  });
  // Reads the list through its public calls, so the same check serves rows from the reader and
  // rows the list holds itself.
  auto shown = [list] {
    std::vector<std::string> texts;
    for (int i = 0; i < CountGadgetItems(list); i++) texts.push_back(GetGadgetItemText(list, i));
    return texts;
  };
  EXPECT_EQ(shown(), rows);
  ASSERT_TRUE(testing::WaitUntil([&] { return RowEndPixel(list, 2) == 0xFF0000; })) << std::hex << RowEndPixel(list, 2);
  EXPECT_NE(RowEndPixel(list, 1), 0xFF0000u);
  SetGadgetState(list, 3);
  rows = {"a", "x", "d", "e", "f", "g"};  // "b" and "red" became "x"; two rows added at the end
  // The arguments after the list are the place, the rows removed and the rows added. Two rows at 1
  // become one, which leaves four; the next call then adds two at 4, a place counted after this
  // change. "d" moves from 3 to 2.
  GadgetItemsChanged(list, 1, 2, 1);
  GadgetItemsChanged(list, 4, 0, 2);
  EXPECT_EQ(shown(), rows);
  EXPECT_EQ(GetGadgetState(list), 2) << "the selected row moved up with the rows above it gone";
  // Ruling out 0 as well keeps a row that couldn't be read from passing as one that is no longer
  // red.
  EXPECT_TRUE(testing::WaitUntil([&] { return RowEndPixel(list, 2) != 0xFF0000 && RowEndPixel(list, 2) != 0; }))
      << "the red row went";
  rows = {"a", "red", "e", "f", "g"};  // "x" became "red"; "d", the selected row, went
  // The two rows removed at 1 are "x" and the selected "d", and one row takes their place, so six
  // rows become five.
  GadgetItemsChanged(list, 1, 2, 1);
  EXPECT_EQ(shown(), rows);
  EXPECT_EQ(GetGadgetState(list), -1);
  EXPECT_TRUE(testing::WaitUntil([&] { return RowEndPixel(list, 1) == 0xFF0000; }));
  // An item call ends the reading: the list takes over copies of the rows. Emptying the source
  // next proves it, as the reader would have nothing left to give.
  SetGadgetItemText(list, 0, "first");
  rows.clear();  // the list holds its own rows now
  EXPECT_EQ(shown(), (std::vector<std::string>{"first", "red", "e", "f", "g"}));
  EXPECT_TRUE(testing::WaitUntil([&] { return RowEndPixel(list, 1) == 0xFF0000; })) << "the copy keeps the colours";
}

TEST_F(GalleryTest, PanelsScrollAreasContainersAndSplitters) {
  int panel = PanelGadget(-1, 0, 0, 400, 300);
  // Adding an item starts a page, and the gadgets made after it go onto that page until the next
  // one is added. One CloseGadgetList ends the whole panel.
  AddGadgetItem(panel, -1, "First");
  int onFirst = ButtonGadget(-1, 10, 10, 100, 25, "on first");
  AddGadgetItem(panel, -1, "Second");
  int onSecond = ButtonGadget(-1, 10, 10, 100, 25, "on second");
  CloseGadgetList();
  int outside = ButtonGadget(-1, 410, 0, 100, 25, "outside");
  EXPECT_EQ(CountGadgetItems(panel), 2);
  EXPECT_EQ(GetGadgetItemText(panel, 1), "Second");
  SetGadgetState(panel, 1);
  EXPECT_EQ(GetGadgetState(panel), 1);
  EXPECT_EQ(GetGadgetText(panel), "Second");
  // A loaded machine can take its time to lay the notebook out.
  testing::WaitUntil([&] {
    // The tab strip and the page together must fill the panel's 300 pixels. A timeout isn't
    // checked here, so the lines below report which measure is off.
    return GetGadgetAttribute(panel, PanelItemWidth) > 300 &&
           GetGadgetAttribute(panel, PanelTabHeight) + GetGadgetAttribute(panel, PanelItemHeight) == 300;
  });
  EXPECT_GT(GetGadgetAttribute(panel, PanelItemWidth), 300);
  EXPECT_GT(GetGadgetAttribute(panel, PanelTabHeight), 10);
  EXPECT_EQ(GetGadgetAttribute(panel, PanelTabHeight) + GetGadgetAttribute(panel, PanelItemHeight), 300);
  EXPECT_GT(GetGadgetAttribute(panel, PanelItemHeight), 200);
  EXPECT_LT(GetGadgetAttribute(panel, PanelItemHeight), 300);
  RemoveGadgetItem(panel, 0);
  EXPECT_FALSE(IsGadget(onFirst)) << "a page's gadgets go with it";
  EXPECT_TRUE(IsGadget(onSecond));
  EXPECT_TRUE(IsGadget(outside));

  int area = ScrollAreaGadget(-1, 0, 310, 200, 150, 600, 800, 10);
  int deep = ButtonGadget(-1, 500, 700, 80, 25, "deep");
  CloseGadgetList();
  // The area shows 150 of 800 pixels, so 300 lies well inside the range and should be kept
  // exactly.
  SetGadgetAttribute(area, ScrollAreaY, 300);
  Settle(100);
  EXPECT_EQ(GetGadgetAttribute(area, ScrollAreaInnerHeight), 800);
  EXPECT_EQ(GetGadgetAttribute(area, ScrollAreaY), 300);
  EXPECT_TRUE(IsGadget(deep));

  int container = ContainerGadget(-1, 420, 40, 200, 200, ContainerBorder);
  int inside = ButtonGadget(-1, 5, 5, 80, 25, "inside");
  CloseGadgetList();
  FreeGadget(container);
  EXPECT_FALSE(IsGadget(inside)) << "a container's gadgets go with it";

  int splitter = SplitterGadget(-1, 420, 260, 300, 200, SplitterVertical | SplitterSecondFixed);
  // Sides are numbered 0 and 1. If this failed, the CloseGadgetList below would close some other
  // list, so the test stops here.
  ASSERT_TRUE(OpenGadgetList(splitter, 0));
  int left = ButtonGadget(-1, 0, 0, 50, 25, "left list");
  CloseGadgetList();
  int log = ListViewGadget(-1, 0, 0, 10, 10);
  int dummy = TextGadget(-1, 0, 0, 10, 10, "dummy");
  // The list view was made in the window and moves into the side only now.
  SetSplitterSide(splitter, 1, log);
  EXPECT_EQ(GetSplitterSide(splitter, 1), log);
  SetGadgetAttribute(splitter, SplitterFirstMinimum, 80);
  SetGadgetState(splitter, 150);
  Settle(200);
  // Two pixels of slack, as the position read back after layout may differ slightly from the one
  // set.
  EXPECT_NEAR(GetGadgetState(splitter), 150, 2);
  // 10 lies below the minimum of 80 set for the first side, so the divider must stop at 80 or
  // beyond.
  SetGadgetState(splitter, 10);
  Settle(200);
  EXPECT_GE(GetGadgetState(splitter), 80) << "the first side keeps its minimum";
  SetSplitterSide(splitter, 1, dummy);   // the log leaves, hidden but alive
  EXPECT_EQ(GetSplitterSide(splitter, 1), dummy);
  EXPECT_TRUE(IsGadget(log));
  EXPECT_TRUE(IsGadgetHidden(log));
  SetSplitterSide(splitter, 1, log);
  EXPECT_FALSE(IsGadgetHidden(log));
  FreeGadget(log);
  EXPECT_EQ(GetSplitterSide(splitter, 1), -1) << "a freed occupant gives the side back to its list";
  // The first side's own gadget must survive all the changes to the second side.
  EXPECT_TRUE(IsGadget(left));
}

TEST_F(GalleryTest, GeometryAndHonestNaturalSizes) {
  int button = ButtonGadget(-1, 10, 20, 200, 60, "A longer button text");
  int natural = 0, height = 0;
  GadgetRequiredSize(button, natural, height);
  EXPECT_GT(natural, 50);
  EXPECT_LT(natural, 200) << "the natural size is the button's, not the rectangle it was given";
  // Ignore keeps a coordinate as it is, so x and y still read 10 and 20 below. The new size is far
  // smaller than the button needs, and the natural size must not follow it.
  ResizeGadget(button, Ignore, Ignore, 20, 10);
  int afterWidth = 0, afterHeight = 0;
  GadgetRequiredSize(button, afterWidth, afterHeight);
  EXPECT_EQ(afterWidth, natural);
  EXPECT_EQ(afterHeight, height);
  EXPECT_EQ(GadgetX(button), 10);
  EXPECT_EQ(GadgetY(button), 20);
  EXPECT_EQ(GadgetWidth(button), 20);
  EXPECT_EQ(GadgetHeight(button), 10);
  HideGadget(button, true);
  EXPECT_TRUE(IsGadgetHidden(button));
  DisableGadget(button, true);
  SetGadgetToolTip(button, "tip");
  SetGadgetColor(button, GadgetFrontColor, 0xFF0000);
  EXPECT_EQ(GetGadgetColor(button, GadgetFrontColor), 0xFF0000);
}

TEST_F(GalleryTest, MenusToolbarAndStatusBarKeepTheGadgetAreaBelow) {
  int image = CreateImage(-1, 16, 16, 0xFF00AA00);
  ASSERT_NE(CreateMenu(-1, window_, true), -1);
  MenuTitle("&File");
  // The menu calls name no menu: they build the one just created, in order, and what comes between
  // OpenSubMenu and CloseSubMenu goes into the submenu.
  MenuItem(1, "&New\tCtrl+N", image);
  MenuCheckItem(2, "Show &Log");
  MenuBar();
  OpenSubMenu("Recent");
  MenuItem(3, "a_b && c.mw");
  CloseSubMenu();
  SetMenuItemState(0, 2, true);   // menu number 0 is not ours: ignored
  int toolbar = CreateToolbar(-1, window_);
  ToolbarImageButton(toolbar, 1, image);
  ToolbarImageButton(toolbar, 61, image, true);
  ToolbarSeparator(toolbar);
  ToolbarToolTip(toolbar, 61, "Debugger");
  SetToolbarButtonState(toolbar, 61, true);
  EXPECT_TRUE(GetToolbarButtonState(toolbar, 61));
  int status = CreateStatusBar(-1, window_);
  // Fields are numbered from 0 in the order added: this one is 230 wide, and the next, number 1,
  // takes the rest and holds the text.
  AddStatusBarField(status, 230);
  AddStatusBarField(status, StatusFieldRest, StatusFieldBorderless);
  StatusBarText(status, 1, "Ready");
  EXPECT_EQ(GetStatusBarText(status, 1), "Ready");
  int top = ButtonGadget(-1, 0, 0, 100, 25, "top");
  // The bars have a height only once the window has been laid out, so the loop runs before they
  // are measured.
  Settle(300);
  EXPECT_GT(MenuBarHeight(window_), 10);
  EXPECT_GT(ToolbarHeight(toolbar), 10);
  EXPECT_GT(StatusBarHeight(status), 10);
  // Gadget y = 0 is the first line under the menu bar and the toolbar.
  GtkWidget* toplevel = static_cast<GtkWidget*>(WindowNative(window_));
  int x = 0, y = 0;
  // Finds where the button's top left corner lies in the whole window, to compare it with the
  // heights the bars report.
  gtk_widget_translate_coordinates(static_cast<GtkWidget*>(GadgetNative(top)), toplevel, 0, 0, &x, &y);
  EXPECT_EQ(y, MenuBarHeight(window_) + ToolbarHeight(toolbar));
  EXPECT_EQ(x, 0);
  HideToolbar(toolbar, true);
  EXPECT_EQ(ToolbarHeight(toolbar), 0);
  // A window has one of each: a new one replaces the old.
  int firstMenu = CreateMenu(-1, window_);
  int secondMenu = CreateMenu(-1, window_);
  EXPECT_FALSE(IsMenu(firstMenu));
  EXPECT_TRUE(IsMenu(secondMenu));
  CreateStatusBar(-1, window_);
  // The old number still answers after its bar was replaced, with a height of 0 and no text.
  EXPECT_EQ(StatusBarHeight(status), 0);
  EXPECT_EQ(GetStatusBarText(status, 1), "");
  FreeImage(image);
}

TEST_F(GalleryTest, ScreenshotShowsTheGadgets) {
  ButtonGadget(-1, 10, 10, 120, 30, "Compile");
  int list = ListIconGadget(-1, 10, 50, 300, 200, "Name", 150, ListGridLines);
  for (int i = 0; i < 10; ++i) AddGadgetItem(list, -1, "row " + std::to_string(i));
  int check = CheckBoxGadget(-1, 320, 10, 120, 25, "Checked");
  SetGadgetState(check, StateChecked);
  SetActiveWindow(window_);
  // The picture is taken from the screen, so the gadgets have to be painted there first.
  Settle(600);
  std::string folder = CreateTemporaryDirectory("shot-");
  std::string shot = folder + "gallery.png";
  // The whole screen is captured, not just the window, so the picture's width below is that of the
  // display, which has to be 1280 wide.
  ASSERT_EQ(RunAndWait("import", {"-window", "root", shot}, 20000), 0);
  std::string colours;
  // "%k" makes identify print the number of distinct colours, which is parsed as a number below.
  ASSERT_EQ(RunAndWait("identify", {"-format", "%k", shot}, 20000, &colours), 0);
  EXPECT_GT(std::stoi(colours), 8) << "a blank screen has one or two colours";
  int picture = LoadImage(-1, shot);
  EXPECT_EQ(ImageWidth(picture), 1280);
  FreeImage(picture);
  DeleteDirectory(folder, true);
}

}  // namespace
// A list of uniform rows that fits its widest row is as wide as a long row's text
// (it scrolls sideways), measured without shaping each row, and narrows when cleared.
TEST_F(GalleryTest, WidestRowListScrollsSidewaysToItsLongestRow) {
  ListViewGadget(1, 0, 0, 300, 200, ListUniformRows | ListWidestRow);
  auto* view = static_cast<GtkWidget*>(GadgetInnerNative(1));
  // The row mixes wide letters with characters of more than one byte, so a width taken from bytes
  // or from average letters could miss the real one.
  const std::string longRow = "/tree/module00/source0.mw: 12 - " + std::string(200, 'W') + " - \xc3\xa9t\xc3\xa9";
  AddGadgetItem(1, -1, "short");
  AddGadgetItem(1, -1, longRow);
  // Pango lays the text out with the view's own font to give the true width. The list may reserve
  // more than that but not less, or the end of the row couldn't be scrolled to.
  PangoLayout* layout = gtk_widget_create_pango_layout(view, longRow.c_str());
  int textWidth = 0;
  pango_layout_get_pixel_size(layout, &textWidth, nullptr);
  g_object_unref(layout);
  GtkTreeViewColumn* column = gtk_tree_view_get_column(GTK_TREE_VIEW(view), 0);
  EXPECT_GE(gtk_tree_view_column_get_fixed_width(column), textWidth);
  // In this mode GTK takes one height for all rows and needs columns of fixed width, so the column
  // doesn't grow by itself and the list has to set its width.
  EXPECT_TRUE(gtk_tree_view_get_fixed_height_mode(GTK_TREE_VIEW(view)));
  ClearGadgetItems(1);
  EXPECT_LT(gtk_tree_view_column_get_fixed_width(column), 100);
}

}  // namespace pl
