// Tab bar records and operations: the program-wide globals, the registry of bars
// by gadget number, positions, adding and removing tabs, the selection and its
// history, attributes, colours and item images. Bars are never freed.
#include <algorithm>
#include <map>
#include <memory>

#include "tabbar_private.h"

// Shared by all bars. CreateTabBarRecord copies the font, colours and default lengths into a bar,
// so changing those later does not reach existing bars; sizes such as CloseSize are read here at
// each use.
TabBarGlobalsRecord TabBarGlobals;

namespace {

// Null until SetTabBarHost is called, and BarHost does not check, so the host has to be set before
// a bar is created or used.
TabBarHost* host = nullptr;
std::map<int64_t, TabBar*> barsByGadget;            // the latest bar of each gadget number
// Held through unique_ptr so that a bar keeps its address when the vector grows.
std::vector<std::unique_ptr<TabBar>> allBars;       // every bar ever made; HeldBar may point at any

constexpr uint32_t Opaque = 0xFF000000;

// Rounds halves up, for sizes of 0 and more: 5 at 1.5 is 7.5 and gives 8, at 1.25 it is 6.25 and
// gives 6.
int64_t Scaled(double scale, int64_t pixels) { return int64_t(pixels * scale + 0.5); }

// The bar's attributes must be final at this point, since the image is prepared for the bar's
// current direction. The colours are copies, so a later change of theme colours leaves the item as
// it is.
void FillNewItem(TabBar& bar, TabBarItem& item, const std::string& text, int64_t image, int64_t data) {
  item.Text = item.ShownText = text;
  TabBarStoreItemImage(bar, item, image);
  item.Data = data;
  item.FrontColor = TabBarGlobals.TextColor | Opaque;
  item.BackColor = TabBarGlobals.FaceColor | Opaque;
}

// ShownText can be a shortened form of Text. Going back to the full text lets the layout start
// afresh when shortening is switched off or the length limit changes.
void ResetShownTexts(TabBar& bar) {
  for (TabBarItem& item : bar.Items) item.ShownText = item.Text;
}

}  // namespace

TabBarHost& BarHost() { return *host; }
void SetTabBarHost(TabBarHost* newHost) { host = newHost; }

// Has to run before the first bar is created, because the corner radius is copied into each
// record. At a scale of 1.5 the close button becomes 13 * 1.5 = 19.5, rounded to 20.
void TabBarInitGlobals(double scaleX, double scaleY) {
  TabBarGlobalsRecord& g = TabBarGlobals;
  g.PaddingAlong = Scaled(scaleX, 6);
  g.PaddingAcross = Scaled(scaleX, 5);
  g.ButtonGap = Scaled(scaleX, 3);
  g.CloseSize = Scaled(scaleX, 13);
  g.CheckSize = Scaled(scaleX, 10);
  g.ImageSize = Scaled(scaleX, 16);
  g.GlyphSize = Scaled(scaleX, 5);
  g.ArrowLength = Scaled(scaleX, 12);
  g.ArrowBreadth = Scaled(scaleY, 18);
  g.DefaultCornerRadius = Scaled(scaleX, 3);
}

TabBar& CreateTabBarRecord(int64_t gadget, int64_t window, int64_t attributes) {
  const TabBarGlobalsRecord& g = TabBarGlobals;
  allBars.push_back(std::make_unique<TabBar>());
  TabBar& bar = *allBars.back();
  bar.Gadget = gadget;
  bar.Window = window;
  bar.Attributes = attributes;
  bar.FontID = g.DefaultFont;
  bar.NewTabItem.FrontColor = g.TextColor | Opaque;
  bar.NewTabItem.BackColor = g.FaceColor | Opaque;
  bar.CornerRadius = g.DefaultCornerRadius;
  bar.MinTabLength = g.DefaultMinTabLength;
  bar.MaxTabLength = g.DefaultMaxTabLength;
  bar.TextAlignment = g.DefaultTextAlignment;
  bar.EventItem = -1;
  // A gadget number used again now leads to the new bar; the earlier record stays in allBars, but
  // can no longer be found by number.
  barsByGadget[gadget] = &bar;
  return bar;
}

TabBar* TabBarOfGadget(int64_t gadget) {
  auto found = barsByGadget.find(gadget);
  return found == barsByGadget.end() ? nullptr : found->second;
}

