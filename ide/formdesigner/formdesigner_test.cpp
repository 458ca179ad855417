// Tests of the form model: the kind table and flag lookup, the object list, the
// splitter layout, image clean-up, path prefixes, parent chains and new ids.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <tuple>

#include "ide/formdesigner/formdesigner.h"
#include "ide/shell/formvocabulary.h"

namespace {

// Fills only identity, type and place; rectangle, state and flags keep their defaults, so a test
// that needs them sets them itself. The default parent 0 puts the gadget on the window, and tests
// pass parentitem -1 for a container that has no tabs.
FormGadget MakeGadget(int64_t id, int64_t type, std::string variable, int64_t parent = 0, int64_t parentitem = 0) {
  FormGadget gadget;
  gadget.id = id, gadget.type = type, gadget.variable = std::move(variable);
  gadget.parent = parent, gadget.parentitem = parentitem;
  return gadget;
}

// Level 1 makes this an entry below a menu title, not a title itself.
FormMenu MenuEntry(std::string id, FormImageRef icon = 0) {
  FormMenu entry;
  entry.level = 1, entry.id = std::move(id), entry.icon = icon;
  return entry;
}

FormToolbar ToolbarButton(std::string id, FormImageRef img = 0) {
  FormToolbar button;
  button.id = std::move(id), button.img = img;
  return button;
}

// Writes each entry as "name:level", with "#index" added for item entries, so one string
// comparison checks order, depth and item numbers together. A panel's first tab gives "A:2#0 ";
// index 0 is a real item, which is why the test is >= 0 and -1 means none.
std::string ObjectListText() {
  std::string text;
  for (const FormObjectEntry& entry : FormObjectList)
    text += entry.name + ":" + std::to_string(entry.level) + (entry.item >= 0 ? "#" + std::to_string(entry.item) : "") + " ";
  return text;
}

TEST(FormKinds, ConstantValues) {
  // A bit is unique only within its kind: the window and the splitter constant below both give 1.
  // The expected 0 stands for a name that no list holds.
  const std::pair<std::string_view, int64_t> rows[] = {
    {"#TQ_Window_SystemMenu", 1}, {"#TQ_Splitter_Vertical", 1}, {"#TQ_Frame_Container", 8},
    {"#TQ_Explorer_NoMyDocuments", 32768}, {"#TQ_Font_StrikeOut", 8}, {"#TQ_StatusBar_Center", 4},
    {"#TQ_Font_Italic", 2}, {"#TQ_Button_Toggle", 16}, {"#TQ_Explorer_DrivesOnly", 8},
    {"#TQ_Explorer_NoParentFolder", 65536},
    // exact, case-sensitive, untrimmed
    {"#tq_window_systemmenu", 0}, {" #TQ_Window_SystemMenu", 0}, {"#TQ_Window_SystemMenu ", 0}, {"", 0},
  };
  for (auto [name, bit] : rows) EXPECT_EQ(FormConstantValue(name), bit) << name;
}

TEST(FormKinds, TableShape) {
  const std::vector<FormGadgetKind>& kinds = FormGadgetKinds();
  ASSERT_EQ(kinds.size(), 37u);
  EXPECT_EQ(kinds.front().type, 49);
  EXPECT_TRUE(kinds.front().name.empty());
  ASSERT_EQ(kinds.front().flags.size(), 14u);
  // Ties table order to bit order: entry 0 has bit 1 and entry 13 has bit 8192.
  for (size_t i = 0; i < 14; i++) EXPECT_EQ(kinds.front().flags[i].bit, int64_t(1) << i);
  EXPECT_EQ(FormFindKind(82), nullptr);
  // The lookup result is dereferenced directly, so each number listed here must have a table
  // entry; 82 could not be added.
  for (int64_t type : {56, 80, 74, 84, 86}) EXPECT_TRUE(FormFindKind(type)->flags.empty()) << type;
  // Bits are unique within a kind, and a name shared by kinds has one bit.
  std::map<std::string_view, int64_t> bitOfName;
  // FormConstantValue gets a name without its kind, so a flag name shared by several kinds must
  // mean the same bit in all of them. emplace keeps the bit first stored for a name, and each
  // later kind is compared with that one.
  for (const FormGadgetKind& kind : kinds) {
    std::set<int64_t> bits;
    for (const FormFlagConstant& flag : kind.flags) {
      EXPECT_TRUE(bits.insert(flag.bit).second) << kind.name << " " << flag.name;
      auto [it, inserted] = bitOfName.emplace(flag.name, flag.bit);
      EXPECT_EQ(it->second, flag.bit) << flag.name;
    }
  }
}

TEST(FormKinds, VocabularyValues) {
  auto types = FormGadgetTypes();
  // Picked by position, so reordering the vocabulary's types or this type's flags breaks the test.
  // Value and Bit are separate numbers for one flag, here 4 and 16, and must not be swapped.
  const FormFlag& toggle = types[2].Flags[0];
  EXPECT_EQ(toggle.Name, "#TQ_Button_Toggle");
  EXPECT_EQ(toggle.Value, 4);
  EXPECT_EQ(toggle.Bit, 16);
  auto fonts = FormFontFlags();
  ASSERT_EQ(fonts.size(), 4u);
  EXPECT_EQ(fonts[3].Name, "#TQ_Font_StrikeOut");
  EXPECT_EQ(fonts[3].Value, 0);
  EXPECT_EQ(fonts[3].Bit, 8);
}

TEST(FormObjectList, PanelTabsAndOrder) {
  FormWindow window;
  window.variable = "W";
  FormGadget panel = MakeGadget(1, FormKindPanel, "P");
  panel.items = {{"A", 0, 0}, {"B", 0, 0}};
  // The text comes before the button in `gadgets`; the button still goes on tab B.
  window.gadgets = {panel, MakeGadget(2, FormKindText, "T"), MakeGadget(3, FormKindButton, "Btn", 1, 1)};
  RefreshFormObjectList(&window);
  EXPECT_EQ(ObjectListText(), "W:0 P:1 A:2#0 B:2#1 Btn:3 T:1 ");
  // Index 4 follows W, P, A and B: tab entries take up positions in the list too.
  EXPECT_EQ(FormObjectList[4].gadgetid, 3);
}

TEST(FormObjectList, EdgeCases) {
  FormWindow window;
  window.variable = "W";
  // A gadget goes under its container only when the container precedes it in `gadgets`. Tree names
  // parent 9 but comes before it, so it is listed at level 1, while In comes after C and gets
  // level 2. The item "b" has nesting level 1, yet is listed at the same depth as its siblings.
  FormGadget tree = MakeGadget(5, FormKindTree, "Tree", 9, -1);  // its container comes later
  tree.items = {{"a", 0, 0}, {"b", 1, 0}, {"c", 0, 0}};
  window.gadgets = {tree, MakeGadget(9, FormKindContainer, "C"), MakeGadget(7, FormKindButton, "In", 9, -1)};
  RefreshFormObjectList(&window);
  EXPECT_EQ(ObjectListText(), "W:0 Tree:1 a:2#0 b:2#1 c:2#2 C:1 In:2 ");
  // A parent cycle or a missing parent neither hangs nor loses a gadget.
  window.gadgets = {MakeGadget(1, FormKindContainer, "A", 2, -1), MakeGadget(2, FormKindContainer, "B", 1, -1),
                    MakeGadget(3, FormKindButton, "Lost", 99, -1)};
  // The entries point into `gadgets`, so the list has to be rebuilt after that vector is replaced.
  // A's parent 2 comes later, so A lands on the window and B goes under it, which breaks the
  // cycle.
  RefreshFormObjectList(&window);
  EXPECT_EQ(ObjectListText(), "W:0 A:1 B:2 Lost:1 ");
  RefreshFormObjectList(nullptr);
  EXPECT_TRUE(FormObjectList.empty());
}

TEST(FormObjectList, EventProcedureLine) {
  // mkdtemp writes the generated name over the X's, so this must be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/formevents-XXXXXX";
  std::string folder = mkdtemp(pattern), file = folder + "/events.mw";
  std::ofstream out(file);
  for (int line = 0; line < 20; line++)
    out << (line == 3 || line == 17 ? "Procedure OnOk(EventType)" : line == 9 ? "OnOkay = 1" : "x = 1") << "\n";
  // Closing flushes the buffered lines to disk before the function reads the file by its path.
  out.close();
  EXPECT_EQ(FormEventProcedureLine(file, "OnOk"), 17);  // the last match wins; "OnOkay" is no match
  // 0 is also the number of the first line, so a caller cannot tell "not found" from a match
  // there; -1 is kept for a path that is no file.
  EXPECT_EQ(FormEventProcedureLine(file, "Missing"), 0);
  EXPECT_EQ(FormEventProcedureLine(folder, "OnOk"), -1);  // a folder is no event file
  EXPECT_EQ(FormEventProcedureLine("", "OnOk"), -1);
  std::filesystem::remove_all(folder);
}

TEST(FormObjectList, SplitterGadgetChoice) {
  FormGadget a = MakeGadget(1, FormKindButton, "A", 7, 0), b = MakeGadget(2, FormKindButton, "B", 7, 0);
  // Same panel as the other two but another tab: each tab counts as its own gadget list, so equal
  // parents are not enough.
  FormGadget otherTab = MakeGadget(3, FormKindButton, "C", 7, 1);
  EXPECT_EQ(FormCheckSplitterGadgets(&a, &b), FormSplitterChoice::Valid);
  EXPECT_EQ(FormCheckSplitterGadgets(&a, &a), FormSplitterChoice::SameOrMissing);
  EXPECT_EQ(FormCheckSplitterGadgets(&a, nullptr), FormSplitterChoice::SameOrMissing);
  EXPECT_EQ(FormCheckSplitterGadgets(&a, &otherTab), FormSplitterChoice::DifferentLists);
}

TEST(FormModel, ParentChainStopsOnRepeat) {
  FormWindow window;
  window.gadgets = {MakeGadget(1, FormKindContainer, "A", 2, -1), MakeGadget(2, FormKindContainer, "B", 1, -1),
                    MakeGadget(3, FormKindButton, "X", 1, -1), MakeGadget(4, FormKindButton, "Y", 77, -1),
                    MakeGadget(5, FormKindContainer, "Self", 5, -1)};
  // The walk from X goes 1, 2, then 1 again and stops there. Both containers are found on the way,
  // and 42 gives false instead of an endless loop.
  EXPECT_TRUE(FormIsInside(window, window.gadgets[2], 1));
  EXPECT_TRUE(FormIsInside(window, window.gadgets[2], 2));
  EXPECT_FALSE(FormIsInside(window, window.gadgets[2], 42));
  EXPECT_FALSE(FormIsInside(window, window.gadgets[3], 1));  // missing parent: on the window
  EXPECT_FALSE(FormIsInside(window, window.gadgets[4], 1));
  EXPECT_EQ(FormFindGadget(window, 77), nullptr);
}

TEST(FormUpkeep, SplittersSettleInAnyOrder) {
  // Runs both orders because an inner splitter stored before the outer one is first laid out from
  // a rectangle that is not yet set. Only the repeated pass gives it the right one.
  for (bool outerFirst : {true, false}) {
    FormWindow window;
    FormGadget outer = MakeGadget(1, FormKindSplitter, "Outer");
    outer.x1 = 0, outer.y1 = 0, outer.x2 = 300, outer.y2 = 200, outer.state = 100;
    outer.flags = FormConstantValue("#TQ_Splitter_Vertical"), outer.gadget1 = 2, outer.gadget2 = 3;
    FormGadget inner = MakeGadget(2, FormKindSplitter, "Inner");
    inner.state = 50, inner.gadget1 = 4, inner.gadget2 = 5;  // horizontal, inside the outer's first side
    std::vector<FormGadget> leaves = {MakeGadget(3, FormKindEditor, "Right"), MakeGadget(4, FormKindEditor, "Top"),
                                      MakeGadget(5, FormKindEditor, "Bottom")};
    window.gadgets = leaves;
    if (outerFirst) window.gadgets.insert(window.gadgets.begin(), {outer, inner});
    else window.gadgets.insert(window.gadgets.end(), {inner, outer});
    FormLayoutSplitters(window);
    auto rect = [&](int64_t id) {
      const FormGadget* g = FormFindGadget(window, id);
      return std::vector<int64_t>{g->x1, g->y1, g->x2, g->y2};
    };
    // The outer separator at 100 gives the first side 0 to 100; the second starts at 109, after
    // the splitter width of 9. The inner splitter then divides its 0 to 100 by 0 to 200 area at
    // 50, so the lower editor starts at 59.
    EXPECT_EQ(rect(2), (std::vector<int64_t>{0, 0, 100, 200}));
    EXPECT_EQ(rect(3), (std::vector<int64_t>{109, 0, 300, 200}));
    EXPECT_EQ(rect(4), (std::vector<int64_t>{0, 0, 100, 50}));
    EXPECT_EQ(rect(5), (std::vector<int64_t>{0, 59, 100, 200}));
  }
}

TEST(FormUpkeep, UnusedImagesAreRemoved) {
  FormWindow window, other;
  FormImg menuIcon{"", "/a.png", false, false, FormNewImageKey()};
  // Has the same path as `button` but its own key. Use is decided by key within one window, so the
  // toolbar button of the other window does not keep this image.
  FormImg unused{"", "/b.png", false, false, FormNewImageKey()};
  FormImg button{"", "/b.png", false, false, FormNewImageKey()};
  window.images = {menuIcon, unused};
  window.menus.push_back(MenuEntry("", menuIcon.key));
  other.images = {button};
  other.toolbar.push_back(ToolbarButton("", button.key));
  FormRemoveUnusedImages(window);
  FormRemoveUnusedImages(other);
  ASSERT_EQ(window.images.size(), 1u);
  EXPECT_EQ(window.images[0].img, "/a.png");
  EXPECT_EQ(other.images.size(), 1u);
}

TEST(FormUpkeep, CommonDirectoryPrefix) {
  // The common text is cut back to its last "/": "/a/bc" and "/a/bd" share "/a/b", which leaves
  // "/a/" and 3. "/a/b" against "/a/b/c" also gives 3, since the shared part does not include the
  // slash after b.
  const std::tuple<std::string_view, std::string_view, size_t> rows[] = {
    {"/a/b/c.mw", "/a/b/d.mw", 5}, {"/a/bc", "/a/bd", 3}, {"abc", "abd", 0},
    {"/a/b", "/a/b/c", 3}, {"", "/x", 0}, {"/A/b", "/a/b", 1},
  };
  for (auto [a, b, length] : rows) EXPECT_EQ(CommonDirectoryPrefixLength(a, b), length) << a << " " << b;
}

TEST(FormModel, NewIdsTakeTheSmallestUnusedNumber) {
  FormWindow window;
  EXPECT_EQ(FormNewMenuItemId(window), "#MenuItem_1");
  EXPECT_EQ(FormNewToolbarId(window), "#Toolbar_0");
  window.menus = {MenuEntry("#MenuItem_1"), MenuEntry("#MenuItem_3"), MenuEntry("")};
  // Menu entries and toolbar buttons share one set of ids. The button named "#MenuItem_2" blocks
  // that number for menus, so with 1 and 3 taken the next is 4; toolbar numbers 0 and 2 leave 1
  // free.
  window.toolbar = {ToolbarButton("#Toolbar_0"), ToolbarButton("#MenuItem_2"), ToolbarButton("#Toolbar_2")};
  // Three entries exist, but "#MenuItem_3" is taken: the count is never the rule.
  EXPECT_EQ(FormNewMenuItemId(window), "#MenuItem_4");
  EXPECT_EQ(FormNewToolbarId(window), "#Toolbar_1");
}

TEST(FormModel, NewWindowNames) {
  FormWindow& first = FormNewWindow();
  first.variable = "Window_7";
  // `first` stays usable after this call because FormWindows is a list, whose elements do not move
  // when another is added. The new number follows the name set by hand above: 7 gives 8.
  FormWindow& second = FormNewWindow();
  EXPECT_EQ(second.variable, "Window_8");
  EXPECT_TRUE(second.tqany);
  EXPECT_EQ(second.flags, FormConstantValue("#TQ_Window_SystemMenu"));
  EXPECT_EQ(FormActiveWindow, &second);
  FormCloseWindow(first);
  FormCloseWindow(second);
  EXPECT_EQ(FormActiveWindow, nullptr);
  EXPECT_EQ(FormNewWindow().variable, "Window_8");  // the counter never goes back
  // The window just created is the active one, so it can be closed through this pointer and is not
  // left open for other tests.
  FormCloseWindow(*FormActiveWindow);
}

}  // namespace
