// Tab bar layout: before every drawing, where each tab goes. Tab lengths and cut
// texts, one scrolling row with arrows or several justified rows, the new-tab
// button, the dragged tab, drawing states, tab parts and button places. Runs on
// the GUI thread with drawing started, since it measures texts.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tabbar_private.h"

namespace {

// Turns the bar's items into pixel places in two stages. TabBarLayout first has LayoutSingleRow or
// LayoutRows give the tabs a length, row and position along the bar, counted from the end where
// the first tab is. TabBarItemGeometry and TabBarButtonLayout then turn these into x and y for the
// bar's direction, Mirrored and Reversed. The stages share the bar record: the arrow bits and the
// new-tab button's length change what TabBarAvailableLength returns, so that length is measured
// first and room is asked for again once arrows are set.
const TabBarGlobalsRecord& G() { return TabBarGlobals; }

bool Has(const TabBar& bar, int64_t bit) { return bar.Attributes & bit; }
bool IsVertical(const TabBar& bar) { return Has(bar, TabBarAttribute::Vertical); }
int64_t Round(double value) { return int64_t(std::lround(value)); }

int64_t CanvasLength(const TabBar& bar) { return IsVertical(bar) ? BarHost().OutputHeight() : BarHost().OutputWidth(); }

// Width of a text along the bar, widened in a vertical bar.
int64_t TextLength(const TabBar& bar, const std::string& text) {
  int64_t width = Round(BarHost().TextWidth(text));
  return IsVertical(bar) ? Round(double(width) * G().VerticalTextFactor) : width;
}

// Measured from one fixed character, so the texts of all tabs line up whatever letters they hold.
int64_t TextHeight() { return Round(BarHost().TextHeight("|")); }

int64_t ImageExtent(const TabBarItem& item) {
  return item.Image ? G().ImageSize : 0;
}

// Room the parts other than the text take in a tab, padding included.
int64_t PartsLength(const TabBar& bar, const TabBarItem& item) {
  // TabBarItemGeometry subtracts the same paddings, close button and check box to find the room
  // for the text, so a change to one of these sums belongs in both places.
  int64_t extra = 2 * G().PaddingAlong;
  if (TabBarShowsClose(item)) extra += G().CloseSize + G().ButtonGap - 4;
  if (item.Attributes & TabBarAttribute::CheckBoxes) extra += G().CheckSize + G().ButtonGap;
  if (item.Image) {
    extra += ImageExtent(item);
    if (!item.ShownText.empty()) extra += G().ButtonGap;
  } else if (&item == &bar.NewTabItem && item.Text.empty()) {
    // A new-tab button with neither image nor text would otherwise be no longer than its padding.
    extra += 16;
  }
  return extra;
}

// Neighbouring tabs share a one-pixel border, so each adds its length minus 1 to a row that starts
// at 1. Tabs of 100 and 80 use 1 + 99 + 79 = 179.
struct RowUse {
  int64_t used = 1;    // length the row's tabs take
  int64_t count = 0;   // tabs in it
};

// Counts the ends, 0 to 2, behind which tabs are scrolled away. Callers take one FadeLength off
// the row for each, so the result is right only for the current ScrollPosition.
int64_t FadedEnds(const TabBar& bar) {
  return (bar.ScrollPosition > 0 ? 1 : 0) + (bar.ScrollPosition < bar.MaxScrollPosition ? 1 : 0);
}

std::vector<TabBarItem*> ItemPointers(TabBar& bar) {
  std::vector<TabBarItem*> items;
  for (TabBarItem& item : bar.Items) items.push_back(&item);
  return items;
}

void ComputeMaxScrollPosition(TabBar& bar, const std::vector<TabBarItem*>& items) {
  // Without arrows every tab is shown: there is nothing to scroll.
  if (items.empty() || !Has(bar, TabBarAttribute::BackArrow)) {
    bar.MaxScrollPosition = 0;
    return;
  }
  int64_t last = int64_t(items.size()) - 1;
  // Walks back from the last tab while the tabs behind still fit together; the result is the first
  // index from which all remaining tabs are fully shown. With four tabs of 100, a row of 250 and a
  // fade of 20, tabs 2 and 3 need 199 of 230 and fit, tab 1 would make it 298, so the maximum is
  // 2. The last tab counts as fitting even if it is longer than the row.
  bar.MaxScrollPosition = last;
  int64_t accumulated = items[size_t(last)]->Length;
  for (int64_t i = last - 1; i >= 0; i--) {
    // Starting at any tab but the first leaves tabs hidden before it, and their fade takes room.
    int64_t room = bar.RowLength - (i > 0 ? G().FadeLength : 0);
    if (room < accumulated + items[size_t(i)]->Length - 1) break;
    accumulated += items[size_t(i)]->Length - 1;
    bar.MaxScrollPosition--;
  }
}

// Scrolls forward until the selected tab is the last fully shown one, or back to it.
void RevealSelectedTab(TabBar& bar, const std::vector<TabBarItem*>& items) {
  int64_t selected = TabBarIndexOf(bar, bar.SelectedItem);
  if (bar.RevealSelected && selected >= 0) {
    if (bar.ScrollPosition < selected) {
      bool again = true;
      // Each round adds up lengths from the scroll position. If a tab up to the selected one does
      // not fit, the position moves on by one and the sum starts again, since both the first tab
      // and the number of faded ends may have changed.
      while (again && bar.ScrollPosition < bar.MaxScrollPosition) {
        again = false;
        int64_t accumulated = items[size_t(bar.ScrollPosition)]->Length;
        if (bar.ScrollPosition == selected) break;
        for (int64_t j = bar.ScrollPosition + 1; j < int64_t(items.size()); j++) {
          if (bar.RowLength - G().FadeLength * FadedEnds(bar) < accumulated + items[size_t(j)]->Length - 1) {
            bar.ScrollPosition++;
            again = true;
            break;
          }
          if (j == selected) break;
          accumulated += items[size_t(j)]->Length - 1;
        }
      }
    } else {
      // This can lie beyond MaxScrollPosition; LayoutSingleRow clamps it afterwards.
      bar.ScrollPosition = selected;
    }
  }
  // The request is used up even when no tab is selected, so later scrolling by the user is not
  // pulled back.
  bar.RevealSelected = 0;
}

// One row with scroll arrows; returns the row's used length.
int64_t LayoutSingleRow(TabBar& bar) {
  const auto& g = G();
  bool hasNewTab = Has(bar, TabBarAttribute::NewTabButton);
  // TabBarLayout has cleared the arrow bits, so this is the room without arrows, which decides
  // whether they are needed.
  bar.RowLength = TabBarAvailableLength(bar, true);
  if (Has(bar, TabBarAttribute::ShrinkTexts)) {
    bar.UsedLength = TabBarShrinkTexts(bar);
    if (bar.UsedLength <= bar.RowLength) bar.ScrollPosition = 0;
  }
  // Summed again because it must hold for unshrunk texts too, and the item lengths have to match
  // the texts now shown.
  bar.UsedLength = 1;
  for (TabBarItem& item : bar.Items) {
    item.Length = TabBarItemLength(bar, item);
    item.Row = 0;
    bar.UsedLength += item.Length - 1;
  }
  if (bar.UsedLength > bar.RowLength) {
    bar.Attributes |= TabBarAttribute::BackArrow | TabBarAttribute::ForwardArrow;
    // The arrows just switched on take room themselves, so the row is measured again before any
    // scroll limit is worked out from it.
    bar.RowLength = TabBarAvailableLength(bar, true);
  }
  std::vector<TabBarItem*> items = ItemPointers(bar);
  ComputeMaxScrollPosition(bar, items);
  RevealSelectedTab(bar, items);
  bar.ScrollPosition = std::clamp<int64_t>(bar.ScrollPosition, 0, bar.MaxScrollPosition);
  // The fades come off only now, when the scroll position is final; the two calls above allow for
  // them on their own, and an earlier subtraction would count them twice.
  bar.RowLength -= g.FadeLength * FadedEnds(bar);

  int64_t start = g.Margin;
  if (Has(bar, TabBarAttribute::BackArrow) && bar.ScrollPosition == 0) {
    start = g.Margin + g.ArrowLength;
  } else if (Has(bar, TabBarAttribute::BackArrow)) {
    for (int64_t i = 0; i < bar.ScrollPosition; i++) items[size_t(i)]->Position = -65535, items[size_t(i)]->Visible = 0;
    start = g.ArrowLength + g.Margin + g.FadeLength;
    // The tab just before the first full one stays visible under the fade. Its last pixel falls on
    // start, the shared border: with start 50 and length 100 it is placed at -49 and ends at 50.
    // The index is valid because the scroll position is at least 1 here.
    TabBarItem& partly = *items[size_t(bar.ScrollPosition - 1)];
    partly.Visible = 1;
    partly.Position = start - partly.Length + 1;
  }
  // From here on this counts from 0, without the leading border pixel, so that start plus it is
  // the next tab's position. The return value adds the pixel back.
  bar.UsedLength = 0;
  int64_t stopped = -1;
  for (int64_t i = bar.ScrollPosition; i < int64_t(items.size()); i++) {
    TabBarItem& item = *items[size_t(i)];
    item.Position = start + bar.UsedLength;
    item.Visible = 1;
    // The tab that no longer fits has already been placed and made visible, so it shows partly;
    // its length is not yet counted.
    if (bar.RowLength < bar.UsedLength + item.Length - 1) {
      stopped = i;
      break;
    }
    bar.UsedLength += item.Length - 1;
  }
  if (Has(bar, TabBarAttribute::ForwardArrow)) {
    if (stopped >= 0 && stopped < int64_t(items.size()) - 1) {
      // The stopped tab and the one after it lie under the fade at the far end.
      TabBarItem& cut = *items[size_t(stopped)];
      cut.Position = start + bar.UsedLength;
      bar.UsedLength += cut.Length - 1;
      TabBarItem& next = *items[size_t(stopped + 1)];
      next.Position = start + bar.UsedLength;
      next.Visible = 1;
      for (size_t i = size_t(stopped + 2); i < items.size(); i++) items[i]->Position = 65535, items[i]->Visible = 0;
    }
    // With arrows the button is fixed at the far end, where TabBarButtonLayout leaves room for it
    // beyond the forward arrow; without them it follows the last tab.
    if (hasNewTab)
      bar.NewTabItem.Position = CanvasLength(bar) - bar.NewTabItem.Length - g.Margin / 2 -
                                (Has(bar, TabBarAttribute::ListButton) ? g.ArrowBreadth : 0);
  } else if (hasNewTab) {
    bar.NewTabItem.Position = start + bar.UsedLength;
  }
  // The leading arrow and fade are included, because PlaceDraggedTab measures its far limit from
  // the margin.
  return start - g.Margin + bar.UsedLength + 1;
}

// Several rows, every row but the last justified; fills the used length of each row.
void LayoutRows(TabBar& bar, std::vector<RowUse>& rows) {
  const auto& g = G();
  bar.RowLength = TabBarAvailableLength(bar, true);
  bar.UsedLength = bar.RowLength;
  bar.ScrollPosition = 0;
  int64_t total = 1;
  for (TabBarItem& item : bar.Items) {
    item.Row = 0;
    item.Length = TabBarItemLength(bar, item);
    item.Visible = 1;
    total += item.Length - 1;
  }
  // If everything fits, this single row stands and no tab is stretched.
  rows.assign(1, RowUse{total, int64_t(bar.Items.size())});
  if (total > bar.RowLength) {
    rows.assign(1, RowUse{});
    size_t index = 0;
    for (TabBarItem& item : bar.Items) {
      bool isLast = ++index == bar.Items.size();
      // The new-tab button shares the last row, so only the last tab has to leave room for it.
      int64_t room = TabBarAvailableLength(bar, isLast);
      // The count check keeps a tab longer than the bar from leaving an empty row behind; it gets
      // a row of its own instead.
      if (room < rows.back().used + item.Length - 1 && rows.back().count > 0) rows.push_back(RowUse{});
      rows.back().used += item.Length - 1;
      rows.back().count++;
      item.Row = int64_t(rows.size()) - 1;
    }
  }
  if (rows.size() > 1) {
    int64_t room = TabBarAvailableLength(bar, false);
    std::vector<int64_t> untreated;
    for (const RowUse& row : rows) untreated.push_back(row.count);
    for (TabBarItem& item : bar.Items) {
      size_t row = size_t(item.Row);
      // Dividing what is left by the tabs still to come spreads the rounding remainder: 10 spare
      // pixels over 3 tabs give 3, then 7 / 2 = 3, then 4. A row is overfull only when its single
      // tab is longer than the room; extra is then negative and shortens it.
      int64_t extra = (room - rows[row].used) / untreated[row];
      // The last row keeps its natural lengths, but a tab too long for it is still shortened.
      if (row == rows.size() - 1 && extra >= 0) continue;
      item.Length += extra;
      rows[row].used += extra;
      untreated[row]--;
    }
  }
  std::vector<int64_t> next(rows.size(), g.Margin);
  for (TabBarItem& item : bar.Items) {
    item.Position = next[size_t(item.Row)];
    next[size_t(item.Row)] += item.Length - 1;
  }
  if (Has(bar, TabBarAttribute::NewTabButton)) {
    TabBarItem& newTab = bar.NewTabItem;
    // A long tab alone in the last row can leave no room for the button, which then opens a row of
    // its own and raises the row count. In an empty bar it stays in row 0.
    if (TabBarAvailableLength(bar, true) < rows.back().used && !bar.Items.empty()) {
      newTab.Row = int64_t(rows.size());
      newTab.Position = g.Margin;
      rows.push_back(RowUse{newTab.Length, 0});
    } else {
      newTab.Row = int64_t(rows.size()) - 1;
      newTab.Position = g.Margin + rows.back().used - 1;
    }
  }
}

void ResizeForRows(TabBar& bar, int64_t rows) {
  // Drawing is stopped around the resize and started again, and the font is set anew because the
  // geometry still to come measures texts. Storing the row count keeps the next layout from
  // resizing again for the same number of rows.
  BarHost().StopDrawing();
  BarHost().ResizeGadgetAcross(bar.Gadget, IsVertical(bar), rows * bar.TabHeight + G().Margin);
  BarHost().PostEvent(bar.Window, bar.Gadget, TabBarEvent::SizeChanged, -1);
  BarHost().StartDrawing(bar.Gadget);
  BarHost().SetFont(bar.FontID);
  bar.Rows = rows;
}

// Where the pointer is along the bar, counted from the end where the first tab is.
int64_t PointerAlong(const TabBar& bar) {
  // A vertical bar counts from the bottom when both flags are equal, from the top when just one is
  // set. In a reversed horizontal bar 300 wide, x 299 gives 0.
  bool mirrored = Has(bar, TabBarAttribute::Mirrored), reversed = Has(bar, TabBarAttribute::Reversed);
  if (!IsVertical(bar)) return reversed ? BarHost().OutputWidth() - bar.MouseX - 1 : bar.MouseX;
  return mirrored == reversed ? BarHost().OutputHeight() - bar.MouseY - 1 : bar.MouseY;
}

// The dragged tab follows the pointer, pulled towards its slot when near it.
void PlaceDraggedTab(TabBar& bar, const std::vector<RowUse>& rows) {
  const auto& g = G();
  TabBarItem& item = *bar.DraggedItem;
  int64_t pointer = PointerAlong(bar);
  double slot = double(item.Position), target = double(pointer) - double(item.Length) / 2;
  double distance = std::abs(slot - target);
  int64_t position = pointer - item.Length / 2;
  // The pull fades with the square of the distance and is gone at 24 pixels, so the tab does not
  // jump there. With slot 100 and target 112, f is 0.25 and the tab goes to 112 * 0.25 + 100 *
  // 0.75 = 103.
  if (distance <= 24) {
    double f = (distance / 24) * (distance / 24);
    position = Round(target * f + slot * (1 - f));
  }
  // The tab is held back only at an end with nothing scrolled away; where more tabs are hidden it
  // may move over the arrow. The far limit comes second and wins if both apply.
  if (!Has(bar, TabBarAttribute::BackArrow)) position = std::max(position, g.Margin);
  else if (bar.ScrollPosition == 0) position = std::max(position, g.Margin + g.ArrowLength);
  if (!Has(bar, TabBarAttribute::ForwardArrow) || bar.ScrollPosition >= bar.MaxScrollPosition) {
    int64_t rowUsed = size_t(item.Row) < rows.size() ? rows[size_t(item.Row)].used : 0;
    if (position + item.Length > rowUsed + g.Margin) position = rowUsed + g.Margin - item.Length;
  }
  item.Position = position;
}

}  // namespace