// Compares addresses only and never reads through the pointer. Gives -1 for null, for the new-tab
// item and for a tab that is gone.
int64_t TabBarIndexOf(const TabBar& bar, const TabBarItem* item) {
  int64_t index = 0;
  for (const TabBarItem& each : bar.Items) {
    if (&each == item) return index;
    index++;
  }
  return -1;
}

// Walked from the nearer end: the tab of a file just opened is the last one.
TabBarItem* TabBarItemAtIndex(TabBar& bar, int64_t index) {
  int64_t count = int64_t(bar.Items.size());
  if (index < 0 || index >= count) return nullptr;
  if (index < count / 2) return &*std::next(bar.Items.begin(), index);
  // With 10 tabs, index 9 is one step back from the end and index 3 is three steps from the
  // beginning.
  return &*std::prev(bar.Items.end(), count - index);
}

// Reads the item's own attributes, not the bar's, so tabs of one bar may differ.
bool TabBarShowsClose(const TabBarItem& item) {
  return (item.Attributes & TabBarAttribute::CloseButtons) || ((item.Attributes & TabBarAttribute::CloseOnSelected) && item.Selected);
}

// Resolves a position to a tab or to null. An item pointer is only searched for by address, so an
// outdated one gives null instead of being followed.
TabBarItem* TabBarItemAt(TabBar& bar, TabBarPosition position) {
  if (position.Item) {
    for (TabBarItem& item : bar.Items)
      if (&item == position.Item) return &item;
    return nullptr;
  }
  switch (position.Value) {
    // The check stops the function from calling itself forever if EventItem held the event
    // position itself.
    case TabBarEventPosition: return bar.EventItem == TabBarEventPosition ? nullptr : TabBarItemAt(bar, bar.EventItem);
    case TabBarSelectedPosition: return bar.SelectedItem;
    case TabBarNoItem: return nullptr;
    case TabBarNewTabItemPosition: return &bar.NewTabItem;
    default: return TabBarItemAtIndex(bar, position.Value);
  }
}

// Any number of changes share one request: adding 50 tabs in a row posts a single redraw while the
// flag is set.
void TabBarPostRedraw(TabBar& bar) {
  if (bar.RedrawPending) return;
  bar.RedrawPending = 1;
  BarHost().PostEvent(bar.Window, bar.Gadget, TabBarEvent::RedrawRequest, -1);
}

// Inserts in front of the tab at the position, or at the end if the position leads to no tab in
// Items. For the new-tab position no tab is added; the button is switched on and filled in.
// Returns -1 for an unknown gadget.
int64_t TabBarAddItem(int64_t gadget, TabBarPosition position, const std::string& text, int64_t image, int64_t data) {
  TabBar* bar = TabBarOfGadget(gadget);
  if (!bar) return -1;
  int64_t result = position.Value;
  if (!position.Item && position.Value == TabBarNewTabItemPosition) {
    bar->Attributes |= TabBarAttribute::NewTabButton;
    FillNewItem(*bar, bar->NewTabItem, text, image, data);
  } else {
    TabBarItem* before = TabBarItemAt(*bar, position);
    // The event position can lead to the new-tab item, which is not in Items; the tab then goes to
    // the end.
    if (before == &bar->NewTabItem) before = nullptr;
    auto where = bar->Items.end();
    if (before) {
      where = std::find_if(bar->Items.begin(), bar->Items.end(), [&](TabBarItem& item) { return &item == before; });
    } else {
      result = int64_t(bar->Items.size());
    }
    TabBarItem& item = *bar->Items.emplace(where);
    // The item gets its own copy of the attributes, which TabBarSetAttribute updates only when
    // asked to apply to items.
    item.Attributes = bar->Attributes;
    FillNewItem(*bar, item, text, image, data);
    if (position.Item) result = TabBarIndexOf(*bar, &item);
  }
  TabBarPostRedraw(*bar);
  return result;
}

void TabBarRemoveItem(int64_t gadget, TabBarPosition position) {
  TabBar* bar = TabBarOfGadget(gadget);
  if (!bar) return;
  TabBarItem* item = TabBarItemAt(*bar, position);
  // The new-tab item is part of the bar and cannot be erased, so removing it just hides the
  // button.
  if (item == &bar->NewTabItem) bar->Attributes &= ~int64_t(TabBarAttribute::NewTabButton);
  else if (item) TabBarForgetItem(*bar, item);
  TabBarPostRedraw(*bar);
}

