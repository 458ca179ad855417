// Tab bar tests with a fake host: a fixed-width font (7 pixels per character,
// text height 13), a canvas of a chosen size, images in memory, and a record of
// what was posted and drawn. Metrics are those of a desktop scale of 1.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <thread>

#include "tabbar_private.h"

namespace {

// Drives the widget without a window: a fixture installs a recording host, makes bars straight
// from their records and feeds them inputs. Nothing posted is delivered, so a test that wants the
// effect of a redraw request or scroll step calls the handler or the layout itself. Operations
// change the record, layout turns it into positions, and inputs sent through the fixture run
// input, layout and drawing together. Expected pixels follow from the fixed font: a tab is 7
// pixels per character plus 12 of padding, and neighbours share one border pixel.
constexpr int64_t Window = 2;
constexpr double CharWidth = 7, LineHeight = 13;

struct Posted {
  int type;
  int64_t data;
};

// Canvas size, images and clipboard are plain members that tests read and set directly. The height
// of 27 is what one row needs: text 13, padding 2 x 5 and the margin 4. Drawing calls that no test
// looks at do nothing.
struct FakeHost : TabBarHost {
  int64_t width = 400, height = 27;
  std::vector<Posted> posted;
  std::vector<std::string> drawn;   // "face <x> <state colour at 0.5>", "box ..." in order
  std::vector<GradientStops> faceStops;
  std::map<int64_t, std::vector<uint32_t>> images;   // square images
  int64_t nextImage = 1;
  std::string clipboard;

  void PostEvent(int64_t, int64_t, int type, int64_t data) override { posted.push_back({type, data}); }
  bool StartDrawing(int64_t) override { return true; }
  void StopDrawing() override {}
  int64_t OutputWidth() override { return width; }
  int64_t OutputHeight() override { return height; }
  int64_t GadgetAcross(int64_t, bool vertical) override { return vertical ? width : height; }
  // Writing the size back lets the next layout read it through OutputHeight or GadgetAcross, as it
  // would from a real canvas.
  void ResizeGadgetAcross(int64_t, bool vertical, int64_t pixels) override { (vertical ? width : height) = pixels; }
  int64_t DefaultFont() override { return -1; }
  void SetFont(int64_t) override {}
  // Counts characters, not bytes, so a multi-byte UTF-8 character is 7 pixels wide too.
  double TextWidth(const std::string& text) override { return CharWidth * double(Utf8Length(text)); }
  double TextHeight(const std::string&) override { return LineHeight; }
  void SetTextCursor(int64_t, bool) override {}
  void SetToolTip(int64_t, const std::string&) override {}
  void SetClipboard(const std::string& text) override { clipboard = text; }
  std::string Clipboard() override { return clipboard; }
  // Only the pixels are stored, so the side is the root of their count: 256 pixels give 16. This
  // holds for square images only.
  int64_t Side(int64_t image) { return int64_t(std::sqrt(double(images[image].size()))); }
  int64_t CreateImage(int64_t size) override {
    // Zero pixels are fully transparent, and numbering starts at 1 because image 0 means none.
    images[nextImage].assign(size_t(size * size), 0);
    return nextImage++;
  }
  void FreeImage(int64_t image) override { images.erase(image); }
  int64_t CopyImage(int64_t image) override {
    images[nextImage] = images[image];
    return nextImage++;
  }
  int64_t ImageWidth(int64_t image) override { return Side(image); }
  int64_t ImageHeight(int64_t image) override { return Side(image); }
  uint32_t GetPixel(int64_t image, int64_t x, int64_t y) override { return images[image][size_t(y * Side(image) + x)]; }
  void SetPixel(int64_t image, int64_t x, int64_t y, uint32_t color) override {
    images[image][size_t(y * Side(image) + x)] = color;
  }
  // A source image is stored under a negative number; stretching copies it when sizes match.
  void StretchImageInto(int64_t source, int64_t target) override { images[target] = images[source]; }
  void FillCanvas(uint32_t) override { drawn.push_back("fill"); }
  void GradientRoundBox(double x, double, double, double, double, const GradientStops& stops, double, double, double,
                        double) override {
    // Only the left edge is recorded, cut to whole pixels; that is enough to tell which tab was
    // drawn and in what order.
    drawn.push_back("face " + std::to_string(int64_t(x)));
    faceStops.push_back(stops);
  }
  void GradientBox(double, double, double, double, const GradientStops&, double, double, double, double) override {}
  void OutlineRoundBox(double, double, double, double, double, uint32_t) override {}
  void Line(double, double, double, double, uint32_t) override {}
  void Box(double x, double y, double w, double h, uint32_t) override {
    drawn.push_back("box " + std::to_string(int64_t(x)) + " " + std::to_string(int64_t(y)) + " " +
                    std::to_string(int64_t(w)) + " " + std::to_string(int64_t(h)));
  }
  void XorBox(double x, double, double w, double) override {
    drawn.push_back("caret " + std::to_string(int64_t(x)) + " " + std::to_string(int64_t(w)));
  }
  void Text(double, double, const std::string&, uint32_t, double) override {}
  void DrawImage(int64_t, double, double) override {}

  // Nearly every operation may add a redraw request, so tests that count events look at the rest
  // only.
  std::vector<Posted> WindowEvents() const {   // without the bar's own redraw requests
    std::vector<Posted> events;
    for (const Posted& event : posted)
      if (event.type != TabBarEvent::RedrawRequest) events.push_back(event);
    return events;
  }
};

class TabBarTest : public ::testing::Test {
 protected:
  FakeHost host;
  int64_t gadget = 0;
  TabBar* bar = nullptr;
  // Grows across all tests, as bars are registered by gadget number and never freed; a number used
  // twice would meet an older bar's record.
  static inline int64_t nextGadget = 100;

  void SetUp() override {
    // The record holds a mutex and atomics and cannot be assigned, so it is destroyed and built
    // again in place. This undoes colours and held buttons set by an earlier test. No auto-repeat
    // thread may be running at this point, since it uses the same mutex.
    TabBarGlobals.~TabBarGlobalsRecord();
    new (&TabBarGlobals) TabBarGlobalsRecord();
    TabBarInitGlobals(1, 1);
    SetTabBarHost(&host);
  }