// Room for tabs along the bar under the attributes set at the moment of the call.
// NewTabItem.Length must be measured before; one pixel of it is not taken off, as the button
// shares a border with its neighbour.
int64_t TabBarAvailableLength(TabBar& bar, bool withNewTab) {
  const auto& g = G();
  bool hasNewTab = Has(bar, TabBarAttribute::NewTabButton);
  int64_t length = CanvasLength(bar) - 2 * g.Margin;
  if (hasNewTab && withNewTab) length -= bar.NewTabItem.Length - 1;
  if (Has(bar, TabBarAttribute::BackArrow)) length -= g.ArrowLength;
  if (Has(bar, TabBarAttribute::ForwardArrow)) length -= g.ArrowLength + (hasNewTab ? g.Margin : 0);
  if (Has(bar, TabBarAttribute::ListButton)) length -= g.ArrowBreadth;
  return length;
}

// Returns the length and may also rewrite ShownText, when the tab is over MaxTabLength. The
// new-tab button is exempt from both limits.
int64_t TabBarItemLength(TabBar& bar, TabBarItem& item) {
  int64_t width = TextLength(bar, item.ShownText);
  int64_t extra = PartsLength(bar, item);
  if (&item != &bar.NewTabItem) {
    // The shortfall is added as empty room: a text of 30 with parts of 20 and a minimum of 80
    // raises extra to 50.
    if (width + extra < bar.MinTabLength) extra = bar.MinTabLength - width;
    if (width + extra > bar.MaxTabLength) {
      int64_t characters = Utf8Length(item.Text);
      bool isCut = false;
      // Cuts start from the full Text, never from an earlier cut, and go by whole UTF-8
      // characters. At least one character remains, so a tab can still end up longer than the
      // maximum.
      while (characters > 1 && width + extra > bar.MaxTabLength) {
        characters--;
        width = TextLength(bar, Utf8Left(item.Text, characters) + "..");
        isCut = true;
      }
      if (isCut) item.ShownText = Utf8Left(item.Text, characters) + "..";
    }
  }
  return width + extra;
}

