// The dialog manager against a fake toolkit whose gadgets are 8 pixels wide per
// character of their text and 20 high: the definition reader, the attribute
// rules, every element kind's size request and placement, and dialog windows
// with their remembered geometry.
#include <gtest/gtest.h>

#include <map>

#include "catalog.h"
#include "dialogdefinitions.h"
#include "dialoglayout.h"
#include "windownumbers.h"

namespace {

struct FakeGadget {
  DialogKind Kind = DialogKind::Empty;
  std::string Text;
  int Flags = 0;
  int X = 0, Y = 0, Width = 0, Height = 0;
  bool Hidden = false, Disabled = false;
  // Collects whatever was added to the gadget: item texts, panel tab titles, columns as
  // "title:width", and "-1" for one removed column.
  std::vector<std::string> Items;
};

struct FakeWindow {
  std::string Title;
  int Flags = 0, Parent = -1, State = 0;
  DialogGeometry Geometry{-1, -1, 0, 0};
  int MinimumWidth = 0, MinimumHeight = 0;
  bool Shown = false, Disabled = false;
  std::vector<std::pair<int, int>> Shortcuts;
};

// The maps are read with operator[], which creates a blank entry for an unknown number. Tests that
// ask whether a gadget exists therefore use count().
class FakeBackend : public DialogBackend {
 public:
  std::map<int, FakeGadget> Gadgets;
  std::map<int, FakeWindow> Windows;
  // Sizes follow from this factor: the five letters of "Hello" need 40 pixels at 8, 80 at 16 and
  // 20 at 4. The height scales along, 20 * 16 / 8 = 40.
  int Scale = 8;  // pixels per character: a larger font
  // Numbers for windows and gadgets that ask for one with -1. It starts well above the small
  // numbers that the tests write by hand, so the two do not collide.
  int NextNumber = 5000;

  int OpenWindow(int number, const std::string& title, int flags, int parent) override {
    if (number == -1) number = NextNumber++;
    // A new window is hidden, has no size and stands at -1, -1, so any other value a test finds
    // was set by the code under test.
    Windows[number] = FakeWindow{title, flags, parent, 0, {-1, -1, 0, 0}, 0, 0, false, false, {}};
    return number;
  }
  // Erases the record, so references into Windows end here. The gadgets are kept, which is why a
  // test that reopens a window and counts gadgets clears them first.
  void CloseWindow(int window) override { Windows.erase(window); }
  void AddWindowShortcut(int window, int shortcut, int item) override { Windows[window].Shortcuts.push_back({shortcut, item}); }
  DialogGeometry WindowGeometry(int window) override { return Windows[window].Geometry; }
  void MoveWindow(int window, int x, int y) override { Windows[window].Geometry.X = x, Windows[window].Geometry.Y = y; }
  void ResizeWindow(int window, int width, int height) override {
    Windows[window].Geometry.Width = width, Windows[window].Geometry.Height = height;
  }
  void SetWindowMinimumSize(int window, int width, int height) override {
    Windows[window].MinimumWidth = width, Windows[window].MinimumHeight = height;
  }
  int WindowState(int window) override { return Windows[window].State; }
  // Sets a size that no test asks for otherwise, so it would be noticed if the maximised size were
  // stored as the normal one.
  void MaximizeWindow(int window) override {
    Windows[window].State = DialogWindowMaximized;
    Windows[window].Geometry.Width = 1000, Windows[window].Geometry.Height = 800;
  }
  void ShowWindow(int window) override { Windows[window].Shown = true; }
  bool IsWindowShown(int window) override { return Windows[window].Shown; }
  void DisableWindow(int window) override { Windows[window].Disabled = true; }
  void SetWindowTitle(int window, const std::string& title) override { Windows[window].Title = title; }
  int CreateGadget(const DialogRecord& record, const std::string& text) override {
    int number = record.Id != -1 ? record.Id : NextNumber++;
    Gadgets[number] = FakeGadget{record.Kind, text, record.Flags, 0, 0, 0, 0, false, false, {}};
    // These kinds open a gadget list of their own that the layout code has to close. A Frame does
    // not: its children are siblings in the surrounding list.
    if (record.Kind == DialogKind::Container || record.Kind == DialogKind::Panel || record.Kind == DialogKind::ScrollArea) Lists++;
    return number;
  }
  void CloseGadgetList() override { Lists--; }
  void OpenGadgetList(int) override { Lists++; }
  // A tab opens a list for its page, on top of the one the panel opened when it was created, so
  // each page and then the panel have to be closed.
  void AddPanelTab(int panel, int, const std::string& title) override { Gadgets[panel].Items.push_back(title), Lists++; }
  void SetPanelTabTitle(int panel, int index, const std::string& title) override { Gadgets[panel].Items[size_t(index)] = title; }
  int PanelTabLabelHeight(int) override { return 20; }
  int FrameLabelHeight(int) override { return 16; }
  int CreateSplitter(const DialogRecord& record) override { return CreateGadget(record, ""); }
  void OpenSplitterSide(int, int) override { Lists++; }
  void SetSplitterMinimum(int splitter, int side, int size) override { SplitterMinimum[{splitter, side}] = size; }
  DialogSize SplitterSideSize(int splitter, int side) override {
    const FakeGadget& gadget = Gadgets[splitter];
    bool vertical = gadget.Flags & 1;
    // Both sides get the same share after 5 pixels for the bar: a width of 205 gives (205 - 5) / 2
    // = 100 for either side.
    return vertical ? DialogSize{(gadget.Width - 5) / 2, gadget.Height} : DialogSize{gadget.Width, (gadget.Height - 5) / 2 + side * 0};
  }
  void SetScrollAreaInnerSize(int area, int width, int height) override { InnerSize[area] = {width, height}; }
  void AddItem(int gadget, int, const std::string& text, int) override { Gadgets[gadget].Items.push_back(text); }
  void SetItemText(int gadget, int position, const std::string& text) override { Gadgets[gadget].Items[size_t(position)] = text; }
  // Noted as a negative count in the same list as the added columns, so a test also sees that the
  // removal came before them.
  void RemoveColumns(int gadget, int count) override { Gadgets[gadget].Items.push_back("-" + std::to_string(count)); }
  void AddColumn(int gadget, int, const std::string& title, int width) override {
    Gadgets[gadget].Items.push_back(title + ":" + std::to_string(width));
  }
  void SetColumnTitle(int gadget, int column, const std::string& title) override { ColumnTitles[{gadget, column}] = title; }
  // A fixed answer other than 0, so that a selection put back after a text change can be
  // recognised in Selections.
  int GetSelection(int) override { return 1; }
  void SetSelection(int gadget, int item) override { Selections[gadget] = item; }
  // Depends on the text alone, whatever the gadget's kind. A gadget without text asks for no width
  // but still for a height.
  DialogSize RequiredSize(int gadget) override { return {int(Gadgets[gadget].Text.size()) * Scale, 20 * Scale / 8}; }
  void ResizeGadget(int gadget, int x, int y, int width, int height) override {
    FakeGadget& record = Gadgets[gadget];
    record.X = x, record.Y = y, record.Width = width, record.Height = height;
  }
  void HideGadget(int gadget, bool hide) override { Gadgets[gadget].Hidden = hide; }
  void DisableGadget(int gadget) override { Gadgets[gadget].Disabled = true; }
  void SetGadgetText(int gadget, const std::string& text) override { Gadgets[gadget].Text = text; }