  // Makes the new bar the current one for all helpers; a test may call it repeatedly. Position -1
  // appends, so the texts keep their order. No layout has run afterwards: tab height, rows and
  // positions are still 0.
  void MakeBar(int64_t attributes, const std::vector<std::string>& texts = {}) {
    gadget = nextGadget++;
    bar = &CreateTabBarRecord(gadget, Window, attributes);
    for (const std::string& text : texts) TabBarAddItem(gadget, -1, text, 0, 0);
  }
  TabBarItem& Item(int64_t index) { return *TabBarItemAtIndex(*bar, index); }
  void Layout() { TabBarLayout(*bar, true); }
  // Laid out once, with the first layout's SizeChanged forgotten.
  void Ready() {
    Layout();
    host.posted.clear();
  }
  void Send(TabBarInput::Kind kind, int64_t x, int64_t y, bool control = false, bool shift = false) {
    TabBarInput input;
    input.kind = kind, input.x = x, input.y = y, input.control = control, input.shift = shift;
    // A move counts as made with the button down while the bar still has a drag candidate from the
    // press, so drag tests need not say so.
    input.leftHeld = bar->DragCandidate && kind == TabBarInput::MouseMove;
    TabBarHandleCanvasEvent(*bar, input);
  }
  void Key(int64_t key, bool shift = false, bool control = false) {
    TabBarInput input;
    input.kind = TabBarInput::KeyDown, input.key = key, input.shift = shift, input.control = control;
    // Repeats the last pointer place, so that a key press does not also look like a mouse move.
    input.x = bar->MouseX, input.y = bar->MouseY;
    TabBarHandleCanvasEvent(*bar, input);
  }
  // The string goes in as one Character input whatever its length, so Type("abcd") inserts four
  // characters at once.
  void Type(const std::string& character) {
    TabBarInput input;
    input.kind = TabBarInput::Character, input.character = character;
    input.x = bar->MouseX, input.y = bar->MouseY;
    TabBarHandleCanvasEvent(*bar, input);
  }
  void Click(int64_t x, int64_t y, bool control = false) {
    Send(TabBarInput::LeftDown, x, y, control);
    Send(TabBarInput::LeftUp, x, y, control);
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (TabBarItem& item : bar->Items) texts.push_back(item.Text);
    return texts;
  }
  static std::vector<std::string> Names(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; i++) names.push_back("abcd");   // 40 pixels long without a close button
    return names;
  }
};

// --- Records and operations ---

TEST_F(TabBarTest, PositionsAddRemoveAndResolve) {
  MakeBar(0, {"a", "b"});
  EXPECT_EQ(TabBarAddItem(gadget, -1, "c", 0, 0), 2);
  EXPECT_EQ(TabBarAddItem(gadget, 1, "x", 0, 0), 1);
  TabBarSetState(gadget, 3);   // "c"
  // With a special position the call returns that position, not an index. The new tab goes in
  // before the selected one, which moves "c" from index 3 to 4.
  EXPECT_EQ(TabBarAddItem(gadget, TabBarSelectedPosition, "y", 0, 0), TabBarSelectedPosition);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "x", "b", "y", "c"}));
  EXPECT_EQ(TabBarGetItemIndex(gadget, TabBarSelectedPosition), 4);
  EXPECT_EQ(TabBarGetItemIndex(gadget, &Item(2)), 2);
  // Unknown negative values resolve to no item, just as an index past the end does.
  EXPECT_EQ(TabBarGetItemIndex(gadget, -7), -1);
  EXPECT_EQ(TabBarGetItem(gadget, 9), nullptr);
  TabBarSetState(gadget, TabBarNoItem);
  EXPECT_EQ(TabBarGetItemIndex(gadget, TabBarSelectedPosition), -1);
  bar->EventItem = 1;
  EXPECT_EQ(TabBarGetItem(gadget, TabBarEventPosition), &Item(1));
  EXPECT_EQ(TabBarGetItemIndex(gadget, TabBarEventPosition), 1);

  TabBarAddItem(gadget, TabBarNewTabItemPosition, "new", 0, 0);
  // There is one new-tab item, so a second add overwrites the first. It is not in the list and
  // does not count among the 5 tabs.
  TabBarAddItem(gadget, TabBarNewTabItemPosition, "newer", 0, 7);
  EXPECT_EQ(TabBarGetItem(gadget, TabBarNewTabItemPosition)->Text, "newer");
  EXPECT_EQ(TabBarItemCount(gadget), 5);
  TabBarRemoveItem(gadget, TabBarNewTabItemPosition);
  EXPECT_FALSE(bar->Attributes & TabBarAttribute::NewTabButton);
  EXPECT_EQ(TabBarItemCount(gadget), 5);
  TabBarRemoveItem(gadget, 42);   // nothing to remove
  EXPECT_EQ(TabBarItemCount(gadget), 5);
}

TEST_F(TabBarTest, RemovingTheSelectedTabFallsBackOnTheSelectionHistory) {
  MakeBar(0, {"A", "B", "C", "D"});
  // Builds the history C, B, A through each item's PreviousSelected; D was never selected and is
  // not in it.
  for (int index : {0, 1, 2}) TabBarSetState(gadget, index);
  TabBarRemoveItem(gadget, TabBarSelectedPosition);
  EXPECT_EQ(TabBarGetItem(gadget, TabBarSelectedPosition)->Text, "B");
  TabBarRemoveItem(gadget, TabBarSelectedPosition);
  EXPECT_EQ(TabBarGetItem(gadget, TabBarSelectedPosition)->Text, "A");
  // Without history a neighbour takes over: the next one, the one before for the last tab.
  TabBarRemoveItem(gadget, TabBarSelectedPosition);
  // Only D is left, so it takes over although it was never selected.
  EXPECT_EQ(TabBarGetItem(gadget, TabBarSelectedPosition)->Text, "D");
  // The fallback must set the item's own mark as well as the bar's SelectedItem.
  EXPECT_TRUE(Item(0).Selected);
  TabBarRemoveItem(gadget, 0);
  EXPECT_EQ(TabBarGetItem(gadget, TabBarSelectedPosition), nullptr);
  EXPECT_EQ(TabBarItemCount(gadget), 0);
}