// Takes one character at a time from whichever tab is longest, so long tabs level out before short
// ones lose anything. RowLength must be set. The result can still exceed it when no text may
// shrink further; LayoutSingleRow then turns to arrows.
int64_t TabBarShrinkTexts(TabBar& bar) {
  struct Entry {
    TabBarItem* item;
    int64_t characters;
  };
  std::vector<Entry> work;   // longest first
  int64_t total = 1;
  for (TabBarItem& item : bar.Items) {
    item.ShownText = item.Text;
    item.Length = TabBarItemLength(bar, item);
    // The tab being edited keeps its text, yet its length counts in the total.
    if (&item != bar.EditItem) {
      work.push_back({&item, Utf8Length(item.Text)});
      for (size_t i = work.size() - 1; i > 0 && work[i - 1].item->Length < work[i].item->Length; i--) std::swap(work[i - 1], work[i]);
    }
    total += item.Length - 1;
  }
  while (bar.RowLength < total && !work.empty()) {
    Entry& first = work.front();
    // Texts are not cut below three characters plus the dots, and a tab at the minimum length
    // would gain nothing from a shorter text. Such tabs leave the list, so the loop ends.
    if (first.characters < 4 || first.item->Length <= bar.MinTabLength) {
      work.erase(work.begin());
      continue;
    }
    first.characters--;
    first.item->ShownText = Utf8Left(first.item->Text, first.characters) + "..";
    // For a text already cut to MaxTabLength the first rounds may change nothing, until the count
    // drops below that earlier cut.
    int64_t length = TabBarItemLength(bar, *first.item);
    total += length - first.item->Length;
    first.item->Length = length;
    // Only the front entry has changed, so moving it back past longer ones keeps the list sorted.
    for (size_t i = 0; i + 1 < work.size() && work[i + 1].item->Length > work[i].item->Length; i++) std::swap(work[i], work[i + 1]);
  }
  return total;
}

