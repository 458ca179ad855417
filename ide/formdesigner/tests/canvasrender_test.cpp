// The design canvas drawn offscreen and probed by pixel: the window frame and
// heights of each skin, the grid, selection handles and outlines, every gadget
// kind inside its rectangle, the check box's image, children of holders (panel
// tabs, scroll areas, hidden and damaged parents), the bars' stored positions
// and the menu's drop-downs with their slots.
#include "ide/formcode/formcode.h"
#include "ide/formdesigner/canvas.h"
#include "ide/formdesigner/propertygrid.h"
#include "grid/grid.h"

#include "platform/gui/images.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c) { return out << "(" << c.r << "," << c.g << "," << c.b << ")"; }
constexpr Rgb Black{0, 0, 0}, White{255, 255, 255}, Outside{150, 150, 150};

struct Look {
  int skin, version;
};
std::ostream& operator<<(std::ostream& out, const Look& l) { return out << "skin " << l.skin << "/" << l.version; }
constexpr Look Looks[] = {{4, 7}, {1, 7}, {1, 8}, {2, 7}};

class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FormCreateCanvasPictures();
    FormWindows.clear();
    PropertyMenuItem = PropertyToolbarItem = PropertyStatusField = -1;
    FormGadgetPreview = {};
    UseLook({2, 7});
    window_ = &FormNewWindow();
    window_->width = 300, window_->height = 200;
  }
  void UseLook(Look look, bool grid = false, int64_t gridSize = 10) {
    FormSetCanvasPreferences(look.skin, look.version, grid, gridSize);
  }
  FormGadget& Add(int64_t kind, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t parent = 0) {
    FormGadget& g = window_->gadgets.emplace_back();
    g.id = int64_t(window_->gadgets.size()), g.type = kind, g.parent = parent;
    g.x1 = x1, g.y1 = y1, g.x2 = x2, g.y2 = y2;
    return g;
  }
  void Draw() {
    FormResizeCanvasImage(700, 500);
    FormPaintWindow();
  }
  Rgb At(int64_t x, int64_t y) {
    uint32_t p = pl::GetImagePixel(FormCanvasImage, int(x), int(y));
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
  }
  // Canvas position of a client point.
  int64_t Cx(int64_t x) { return x + FormBorderWidth + 10 - window_->scrollx; }
  int64_t Cy(int64_t y) { return y + FormTitleHeight + FormMenuHeight + FormToolbarHeight + 10 - window_->scrolly; }
  // Every pixel of the canvas, to compare one drawing with another.
  std::vector<Rgb> Snapshot() {
    std::vector<Rgb> all;
    for (int y = 0; y < 500; ++y)
      for (int x = 0; x < 700; ++x) all.push_back(At(x, y));
    return all;
  }

  FormWindow* window_ = nullptr;
};

TEST_F(CanvasTest, HeightsFollowSkinAndBars) {
  struct Row {
    Look look;
    int64_t flags, border, title;
  };
  int64_t titleBar = FormConstantValue("#TQ_Window_SystemMenu");
  for (Row row : {Row{{4, 7}, titleBar, 0, 22}, {{1, 7}, titleBar, 8, 29}, {{2, 7}, titleBar, 0, 28},
                  {{1, 8}, 0, 8, 8}, {{4, 7}, 0, 0, 0}, {{2, 7}, 0, 0, 0}}) {
    UseLook(row.look);
    window_->flags = row.flags;
    window_->menupresent = window_->toolbarpresent = window_->statusbarpresent = true;   // flagged, but empty
    Draw();
    EXPECT_EQ(FormBorderWidth, row.border) << row.look;
    EXPECT_EQ(FormTitleHeight, row.title) << row.look;
    EXPECT_EQ(FormMenuHeight, row.look.skin == 4 ? 23 : 22) << row.look;
    EXPECT_EQ(FormToolbarHeight, row.look.skin == 4 ? 24 : 22) << row.look;
    EXPECT_EQ(FormStatusBarHeight, row.look.skin == 4 ? 24 : 23) << row.look;
  }
  window_->menupresent = window_->toolbarpresent = window_->statusbarpresent = false;
  Draw();
  EXPECT_EQ(FormMenuHeight + FormToolbarHeight + FormStatusBarHeight, 0);
}