  // Must be back at 0 once a dialog is built. A positive rest means that a list was left open and
  // later gadgets would land inside it.
  int Lists = 0;  // gadget lists opened and not closed again
  std::map<std::pair<int, int>, int> SplitterMinimum;
  std::map<int, DialogSize> InnerSize;
  std::map<std::pair<int, int>, std::string> ColumnTitles;
  std::map<int, int> Selections;
};

// A record: kind, gadget number, text, size, attributes, children.
DialogRecord R(DialogKind kind, int id = -1, std::string text = "", int width = 0, int height = 0,
               std::vector<std::pair<std::string, std::string>> attributes = {}, std::vector<DialogRecord> children = {}) {
  DialogRecord record;
  record.Kind = kind, record.Id = id, record.Text = std::move(text), record.Width = width, record.Height = height;
  record.Attributes = std::move(attributes), record.Children = std::move(children);
  return record;
}
DialogRecord Box(DialogKind kind, std::vector<std::pair<std::string, std::string>> attributes, std::vector<DialogRecord> children) {
  return R(kind, -1, "", 0, 0, std::move(attributes), std::move(children));
}
// A fixed-size gadget (an editor) of the given size: sizes do not depend on the font.
DialogRecord Fixed(int id, int width, int height, std::vector<std::pair<std::string, std::string>> attributes = {}) {
  // The record's own size goes before the toolkit's request: the fake would ask for a height of
  // 20, yet Fixed(1, 10, 10) is laid out 10 high.
  return R(DialogKind::Editor, id, "", width, height, std::move(attributes));
}

// Creates the elements, measures them and gives them the stated size, all in the constructor, so a
// test only has to compare. Required keeps the size asked for before the resize.
struct Laid {
  FakeBackend Backend;
  // Refers to Backend, so Backend has to be declared before it: members are initialized in the
  // order of their declaration.
  DialogBuild Build{Backend, {}};
  DialogElementPointer Root;
  DialogSize Required;
  Laid(const DialogRecord& record, int width, int height) {
    Root = CreateDialogElement(record, Build);
    Required = Root->GetRequiredSize();
    Root->Resize(0, 0, width, height);
  }
  const FakeGadget& operator[](int gadget) { return Backend.Gadgets[gadget]; }
  std::vector<int> Rect(int gadget) {
    const FakeGadget& g = Backend.Gadgets[gadget];
    return {g.X, g.Y, g.Width, g.Height};
  }
};

using Rect = std::vector<int>;

struct DialogLayoutTest : testing::Test {
  void SetUp() override {
    std::string language = "English", file;
    LoadLanguage({&language, &file, "", {}});
    // The list of open dialogs is global. Windows that a failed test left behind point to a fake
    // that is gone, and a relayout would reach them.
    OpenDialogList.clear();
  }
};

// ---- The byte format

void PutInt(std::vector<uint8_t>& bytes, int32_t value) {
  // Writes the low byte first. The cast to unsigned keeps the shift well defined for negative
  // values, so -1 becomes four bytes of 0xFF.
  for (int i = 0; i < 4; i++) bytes.push_back(uint8_t(uint32_t(value) >> (8 * i)));
}
void PutString(std::vector<uint8_t>& bytes, const std::u16string& text) {
  // Each UTF-16 unit goes out low byte first, and two zero bytes end the string, so an empty
  // string still takes two bytes.
  for (char16_t unit : text) bytes.push_back(uint8_t(unit)), bytes.push_back(uint8_t(unit >> 8));
  bytes.push_back(0), bytes.push_back(0);
}
void PutHeader(std::vector<uint8_t>& bytes, DialogKind kind, int id, std::vector<std::u16string> strings, int attributes = 0) {
  // Seven numbers and then the strings. The first four strings belong to the record itself, among
  // them the text and the language group and key; the attributes follow as pairs of name and
  // value. The attributes argument has to match the number of those pairs, because the reader
  // learns it only from here.
  for (int32_t value : {int32_t(kind), int32_t(id), 0, 0, 0, 0, int32_t(attributes)}) PutInt(bytes, value);
  for (const auto& text : strings) PutString(bytes, text);
}

TEST_F(DialogLayoutTest, ReaderTakesRecordsChildrenAndShortcuts) {
  std::vector<uint8_t> empty;
  PutHeader(empty, DialogKind::Window, 7, {u"", u"", u"", u""});
  // Seven numbers of 4 bytes and four empty strings of 2 bytes: 28 + 8 = 36.
  EXPECT_EQ(empty.size(), 36u);  // an empty record
  PutInt(empty, -1);
  // The data ends right after the window's children, with no shortcut list behind them, and must
  // still be accepted.
  ASSERT_TRUE(ReadDialogDefinition(empty.data(), empty.size()));

  std::vector<uint8_t> bytes;
  PutHeader(bytes, DialogKind::Window, 7, {u"", u"T\u00e9xt", u"Misc", u"Ok", u"MARGIN", u"left:30"}, 1);
  PutHeader(bytes, DialogKind::ComboBox, 12, {u"", u"", u"", u""});
  PutHeader(bytes, DialogKind::Item, -1, {u"", u"one", u"", u""});
  // A record's children follow it directly and are ended by -1, even when there are none. Three
  // nested records therefore need three of these, innermost first.
  PutInt(bytes, -1);  // the item's children
  PutInt(bytes, -1);  // the combo box's
  PutInt(bytes, -1);  // the window's
  // Each shortcut is a 2 followed by its two numbers, and a -1 ends the list.
  for (int32_t value : {2, 0xFF0D, 533, 2, 0xFF1B, 537, -1}) PutInt(bytes, value);
  auto definition = ReadDialogDefinition(bytes.data(), bytes.size());
  ASSERT_TRUE(definition);
  EXPECT_EQ(definition->Window.Id, 7);
  // The UTF-16 text arrives as UTF-8, so the one unit 0xE9 becomes the two bytes C3 A9.
  EXPECT_EQ(definition->Window.Text, "T\xc3\xa9xt");
  // The catalog's text for the group and key comes first and the record's own text is appended to
  // it.
  EXPECT_EQ(DialogElementText(definition->Window), "OKT\xc3\xa9xt");
  // Stored as MARGIN and asked for in lower case: attribute names are compared without regard to
  // case.
  EXPECT_EQ(DialogAttribute(definition->Window, "margin"), "left:30");
  ASSERT_EQ(definition->Window.Children.size(), 1u);
  ASSERT_EQ(definition->Window.Children[0].Children.size(), 1u);
  EXPECT_EQ(definition->Window.Children[0].Children[0].Text, "one");
  ASSERT_EQ(definition->Shortcuts.size(), 2u);
  EXPECT_EQ(definition->Shortcuts[1].MenuItem, 537);

  // The first 50 bytes are 28 for the numbers, 2 for the empty string, 10 for the text and 10 for
  // "Misc". The cut falls exactly between two strings, and the reader must notice that the next
  // one is absent.
  std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 50);
  EXPECT_FALSE(ReadDialogDefinition(cut.data(), cut.size()));
  std::vector<uint8_t> notWindow;
  // This definition is complete and well formed; it is refused only because its outermost record
  // is not a window.
  PutHeader(notWindow, DialogKind::VBox, -1, {u"", u"", u"", u""});
  PutInt(notWindow, -1);
  EXPECT_FALSE(ReadDialogDefinition(notWindow.data(), notWindow.size()));
}