// Needs final Length, Position and Row, the bar's TabHeight and the current output size, so it
// runs after any resize and after the dragged tab is placed.
void TabBarItemGeometry(TabBar& bar, TabBarItem& item) {
  const auto& g = G();
  TabBarHost& host = BarHost();
  bool mirrored = Has(bar, TabBarAttribute::Mirrored), reversed = Has(bar, TabBarAttribute::Reversed);
  bool hasCheck = item.Attributes & TabBarAttribute::CheckBoxes;
  int64_t image = ImageExtent(item);
  int64_t room = item.Length - 2 * g.PaddingAlong - (TabBarShowsClose(item) ? g.CloseSize + g.ButtonGap - 4 : 0) -
                 (hasCheck ? g.CheckSize + g.ButtonGap : 0) - (item.Image ? image + g.ButtonGap : 0);
  int64_t textWidth = TextLength(bar, item.ShownText), textHeight = TextHeight();
  // Shifts TextAlignment from -1, 0, 1 to 0, 1, 2 halves of the free room: with a room of 100 and
  // a text of 60 the offset is 0, 20 or 40.
  int64_t align = bar.TextAlignment + 1;
  int64_t offset = (room - textWidth) * align / 2;
  int64_t canvasWidth = host.OutputWidth(), canvasHeight = host.OutputHeight();
  if (!IsVertical(bar)) {
    // The extra pixel lets adjacent rows overlap by their border line.
    item.Width = item.Length, item.Height = bar.TabHeight + 1;
    item.X = reversed ? canvasWidth - item.Position - item.Length : item.Position;
    // Row 0 lies at the bottom, or at the top when mirrored, and further rows stack away from it.
    item.Y = mirrored ? bar.TabHeight * item.Row : canvasHeight - bar.TabHeight * (item.Row + 1);
    item.PadX = g.PaddingAlong, item.PadY = g.PaddingAcross;
    item.CloseX = reversed ? item.X + item.PadX - 3 : item.X + item.Width - g.CloseSize - item.PadX + 3;
    item.CloseY = item.Y + (item.Height - g.CloseSize) / 2;
    item.CheckY = item.Y + (item.Height - g.CheckSize) / 2;
    item.TextY = item.Y + (item.Height - textHeight) / 2;
    item.TextX = reversed ? item.X + item.Width - textWidth - item.PadX - offset : item.X + item.PadX + offset;
    if (item.Image) {
      item.ImageX = reversed ? item.X + item.Width - image - item.PadX : item.X + item.PadX;
      item.TextX += reversed ? -(image + g.ButtonGap) : image + g.ButtonGap;
    }
    item.ImageY = item.Y + (item.Height - image) / 2;
    if (hasCheck) {
      // The text moves past the image first and the check box second. The box is then placed from
      // the final text position, so it stays beside the text under any alignment while the image
      // keeps to the tab's edge.
      item.TextX += reversed ? -(g.CheckSize + g.ButtonGap) : g.CheckSize + g.ButtonGap;
      item.CheckX = reversed ? item.TextX + textWidth + g.ButtonGap : item.TextX - g.CheckSize - g.ButtonGap;
    }
  } else {
    // The first tab is at the top when exactly one of the two flags is set, the same rule as in
    // PointerAlong.
    bool runsDown = mirrored != reversed;
    item.Width = bar.TabHeight + 1, item.Height = item.Length;
    item.X = mirrored ? bar.TabHeight * item.Row : canvasWidth - bar.TabHeight * (item.Row + 1);
    item.Y = runsDown ? item.Position : canvasHeight - item.Position - item.Length;
    item.PadX = g.PaddingAcross, item.PadY = g.PaddingAlong;
    item.CloseX = item.X + (item.Width - g.CloseSize) / 2;
    item.CheckX = item.X + (item.Width - g.CheckSize) / 2;
    item.ImageX = item.X + (item.Width - image) / 2;
    item.TextX = mirrored ? item.X + (item.Width + textHeight) / 2 : item.X + (item.Width - textHeight) / 2;
    if (runsDown) {
      item.CloseY = item.Y + item.Height - g.CloseSize - item.PadY + 3;
      item.TextY = item.Y + item.PadY + offset;
      if (item.Image) item.ImageY = item.Y + item.PadY, item.TextY += image + g.ButtonGap;
      if (hasCheck) item.TextY += g.CheckSize + g.ButtonGap, item.CheckY = item.TextY - g.CheckSize - g.ButtonGap;
      // Reversed anchors the text at its other end. This has to follow the check box, which is
      // placed from the unshifted value.
      if (reversed) item.TextY += textWidth;
    } else {
      item.CloseY = item.Y + item.PadY - 3;
      item.TextY = item.Y + item.Height - item.PadY - offset;
      if (item.Image) item.ImageY = item.Y + item.Height - image - item.PadY, item.TextY -= image + g.ButtonGap;
      if (hasCheck) item.TextY -= g.CheckSize + g.ButtonGap, item.CheckY = item.TextY + g.ButtonGap;
      if (reversed) item.TextY -= textWidth;
    }
  }
  if (!item.Selected || &item == &bar.NewTabItem) return;
  // A selected tab stands out towards the open side and over its unselected neighbours.
  int64_t& across = IsVertical(bar) ? item.Width : item.Height;
  int64_t& acrossStart = IsVertical(bar) ? item.X : item.Y;
  across += g.Margin;
  if (!mirrored) acrossStart -= g.Margin;
  int64_t index = TabBarIndexOf(bar, &item);
  // Lower means smaller x or y on screen. In a bar that runs right to left or bottom to top, that
  // neighbour is the next tab rather than the previous one.
  bool lowerIsNext = IsVertical(bar) ? mirrored == reversed : reversed;
  TabBarItem* lower = TabBarItemAtIndex(bar, lowerIsNext ? index + 1 : index - 1);
  TabBarItem* higher = TabBarItemAtIndex(bar, lowerIsNext ? index - 1 : index + 1);
  int64_t& along = IsVertical(bar) ? item.Height : item.Width;
  int64_t& alongStart = IsVertical(bar) ? item.Y : item.X;
  // Growing on the lower side moves the start as well, or the far edge would shift. With a margin
  // of 4, a tab at 100 of length 80 becomes 98 and 82, then 84 after the higher side. Between two
  // selected tabs neither grows, and a missing neighbour counts as unselected.
  if (!lower || !lower->Selected) alongStart -= g.Margin / 2, along += g.Margin / 2;
  if (!higher || !higher->Selected) along += g.Margin / 2;
}