TEST_F(TabBarTest, IndexesAndSelectionMarksHoldFromEitherEnd) {
  MakeBar(0, {"a", "b", "c", "d", "e"});
  for (int index = 0; index < 5; index++) EXPECT_EQ(TabBarGetItem(gadget, index)->Text, std::string(1, char('a' + index)));
  // Collects the marks from the items themselves, which can disagree with SelectedItem if an
  // operation updates just one of the two.
  auto marked = [&] {
    std::string texts;
    for (TabBarItem& item : bar->Items)
      if (item.Selected) texts += item.Text;
    return texts;
  };
  for (int index : {4, 0, 3}) TabBarSetState(gadget, index);
  EXPECT_EQ(marked(), "d");
  TabBarSetState(gadget, TabBarNoItem);
  EXPECT_EQ(marked(), "");
  // Of several selected tabs, the one chosen is left the only one marked.
  TabBarSetAttribute(gadget, TabBarAttribute::MultiSelect, 1, 0);
  // Selects through the internal step, which adds to a multi-selection; TabBarSetState below
  // replaces it.
  TabBarSelectItem(*bar, &Item(1));
  TabBarSelectItem(*bar, &Item(2));
  EXPECT_EQ(marked(), "bc");
  TabBarSetState(gadget, 4);
  EXPECT_EQ(marked(), "e");
}

TEST_F(TabBarTest, ColoursAreOpaqueAndMinusOneRestoresTheTheme) {
  MakeBar(0, {"a"});
  // Changed after the tab was added, so the -1 below must read the theme's current colour and not
  // one remembered from creation.
  TabBarGlobals.TextColor = 0xFF112233;
  TabBarSetItemColor(gadget, 0, 1, 0x445566);
  EXPECT_EQ(Item(0).FrontColor, 0xFF445566u);
  TabBarSetItemColor(gadget, 0, 1, -1);
  EXPECT_EQ(Item(0).FrontColor, 0xFF112233u);
  TabBarSetItemColor(gadget, 0, 2, 0x00ABCDEF);
  EXPECT_EQ(Item(0).BackColor, 0xFFABCDEFu);
  uint32_t back = Item(0).BackColor;
  // Which is 1 or 2; with 3 the back colour has to stay as it was.
  TabBarSetItemColor(gadget, 0, 3, 0x123456);
  EXPECT_EQ(Item(0).BackColor, back);
}

TEST_F(TabBarTest, ABurstOfOperationsQueuesOneRedrawRequest) {
  MakeBar(0);
  for (int i = 0; i < 100; i++) {
    TabBarAddItem(gadget, -1, "tab", 0, 0);
    TabBarSetItemText(gadget, i, "tab " + std::to_string(i));
    TabBarSetState(gadget, i);
  }
  // 300 operations, one request: while one is pending, further operations do not post.
  ASSERT_EQ(host.posted.size(), 1u);
  EXPECT_EQ(host.posted[0].type, TabBarEvent::RedrawRequest);
  TabBarHandleOwnEvent(*bar, TabBarEvent::RedrawRequest, -1);   // lays out, which ends the pending request
  TabBarSetItemText(gadget, 0, "again");
  EXPECT_EQ(host.posted.size(), 3u);   // SizeChanged of the first layout, then a new request
  EXPECT_EQ(host.posted.back().type, TabBarEvent::RedrawRequest);
}

TEST_F(TabBarTest, ScrollPositionIsHeldInItsRange) {
  MakeBar(0, Names(10));
  host.width = 200;
  Layout();
  // Between the margins lie 192 pixels; two arrows take 24 and the fade 32, leaving 136. Three
  // tabs need 1 + 3 x 39 = 118, four need 157, so the last start is 10 - 3 = 7. The layout must
  // come first, because the range the position is held to starts out as 0.
  ASSERT_EQ(bar->MaxScrollPosition, 7);
  TabBarSetAttribute(gadget, TabBarAttribute::ScrollPosition, -5, 0);
  EXPECT_EQ(bar->ScrollPosition, 0);
  TabBarSetAttribute(gadget, TabBarAttribute::ScrollPosition, 12, 0);
  EXPECT_EQ(bar->ScrollPosition, 7);
}

TEST_F(TabBarTest, TurningTheBarTurnsItemImages) {
  MakeBar(0);
  // An image whose only set pixel is its top right corner.
  int64_t source = host.CreateImage(16);
  host.SetPixel(source, 15, 0, 0xFF0000FF);
  TabBarAddItem(gadget, -1, "a", source, 0);
  // Finds the first pixel that is set, row by row; (-1, -1) means the image is empty.
  auto corner = [&] {
    int64_t image = Item(0).RotatedImage;
    for (int64_t y = 0; y < 16; y++)
      for (int64_t x = 0; x < 16; x++)
        if (host.GetPixel(image, x, y)) return std::pair{x, y};
    return std::pair<int64_t, int64_t>{-1, -1};
  };
  EXPECT_EQ(corner(), (std::pair<int64_t, int64_t>{15, 0}));
  TabBarSetAttribute(gadget, TabBarAttribute::Vertical, 1, 0);   // counter-clockwise: top right goes to top left
  EXPECT_EQ(corner(), (std::pair<int64_t, int64_t>{0, 0}));
  // Shows that each turn starts from the unrotated image. Turning the already rotated one
  // clockwise would bring the pixel from (0, 0) back to (15, 0).
  TabBarSetAttribute(gadget, TabBarAttribute::Mirrored, 1, 0);   // clockwise: top right goes to bottom right
  EXPECT_EQ(corner(), (std::pair<int64_t, int64_t>{15, 15}));
  // Still 0 because no layout ran: the images are turned by the attribute change itself.
  EXPECT_EQ(bar->Rows, 0);
}

// --- Layout ---

TEST_F(TabBarTest, FirstLayoutFixesTheTabHeightAndSizesTheCanvas) {
  // Starts with no canvas height at all, so the 27 pixels below can only come from the layout.
  host.height = 0;
  MakeBar(TabBarAttribute::CloseButtons, {"abc"});
  Layout();
  EXPECT_EQ(bar->TabHeight, 13 + 2 * 5);
  EXPECT_EQ(host.height, 23 + 4);
  // 21 for the text, 12 of padding and 12 for the close button make 45.
  EXPECT_EQ(Item(0).Length, 21 + 2 * 6 + (13 + 3 - 4));
  // A second layout finds the size already right and must not post SizeChanged again.
  Layout();
  ASSERT_EQ(host.WindowEvents().size(), 1u);
  EXPECT_EQ(host.WindowEvents()[0].type, TabBarEvent::SizeChanged);
}