TEST_F(DialogLayoutTest, NumbersAndAttributeRules) {
  // Leading blanks and tabs are skipped and reading stops at the first character that does not
  // fit, so "  -12px" gives -12 and "x3" gives 0. A $ starts a hexadecimal number and a % a binary
  // one: %101 is 4 + 1 = 5.
  const std::pair<const char*, int32_t> numbers[] = {{"", 0}, {"15", 15}, {"  -12px", -12}, {"$0000F0", 240}, {"%101", 5}, {"x3", 0}, {"\t+7", 7}};
  for (auto [text, value] : numbers) EXPECT_EQ(ParseDialogNumber(text), value) << text;
  EXPECT_EQ(GetAttributeNumber("LEFT:30", "LEFT:"), 30);
  EXPECT_EQ(GetAttributeNumber("TOP:5", "LEFT:"), 0);

  struct Row {
    const char* Margin;
    int Top, Bottom, Left, Right;
  };
  // The default of 10 holds only while the attribute is empty. As soon as one side is named the
  // others become 0, so "left:30" leaves top, bottom and right without a margin.
  const Row margins[] = {{"", 10, 10, 10, 10},          {"15", 15, 15, 15, 15},
                         {"top:5,left:5", 5, 0, 5, 0},  {"left:30", 0, 0, 30, 0},
                         {"left:15,right:0,vertical:0", 0, 0, 15, 0}, {"vertical:10,horizontal:15", 10, 10, 15, 15}};
  for (const Row& row : margins) {
    DialogChildLayout layout = ParseLayoutAttributes(R(DialogKind::Container, -1, "", 0, 0, {{"MARGIN", row.Margin}}), 10);
    EXPECT_EQ((std::vector<int>{layout.MarginTop, layout.MarginBottom, layout.MarginLeft, layout.MarginRight}),
              (std::vector<int>{row.Top, row.Bottom, row.Left, row.Right})) << row.Margin;
  }
  struct AlignRow {
    const char* Align;
    int Vertical, Horizontal;
  };
  // A lone "center" counts for both directions, but after "top" has settled the vertical one it is
  // left for the horizontal. "right" alone keeps the vertical start. A comma and a blank both
  // separate the words.
  const AlignRow aligns[] = {{"", AlignStart, AlignStart}, {"center", AlignCenter, AlignCenter}, {"right", AlignStart, AlignEnd},
                             {"top,center", AlignStart, AlignCenter}, {"bottom right", AlignEnd, AlignEnd}};
  for (const AlignRow& row : aligns) {
    DialogChildLayout layout = ParseLayoutAttributes(R(DialogKind::SingleBox, -1, "", 0, 0, {{"ALIGN", row.Align}}), 0);
    EXPECT_EQ(layout.AlignVertical, row.Vertical) << row.Align;
    EXPECT_EQ(layout.AlignHorizontal, row.Horizontal) << row.Align;
  }
  DialogChildLayout vertical = ParseLayoutAttributes(R(DialogKind::SingleBox, -1, "", 0, 0, {{"expand", "vertical"}}), 0);
  EXPECT_TRUE(vertical.ExpandVertical && !vertical.ExpandHorizontal);
  // Items count from 1 in the attribute and from 0 in the result, so ITEM:2 becomes 1.
  EXPECT_EQ(ParseExpandMode("ITEM:2", DialogExpand::Yes).Item, 1);
  EXPECT_EQ(ParseExpandMode("ITEM:0", DialogExpand::Yes).Item, -1);  // nobody grows
  // An unknown word leaves the mode at the default passed in.
  EXPECT_EQ(ParseExpandMode("SOMETHING", DialogExpand::No).Mode, DialogExpand::No);
}

// ---- Boxes

DialogRecord ThreeHigh(std::vector<std::pair<std::string, std::string>> attributes, bool foldMiddle = false) {
  // The heights 20, 30 and 50 with two gaps of 5 ask for 110. The box tests below use this figure
  // to tell growing from shrinking.
  std::vector<std::pair<std::string, std::string>> folded;
  if (foldMiddle) folded = {{"FOLDED", "yes"}};
  return Box(DialogKind::VBox, std::move(attributes), {Fixed(1, 10, 20), Fixed(2, 10, 30, folded), Fixed(3, 10, 50)});
}