TEST_F(CanvasTest, FrameGridAndSelectionHandles) {
  for (Look look : Looks) {
    UseLook(look, true, 10);
    window_->gadgets.clear();
    FormGadget& button = Add(FormKindButton, 40, 30, 120, 55);
    button.selected = true;
    Draw();
    EXPECT_EQ(At(650, 450), Outside) << look;
    // Dots at every grid step from the client origin, none between them.
    EXPECT_EQ(At(Cx(200), Cy(100)), (Rgb{30, 30, 30})) << look;
    EXPECT_EQ(At(Cx(290), Cy(150)), (Rgb{30, 30, 30})) << look;
    EXPECT_NE(At(Cx(205), Cy(100)), (Rgb{30, 30, 30})) << look;
    EXPECT_NE(At(Cx(200), Cy(104)), (Rgb{30, 30, 30})) << look;
    // Black outline and eight handles (black 8 x 8 around a white 6 x 6).
    int64_t l = Cx(40), t = Cy(30), r = Cx(120), b = Cy(55);
    for (auto [x, y] : {std::pair{l, t}, {r, t}, {l, b}, {r, b}, {(l + r) / 2, t}, {(l + r) / 2, b}, {l, (t + b) / 2},
                        {r, (t + b) / 2}}) {
      EXPECT_EQ(At(x - 4, y - 4), Black) << look << " handle " << x << "," << y;
      EXPECT_EQ(At(x + 3, y + 3), Black) << look;
      EXPECT_EQ(At(x - 3, y - 3), White) << look;
      EXPECT_EQ(At(x + 2, y + 2), White) << look;
    }
    EXPECT_EQ(At(l + 20, t), Black) << look;
    EXPECT_EQ(At(l, t + 8), Black) << look;
  }
  // Without the Grid preference no dots; a grid size below 1 draws at every pixel.
  UseLook({2, 7}, false);
  window_->gadgets.clear();
  Draw();
  EXPECT_NE(At(Cx(200), Cy(100)), (Rgb{30, 30, 30}));
  UseLook({2, 7}, true, 0);
  EXPECT_EQ(FormCanvasSettings.gridsize, 1);
  Draw();
  EXPECT_EQ(At(Cx(201), Cy(103)), (Rgb{30, 30, 30}));
}

// Every kind draws something inside its rectangle and nothing outside it, in
// every look (a splitter's separator is the window's colour in skin 2).
TEST_F(CanvasTest, EveryKindDrawsInsideItsRectangle) {
  for (Look look : Looks) {
    UseLook(look);
    window_->gadgets.clear();
    Draw();
    std::vector<Rgb> empty = Snapshot();
    for (int64_t kind = FormKindButton; kind <= FormKindSplitter; ++kind) {
      if (kind == FormKindSplitter && look.skin == 2) continue;
      window_->gadgets.clear();
      FormGadget& g = Add(kind, 50, 40, 190, 130);
      if (kind == FormKindSplitter) g.flags = FormConstantValue("#TQ_Splitter_Vertical") | FormConstantValue("#TQ_Splitter_Separator");
      if (kind == FormKindContainer) g.flags = FormConstantValue("#TQ_Container_Single");   // no border: the window's grey
      g.state = 40;
      Draw();
      int64_t inside = 0, outside = 0;
      for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 700; ++x) {
          if (At(x, y) == empty[size_t(y) * 700 + x]) continue;
          bool in = x >= Cx(50) && x < Cx(190) && y >= Cy(40) && y < Cy(130);
          (in ? inside : outside)++;
        }
      EXPECT_GT(inside, 0) << look << " kind " << kind;
      EXPECT_EQ(outside, 0) << look << " kind " << kind;
    }
  }
}

TEST_F(CanvasTest, CheckBoxImageSitsAtTheLeftCentred) {
  struct Row {
    Look look;
    int unchecked, checked;
  };
  for (Row row : {Row{{4, 7}, 131, 132}, {{1, 7}, 147, 148}, {{1, 8}, 156, 157}, {{2, 7}, 147, 148}}) {
    UseLook(row.look);
    for (bool on : {false, true}) {
      window_->gadgets.clear();
      FormGadget& box = Add(FormKindCheckBox, 20, 20, 150, 50);
      box.state = on;
      Draw();
      int picture = FormPicture(on ? row.checked : row.unchecked);
      int iw = pl::ImageWidth(picture), ih = pl::ImageHeight(picture), y0 = (30 - ih) / 2;
      int opaque = 0;
      for (int y = 0; y < ih; ++y)
        for (int x = 0; x < iw; ++x) {
          uint32_t p = pl::GetImagePixel(picture, x, y);
          if ((p >> 24) != 0xFF) continue;
          ++opaque;
          EXPECT_EQ(At(Cx(20) + x, Cy(20) + y0 + y), (Rgb{int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)}))
              << row.look << " " << on << " at " << x << "," << y;
        }
      EXPECT_GT(opaque, 20) << row.look;
    }
  }
}