TEST_F(TabBarTest, ArrowsAppearOnlyWhenTheTabsDoNotFit) {
  MakeBar(0, Names(4));   // 1 + 4 x 39 = 157 pixels
  // The margins of 4 on both sides add 8, so the tabs fit to the pixel; one pixel less brings both
  // arrows.
  host.width = 157 + 8;
  Layout();
  EXPECT_FALSE(bar->Attributes & TabBarAttribute::BackArrow);
  EXPECT_EQ(bar->RowLength, 157);
  host.width -= 1;
  Layout();
  EXPECT_TRUE(bar->Attributes & TabBarAttribute::BackArrow);
  EXPECT_TRUE(bar->Attributes & TabBarAttribute::ForwardArrow);
  // The arrows then cost 2 x 12 of the 156 pixels, leaving 132 for tabs.
  EXPECT_EQ(TabBarAvailableLength(*bar, true), 156 - 2 * 12);
}

TEST_F(TabBarTest, ScrolledBarShowsTheEndOfTheTabBeforeTheFirst) {
  MakeBar(0, Names(10));
  host.width = 200;
  Layout();
  TabBarSetAttribute(gadget, TabBarAttribute::ScrollPosition, 3, 0);
  // Setting the attribute only requests a redraw; positions change with this layout.
  Layout();
  EXPECT_FALSE(Item(0).Visible);
  EXPECT_FALSE(Item(1).Visible);
  // Back arrow 12, margin 4 and fade 32 put the first full tab at 48. The tab before it starts at
  // 48 - 39 = 9 and is partly shown, while those further back are hidden.
  int64_t firstStart = 12 + 4 + 32;
  EXPECT_EQ(Item(3).Position, firstStart);
  EXPECT_TRUE(Item(2).Visible);
  EXPECT_EQ(Item(2).Position + Item(2).Length - 1, firstStart);   // its last pixels lie under the fade
}

TEST_F(TabBarTest, SelectingRevealsTheTab) {
  MakeBar(0, Names(50));
  TabBarSetState(gadget, 49);
  Layout();
  EXPECT_EQ(bar->ScrollPosition, bar->MaxScrollPosition);
  EXPECT_TRUE(Item(49).Visible);
  EXPECT_LE(Item(49).X + Item(49).Width, host.width - 4 - 12);   // fully before the forward arrow
  // Tab 5 lies before the scrolled range, so the bar scrolls back just far enough to make it the
  // first full tab.
  TabBarSetState(gadget, 5);
  Layout();
  EXPECT_EQ(bar->ScrollPosition, 5);
}

TEST_F(TabBarTest, BarWithoutArrowsNeverScrolls) {
  // The last tab fits, but not with a fade before it: nothing must scroll when all tabs are shown.
  MakeBar(0, {"a", std::string(8, 'm'), "ab"});   // 19, 68 and 26 pixels
  // Margins 8, the shared first pixel 1, then each tab's length less one: 119 pixels hold the row
  // exactly. Selecting the last tab asks the layout to reveal it, which must not scroll here.
  host.width = 8 + 1 + 18 + 67 + 25;
  TabBarSetState(gadget, 2);
  Layout();
  EXPECT_FALSE(bar->Attributes & TabBarAttribute::BackArrow);
  EXPECT_EQ(bar->ScrollPosition, 0);
  for (int64_t i = 0; i < 3; i++) EXPECT_TRUE(Item(i).Visible) << i;
  EXPECT_EQ(Item(0).Position, 4);
}

TEST_F(TabBarTest, LongTextsAreCutWithDots) {
  MakeBar(0, {"abcdefghij", "x"});
  // Padding 12 plus 42 for text. Ten characters need 70, so the text keeps four letters and two
  // dots, which fill the 42 exactly.
  TabBarSetAttribute(gadget, TabBarAttribute::MaxTabLength, 12 + 7 * 6, 0);   // room for 6 characters
  Layout();
  EXPECT_EQ(Item(0).ShownText, "abcd..");
  EXPECT_EQ(Item(1).ShownText, "x");
  // Less than the padding alone, yet one letter and the dots always stay.
  TabBarSetAttribute(gadget, TabBarAttribute::MaxTabLength, 5, 0);
  Layout();
  EXPECT_EQ(Item(0).ShownText, "a..");
  EXPECT_EQ(Item(1).ShownText, "x");   // one character is never cut further
  TabBarSetAttribute(gadget, TabBarAttribute::MinTabLength, 100, 0);
  // The maximum is raised again so that it does not stand below the new minimum of 100.
  TabBarSetAttribute(gadget, TabBarAttribute::MaxTabLength, 10000, 0);
  Layout();
  EXPECT_EQ(Item(1).Length, 100);
}

TEST_F(TabBarTest, ShrinkTextsCutsTheLongestFirstDownToThreeCharacters) {
  MakeBar(TabBarAttribute::ShrinkTexts, {"abcdefgh", "abcdef", "ab"});
  // Full: 68 + 54 + 26 pixels. With this font ".." is as wide as two letters, so the
  // first cut lengthens a tab; the longest keeps being cut until the row holds 132.
  host.width = 132 + 8;
  Layout();
  EXPECT_EQ(Item(0).ShownText, "abcd..");
  EXPECT_EQ(Item(1).ShownText, "abcdef");
  EXPECT_EQ(Item(2).ShownText, "ab");
  EXPECT_FALSE(bar->Attributes & TabBarAttribute::BackArrow);
  // Leaves 12 pixels, which no cutting can meet: the texts stop at three letters and the arrows
  // appear.
  host.width = 20;
  Layout();
  EXPECT_EQ(Item(0).ShownText, "abc..");
  EXPECT_EQ(Item(1).ShownText, "abc..");
  EXPECT_TRUE(bar->Attributes & TabBarAttribute::BackArrow);
  TabBarSetAttribute(gadget, TabBarAttribute::ShrinkTexts, 0, 0);
  // The full text is back at once, without a layout in between.
  EXPECT_EQ(Item(0).ShownText, "abcdefgh");
}