TEST_F(DialogLayoutTest, BoxesShareTheirLength) {
  // 125 is 15 more than required, so each of the three gets 5. The second starts at 25 + 5 = 30
  // and the third at 30 + 35 + 5 = 70.
  Laid grown(ThreeHigh({}), 40, 125);
  EXPECT_EQ(grown.Required.Height, 110);
  EXPECT_EQ(grown.Rect(1), (Rect{0, 0, 40, 25}));
  EXPECT_EQ(grown.Rect(2), (Rect{0, 30, 40, 35}));
  EXPECT_EQ(grown.Rect(3), (Rect{0, 70, 40, 55}));
  Laid shrunk(ThreeHigh({}), 40, 55);  // proportional, spacing not taken off
  EXPECT_EQ(shrunk.Rect(1)[3], 10);
  EXPECT_EQ(shrunk.Rect(2)[3], 15);
  EXPECT_EQ(shrunk.Rect(3)[3], 25);
  // A folded child takes neither its height nor a gap, so only one of the two gaps remains.
  Laid folded(ThreeHigh({}, true), 40, 75);  // 20 + 5 + 50
  EXPECT_EQ(folded.Required.Height, 75);
  EXPECT_TRUE(folded[2].Hidden);
  EXPECT_EQ(folded.Rect(3), (Rect{0, 25, 40, 50}));
  // The whole surplus of 15 goes to the second item, 30 + 15 = 45, and the third moves to 20 + 5 +
  // 45 + 5 = 75.
  Laid item(ThreeHigh({{"EXPAND", "item:2"}}), 40, 125);
  EXPECT_EQ(item.Rect(2)[3], 45);
  EXPECT_EQ(item.Rect(3), (Rect{0, 75, 40, 50}));
  // 95 is 15 less than required. The second item drops from 30 to 15 and the other two keep their
  // sizes.
  Laid itemShrunk(ThreeHigh({{"EXPAND", "item:2"}}), 40, 95);  // the growing item gives up its room first
  EXPECT_EQ(itemShrunk.Rect(1), (Rect{0, 0, 40, 20}));
  EXPECT_EQ(itemShrunk.Rect(2), (Rect{0, 25, 40, 15}));
  EXPECT_EQ(itemShrunk.Rect(3), (Rect{0, 45, 40, 50}));
  // With no item to grow, the 15 spare pixels stay empty below the third child, which keeps its
  // place at 20 + 5 + 30 + 5 = 60.
  Laid nobody(ThreeHigh({{"EXPAND", "item:0"}}), 40, 125);
  EXPECT_EQ(nobody.Rect(3), (Rect{0, 60, 40, 50}));
  // The gaps come off first and the rest is split evenly whatever the children ask for: (130 - 10)
  // / 3 = 40.
  Laid equal(ThreeHigh({{"EXPAND", "equal"}}), 40, 130);
  EXPECT_EQ(equal.Rect(2), (Rect{0, 45, 40, 40}));
  // 60 + 5 + 35 gives 100, and half of the 100 spare pixels goes before the first child.
  Laid centred(Box(DialogKind::HBox, {{"EXPAND", "no"}, {"ALIGN", "center"}}, {Fixed(1, 60, 10), Fixed(2, 35, 10)}), 200, 10);
  EXPECT_EQ(centred.Required.Width, 100);
  EXPECT_EQ(centred.Rect(1)[0], 50);
  Laid end(Box(DialogKind::HBox, {{"EXPAND", "no"}, {"ALIGN", "right"}}, {Fixed(1, 60, 10)}), 200, 10);
  EXPECT_EQ(end.Rect(1)[0], 140);
}

TEST_F(DialogLayoutTest, MinusOneRequestsNothingAndIsStretched) {
  Laid row(Box(DialogKind::HBox, {}, {R(DialogKind::Button, 1, "...", 30, -1), Fixed(2, 50, 40)}), 85, 40);
  EXPECT_EQ(row.Required.Height, 40);
  EXPECT_EQ(row.Rect(1), (Rect{0, 0, 30, 40}));
  // The fake would ask for a height of 20 here. The result 0 shows that -1 suppresses the gadget's
  // own request and does not merely lose against a taller neighbour.
  Laid alone(Box(DialogKind::HBox, {}, {R(DialogKind::Button, 1, "...", 30, -1)}), 30, 40);
  EXPECT_EQ(alone.Required.Height, 0);
}

TEST_F(DialogLayoutTest, TextSitsTwoPixelsLower) {
  // "Name" needs 4 * 8 = 32 pixels, and 32 + 5 + 50 fills the width of 87. The text moves down by
  // 2 and loses 2 in height, so its lower edge stays at 30.
  Laid row(Box(DialogKind::HBox, {}, {R(DialogKind::Text, 1, "Name"), Fixed(2, 50, 30)}), 87, 30);
  EXPECT_EQ(row.Rect(1), (Rect{0, 2, 32, 28}));
  DialogRecord bordered = R(DialogKind::Text, 1, "Name");
  // Flag 0x4 gives the text a border, and then it fills the row from the top like its neighbours.
  bordered.Flags = 0x4;
  Laid withBorder(Box(DialogKind::HBox, {}, {bordered, Fixed(2, 50, 30)}), 87, 30);
  EXPECT_EQ(withBorder.Rect(1), (Rect{0, 0, 32, 30}));
}

TEST_F(DialogLayoutTest, MultiBoxChildrenShareOneRectangle) {
  // Width comes from the second child and height from the first. The second is invisible but still
  // counts, so showing it later needs no larger box.
  Laid multi(Box(DialogKind::MultiBox, {}, {Fixed(1, 10, 50), Fixed(2, 40, 20, {{"INVISIBLE", "yes"}})}), 100, 60);
  EXPECT_EQ(multi.Required.Width, 40);
  EXPECT_EQ(multi.Required.Height, 50);
  EXPECT_EQ(multi.Rect(1), multi.Rect(2));
  EXPECT_TRUE(multi[2].Hidden);
}

// ---- Grids

TEST_F(DialogLayoutTest, GridSpansGiveTheMissingRoomByColumnMode) {
  // Two columns of 30 and 40 with a gap of 5 make 75, while the cell below spans both and needs
  // 100. Each mode has to place the missing 25 pixels.
  auto grid = [](const char* colExpand) {
    return Box(DialogKind::GridBox, {{"COLEXPAND", colExpand}},
               {Fixed(1, 30, 10), Fixed(2, 40, 10), Fixed(3, 100, 10, {{"COLSPAN", "2"}})});
  };
  // Without growing columns the last spanned one takes it all: 40 + 25 = 65.
  Laid no(grid("no"), 100, 25);
  EXPECT_EQ(no.Required.Width, 100);  // 30 + 5 + 65
  EXPECT_EQ(no.Rect(2), (Rect{35, 0, 65, 10}));
  EXPECT_EQ(no.Rect(3), (Rect{0, 15, 100, 10}));
  // Split over two columns, 25 gives 12 each, and the odd pixel is dropped. That is why the
  // required width is 99 and not 100.
  Laid yes(grid("yes"), 99, 25);  // 42 + 5 + 52
  EXPECT_EQ(yes.Required.Width, 99);
  EXPECT_EQ(yes.Rect(1)[2], 42);
  EXPECT_EQ(yes.Rect(2)[2], 52);
  Laid wider(grid("item:1"), 140, 25);
  EXPECT_EQ(wider.Required.Width, 100);
  EXPECT_EQ(wider.Rect(1)[2], 95);  // the spanned gap went to column 1, then the extra 40
}