TEST_F(CanvasTest, ChildrenOfHoldersAreShiftedClippedOrHidden) {
  UseLook({2, 7});
  Draw();
  std::vector<Rgb> empty = Snapshot();
  auto changed = [&](int64_t x, int64_t y) { return !(At(Cx(x), Cy(y)) == empty[size_t(Cy(y)) * 700 + size_t(Cx(x))]); };

  // A container's child shows only inside it.
  FormGadget& box = Add(FormKindContainer, 10, 10, 110, 60);
  box.flags = FormConstantValue("#TQ_Container_Flat");
  Add(FormKindButton, 50, 20, 200, 45, box.id);
  Draw();
  EXPECT_EQ(At(Cx(10 + 50 + 5), Cy(10 + 20)), (Rgb{220, 220, 220}));   // the button's rim, shifted by the container
  EXPECT_FALSE(changed(170, 40));                                // the part beyond the container
  window_->gadgets[0].hidden = true;
  Draw();
  EXPECT_FALSE(changed(65, 42));

  // A panel shows the children of its current tab only, below the tab row.
  window_->gadgets.clear();
  FormGadget& panel = Add(FormKindPanel, 10, 10, 210, 150);
  panel.items = {{"One", 0, 0}, {"Two", 0, 0}};
  FormGadget& onTwo = Add(FormKindContainer, 0, 0, 40, 40, panel.id);
  onTwo.parentitem = 1, onTwo.backcolor = 0x0000FF;   // red
  Draw();
  EXPECT_NE(At(Cx(30), Cy(10 + FormSkin.paneltabheight + 20)), (Rgb{255, 0, 0}));
  window_->gadgets[0].currentitem = 1;
  Draw();
  EXPECT_EQ(At(Cx(30), Cy(10 + FormSkin.paneltabheight + 20)), (Rgb{255, 0, 0}));

  // A scroll area shifts its children by its scroll position and clips them
  // 18 pixels short of its right and bottom edges.
  window_->gadgets.clear();
  FormGadget& area = Add(FormKindScrollArea, 10, 10, 110, 110);
  area.min = area.max = 400, area.scrollx = 5, area.scrolly = 5;
  FormGadget& inner = Add(FormKindContainer, 20, 20, 300, 300, area.id);
  inner.backcolor = 0x0000FF;
  Draw();
  EXPECT_EQ(At(Cx(10 + 16), Cy(10 + 16)), (Rgb{255, 0, 0}));
  EXPECT_NE(At(Cx(10 + 14), Cy(10 + 20)), (Rgb{255, 0, 0}));
  EXPECT_EQ(At(Cx(110 - 19), Cy(50)), (Rgb{255, 0, 0}));
  EXPECT_NE(At(Cx(110 - 17), Cy(50)), (Rgb{255, 0, 0}));
  EXPECT_NE(At(Cx(50), Cy(110 - 17)), (Rgb{255, 0, 0}));

  // An unknown parent counts as none; a parent cycle ends the walk.
  window_->gadgets.clear();
  FormGadget& lost = Add(FormKindContainer, 10, 10, 50, 50, 99);
  lost.backcolor = 0x0000FF;
  FormGadget& a = Add(FormKindContainer, 100, 10, 150, 50, 3);
  Add(FormKindContainer, 0, 0, 20, 20, a.id);
  Draw();
  EXPECT_EQ(At(Cx(30), Cy(30)), (Rgb{255, 0, 0}));
}

TEST_F(CanvasTest, SplitterChildShowsBlueOutlineWithoutHandles) {
  UseLook({2, 7});
  FormGadget& left = Add(FormKindContainer, 20, 20, 100, 100);
  left.selected = true, left.splitter = 3;
  Add(FormKindContainer, 110, 20, 200, 100).splitter = 3;
  FormGadget& split = Add(FormKindSplitter, 20, 20, 200, 100);
  split.gadget1 = 1, split.gadget2 = 2, split.state = 80;
  split.flags = FormConstantValue("#TQ_Splitter_Vertical");
  Draw();
  EXPECT_EQ(At(Cx(21) + 10, Cy(21)), (Rgb{108, 121, 230}));
  EXPECT_NE(At(Cx(20) - 4, Cy(20) - 4), Black);
}