TEST_F(TabBarTest, MultiRowJustifiesEveryRowButTheLast) {
  MakeBar(TabBarAttribute::MultiRow, std::vector<std::string>(8, "abcdef"));   // 54 pixels each, three per row
  host.width = 200;
  Layout();
  ASSERT_EQ(bar->Rows, 3);
  EXPECT_EQ(host.height, 3 * 23 + 4);
  // Three tabs take 1 + 3 x 53 = 160 of 192 pixels and a fourth would need 213. The 32 left over
  // are shared out so that the row's last pixel is at 195.
  int64_t rowEnd = 4 + 192 - 1;
  EXPECT_EQ(Item(2).Position + Item(2).Length - 1, rowEnd);
  EXPECT_EQ(Item(5).Position + Item(5).Length - 1, rowEnd);
  EXPECT_EQ(Item(0).Length, 54 + 10);   // 32 pixels spread over three tabs: 10, 11, 11
  EXPECT_EQ(Item(2).Length, 54 + 11);
  EXPECT_EQ(Item(7).Length, 54);        // the last row keeps its lengths
  EXPECT_EQ(Item(6).Row, 2);
  // Row 0 lies at the bottom, next to the open side, so row 2 is the top one: 73 - 69 = 4, which
  // is the margin.
  EXPECT_EQ(Item(6).Y, host.height - 23 * 3);
}

TEST_F(TabBarTest, RowCountDoesNotResizeTheCanvasDuringADrag) {
  MakeBar(TabBarAttribute::MultiRow, std::vector<std::string>(8, "abcdef"));
  host.width = 200;
  // With resizing forbidden the new row count is not taken over either; bar and canvas keep
  // matching until a layout may change both.
  TabBarLayout(*bar, false);
  EXPECT_EQ(bar->Rows, 0);
  EXPECT_EQ(host.height, 27);
  Layout();
  EXPECT_EQ(bar->Rows, 3);
}

TEST_F(TabBarTest, OrientationsPlaceTabsAndTheirParts) {
  // Both tabs are 40 long horizontally, so tab 1 starts at 4 + 39 = 43; vertically they are 41
  // long and it starts at 4 + 40 = 44. Reversed measures the same start from the other end: 400 -
  // 43 - 40 = 317. Mirrored puts the margin on the opposite side, so Y is 0 instead of 4. Vertical
  // text runs along the bar from TextX, TextY, which is why that point is at the text's lower end
  // when it reads upwards.
  struct Case {
    int64_t attributes;
    int64_t x, y, width, height, textX, textY;
  };
  // Tab 1 of two "abcd" tabs on a 400 x 27 (horizontal) or 27 x 400 (vertical) canvas.
  const Case cases[] = {
      {0, 43, 4, 40, 24, 49, 9},
      {TabBarAttribute::Reversed, 400 - 43 - 40, 4, 40, 24, 400 - 43 - 6 - 28, 9},
      {TabBarAttribute::Mirrored, 43, 0, 40, 24, 49, 5},
      // Vertical: length 12 + 29 (28 x 1.05); from the bottom unless exactly one of Mirrored and Reversed.
      {TabBarAttribute::Vertical, 4, 400 - 44 - 41, 24, 41, 4 + (24 - 13) / 2, 400 - 44 - 6},
      {TabBarAttribute::Vertical | TabBarAttribute::Mirrored, 0, 44, 24, 41, (24 + 13) / 2, 44 + 6},
      {TabBarAttribute::Vertical | TabBarAttribute::Reversed, 4, 44, 24, 41, 4 + (24 - 13) / 2, 44 + 6 + 29},
  };
  for (const Case& c : cases) {
    bool vertical = c.attributes & TabBarAttribute::Vertical;
    // The canvas is 27 across the bar either way, so that the first layout finds it fitting and
    // the expected places hold.
    host.width = vertical ? 27 : 400, host.height = vertical ? 400 : 27;
    MakeBar(c.attributes, {"abcd", "abcd"});
    Layout();
    const TabBarItem& item = Item(1);
    EXPECT_EQ(std::vector<int64_t>({item.X, item.Y, item.Width, item.Height, item.TextX, item.TextY}),
              std::vector<int64_t>({c.x, c.y, c.width, c.height, c.textX, c.textY}))
        << "attributes " << c.attributes;
  }
}

TEST_F(TabBarTest, SelectedTabStandsOut) {
  MakeBar(0, {"abcd", "abcd", "abcd"});
  TabBarSetState(gadget, 1);
  Layout();
  // The plain tab would be at 43, 4 and 40 x 24. Selected, it grows by 2 pixels at both ends and
  // by 4 towards the canvas edge, using up the margin; neighbours do not move.
  EXPECT_EQ(std::vector<int64_t>({Item(1).X, Item(1).Y, Item(1).Width, Item(1).Height}),
            std::vector<int64_t>({43 - 2, 0, 40 + 4, 24 + 4}));
}

TEST_F(TabBarTest, CloseButtonAndImageTakeTheirPlaces) {
  MakeBar(TabBarAttribute::CloseButtons);
  int64_t image = host.CreateImage(16);
  TabBarAddItem(gadget, -1, "abcd", image, 0);
  Layout();
  const TabBarItem& item = Item(0);
  // Text 28, padding 12, close button 12, image 16 and the gap 3 make 71.
  EXPECT_EQ(item.Length, 28 + 12 + 12 + 16 + 3);
  EXPECT_EQ(item.CloseX, item.X + item.Width - 13 - 6 + 3);
  EXPECT_EQ(item.ImageX, item.X + 6);
  EXPECT_EQ(item.TextX, item.X + 6 + 16 + 3);
}

TEST_F(TabBarTest, DraggedTabIsPulledTowardsItsSlot) {
  MakeBar(0, {"abcd", "abcd", "abcd"});
  // Set directly, without a press and moves, so that the layout alone is tested; it takes the
  // pointer from MouseX.
  bar->DraggedItem = &Item(1);
  int64_t slot = 43;
  struct Case {
    int64_t pointer, position;
  };
  // The centred place 12 pixels from the slot: a quarter of the way; 30 pixels: centred.
  for (Case c : {Case{slot + 12 + 20, slot + 3}, Case{slot + 30 + 20, slot + 30}, Case{slot + 20, slot}, Case{0, 4}}) {
    bar->MouseX = c.pointer;
    Layout();
    EXPECT_EQ(Item(1).Position, c.position) << "pointer " << c.pointer;
  }
  EXPECT_EQ(Item(1).State, TabBarStateDragged);
}

// --- Input ---