TEST_F(DialogLayoutTest, GridRowSpansAndEqualColumns) {
  Laid spanning(Box(DialogKind::GridBox, {}, {Fixed(1, 10, 50, {{"ROWSPAN", "2"}}), Fixed(2, 10, 20)}), 30, 50);
  EXPECT_EQ(spanning.Required.Height, 50);  // the second row is used, by the span only
  std::vector<DialogRecord> cells;
  for (int i = 0; i < 12; i++) cells.push_back(Fixed(i + 1, 10, 10));
  Laid equal(Box(DialogKind::GridBox, {{"COLUMNS", "12"}, {"COLEXPAND", "equal"}, {"COLSPACING", "0"}}, std::move(cells)), 100, 10);
  EXPECT_EQ(equal.Rect(1)[2], 8);  // 100 / 12 = 8.33, rounded with more than ten columns
  std::vector<DialogRecord> few;
  for (int i = 0; i < 3; i++) few.push_back(Fixed(i + 1, 10, 10));
  // With few columns the share is cut off: 101 / 3 gives 33, the third column starts at 66 and 2
  // pixels stay unused at the right.
  Laid integer(Box(DialogKind::GridBox, {{"COLUMNS", "3"}, {"COLEXPAND", "equal"}, {"COLSPACING", "0"}}, std::move(few)), 101, 10);
  EXPECT_EQ(integer.Rect(3), (Rect{66, 0, 33, 10}));
  // 60 + 5 + 35 has to fit into 50, half of what is required, so the first column shrinks from 60
  // to 30.
  Laid shrunk(Box(DialogKind::GridBox, {}, {Fixed(1, 60, 10), Fixed(2, 35, 10)}), 50, 10);  // required 100
  EXPECT_EQ(shrunk.Rect(1)[2], 30);
}

// ---- Single-child elements

TEST_F(DialogLayoutTest, MarginsAlignmentAndCaps) {
  // The child keeps its requested size and the rest is halved: (100 - 40) / 2 = 30 across and (30
  // - 10) / 2 = 10 down.
  Laid centred(R(DialogKind::SingleBox, -1, "", 0, 0, {{"EXPAND", "no"}, {"ALIGN", "center"}}, {Fixed(1, 40, 10)}), 100, 30);
  EXPECT_EQ(centred.Rect(1), (Rect{30, 10, 40, 10}));
  // The child may grow only up to 60, so the alignment still has 40 pixels to place in front of
  // it.
  Laid capped(R(DialogKind::SingleBox, -1, "", 0, 0, {{"EXPANDWIDTH", "60"}, {"ALIGN", "right"}}, {Fixed(1, 40, 10)}), 100, 10);
  EXPECT_EQ(capped.Rect(1), (Rect{40, 0, 60, 10}));
  // A child larger than its box is cut to the room inside the margins, 100 - 2 * 5 = 90. Centring
  // must not push it to a negative position.
  Laid tooLarge(R(DialogKind::SingleBox, -1, "", 0, 0, {{"ALIGN", "center"}, {"MARGIN", "5"}}, {Fixed(1, 400, 10)}), 100, 20);
  EXPECT_EQ(tooLarge.Rect(1), (Rect{5, 5, 90, 10}));
}

TEST_F(DialogLayoutTest, ContainerFrameScrollAreaPanelAndSplitter) {
  DialogRecord bordered = R(DialogKind::Container, 1, "", 0, 0, {}, {Fixed(2, 40, 10)});
  bordered.Flags = 0x4;
  Laid container(bordered, 100, 50);
  // The child's 40, a default margin of 10 on either side and 4 for the border on either side. The
  // same 10 + 4 gives the child's position of 14.
  EXPECT_EQ(container.Required.Width, 40 + 20 + 8);
  EXPECT_EQ(container.Rect(2), (Rect{14, 14, 72, 22}));  // inside the container
  EXPECT_EQ(container.Backend.Lists, 0);  // its own list was closed

  // A frame's default margin is 5, its border 4 and its label 16 high. The child therefore starts
  // at 4 + 5 = 9 and 16 + 5 = 21, and keeps 60 - 21 - 5 - 4 = 30 of the height.
  Laid frame(R(DialogKind::Frame, 1, "Title", 0, 0, {}, {Fixed(2, 40, 10)}), 100, 60);
  EXPECT_EQ(frame.Required.Width, 40 + 10 + 8);
  EXPECT_EQ(frame.Required.Height, 10 + 10 + 16 + 4);
  EXPECT_EQ(frame.Rect(2), (Rect{9, 21, 82, 30}));  // a sibling, in the frame's parent's coordinates

  // With vertical scrolling only the width follows the content, plus 22 for the scroll bar; the
  // height stays at the given 200. The inner area is then 300 - 22 = 278 wide and 500 + 20 = 520
  // high.
  Laid scroll(R(DialogKind::ScrollArea, 1, "", 0, 200, {{"SCROLLING", "vertical"}}, {Fixed(2, 100, 500)}), 300, 200);
  EXPECT_EQ(scroll.Required.Width, 100 + 20 + 22);
  EXPECT_EQ(scroll.Backend.InnerSize[1].Width, 278);
  EXPECT_EQ(scroll.Backend.InnerSize[1].Height, 520);
  Laid unsetInner(R(DialogKind::ScrollArea, 1, "", 50, 50, {{"INNERWIDTH", "-1"}}, {Fixed(2, 100, 100)}), 50, 50);
  EXPECT_EQ(unsetInner.Backend.InnerSize[1].Width, -1);

  // With a margin of 10 the pages ask for 120 by 70 and 80 by 100. The panel takes the larger
  // value in each direction, 120 by 100, so no page has to shrink when it is selected.
  DialogRecord tab1 = R(DialogKind::Tab, -1, "One", 0, 0, {}, {Fixed(2, 100, 50)});
  DialogRecord tab2 = R(DialogKind::Tab, -1, "Two", 0, 0, {}, {Fixed(3, 60, 80)});
  Laid panel(R(DialogKind::Panel, 1, "", 0, 0, {}, {tab1, tab2}), 200, 200);
  EXPECT_EQ(panel.Required.Width, 120 + 4);
  EXPECT_EQ(panel.Required.Height, 100 + 20 + 14);
  EXPECT_EQ(panel.Rect(3), (Rect{10, 10, 176, 146}));  // inside its page
  EXPECT_EQ(panel[1].Items, (std::vector<std::string>{"One", "Two"}));
  EXPECT_EQ(panel.Backend.Lists, 0);  // pages closed, then the panel's own list

  DialogRecord splitter = R(DialogKind::Splitter, 1, "", 0, 0, {{"SECONDMIN", "30"}}, {Fixed(2, 100, 50), Fixed(3, 60, 80)});
  splitter.Flags = 0x1;
  Laid split(splitter, 205, 80);
  // The sides lie next to each other, so their widths add up with the bar, 100 + 5 + 60, while the
  // height is the larger of the two.
  EXPECT_EQ(split.Required.Width, 165);
  EXPECT_EQ(split.Required.Height, 80);
  EXPECT_EQ((split.Backend.SplitterMinimum[{1, 0}]), 100);  // REQUEST by default
  EXPECT_EQ(split.Backend.SplitterMinimum.count({1, 1}), 0u);
  EXPECT_EQ(split.Rect(3), (Rect{0, 0, 100, 80}));  // its side's size
  EXPECT_EQ(split.Backend.Lists, 0);
}