TEST_F(CanvasTest, ToolbarAndStatusBarStorePositions) {
  UseLook({2, 7});
  window_->width = 400;
  window_->toolbar = {FormToolbar{}, FormToolbar{}, FormToolbar{}};
  window_->toolbar[1].separator = true;
  // A negative width other than -1 shares the rest as -1 does.
  window_->statusbar = {FormStatusbar{}, FormStatusbar{}, FormStatusbar{}};
  window_->statusbar[0].width = 50, window_->statusbar[1].width = -1, window_->statusbar[2].width = -5;
  window_->statusbar[2].progressbar = true;
  PropertyToolbarItem = 2;
  Draw();
  const auto& bar = window_->toolbar;
  EXPECT_EQ(bar[0].x1, 23);
  EXPECT_EQ(bar[0].x2, 39);
  EXPECT_EQ(bar[1].x1, 45);
  EXPECT_EQ(bar[1].x2, 55);
  EXPECT_EQ(bar[2].x1, 55);
  EXPECT_EQ(window_->toolbaraddx, 77);
  EXPECT_EQ(bar[0].y, FormTitleHeight + 13);
  EXPECT_EQ(At(bar[2].x1 - 1, bar[2].y + 5), Black);   // the selected button is framed
  const auto& fields = window_->statusbar;
  int64_t shared = (400 - 50 - 14) / 2;
  EXPECT_EQ(fields[0].x1, 25);
  EXPECT_EQ(fields[1].x1, 75);
  EXPECT_EQ(fields[2].x1, 75 + shared);
  EXPECT_EQ(fields[2].x2, 75 + 2 * shared);
  EXPECT_EQ(window_->statusbaraddx, 75 + 2 * shared);
  EXPECT_EQ(fields[0].y, FormTitleHeight + 200 - 23 + 10);
  EXPECT_EQ(At(fields[2].x1 + 3, fields[2].y + 10), (Rgb{134, 206, 244}));   // half-full progress bar
}

TEST_F(CanvasTest, OpenSubmenuShowsEveryDropDownWithItsSlot) {
  UseLook({2, 7});
  auto item = [](int level, const char* text) {
    FormMenu m;
    m.level = level, m.item = text;
    return m;
  };
  window_->menus = {item(0, "File"), item(1, "Open"), item(1, "Recent"), item(2, "A"), item(2, "B"),
                    item(1, "Quit"), item(0, "Edit"), item(1, "Cut")};
  PropertyMenuItem = 3;   // A, inside File > Recent
  Draw();
  const auto& m = window_->menus;
  const auto& slots = window_->menuslots;
  ASSERT_EQ(slots.size(), 3u);
  EXPECT_EQ(slots[0].level, 1);
  EXPECT_EQ(slots[1].level, 2);
  EXPECT_EQ(slots[2].level, 3);
  EXPECT_EQ(slots[0].menu, 5u);   // after Quit, the end of File's menu
  EXPECT_EQ(slots[1].menu, 4u);   // after B
  EXPECT_EQ(slots[2].menu, 3u);   // A has no items of its own
  EXPECT_EQ(m[0].x1, 25 - window_->scrollx);
  EXPECT_EQ(m[6].x1, m[0].x2);
  EXPECT_EQ(slots[0].x1, m[0].x1);
  EXPECT_EQ(m[1].y1, m[0].y1 + FormMenuHeight - 2);
  EXPECT_EQ(slots[1].x1, slots[0].x2);
  EXPECT_EQ(m[3].y1, m[2].y1);
  EXPECT_EQ(slots[2].x1, slots[1].x2);
  EXPECT_GE(slots[2].x2 - slots[2].x1, 100);
  EXPECT_EQ(slots[0].y1, m[5].y2);
  EXPECT_EQ(m[7].x1 + m[7].y1 + m[7].x2 + m[7].y2, 0);   // Cut's menu is closed
  EXPECT_EQ(At(slots[0].x1, slots[0].y2 - 1), (Rgb{200, 200, 200}));
  EXPECT_EQ(At(m[3].x1 + 50, m[3].y1), Black);   // the shown item is framed
  EXPECT_EQ(window_->menuaddx, m[6].x2);

  // A separator shown in a drop-down opens nothing below it.
  window_->menus[1].separator = true;
  PropertyMenuItem = 1;
  Draw();
  EXPECT_EQ(window_->menuslots.size(), 1u);

  // In skin 4 the menu bar stays at the top of the canvas when scrolled.
  UseLook({4, 7});
  window_->scrollx = 30, window_->scrolly = 20;
  Draw();
  EXPECT_EQ(window_->menus[0].x1, 20);
  EXPECT_EQ(window_->menus[0].y1, 4);
}