namespace {

// Without multiple selection only the selected tab carries the mark.
void ClearSelectionMarks(TabBar& bar) {
  if (bar.Attributes & TabBarAttribute::MultiSelect) {
    for (TabBarItem& item : bar.Items) item.Selected = 0;
  } else if (bar.SelectedItem) {
    bar.SelectedItem->Selected = 0;
  }
}

}  // namespace

// Passing null clears the selection. Each newly selected tab remembers the one before it, which
// forms the history that TabBarDeselectItem goes back through.
void TabBarSelectItem(TabBar& bar, TabBarItem* item) {
  if (!(bar.Attributes & TabBarAttribute::MultiSelect)) ClearSelectionMarks(bar);
  if (item) {
    item->Selected = 1;
    // Selecting the same tab again must not make it its own predecessor, or the history would end
    // in a loop.
    if (item != bar.SelectedItem) item->PreviousSelected = bar.SelectedItem;
    bar.RevealSelected = 1;
  }
  bar.SelectedItem = item;
}

// Takes the item out of the history and, if it was the selected tab, goes back to its predecessor.
// If A, B and C were selected in that order, taking out B makes A the predecessor of C. The item
// must not be null.
void TabBarDeselectItem(TabBar& bar, TabBarItem* item) {
  item->Selected = 0;
  for (TabBarItem& each : bar.Items) {
    if (each.PreviousSelected != item) continue;
    // Two tabs selected in turn point at each other. When A goes, B would inherit itself as
    // predecessor, so it gets none.
    each.PreviousSelected = item->PreviousSelected == &each ? nullptr : item->PreviousSelected;
  }
  if (item == bar.SelectedItem) {
    bar.SelectedItem = item->PreviousSelected;
    if (bar.SelectedItem) bar.SelectedItem->Selected = 1;
  }
}

// The item must be in Items, as the iterator found here is erased unchecked; TabBarRemoveItem
// makes sure of that. All steps that read the item or its neighbours come before the erase.
void TabBarForgetItem(TabBar& bar, TabBarItem* item) {
  for (TabBarItem** reference : {&bar.HoverItem, &bar.HoverClose, &bar.HoverCheck, &bar.PressedItem, &bar.PressedClose,
                                 &bar.PressedCheck, &bar.DraggedItem, &bar.DragCandidate, &bar.EditItem})
    if (*reference == item) *reference = nullptr;
  TabBarFreeItemImages(*item);
  auto it = std::find_if(bar.Items.begin(), bar.Items.end(), [&](TabBarItem& each) { return &each == item; });
  if (bar.SelectedItem) {
    TabBarDeselectItem(bar, item);
    // Reached when the history is used up: the next tab takes over, or the previous one if the
    // last tab goes. A bar without a selection skips all this and stays without one.
    if (!bar.SelectedItem) {
      auto next = std::next(it);
      TabBarItem* neighbour = next != bar.Items.end() ? &*next : it != bar.Items.begin() ? &*std::prev(it) : nullptr;
      if (neighbour) TabBarSelectItem(bar, neighbour);
    }
  }
  // No record may keep pointing at the item once it is gone.
  for (TabBarItem& each : bar.Items)
    if (each.PreviousSelected == item) each.PreviousSelected = nullptr;
  bar.Items.erase(it);
}

// Sets the selection from the program and, unlike a click, posts no Selected event. In a bar with
// multiple selection the marks of all tabs are taken off first, so the chosen tab is the only one
// left marked.
void TabBarSetState(int64_t gadget, TabBarPosition position) {
  TabBar* bar = TabBarOfGadget(gadget);
  if (!bar) return;
  ClearSelectionMarks(*bar);
  bool isSpecial = !position.Item;
  if (isSpecial && (position.Value == TabBarNoItem || position.Value == TabBarNewTabItemPosition)) {
    bar->SelectedItem = nullptr;
  } else if (isSpecial && position.Value == TabBarSelectedPosition) {
    // the selection stays as it is
  } else if (TabBarItem* item = TabBarItemAt(*bar, position); item && item != &bar->NewTabItem) {
    TabBarSelectItem(*bar, item);
  }
  TabBarPostRedraw(*bar);
}

void TabBarSetItemText(int64_t gadget, TabBarPosition position, const std::string& text) {
  TabBar* bar = TabBarOfGadget(gadget);
  if (!bar) return;
  if (TabBarItem* item = TabBarItemAt(*bar, position)) item->Text = item->ShownText = text;
  TabBarPostRedraw(*bar);
}