TEST_F(DialogLayoutTest, HidingFoldedElementsAndStates) {
  DialogRecord frame = R(DialogKind::Frame, 1, "Frame", 0, 0, {{"FOLDED", "yes"}}, {Fixed(2, 40, 10)});
  Laid folded(Box(DialogKind::VBox, {}, {frame, Fixed(3, 10, 10, {{"DISABLED", "yes"}})}), 100, 100);
  // The child of a frame is a sibling gadget, so hiding the frame alone would leave it on the
  // screen; folding has to hide both.
  EXPECT_TRUE(folded[1].Hidden && folded[2].Hidden);
  folded.Root->Hide(false);  // a folded frame stays hidden with its child
  EXPECT_TRUE(folded[1].Hidden && folded[2].Hidden);
  EXPECT_FALSE(folded[3].Hidden);
  EXPECT_TRUE(folded[3].Disabled);
  EXPECT_EQ(folded.Required.Height, 10);
}

TEST_F(DialogLayoutTest, ItemsColumnsAndLanguageUpdate) {
  DialogRecord combo = R(DialogKind::ComboBox, 1, "", 0, 0, {}, {R(DialogKind::Item, -1, "first"), R(DialogKind::Item, -1, "second")});
  DialogRecord list = R(DialogKind::ListIcon, 2, "Name", 100, 100, {}, {R(DialogKind::Column, -1, "A", 50), R(DialogKind::Column, -1, "B", 60)});
  DialogRecord button = R(DialogKind::Button, 3, ": ");
  // With Translated set, the catalog's text is put before the record's own ": ". A translation
  // therefore does not have to carry the punctuation.
  button.LanguageGroup = "Misc", button.LanguageKey = "Ok", button.Translated = 1;
  Laid laid(Box(DialogKind::VBox, {}, {combo, list, button}), 100, 200);
  EXPECT_EQ(laid[1].Items, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(laid[2].Items, (std::vector<std::string>{"-1", "A:50", "B:60"}));  // the default column goes first
  EXPECT_EQ(laid[3].Text, Language("Misc", "Ok") + ": ");
  // Spoiled on purpose, so the check after the update passes only if the text was really set
  // again.
  laid.Backend.Gadgets[3].Text = "stale";
  laid.Root->LanguageUpdate();
  EXPECT_EQ(laid[3].Text, Language("Misc", "Ok") + ": ");
  // 1 is what the fake reports as the current selection, so the update has to read it and set it
  // again.
  EXPECT_EQ(laid.Backend.Selections[1], 1);  // the combo box keeps its selection
  EXPECT_EQ((laid.Backend.ColumnTitles[{2, 1}]), "B");
  // The list asks for its columns' widths beside a scroll bar, more than its own 100.
  Laid alone(list, 100, 100);
  // The columns' widths of 50 and 60 plus 22 for the scroll bar.
  EXPECT_EQ(alone.Required.Width, 50 + 60 + 22);
  EXPECT_EQ(alone.Required.Height, 100);
}

// ---- Dialog windows

DialogDefinition WindowOf(int flags, std::vector<std::pair<std::string, std::string>> attributes, int width = 0) {
  DialogDefinition definition;
  definition.Window = R(DialogKind::Window, 20, "Title", width, 0, std::move(attributes), {Fixed(1, 100, 50)});
  // The tests that use this pass 0x2 for a window that can be resized and add 0x10 for one that
  // can be maximised; 0 is a fixed window.
  definition.Window.Flags = flags;
  definition.Shortcuts = {{0xFF0D, 533}};
  return definition;
}

TEST_F(DialogLayoutTest, WindowsOpenWithTheirRememberedGeometry) {
  FakeBackend backend;
  DialogDefinition fixed = WindowOf(0, {{"MARGIN", "left:15"}});
  DialogWindowPosition position{30, 40, 500, 500, 0};
  DialogWindow* window = OpenDialogWindow(fixed, 1, &position, backend);
  ASSERT_TRUE(window);
  // A reference into the fake's map. It shows later changes directly but is valid only until the
  // window is closed, which erases the entry.
  FakeWindow& opened = backend.Windows[20];
  // The definition has no flags of its own. 0x4 is added unless CLOSEBUTTON is "no", as the second
  // window below shows.
  EXPECT_EQ(opened.Flags, 0x1 | 0x4);
  EXPECT_EQ(opened.Parent, 1);
  EXPECT_EQ(opened.Shortcuts, (std::vector<std::pair<int, int>>{{0xFF0D, 533}}));
  // 100 for the content and 15 for the left margin; naming one side sets the others to 0, so the
  // height stays at 50.
  EXPECT_EQ(opened.Geometry.Width, 115);  // the stored size counts only for resizable windows
  EXPECT_EQ(opened.Geometry.Height, 50);
  EXPECT_EQ(opened.Geometry.X, 30);       // the stored position always
  EXPECT_TRUE(opened.Shown);
  // Closing writes the current geometry back into the position, so the 500 passed in at opening is
  // replaced by the real width.
  window->DialogWindowClose(&position);
  EXPECT_EQ(position.Width, 115);
  EXPECT_TRUE(OpenDialogList.empty());

  DialogDefinition resizable = WindowOf(0x2 | 0x10, {{"CLOSEBUTTON", "no"}, {"INVISIBLE", "yes"}});
  DialogWindowPosition small{-1, -1, 60, 30, 0};
  window = OpenDialogWindow(resizable, 1, &small, backend);
  EXPECT_EQ(backend.Windows[20].Flags, 0x1 | 0x2 | 0x10);
  EXPECT_EQ(backend.Windows[20].Geometry.Width, 60);  // smaller than required, but stored
  EXPECT_FALSE(backend.Windows[20].Shown);
  backend.Windows[20].State = DialogWindowMinimized;
  window->DialogWindowClose(&small);
  EXPECT_EQ(small.Width, 60);  // closed minimised: nothing stored

  DialogDefinition forced = WindowOf(0x2 | 0x10, {{"FORCESIZE", "yes"}});
  DialogWindowPosition none{-1, -1, -1, -1, 0};
  // The remembered width is still 60. FORCESIZE raises it to the required 100 + 2 * 10 = 120 and
  // also makes that the window's minimum.
  window = OpenDialogWindow(forced, 1, &small, backend);
  EXPECT_EQ(backend.Windows[20].Geometry.Width, 120);
  EXPECT_EQ(backend.Windows[20].MinimumWidth, 120);
  backend.MaximizeWindow(20);
  // Only the maximised mark is written here. Storing the fake's 1000 by 800 would lose the size to
  // return to.
  DialogWindowPosition before{5, 6, 200, 100, 0};
  window->DialogWindowClose(&before);
  EXPECT_EQ(before.IsMaximized, 512);
  EXPECT_EQ(before.Width, 200);  // the size before maximising stays
  window = OpenDialogWindow(forced, 1, &before, backend);
  EXPECT_EQ(backend.Windows[20].State, DialogWindowMaximized);
  window->DialogWindowClose(nullptr);
  window = OpenDialogWindow(fixed, 1, &before, backend);  // no maximise button: not maximised
  EXPECT_EQ(backend.Windows[20].State, 0);
  window->DialogWindowClose(nullptr);
  window = OpenDialogWindow(resizable, 1, &none, backend);
  EXPECT_EQ(backend.Windows[20].Geometry.Width, 120);  // no stored size: the required one
  window->DialogWindowClose(nullptr);

  DialogDefinition notWindow = fixed;
  notWindow.Window.Kind = DialogKind::VBox;
  EXPECT_EQ(OpenDialogWindow(notWindow, 1, nullptr, backend), nullptr);
}

// A window opened centred stays centred while it takes new sizes before it is
// shown; once shown, or opened at its remembered place, a new size leaves it there.
TEST_F(DialogLayoutTest, AWindowCentredAtOpenStaysCentredUntilShown) {
  FakeBackend backend;
  // The parent needs a real geometry, because the centred position is worked out from it.
  backend.Windows[1].Geometry = {100, 50, 1000, 800};
  DialogDefinition invisible = WindowOf(0x2, {{"INVISIBLE", "yes"}});
  DialogWindowPosition none{-1, -1, -1, -1, 0};
  DialogWindow* window = OpenDialogWindow(invisible, 1, &none, backend);
  const DialogGeometry& opened = backend.Windows[20].Geometry;
  EXPECT_EQ(opened.X, 100 + (1000 - opened.Width) / 2);
  // The new place is 100 + (1000 - 400) / 2 = 400 across and 50 + (800 - 200) / 2 = 350 down.
  window->SetWindowSize(400, 200);
  EXPECT_EQ(opened.X, 400);
  EXPECT_EQ(opened.Y, 350);
  backend.ShowWindow(20);
  // Centring again would move the window to 300; the user already sees it, so it stays at 400 and
  // only the size changes.
  window->SetWindowSize(600, 300);
  EXPECT_EQ(opened.X, 400);
  EXPECT_EQ(opened.Width, 600);
  window->DialogWindowClose(nullptr);

  DialogWindowPosition placed{30, 40, 200, 100, 0};
  window = OpenDialogWindow(invisible, 1, &placed, backend);
  window->SetWindowSize(400, 200);
  EXPECT_EQ(backend.Windows[20].Geometry.X, 30);
  window->DialogWindowClose(nullptr);
}

TEST_F(DialogLayoutTest, FontChangesRelayoutEveryOpenWindow) {
  FakeBackend backend;
  DialogDefinition fixed;
  // The window holds nothing but a button with five letters and no margin, so its width is
  // directly the text's width at the current scale.
  fixed.Window = R(DialogKind::Window, 20, "", 0, 0, {{"MARGIN", "0"}}, {R(DialogKind::Button, 1, "Hello")});
  DialogDefinition resizable;
  resizable.Window = R(DialogKind::Window, 21, "", 0, 0, {{"MARGIN", "0"}, {"FORCESIZE", "yes"}}, {R(DialogKind::Button, 2, "Hello")});
  resizable.Window.Flags = 0x2;
  OpenDialogWindow(fixed, 1, nullptr, backend);
  OpenDialogWindow(resizable, 1, nullptr, backend);
  EXPECT_EQ(backend.Windows[20].Geometry.Width, 40);
  backend.Scale = 16;
  RelayoutOpenDialogs();
  EXPECT_EQ(backend.Windows[20].Geometry.Width, 80);
  EXPECT_EQ(backend.Windows[21].Geometry.Width, 80);  // grows to what it needs
  EXPECT_EQ(backend.Gadgets[1].Width, 80);
  // Half the first font size. The required width drops to 20 for both windows, and the resizable
  // one has to ignore that.
  backend.Scale = 4;
  RelayoutOpenDialogs();
  EXPECT_EQ(backend.Windows[20].Geometry.Width, 20);  // a fixed window also shrinks
  EXPECT_EQ(backend.Windows[21].Geometry.Width, 80);  // a resizable one keeps its size
  EXPECT_EQ(backend.Gadgets[2].Width, 80);
  while (!OpenDialogList.empty()) OpenDialogList.front()->DialogWindowClose(nullptr);
}

TEST_F(DialogLayoutTest, FoldingByNameRemeasuresTheWindow) {
  FakeBackend backend;
  DialogDefinition definition;
  DialogRecord named = Fixed(2, 10, 30);
  // Stored in upper case and asked for in lower case below, so the lookup by name does not regard
  // case either.
  named.Name = "EXTRA";
  definition.Window = R(DialogKind::Window, 20, "", 0, 0, {{"MARGIN", "0"}}, {Box(DialogKind::VBox, {}, {Fixed(1, 10, 20), named})});
  DialogWindow* window = OpenDialogWindow(definition, 1, nullptr, backend);
  EXPECT_EQ(backend.Windows[20].Geometry.Height, 55);
  EXPECT_EQ(window->GetGadget("extra"), 2);
  window->Fold("extra", true);
  // The fold takes away the 30 of the gadget and the gap of 5, so 55 becomes 20.
  EXPECT_EQ(backend.Windows[20].Geometry.Height, 20);
  EXPECT_TRUE(backend.Gadgets[2].Hidden);
  window->Fold("extra", false);
  EXPECT_EQ(backend.Windows[20].Geometry.Height, 55);
  EXPECT_FALSE(backend.Gadgets[2].Hidden);
  window->DialogWindowClose(nullptr);
}

// Hidden pages of a DEFERRED multibox get their container at once and their
// content when first shown; the window takes the size of the largest page
// measured, whichever is shown, and opens at it again while that page is not made.
TEST_F(DialogLayoutTest, DeferredPagesAreMadeWhenFirstShown) {
  // Measured page sizes outlive the window that measured them, so sizes left by an earlier test
  // have to be dropped first.
  ForgetMeasuredPages();
  FakeBackend backend;
  DialogDefinition definition;
  DialogRecord hiddenPage = R(DialogKind::Container, 5, "", 0, 0, {{"MARGIN", "0"}, {"INVISIBLE", "yes"}}, {Fixed(6, 200, 90)});
  DialogRecord shownPage = R(DialogKind::Container, 3, "", 0, 0, {{"MARGIN", "0"}}, {Fixed(4, 50, 20)});
  definition.Window = R(DialogKind::Window, 20, "", 0, 0, {{"MARGIN", "0"}},
                        {Box(DialogKind::MultiBox, {{"DEFERRED", "yes"}}, {shownPage, hiddenPage})});
  DialogWindow* window = OpenDialogWindow(definition, 1, nullptr, backend);
  EXPECT_TRUE(backend.Gadgets.count(4) && backend.Gadgets.count(5));
  EXPECT_FALSE(backend.Gadgets.count(6));
  EXPECT_TRUE(backend.Gadgets[5].Hidden);
  // The hidden page has no content and no known size yet, so only the shown page counts.
  EXPECT_EQ(backend.Windows[20].Geometry.Width, 50);
  // Returns true when it made the page's content. Asking again, or asking for a page that is
  // already complete, returns false, as checked below.
  EXPECT_TRUE(window->MakeDeferredPage(5));
  EXPECT_TRUE(backend.Gadgets.count(6));
  EXPECT_EQ(backend.Lists, 0);  // every list opened again was closed
  EXPECT_TRUE(window->ShowPage(5));
  EXPECT_FALSE(backend.Gadgets[5].Hidden);
  EXPECT_TRUE(backend.Gadgets[3].Hidden);
  EXPECT_EQ(backend.Windows[20].Geometry.Width, 200);
  EXPECT_EQ(backend.Windows[20].Geometry.Height, 90);
  EXPECT_EQ(backend.Gadgets[6].Width, 200);
  EXPECT_TRUE(window->ShowPage(3));
  EXPECT_TRUE(backend.Gadgets[5].Hidden);
  EXPECT_EQ(backend.Windows[20].Geometry.Width, 200) << "the window keeps the size of its largest page";
  EXPECT_EQ(backend.Windows[20].Geometry.Height, 90);
  // The smaller page is stretched to the window's full width and does not pull the window back to
  // its own 50.
  EXPECT_EQ(backend.Gadgets[4].Width, 200);
  EXPECT_FALSE(window->ShowPage(4));  // not a page
  EXPECT_FALSE(window->MakeDeferredPage(5));  // made once
  EXPECT_FALSE(window->MakeDeferredPage(3));  // a shown page is made with the window
  window->DialogWindowClose(nullptr);

  // The fake keeps gadgets after their window is closed, so without this gadget 6 of the first
  // window would be mistaken for one made now.
  backend.Gadgets.clear();
  window = OpenDialogWindow(definition, 1, nullptr, backend);
  EXPECT_FALSE(backend.Gadgets.count(6));
  EXPECT_EQ(backend.Windows[20].Geometry.Width, 200) << "the page not made counts with its measured size";
  // False because the hidden page's size is already known. After ForgetMeasuredPages the same call
  // has to make the page and return true.
  EXPECT_FALSE(window->MakePagesToMeasure());
  window->DialogWindowClose(nullptr);
  ForgetMeasuredPages();
  backend.Gadgets.clear();
  window = OpenDialogWindow(definition, 1, nullptr, backend);
  EXPECT_EQ(backend.Windows[20].Geometry.Width, 50);
  EXPECT_TRUE(window->MakePagesToMeasure());
  EXPECT_TRUE(backend.Gadgets.count(6));
  // Called before the width is checked, so that the window takes up the size of the page just
  // made.
  window->DialogWindowSizeUpdate();
  EXPECT_EQ(backend.Windows[20].Geometry.Width, 200);
  window->DialogWindowClose(nullptr);

  definition.Window.Children[0].Attributes.clear();  // without DEFERRED every page is made at once
  backend.Gadgets.clear();
  window = OpenDialogWindow(definition, 1, nullptr, backend);
  EXPECT_TRUE(backend.Gadgets.count(6));
  window->DialogWindowClose(nullptr);
}

}  // namespace