TEST_F(TabBarTest, PressSelectsAndReleaseElsewherePostsNothing) {
  MakeBar(0, Names(3));
  Ready();
  // The tabs start at 4, 43 and 82, so 60 hits the second and 300 lies past them all. Selecting
  // happens on the press; the release adds nothing wherever it lands.
  Send(TabBarInput::LeftDown, 60, 15);
  Send(TabBarInput::LeftUp, 300, 15);
  ASSERT_EQ(host.WindowEvents().size(), 1u);
  EXPECT_EQ(host.WindowEvents()[0].type, TabBarEvent::Selected);
  EXPECT_EQ(host.WindowEvents()[0].data, 1);
  EXPECT_EQ(bar->SelectedItem, &Item(1));
  Click(60, 15);   // already selected: no new event
  EXPECT_EQ(host.WindowEvents().size(), 1u);
}

TEST_F(TabBarTest, CloseButtonPostsOnlyWhenReleasedOnIt) {
  MakeBar(TabBarAttribute::CloseButtons, Names(2));
  Ready();
  int64_t x = Item(0).CloseX + 3, y = Item(0).CloseY + 3;
  Send(TabBarInput::LeftDown, x, y);
  // Leaving the button before the release cancels the close.
  Send(TabBarInput::LeftUp, 300, 15);
  EXPECT_TRUE(host.WindowEvents().empty());
  Click(x, y);
  ASSERT_EQ(host.WindowEvents().size(), 1u);
  EXPECT_EQ(host.WindowEvents()[0].type, TabBarEvent::CloseTab);
  EXPECT_EQ(host.WindowEvents()[0].data, 0);
  // A press on the close button must not select its tab, or closing would switch tabs first.
  EXPECT_EQ(bar->SelectedItem, nullptr);
}

TEST_F(TabBarTest, MiddleClickClosesTabsButNotTheNewTabButton) {
  MakeBar(0, Names(2));
  TabBarAddItem(gadget, TabBarNewTabItemPosition, "", 0, 0);
  Ready();
  int64_t newTabX = bar->NewTabItem.X + 3;
  Send(TabBarInput::MiddleDown, newTabX, 15);
  Send(TabBarInput::MiddleUp, newTabX, 15);
  // The same press and release on a tab closes it, so the new-tab item needs its own exception.
  EXPECT_TRUE(host.WindowEvents().empty());
  Send(TabBarInput::MiddleDown, 60, 15);
  Send(TabBarInput::MiddleUp, 60, 15);
  ASSERT_EQ(host.WindowEvents().size(), 1u);
  EXPECT_EQ(host.WindowEvents()[0].type, TabBarEvent::CloseTab);
  EXPECT_EQ(host.WindowEvents()[0].data, 1);
  Click(newTabX, 15);
  EXPECT_EQ(host.WindowEvents().back().type, TabBarEvent::NewTab);
  EXPECT_EQ(host.WindowEvents().back().data, TabBarNewTabItemPosition);
}

TEST_F(TabBarTest, DragStartsPastFourPixelsAndReorders) {
  MakeBar(0, Names(5));
  Ready();
  Send(TabBarInput::LeftDown, 100, 15);   // the third tab
  // Exactly 4 pixels from the press is still a click; the fifth starts the drag. The threshold
  // keeps a shaky click from reordering tabs.
  Send(TabBarInput::MouseMove, 104, 15);
  EXPECT_EQ(bar->DraggedItem, nullptr);
  Send(TabBarInput::MouseMove, 105, 15);
  EXPECT_EQ(bar->DraggedItem, &Item(2));
  host.posted.clear();
  // Tabs start at 4, 43, 82, 121 and 160. The pointer at 150 is over the slot of index 3, so the
  // tab moves one place and a single event carries the new index.
  Send(TabBarInput::MouseMove, 150, 15);   // past the fourth tab's start, not the fifth's
  EXPECT_EQ(bar->MovedFlag, TabBarEvent::Moved);
  ASSERT_EQ(host.WindowEvents().size(), 1u);
  EXPECT_EQ(host.WindowEvents()[0].type, TabBarEvent::Moved);
  EXPECT_EQ(host.WindowEvents()[0].data, 3);
  EXPECT_EQ(TabBarIndexOf(*bar, bar->DraggedItem), 3);
  Send(TabBarInput::LeftUp, 150, 15);
  EXPECT_EQ(bar->DraggedItem, nullptr);
  // The selection is kept as a pointer to the item, so it travels with the tab.
  EXPECT_EQ(TabBarGetItemIndex(gadget, TabBarSelectedPosition), 3);
}

TEST_F(TabBarTest, DraggingBackMovesTheTabEarlier) {
  MakeBar(0, {"a1", "a2", "a3", "a4"});
  Ready();
  Send(TabBarInput::LeftDown, 90, 15);   // the fourth tab (26 pixels each, from 4, 29, 54, 79)
  // One move is enough to start the drag and to reorder: 40 lies between 29 and 54, which is index
  // 1.
  Send(TabBarInput::MouseMove, 40, 15);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"a1", "a4", "a2", "a3"}));
  EXPECT_EQ(host.WindowEvents().back().type, TabBarEvent::Moved);
  EXPECT_EQ(host.WindowEvents().back().data, 1);
}

TEST_F(TabBarTest, ControlClickTogglesAMultiSelection) {
  MakeBar(TabBarAttribute::MultiSelect, Names(3));
  Layout();
  Click(20, 15);
  Click(60, 15);
  // Control adds the third tab and makes it the head of the selection history, with the second tab
  // behind it. The next control click takes it out again and falls back along that history.
  Click(100, 15, true);
  EXPECT_TRUE(Item(1).Selected && Item(2).Selected);
  EXPECT_EQ(bar->SelectedItem, &Item(2));
  Click(100, 15, true);   // removing the selected tab selects the one before it
  EXPECT_FALSE(Item(2).Selected);
  EXPECT_EQ(bar->SelectedItem, &Item(1));
  Click(20, 15);          // a plain click selects one tab only
  EXPECT_FALSE(Item(1).Selected);
  EXPECT_EQ(bar->SelectedItem, &Item(0));
}