void TabBarSetItemImage(int64_t gadget, TabBarPosition position, int64_t image) {
  TabBar* bar = TabBarOfGadget(gadget);
  if (!bar) return;
  if (TabBarItem* item = TabBarItemAt(*bar, position)) TabBarStoreItemImage(*bar, *item, image);
  TabBarPostRedraw(*bar);
}

void TabBarSetItemColor(int64_t gadget, TabBarPosition position, int which, int64_t color) {
  TabBar* bar = TabBarOfGadget(gadget);
  TabBarItem* item = bar ? TabBarItemAt(*bar, position) : nullptr;
  if (!item) return;
  // Here -1 stands for the theme colour at the time of the call. Any other value is made opaque:
  // 0x0000FF is stored as 0xFF0000FF.
  if (which == 1) item->FrontColor = (color == -1 ? TabBarGlobals.TextColor : uint32_t(color)) | Opaque;
  else if (which == 2) item->BackColor = (color == -1 ? TabBarGlobals.FaceColor : uint32_t(color)) | Opaque;
  TabBarPostRedraw(*bar);
}

namespace {

// Bar and items hold separate copies of the bits. Without applyToItems only the bar's copy
// changes, which decides what new tabs start with.
void SetBit(TabBar& bar, int64_t bit, int64_t value, int64_t applyToItems) {
  auto apply = [&](int64_t& attributes) { attributes = value ? attributes | bit : attributes & ~bit; };
  apply(bar.Attributes);
  if (applyToItems)
    for (TabBarItem& item : bar.Items) apply(item.Attributes);
}

// Call it after the bar's attributes have changed, since TabBarPrepareItemImage reads the new
// direction from them.
void ReorientImages(TabBar& bar) {
  bar.Rows = 0;   // the next layout resizes the canvas and tells the window
  for (TabBarItem& item : bar.Items)
    if (item.Image) TabBarPrepareItemImage(bar, item);
  if (bar.NewTabItem.Image) TabBarPrepareItemImage(bar, bar.NewTabItem);
}

}  // namespace

void TabBarSetAttribute(int64_t gadget, int64_t attribute, int64_t value, int64_t applyToItems) {
  TabBar* bar = TabBarOfGadget(gadget);
  if (!bar) return;
  switch (attribute) {
    case TabBarAttribute::CloseButtons: case TabBarAttribute::NewTabButton: case TabBarAttribute::NoReorder: case TabBarAttribute::MultiRow: case TabBarAttribute::BaseLine:
    case TabBarAttribute::ListButton: case TabBarAttribute::EditableTexts: case TabBarAttribute::CheckBoxes: case TabBarAttribute::CloseOnSelected: case TabBarAttribute::Reversed:
      SetBit(*bar, attribute, value, applyToItems);
      break;
    case TabBarAttribute::ShrinkTexts:
      if (!value) ResetShownTexts(*bar);
      SetBit(*bar, attribute, value, applyToItems);
      break;
    case TabBarAttribute::Mirrored: case TabBarAttribute::Vertical:
      SetBit(*bar, attribute, value, applyToItems);
      ReorientImages(*bar);
      break;
    case TabBarAttribute::MultiSelect:
      SetBit(*bar, attribute, value, applyToItems);
      // Back in single selection, only the current tab may keep its mark.
      if (!value) {
        for (TabBarItem& item : bar->Items) item.Selected = 0;
        if (bar->SelectedItem) bar->SelectedItem->Selected = 1;
      }
      break;
    case TabBarAttribute::TextAlignment: bar->TextAlignment = value; break;
    // The inner maximum keeps the upper limit from falling below 0, as std::clamp requires.
    case TabBarAttribute::ScrollPosition: bar->ScrollPosition = std::clamp<int64_t>(value, 0, std::max<int64_t>(0, bar->MaxScrollPosition)); break;
    case TabBarAttribute::MaxTabLength:
      bar->MaxTabLength = value;
      ResetShownTexts(*bar);
      break;
    case TabBarAttribute::MinTabLength: bar->MinTabLength = value; break;
    case TabBarAttribute::CornerRadius: bar->CornerRadius = value; break;
    // An unknown attribute changes nothing and asks for no redraw.
    default: return;
  }
  TabBarPostRedraw(*bar);
}

TabBarItem* TabBarGetItem(int64_t gadget, TabBarPosition position) {
  TabBar* bar = TabBarOfGadget(gadget);
  return bar ? TabBarItemAt(*bar, position) : nullptr;
}