// ---- The IDE's definitions

namespace {

void Collect(const DialogRecord& record, std::vector<const DialogRecord*>& into) {
  // A record goes in before its children, so the list keeps the order of the definition. The
  // pointers lead into that definition, which has to outlive them.
  into.push_back(&record);
  for (const DialogRecord& child : record.Children) Collect(child, into);
}

}  // namespace

TEST_F(DialogLayoutTest, EveryDefinitionOfTheIdeOpensAgainstTheFake) {
  std::vector<std::string> names = DialogDefinitionNames();
  // Counts the definitions built into the program, so adding or removing one means changing this
  // number.
  EXPECT_EQ(names.size(), 21u);
  for (const std::string& name : names) {
    const DialogDefinition* definition = FindDialogDefinition(name);
    ASSERT_TRUE(definition) << name;
    // The addresses are compared, not the contents, so reading the definition a second time into a
    // new object would fail.
    EXPECT_EQ(FindDialogDefinition(name), definition);  // read once
    // A fresh fake for each definition, so gadget numbers used by two dialogs and an unbalanced
    // list count do not carry over.
    FakeBackend backend;
    DialogWindowPosition position;
    DialogWindow* window = OpenDialogWindow(*definition, WINDOW_Main, &position, backend);
    ASSERT_TRUE(window) << name;
    EXPECT_EQ(backend.Lists, 0) << name;  // every gadget list opened was closed again
    // Copied and not referenced, because closing the window erases the fake's entry.
    DialogGeometry size = backend.Windows[window->Window].Geometry;
    EXPECT_GT(size.Width, 0) << name;
    EXPECT_GT(size.Height, 0) << name;
    window->DialogWindowClose(&position);
  }
  EXPECT_EQ(FindDialogDefinition("nothing"), nullptr);
}