TEST_F(TabBarTest, ArrowsWheelAndScrollStepsStayInRange) {
  MakeBar(0, Names(20));
  host.width = 200;
  Layout();
  int64_t max = bar->MaxScrollPosition;
  ASSERT_GT(max, 3);
  Click(bar->ForwardArrowX, bar->ForwardArrowY);
  EXPECT_EQ(bar->ScrollPosition, 1);
  Click(bar->BackArrowX, bar->BackArrowY);
  EXPECT_EQ(bar->ScrollPosition, 0);
  TabBarInput wheel;
  // WheelDirection is -1, so a wheel value of -1 scrolls forward by one tab.
  wheel.kind = TabBarInput::Wheel, wheel.wheel = -1, wheel.x = 100, wheel.y = 15;
  TabBarHandleCanvasEvent(*bar, wheel);
  EXPECT_EQ(bar->ScrollPosition, 1);
  // Five steps more than the range holds; those beyond the end change nothing.
  for (int i = 0; i < int(max) + 5; i++) TabBarHandleOwnEvent(*bar, TabBarEvent::ScrollStep, TabBarForwardButton);
  EXPECT_EQ(bar->ScrollPosition, max);
  // A step without a direction may still arrive and must not move the bar.
  TabBarHandleOwnEvent(*bar, TabBarEvent::ScrollStep, 0);
  EXPECT_EQ(bar->ScrollPosition, max);
  // Holding an arrow hands the bar to the auto-repeat thread until the release.
  Send(TabBarInput::LeftDown, bar->BackArrowX, bar->BackArrowY);
  EXPECT_EQ(TabBarGlobals.HeldBar.load(), bar);
  EXPECT_EQ(TabBarGlobals.HeldDirection.load(), TabBarBackButton);
  // The release clears HeldBar wherever it happens; otherwise the auto-repeat thread would go on
  // scrolling. No such thread runs in this test.
  Send(TabBarInput::LeftUp, 100, 15);
  EXPECT_EQ(TabBarGlobals.HeldBar.load(), nullptr);
  EXPECT_EQ(bar->ScrollPosition, max);   // released off the arrow: no step
}

TEST_F(TabBarTest, ListButtonPostsOnRelease) {
  MakeBar(TabBarAttribute::ListButton, Names(2));
  Ready();
  Send(TabBarInput::LeftDown, bar->ListButtonX, bar->ListButtonY);
  EXPECT_TRUE(host.WindowEvents().empty());
  Send(TabBarInput::LeftUp, bar->ListButtonX, bar->ListButtonY);
  ASSERT_EQ(host.WindowEvents().size(), 1u);
  EXPECT_EQ(host.WindowEvents()[0].type, TabBarEvent::ListButton);
}

TEST_F(TabBarTest, AutoRepeatWaitsThenStepsUntilReleasedAndStops) {
  MakeBar(0);
  // The poster runs on the auto-repeat thread, so the list needs a lock of its own, apart from
  // RepeatMutex.
  std::mutex stepsMutex;
  std::vector<std::chrono::steady_clock::time_point> steps;
  TabBarStartAutoRepeatWith([&](int64_t, int64_t, int64_t direction) {
    std::lock_guard lock(stepsMutex);
    if (direction == TabBarForwardButton) steps.push_back(std::chrono::steady_clock::now());
  });
  auto start = std::chrono::steady_clock::now();
  {
    std::lock_guard lock(TabBarGlobals.RepeatMutex);
    // The direction is set before the bar, because the thread may look at the atomics without the
    // lock: once it sees a bar, the direction is valid too.
    TabBarGlobals.HeldDirection = TabBarForwardButton;
    TabBarGlobals.HeldBar = bar;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(720));
  {
    std::lock_guard lock(TabBarGlobals.RepeatMutex);
    TabBarGlobals.HeldBar = nullptr;
  }
  size_t atRelease;
  {
    std::lock_guard lock(stepsMutex);
    atRelease = steps.size();
  }
  // Longer than the gap between two steps, so that a step coming after the release would be
  // counted.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // Joins the thread, after which the list is read without the lock.
  TabBarStopAutoRepeat();
  ASSERT_GE(atRelease, 2u);
  // With a first wait of at least 250 ms and gaps of at least 140, steps at 250, 390, 530 and 670
  // are the most that 720 ms hold. The lower bound of 2 leaves room for a slow machine.
  EXPECT_LE(atRelease, 4u);
  EXPECT_EQ(steps.size(), atRelease);
  EXPECT_GE(steps[0] - start, std::chrono::milliseconds(250));
  EXPECT_GE(steps[1] - steps[0], std::chrono::milliseconds(140));
}

// --- In-place editing ---

class TabBarEditTest : public TabBarTest {
 protected:
  // Sends press, release, double click and release. The first press selects the tab and posts
  // Selected, so the record is emptied for the event checks that follow.
  void StartEditing() {
    MakeBar(TabBarAttribute::EditableTexts, {"abcd", "efgh"});
    Layout();
    Send(TabBarInput::LeftDown, 20, 15);
    Send(TabBarInput::LeftUp, 20, 15);
    Send(TabBarInput::LeftDoubleClick, 20, 15);
    Send(TabBarInput::LeftUp, 20, 15);
    host.posted.clear();
  }
  // Puts the caret after the first characters with a press on their boundary.
  void PlaceCaret(int64_t characters) {
    // Characters are 7 pixels wide, so one pixel past the boundary is nearest to it: for 2
    // characters that is TextX + 15.
    Send(TabBarInput::LeftDown, Item(0).TextX + 7 * characters + 1, 15);
    Send(TabBarInput::LeftUp, Item(0).TextX + 7 * characters + 1, 15);
  }
};

TEST_F(TabBarEditTest, DoubleClickSelectsTheWholeText) {
  StartEditing();
  EXPECT_EQ(bar->EditItem, &Item(0));
  EXPECT_EQ(bar->EditCaret, 0);
  // A positive length reaches to the right of the caret, so caret 0 with 4 covers all of "abcd".
  EXPECT_EQ(bar->EditSelection, 4);
}