TEST_F(CanvasTest, PreviewIsDrawnUnclippedWhilePositive) {
  UseLook({2, 7});
  FormGadgetPreview = {true, 250, 150, 400, 190, FormKindContainer};
  Draw();
  EXPECT_EQ(At(Cx(250), Cy(150)), Black);
  EXPECT_EQ(At(Cx(350), Cy(170)), (Rgb{237, 237, 237}));   // beyond the window's 300 pixels
  FormGadgetPreview.x2 = 250;
  Draw();
  EXPECT_NE(At(Cx(350), Cy(170)), (Rgb{237, 237, 237}));
}

TEST_F(CanvasTest, FontCacheKeysCarryEveryStyle) {
  FormGadget& g = Add(FormKindButton, 10, 10, 100, 40);
  g.fontname = "Sans", g.fontsize = 13;
  g.fontflags = FormConstantValue("#TQ_Font_Bold") | FormConstantValue("#TQ_Font_Underline");
  FormGadget& plain = Add(FormKindButton, 10, 50, 100, 80);
  plain.fontname = "Sans", plain.fontsize = 13;
  Draw();
  EXPECT_EQ(GridFontMap.count("Sans13BU"), 1u);
  EXPECT_EQ(GridFontMap.count("Sans13"), 1u);
  EXPECT_NE(GridFontMap["Sans13BU"].font, GridFontMap["Sans13"].font);
}

// A relative image path names a file beside the form's file, whatever the
// working folder: two forms in two folders each show their own "pics/a.png".
TEST_F(CanvasTest, RelativeImagesAreTheFormFoldersOwn) {
  namespace fs = std::filesystem;
  fs::path root = fs::path(testing::TempDir()) / "relative-images";
  auto form = [&](const std::string& folder, uint32_t color) {
    fs::create_directories(root / folder / "pics");
    int picture = pl::CreateImage(-1, 20, 20, color);
    EXPECT_TRUE(pl::SaveImagePng(picture, (root / folder / "pics" / "a.png").string()));
    pl::FreeImage(picture);
    return (root / folder / "form.mwf").string();
  };
  FormGadget& g = Add(FormKindImage, 10, 10, 50, 50);
  g.image = FormAddImage(*window_, "pics/a.png").key;
  for (auto [folder, color] : {std::pair{"red", Rgb{255, 0, 0}}, std::pair{"blue", Rgb{0, 0, 255}}}) {
    window_->file = form(folder, 0xFF000000 | uint32_t(color.r) << 16 | uint32_t(color.b));
    Draw();
    EXPECT_EQ(At(Cx(30), Cy(30)), color) << folder;
  }
  fs::remove_all(root);
}

// The form files of the form code's tests, drawn in every look through the
// same path the render hook takes.
TEST_F(CanvasTest, FormFilesRenderToPng) {
  std::string folder = FORMCODE_TESTDATA "/";
  std::string cwd = std::filesystem::current_path();
  for (Look look : Looks) {
    UseLook(look, true);
    FormWindows.clear();
    FormWindow& window = FormNewWindow();
    FormParseResult parsed = ParseFormFile(window, folder + "every-kind.mwf");
    std::filesystem::current_path(cwd);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    int64_t w, h;
    FormCanvasExtent(window, w, h);
    FormResizeCanvasImage(int(w), int(h));
    FormPaintWindow();
    std::string png = testing::TempDir() + "/every-kind.png";
    ASSERT_TRUE(pl::SaveImagePng(FormCanvasImage, png));
    int loaded = pl::LoadImage(-1, png);
    std::filesystem::remove(png);
    ASSERT_NE(loaded, -1);
    EXPECT_EQ(pl::ImageWidth(loaded), w);
    pl::FreeImage(loaded);
  }
}

}  // namespace