TEST_F(DialogLayoutTest, PreferencesDefinitionUsesTheRegisteredNames) {
  const DialogDefinition* preferences = FindDialogDefinition("preferences");
  ASSERT_TRUE(preferences);
  EXPECT_EQ(preferences->Window.Id, WINDOW_Preferences);
  EXPECT_EQ(preferences->Shortcuts.size(), 4u);
  std::vector<const DialogRecord*> records;
  Collect(preferences->Window, records);
  int containers = 0, visible = 0;
  bool hasOptions = false;
  for (const DialogRecord* record : records) {
    if (record->Kind == DialogKind::Container && record->Id >= GADGET_Preferences_FirstContainer &&
        record->Id < GADGET_Preferences_FirstContainer + 24) {
      // The containers must carry consecutive numbers in the order in which they stand in the
      // definition, so a swapped, doubled or skipped number fails here and not only in the final
      // count.
      EXPECT_EQ(record->Id, GADGET_Preferences_FirstContainer + containers);
      containers++;
      // Counts the pages not marked INVISIBLE. Exactly one may remain, or several pages would be
      // shown on top of each other at the start.
      visible += !IsDialogAttributeYes(*record, "INVISIBLE");
    }
    if (record->Id == GADGET_Preferences_TQOptions) {
      hasOptions = true;
      // Stops the test when there are no children, because the next line reads the first one.
      ASSERT_FALSE(record->Children.empty());
      EXPECT_EQ(record->Children[0].LanguageKey, "TQItems");
    }
  }
  EXPECT_EQ(containers, 24);
  EXPECT_EQ(visible, 1);
  EXPECT_TRUE(hasOptions);
}