TEST_F(TabBarEditTest, TypingReplacesTheSelection) {
  StartEditing();
  PlaceCaret(2);
  EXPECT_EQ(bar->EditCaret, 2);
  // 0xFF51 is Left. The caret value stays at 2 as the fixed end, and -2 marks the two characters
  // before it. Typing "x" replaces "ab" and leaves the caret behind the new letter, at 1.
  Key(0xFF51, true);
  Key(0xFF51, true);
  EXPECT_EQ(bar->EditSelection, -2);
  Type("x");
  EXPECT_EQ(Item(0).Text, "xcd");
  EXPECT_EQ(bar->EditCaret, 1);
  Key(0xFF0D);   // Return
  EXPECT_EQ(bar->EditItem, nullptr);
  ASSERT_EQ(host.WindowEvents().size(), 1u);
  EXPECT_EQ(host.WindowEvents()[0].type, TabBarEvent::TextEdited);
  EXPECT_EQ(host.WindowEvents()[0].data, 0);
}

TEST_F(TabBarEditTest, EscapeRestoresTheTextAndPostsNothing) {
  StartEditing();
  Type("z");
  EXPECT_EQ(Item(0).Text, "z");
  Key(0xFF1B);
  EXPECT_EQ(Item(0).Text, "abcd");
  // The shown text has to be restored with the full one, or the tab would still draw "z".
  EXPECT_EQ(Item(0).ShownText, "abcd");
  EXPECT_EQ(bar->EditItem, nullptr);
  EXPECT_TRUE(host.WindowEvents().empty());
}

TEST_F(TabBarEditTest, KeysMoveTheCaretAndEditTheText) {
  StartEditing();
  Key(0xFF57);                 // End leaves the selection: the 4 characters after the caret
  EXPECT_EQ(bar->EditCaret, 4);
  Key(0xFF51);                 // Left: no selection, caret 3
  Key(0xFF08);                 // BackSpace removes "c"
  EXPECT_EQ(Item(0).Text, "abd");
  Key(0xFF50);                 // Home
  Key(0xFFFF);                 // Delete removes "a"
  EXPECT_EQ(Item(0).Text, "bd");
  Key(0xFF53, true);           // Shift+Right selects "b"
  Key('C', false, true);
  EXPECT_EQ(host.clipboard, "b");
  // Right ends the selection at its far side, caret 1. Otherwise the paste would replace the
  // selected "b" with itself and the text would stay "bd".
  Key(0xFF53);
  Key('V', false, true);       // pastes at the caret
  EXPECT_EQ(Item(0).Text, "bbd");
  EXPECT_EQ(bar->EditCaret, 2);
  Key(0xFF08);
  Key(0xFF08);
  Key(0xFF08);
  Key(0xFF08);                 // nothing before the caret
  // Two of the four BackSpaces remove "b" and "b"; the other two find the caret at 0 and change
  // nothing.
  EXPECT_EQ(Item(0).Text, "d");
  Key(0xFF0D);
  EXPECT_EQ(host.WindowEvents().back().type, TabBarEvent::TextEdited);
}

TEST_F(TabBarEditTest, ReturnWithAnUnchangedTextPostsNothing) {
  StartEditing();
  Type("q");
  // BackSpace empties the text, which must not end the editing. What counts at Return is the
  // comparison with the text from the start of the edit, not whether keys were typed.
  Key(0xFF08);
  Type("abcd");
  Key(0xFF0D);
  EXPECT_EQ(Item(0).Text, "abcd");
  EXPECT_TRUE(host.WindowEvents().empty());
}

TEST_F(TabBarEditTest, PressElsewhereOrFocusLossCommits) {
  StartEditing();
  Type("new");
  // 300 lies past both tabs. The press ends the edit and keeps the new text, so TextEdited is
  // posted as it is for Return.
  Send(TabBarInput::LeftDown, 300, 15);
  EXPECT_EQ(bar->EditItem, nullptr);
  EXPECT_EQ(host.WindowEvents().back().type, TabBarEvent::TextEdited);
}

// --- Drawing ---

TEST_F(TabBarTest, FaceGradientFollowsTheState) {
  uint32_t back = 0xFF204080;
  using Stops = TabBarHost::GradientStops;
  // The selected delta first lifts 204080 by 0x10 per channel to 305090, the middle stop; the ends
  // are 0x10 brighter and darker, so the lower end is the back colour again. A normal tab runs
  // from 0x20 above its back colour to 0x20 below.
  EXPECT_EQ(TabBarFaceStops(back, TabBarStateSelected),
            (Stops{{0.0, 0xFF4060A0}, {0.5, 0xFF305090}, {1.0, 0xFF204080}}));
  EXPECT_EQ(TabBarFaceStops(back, TabBarStateNormal),
            (Stops{{0.0, 0xFF4060A0}, {0.5, back}, {0.6, 0xFF103070}, {1.0, 0xFF001050}}));
  Stops dragged = TabBarFaceStops(back, TabBarStateDragged);
  for (const auto& stop : dragged) EXPECT_EQ(stop.second >> 24, 0xC0u);
  // Channels stop at their limits instead of carrying into the next one: F0 + 20 gives FF, and 10
  // - 30 gives 00. The colour's own alpha is kept.
  EXPECT_EQ(BrightenColor(0xFFF0F0F0, 0xFF202020), 0xFFFFFFFFu);
  EXPECT_EQ(DarkenColor(0x80101010, 0xFF303030), 0x80000000u);
}

TEST_F(TabBarTest, SelectedTabIsDrawnOverTheBaseLineAndItsNeighbours) {
  MakeBar(TabBarAttribute::BaseLine, Names(3));
  TabBarSetState(gadget, 1);
  Layout();
  host.drawn.clear();
  TabBarDraw(*bar);
  // Unselected faces go from last to first, so an earlier tab covers the pixel it shares with the
  // next. Then come the base line in the canvas's last row and the selected tab, which breaks the
  // line and overlaps both neighbours; its face starts at 43 - 2 = 41.
  EXPECT_EQ(host.drawn, (std::vector<std::string>{"fill", "face 82", "face 4", "box 0 26 400 1", "face 41"}));
}

TEST_F(TabBarTest, EditCaretIsAOnePixelInversion) {
  MakeBar(TabBarAttribute::EditableTexts, {"abcd"});
  Layout();
  // Edit state is set by hand, with no selection. The inverted box is then the caret alone: two
  // characters are 14 pixels, and it covers the pixel just before that boundary.
  bar->EditItem = &Item(0);
  bar->EditCaret = 2;
  Layout();
  host.drawn.clear();
  TabBarDraw(*bar);
  EXPECT_EQ(host.drawn.back(), "caret " + std::to_string(Item(0).TextX + 14 - 1) + " 1");
}

}  // namespace