void TabBarButtonLayout(TabBar& bar) {
  const auto& g = G();
  bool mirrored = Has(bar, TabBarAttribute::Mirrored), reversed = Has(bar, TabBarAttribute::Reversed);
  int64_t width = BarHost().OutputWidth(), height = BarHost().OutputHeight();
  bar.ListButtonSize = g.ArrowBreadth;
  // The forward arrow sits inside the new-tab and list buttons, so their room is skipped first.
  int64_t forwardShift = (Has(bar, TabBarAttribute::NewTabButton) ? bar.NewTabItem.Length + g.Margin : 0) +
                         (Has(bar, TabBarAttribute::ListButton) ? bar.ListButtonSize : 0);
  int64_t* alongOf[3];   // back, forward, list centres along the bar
  int64_t length, halfArrow;
  if (!IsVertical(bar)) {
    bar.ArrowWidth = g.ArrowLength, bar.ArrowHeight = g.ArrowBreadth;
    // The margin lies on the side away from row 0, so the centre moves half a margin towards the
    // tabs: a height of 34 and a margin of 4 give 19, or 15 when mirrored.
    bar.BackArrowY = bar.ForwardArrowY = bar.ListButtonY = mirrored ? (height - g.Margin) / 2 : (height + g.Margin) / 2;
    alongOf[0] = &bar.BackArrowX, alongOf[1] = &bar.ForwardArrowX, alongOf[2] = &bar.ListButtonX;
    length = width, halfArrow = bar.ArrowWidth / 2;
  } else {
    bar.ArrowWidth = g.ArrowBreadth, bar.ArrowHeight = g.ArrowLength;
    bar.BackArrowX = bar.ForwardArrowX = bar.ListButtonX = mirrored ? (width - g.Margin) / 2 : (width + g.Margin) / 2;
    alongOf[0] = &bar.BackArrowY, alongOf[1] = &bar.ForwardArrowY, alongOf[2] = &bar.ListButtonY;
    length = height, halfArrow = bar.ArrowHeight / 2;
    reversed = mirrored == reversed;   // a vertical bar starts at the bottom unless exactly one is set
  }
  // From the start end: back arrow; from the far end: list button, then the forward arrow.
  auto fromStart = [&](int64_t distance) { return reversed ? length - distance : distance; };
  auto fromEnd = [&](int64_t distance) { return reversed ? distance : length - distance; };
  // Buttons that are not switched on keep whatever place they had.
  if (Has(bar, TabBarAttribute::BackArrow)) *alongOf[0] = fromStart(halfArrow);
  if (Has(bar, TabBarAttribute::ForwardArrow)) *alongOf[1] = fromEnd(halfArrow + forwardShift);
  if (Has(bar, TabBarAttribute::ListButton)) *alongOf[2] = fromEnd(bar.ListButtonSize / 2);
}