// Turns a position into an index without reading through an item pointer. The no-item and new-tab
// positions come back as they are, so a caller has to tell them from real indices; a number
// outside the list gives -1.
int64_t TabBarGetItemIndex(int64_t gadget, TabBarPosition position) {
  TabBar* bar = TabBarOfGadget(gadget);
  if (!bar) return -1;
  if (position.Item) return TabBarIndexOf(*bar, position.Item);
  int64_t value = position.Value;
  if (value == TabBarEventPosition) return bar->EventItem;
  if (value == TabBarSelectedPosition) return TabBarIndexOf(*bar, bar->SelectedItem);
  if (value == TabBarNoItem || value == TabBarNewTabItemPosition) return value;
  return value >= 0 && value < int64_t(bar->Items.size()) ? value : -1;
}

int64_t TabBarItemCount(int64_t gadget) {
  TabBar* bar = TabBarOfGadget(gadget);
  return bar ? int64_t(bar->Items.size()) : 0;
}

void TabBarFreeItemImages(TabBarItem& item) {
  if (item.Image) BarHost().FreeImage(item.Image);
  if (item.RotatedImage) BarHost().FreeImage(item.RotatedImage);
  // Setting both to 0 makes a second call harmless; 0 stands for "no image" throughout.
  item.Image = item.RotatedImage = 0;
}

// The item owns a scaled copy and never keeps the caller's image. The old copies are freed first,
// so the image passed in must not be one of them. Passing 0, or failing to create the copy, leaves
// the tab without an image.
void TabBarStoreItemImage(TabBar& bar, TabBarItem& item, int64_t image) {
  TabBarFreeItemImages(item);
  if (!image) return;
  item.Image = BarHost().CreateImage(TabBarGlobals.ImageSize);
  if (!item.Image) return;
  BarHost().StretchImageInto(image, item.Image);
  TabBarPrepareItemImage(bar, item);
}

// Rebuilds RotatedImage from Image, which itself stays upright, so the direction can change any
// number of times without loss. Horizontal bars get a plain copy.
void TabBarPrepareItemImage(TabBar& bar, TabBarItem& item) {
  TabBarHost& h = BarHost();
  if (item.RotatedImage) h.FreeImage(item.RotatedImage);
  item.RotatedImage = 0;
  if (!item.Image) return;
  if (!(bar.Attributes & TabBarAttribute::Vertical)) {
    item.RotatedImage = h.CopyImage(item.Image);
    return;
  }
  int64_t width = h.ImageWidth(item.Image), height = h.ImageHeight(item.Image);
  item.RotatedImage = h.CreateImage(TabBarGlobals.ImageSize);
  if (!item.RotatedImage) return;
  bool clockwise = bar.Attributes & TabBarAttribute::Mirrored;
  for (int64_t y = 0; y < height; y++)
    for (int64_t x = 0; x < width; x++) {
      uint32_t pixel = h.GetPixel(item.Image, x, y);
      // In a 16 by 16 image the top left pixel (0, 0) goes to (15, 0) when turned clockwise, and
      // to (0, 15) the other way. Both images have the same square size, so each target lies
      // inside.
      if (clockwise) h.SetPixel(item.RotatedImage, height - 1 - y, x, pixel);
      else h.SetPixel(item.RotatedImage, y, width - 1 - x, pixel);
    }
}

// Counts the bytes that start a character and skips continuation bytes: "é" has two bytes and
// counts as 1.
int64_t Utf8Length(const std::string& text) {
  int64_t count = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) count++;
  return count;
}

namespace {

// Gives the byte position behind that many characters, at most the size of the text: in "aéb", 2
// characters end at byte 3. The inner loop keeps a character's bytes together.
size_t Utf8Offset(const std::string& text, int64_t characters) {
  size_t offset = 0;
  for (int64_t n = 0; n < characters && offset < text.size(); n++) {
    offset++;
    while (offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80) offset++;
  }
  return offset;
}

}  // namespace

std::string Utf8Left(const std::string& text, int64_t characters) {
  return text.substr(0, Utf8Offset(text, std::max<int64_t>(0, characters)));
}

// Reaching past the end is fine and gives what is left, which RemoveSelection makes use of. The
// count must not be negative, or the end would come before the start.
std::string Utf8Mid(const std::string& text, int64_t start, int64_t characters) {
  size_t from = Utf8Offset(text, std::max<int64_t>(0, start));
  size_t to = Utf8Offset(text, std::max<int64_t>(0, start + characters));
  return text.substr(from, to - from);
}