void TabBarLayout(TabBar& bar, bool mayResize) {
  const auto& g = G();
  TabBarHost& host = BarHost();
  host.SetFont(bar.FontID);
  // Arrows are a result of each layout, not a setting; left set, they would take room in a bar
  // that no longer needs them.
  bar.Attributes &= ~int64_t(TabBarAttribute::BackArrow | TabBarAttribute::ForwardArrow);
  // Zero means not yet known. The value found is kept, so later resizes to several rows still
  // count in the height of one.
  if (bar.TabHeight == 0) {
    bool vertical = IsVertical(bar);
    if (host.GadgetAcross(bar.Gadget, vertical) >= 2)
      bar.TabHeight = (vertical ? host.OutputWidth() : host.OutputHeight()) - g.Margin;
    else
      bar.TabHeight = Round(host.TextHeight("|") + 2 * double(g.PaddingAcross));
  }
  if (Has(bar, TabBarAttribute::NewTabButton)) {
    bar.NewTabItem.Length = TabBarItemLength(bar, bar.NewTabItem);
    bar.NewTabItem.Row = 0;
  }
  std::vector<RowUse> rows;
  if (!Has(bar, TabBarAttribute::MultiRow)) rows.assign(1, RowUse{LayoutSingleRow(bar), int64_t(bar.Items.size())});
  else LayoutRows(bar, rows);
  // This comes between the two stages because the geometry reads the output size, which the resize
  // changes. Without permission Rows stays as it was, so a later layout that may resize still sees
  // the difference.
  if (int64_t(rows.size()) != bar.Rows && mayResize) ResizeForRows(bar, int64_t(rows.size()));
  if (bar.DraggedItem) PlaceDraggedTab(bar, rows);
  for (TabBarItem& item : bar.Items) {
    // The first match wins: a dragged tab is not drawn as selected, and a selected one shows no
    // hover.
    item.State = &item == bar.DraggedItem                          ? TabBarStateDragged
                 : (&item == bar.SelectedItem || item.Selected)    ? TabBarStateSelected
                 : &item == bar.HoverItem                          ? TabBarStateHovered
                                                                   : TabBarStateNormal;
    TabBarItemGeometry(bar, item);
  }
  if (Has(bar, TabBarAttribute::NewTabButton)) {
    bar.NewTabItem.State = bar.HoverItem == &bar.NewTabItem ? TabBarStateHovered : TabBarStateNormal;
    TabBarItemGeometry(bar, bar.NewTabItem);
  }
  TabBarButtonLayout(bar);
  bar.RedrawPending = 0;
}
