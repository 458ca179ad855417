// Tab bar input: hover, clicks on tabs and buttons, closing, selection and
// multi-selection, dragging tabs to reorder them, scroll arrows and the wheel,
// tooltips, in-place text editing, and the bar's own events. GUI thread only;
// only HeldBar and HeldDirection are shared with the auto-repeat thread.
#include <algorithm>
#include <cmath>

#include "tabbar_private.h"

namespace {

// KeyC and KeyV are capitals because InputOf turns letters into capitals before they get here.
constexpr int64_t KeyReturn = 0xFF0D, KeyEscape = 0xFF1B, KeyLeft = 0xFF51, KeyRight = 0xFF53, KeyHome = 0xFF50,
                  KeyEnd = 0xFF57, KeyBackSpace = 0xFF08, KeyDelete = 0xFFFF, KeyC = 'C', KeyV = 'V';
constexpr int64_t DragThreshold = 4;

const TabBarGlobalsRecord& G() { return TabBarGlobals; }
bool Has(const TabBar& bar, int64_t bit) { return bar.Attributes & bit; }

// A negative width or height extends back from the given point: x 10 with w -4 covers 6 to 9. The
// far edge is outside, so a size of 0 contains nothing.
bool IsInside(int64_t x, int64_t y, int64_t w, int64_t h, int64_t px, int64_t py) {
  if (w < 0) x += w, w = -w;
  if (h < 0) y += h, h = -h;
  return x <= px && px < x + w && y <= py && py < y + h;
}

bool IsInsideItem(const TabBar& bar, const TabBarItem& item) {
  // Leaves out the last column and row, because neighbouring tabs overlap by one pixel (see the
  // positions set in Reorder). With X 100 and Width 80 the tab answers from 100 to 178, and 179
  // belongs to the next one.
  return IsInside(item.X, item.Y, item.Width - 1, item.Height - 1, bar.MouseX, bar.MouseY);
}

bool IsInsideBox(const TabBar& bar, int64_t centreX, int64_t centreY, int64_t w, int64_t h) {
  return IsInside(centreX - w / 2, centreY - h / 2, w, h, bar.MouseX, bar.MouseY);
}

void Post(TabBar& bar, int type, int64_t data) { BarHost().PostEvent(bar.Window, bar.Gadget, type, data); }

// HandleArrows holds this mutex already when it sets HeldBar, so it writes the field directly;
// calling this function there would lock a second time.
void SetHeld(TabBar* bar) {
  std::lock_guard lock(TabBarGlobals.RepeatMutex);
  TabBarGlobals.HeldBar = bar;
}

// Moves by one position and stays within 0 to MaxScrollPosition. A direction that is neither arrow
// changes nothing.
void StepScroll(TabBar& bar, int64_t direction) {
  if (direction == TabBarBackButton && bar.ScrollPosition > 0) bar.ScrollPosition--;
  if (direction == TabBarForwardButton && bar.ScrollPosition < bar.MaxScrollPosition) bar.ScrollPosition++;
}

void FindHover(TabBar& bar) {
  // HoverItem, cleared at the start of each input, stays null during a drag. So the tabs passed by
  // the pointer do not react, and letting go over a close button closes nothing.
  if (bar.DraggedItem) return;
  for (TabBarItem& item : bar.Items)
    if (item.Visible && IsInsideItem(bar, item)) bar.HoverItem = &item;
  // Tested after the tabs, so the button wins where it overlaps one.
  if (Has(bar, TabBarAttribute::NewTabButton) && IsInsideItem(bar, bar.NewTabItem)) bar.HoverItem = &bar.NewTabItem;
}

void HandleArrows(TabBar& bar, const TabBarInput& input) {
  // Scrolls wherever the pointer is, and stops at both ends: from position 0, a step of -1 stays
  // at 0.
  if (input.kind == TabBarInput::Wheel && G().WheelScrolls == 1)
    bar.ScrollPosition = std::clamp<int64_t>(bar.ScrollPosition + G().WheelDirection * input.wheel, 0, bar.MaxScrollPosition);
  std::lock_guard lock(TabBarGlobals.RepeatMutex);
  // Reset with each input and set again only if the pointer is over an arrow. HeldBar, in
  // contrast, lasts until the button is released, so leaving the arrow pauses the repeat and
  // coming back resumes it.
  TabBarGlobals.HeldDirection = 0;
  struct Arrow {
    int64_t code, attribute, x, y;
  };
  for (Arrow arrow : {Arrow{TabBarBackButton, TabBarAttribute::BackArrow, bar.BackArrowX, bar.BackArrowY},
                      Arrow{TabBarForwardButton, TabBarAttribute::ForwardArrow, bar.ForwardArrowX, bar.ForwardArrowY}}) {
    if (!Has(bar, arrow.attribute) || !IsInsideBox(bar, arrow.x, arrow.y, bar.ArrowWidth, bar.ArrowHeight)) continue;
    bar.HoverButton = arrow.code;
    // An arrow covers the tabs beneath it. With no hover item, HandleHoverItem is not called and
    // the click cannot select a tab as well.
    bar.HoverItem = nullptr;
    TabBarGlobals.HeldDirection = arrow.code;
    if (input.kind == TabBarInput::LeftDown) {
      bar.PressedButton = arrow.code;
      TabBarGlobals.HeldBar = &bar;
    } else if (input.kind == TabBarInput::LeftUp && bar.PressedButton == arrow.code) {
      StepScroll(bar, arrow.code);
    }
  }
}

void HandleListButton(TabBar& bar, const TabBarInput& input) {
  if (!IsInsideBox(bar, bar.ListButtonX, bar.ListButtonY, bar.ListButtonSize, bar.ListButtonSize)) return;
  bar.HoverButton = TabBarListButtonCode;
  bar.HoverItem = nullptr;
  // As with the arrows, the event is posted on release and only if the press began on this button.
  if (input.kind == TabBarInput::LeftDown) bar.PressedButton = TabBarListButtonCode;
  else if (input.kind == TabBarInput::LeftUp && bar.PressedButton == TabBarListButtonCode) Post(bar, TabBarEvent::ListButton, -1);
}

// A click with control held adds or removes the tab in a multi-selection and posts Selected in
// both cases. A plain click makes the tab the only selected one and posts only if the selected tab
// changes, which is why the comparison comes before TabBarSelectItem.
void PressTab(TabBar& bar, TabBarItem& item, const TabBarInput& input) {
  int64_t index = TabBarIndexOf(bar, &item);
  if (Has(bar, TabBarAttribute::MultiSelect) && input.control) {
    if (item.Selected) TabBarDeselectItem(bar, &item);
    else TabBarSelectItem(bar, &item);
    Post(bar, TabBarEvent::Selected, index);
  } else {
    // TabBarSelectItem leaves the other marks alone in a bar with multiple selection, so they are
    // taken off here.
    for (TabBarItem& each : bar.Items) each.Selected = 0;
    if (&item != bar.SelectedItem) Post(bar, TabBarEvent::Selected, index);
    TabBarSelectItem(bar, &item);
  }
  // This only notes the tab and where it was pressed; StartDragWhenMoved decides whether it
  // becomes a drag. While a text is being edited, moving the mouse selects text instead.
  if (!Has(bar, TabBarAttribute::NoReorder) && !bar.EditItem) {
    bar.DragCandidate = &item;
    bar.PressX = bar.MouseX, bar.PressY = bar.MouseY;
  }
}

void HandleHoverItem(TabBar& bar, const TabBarInput& input) {
  TabBarItem& item = *bar.HoverItem;
  const auto& g = G();
  bool isNewTab = &item == &bar.NewTabItem;
  // A pointer is kept, not a copy: UpdateToolTip tells by the address whether the tooltip changed
  // and whether it has to fill in the pattern for tab texts.
  bar.ToolTipChosen = item.ToolTip.empty() ? &item.Text : &item.ToolTip;
  if (TabBarShowsClose(item) && &item != bar.EditItem && IsInside(item.CloseX, item.CloseY, g.CloseSize, g.CloseSize, bar.MouseX, bar.MouseY)) {
    bar.HoverClose = &item;
    bar.ToolTipChosen = &bar.CloseToolTip;
    // Remembering the press here also keeps the switch below from selecting the tab when its close
    // button is pressed. The same goes for the check box.
    if (input.kind == TabBarInput::LeftDown) bar.PressedClose = &item;
    else if (input.kind == TabBarInput::LeftUp && bar.PressedClose == bar.HoverClose) {
      bar.EventItem = TabBarIndexOf(bar, &item);
      // Only the event is posted; the tab stays in Items until TabBarRemoveItem is called for it.
      Post(bar, TabBarEvent::CloseTab, bar.EventItem);
    }
  }
  if ((item.Attributes & TabBarAttribute::CheckBoxes) && &item != bar.EditItem &&
      IsInside(item.CheckX, item.CheckY, g.CheckSize, g.CheckSize, bar.MouseX, bar.MouseY)) {
    bar.HoverCheck = &item;
    if (input.kind == TabBarInput::LeftDown) bar.PressedCheck = &item;
    else if (input.kind == TabBarInput::LeftUp && bar.PressedCheck == bar.HoverCheck) {
      bar.EventItem = TabBarIndexOf(bar, &item);
      Post(bar, TabBarEvent::CheckToggled, bar.EventItem);
      item.Checked = !item.Checked;
    }
  }
  if (isNewTab) {
    // The new-tab item is not in Items, so TabBarIndexOf would give -1 for it; the special
    // position names it instead.
    bar.EventItem = TabBarNewTabItemPosition;
    bar.ToolTipChosen = &bar.NewTabToolTip;
  } else {
    bar.EventItem = TabBarIndexOf(bar, &item);
  }
  switch (input.kind) {
    case TabBarInput::LeftDown:
      bar.PressedItem = &item;
      // Posted on the press already, unlike the close button and the check box, which wait for the
      // release.
      if (isNewTab) Post(bar, TabBarEvent::NewTab, TabBarNewTabItemPosition);
      else if (bar.PressedClose != &item && bar.PressedCheck != &item) PressTab(bar, item, input);
      break;
    case TabBarInput::MiddleDown: bar.PressedItem = &item; break;
    case TabBarInput::MiddleUp:
      // The middle button must go down and come up over the same tab. A tab whose text is being
      // edited stays open.
      if (G().MiddleClickCloses == 1 && bar.PressedItem == &item && !isNewTab && &item != bar.EditItem) {
        Post(bar, TabBarEvent::CloseTab, TabBarIndexOf(bar, &item));
        // A tab that has been asked to close must not go on being dragged.
        bar.DraggedItem = bar.DragCandidate = nullptr;
      }
      bar.PressedItem = nullptr;
      break;
    case TabBarInput::LeftDoubleClick:
      if (Has(bar, TabBarAttribute::EditableTexts) && !isNewTab) {
        // TabBarEditText runs later in the same input, finds EditItem set and selects the whole
        // text. The original text is kept for Escape and for CommitEdit to see whether anything
        // changed.
        bar.EditItem = &item;
        bar.EditOriginalText = item.Text;
      }
      break;
    default: break;
  }
}

void StartDragWhenMoved(TabBar& bar) {
  if (!bar.DragCandidate || bar.DraggedItem) return;
  // The pointer must move more than DragThreshold pixels on one axis: 4 is still a click, 5 starts
  // the drag.
  if (std::abs(bar.MouseX - bar.PressX) <= DragThreshold && std::abs(bar.MouseY - bar.PressY) <= DragThreshold) return;
  bar.DraggedItem = bar.DragCandidate;
  // Marks the bar as held although no arrow was pressed, so that resting on an arrow during the
  // drag can scroll the bar. The release clears it.
  if (Has(bar, TabBarAttribute::BackArrow)) SetHeld(&bar);
}

// The pointer's place along the bar in the reordering's measure: rows follow each other.
int64_t DragPointerPlace(const TabBar& bar) {
  const auto& g = G();
  bool vertical = Has(bar, TabBarAttribute::Vertical), mirrored = Has(bar, TabBarAttribute::Mirrored), reversed = Has(bar, TabBarAttribute::Reversed);
  int64_t along = vertical ? bar.MouseY : bar.MouseX, across = vertical ? bar.MouseX : bar.MouseY;
  int64_t place = along;
  if (Has(bar, TabBarAttribute::MultiRow) && bar.TabHeight > 0) {
    double rows = double(across - g.Margin) / double(bar.TabHeight);
    // Rows are numbered from the far edge, or from the near edge when mirrored. With 3 rows of
    // height 20 and no margin, 45 across is 2.25 rows and gives floor(0.75) = row 0; mirrored it
    // gives row 2.
    int64_t row = int64_t(std::floor(mirrored ? rows : double(bar.Rows) - rows));
    // The pointer may leave the bar during a drag; it then counts as being in the outermost row.
    row = std::clamp<int64_t>(row, 0, std::max<int64_t>(0, bar.Rows - 1));
    place = row * bar.RowLength + along;
  }
  // Bars that run from the right or from the bottom are measured from that end: in a single row,
  // 40 in a width of 300 becomes 260. A vertical bar that is neither mirrored nor reversed runs
  // upwards, hence the comparison. Needs open drawing, as the output size is read.
  bool flip = vertical ? mirrored == reversed : reversed;
  if (flip) place = (vertical ? BarHost().OutputHeight() : BarHost().OutputWidth()) - place;
  return place;
}

// Changes both the order in Items and the positions, so that further comparisons in the same pass
// work with the new places. The tabs are moved by splicing, which leaves pointers such as
// DraggedItem and SelectedItem valid.
void Reorder(TabBar& bar) {
  TabBarItem* dragged = bar.DraggedItem;
  int64_t pointer = DragPointerPlace(bar);
  auto placeOf = [&](const TabBarItem& item) { return item.Position + bar.RowLength * item.Row; };
  auto draggedAt = [&] {
    return std::find_if(bar.Items.begin(), bar.Items.end(), [&](TabBarItem& item) { return &item == dragged; });
  };
  bool moved = false;
  // Forwards: each later tab whose place the pointer has passed changes places with the dragged one.
  for (auto next = std::next(draggedAt()); next != bar.Items.end();) {
    TabBarItem& passed = *next;
    // Taken before the splice, which puts the dragged tab right in front of it.
    auto after = std::next(next);
    if (placeOf(passed) < pointer) {
      // With the dragged tab at 0, length 100, and the passed one at 99, length 60, a pointer at
      // 120 moves the passed tab to 0 and the dragged one to 0 + 60 - 1 = 59, sharing one border
      // pixel.
      passed.Position = dragged->Position;
      dragged->Position = passed.Position + passed.Length - 1;
      bar.Items.splice(after, bar.Items, draggedAt());
      moved = true;
    }
    next = after;
  }
  // Backwards is tried only if nothing moved forwards, so one event cannot undo its own move.
  if (!moved) {
    int64_t index = TabBarIndexOf(bar, dragged);
    for (int64_t i = index - 1; i >= std::max<int64_t>(0, bar.ScrollPosition - 1); i--) {
      TabBarItem& passed = *TabBarItemAtIndex(bar, i);
      // The shorter length keeps the tabs from jumping to and fro. A dragged tab of 60 that passed
      // one of 100 with the pointer at 70 now has it at place 0: 70 is not below 0 + 60, so it
      // stays, whereas the full 100 would swap them back.
      if (pointer < placeOf(passed) + std::min(passed.Length, dragged->Length)) {
        dragged->Position = passed.Position;
        passed.Position = dragged->Position + dragged->Length - 1;
        bar.Items.splice(std::find_if(bar.Items.begin(), bar.Items.end(), [&](TabBarItem& item) { return &item == &passed; }),
                         bar.Items, draggedAt());
        moved = true;
      }
    }
  }
  if (!moved) return;
  bar.MovedFlag = TabBarEvent::Moved;
  bar.EventItem = TabBarIndexOf(bar, dragged);
  Post(bar, TabBarEvent::Moved, bar.EventItem);
}

void UpdateToolTip(TabBar& bar) {
  if (bar.ToolTipChosen == bar.ToolTipShown) return;
  const std::string* chosen = bar.ToolTipChosen;
  std::string text;
  if (chosen && bar.HoverItem && chosen == &bar.HoverItem->Text) {
    text = bar.ItemToolTip;
    // The search goes on behind the inserted text, so a tab whose own text contains %ITEM is not
    // expanded again without end. The pattern "Open %ITEM" with the text "a.c" gives "Open a.c".
    for (size_t at = text.find("%ITEM"); at != std::string::npos; at = text.find("%ITEM", at + chosen->size()))
      text.replace(at, 5, *chosen);
  } else if (chosen) {
    text = *chosen;
  }
  BarHost().SetToolTip(bar.Gadget, text);
  bar.ToolTipShown = chosen;
}

// --- In-place editing ---

int64_t NearestBoundary(const TabBar& bar, const TabBarItem& item) {
  int64_t best = 65535, nearest = 0;
  for (int64_t n = Utf8Length(item.Text); n >= 0; n--) {
    int64_t distance = std::lround(std::abs(BarHost().TextWidth(Utf8Left(item.Text, n)) + double(item.TextX) - double(bar.MouseX)));
    if (distance < best) best = distance, nearest = n;
  }
  return nearest;
}

// EditSelection is a signed count of characters from the caret. Caret 5 with -3 removes characters
// 2 to 4 and puts the caret at 2; with +3 the caret stays at 5. With 0 the text is unchanged, so
// callers need not check.
void RemoveSelection(TabBar& bar) {
  TabBarItem& item = *bar.EditItem;
  int64_t s = bar.EditSelection;
  int64_t from = s >= 0 ? bar.EditCaret : bar.EditCaret + s;
  int64_t count = std::abs(s);
  item.Text = Utf8Left(item.Text, from) + Utf8Mid(item.Text, from + count, Utf8Length(item.Text));
  if (s < 0) bar.EditCaret += s;
  bar.EditSelection = 0;
}

void InsertAtCaret(TabBar& bar, const std::string& text) {
  TabBarItem& item = *bar.EditItem;
  item.Text = Utf8Left(item.Text, bar.EditCaret) + text + Utf8Mid(item.Text, bar.EditCaret, Utf8Length(item.Text));
  // The caret counts characters, not bytes. Callers remove the selection first, because
  // EditSelection is measured from the caret that moves here.
  bar.EditCaret += Utf8Length(text);
}

void CommitEdit(TabBar& bar) {
  TabBarItem* item = bar.EditItem;
  // The typed text is in the item already, so ending the edit only tells the program, and only if
  // the text differs from the original.
  if (item->Text != bar.EditOriginalText) Post(bar, TabBarEvent::TextEdited, TabBarIndexOf(bar, item));
  bar.EditItem = nullptr;
}

void EditKey(TabBar& bar, const TabBarInput& input) {
  TabBarItem& item = *bar.EditItem;
  int64_t length = Utf8Length(item.Text);
  switch (input.key) {
    case KeyReturn: return CommitEdit(bar);
    case KeyEscape:
      item.Text = item.ShownText = bar.EditOriginalText;
      bar.EditItem = nullptr;
      return;
    case KeyLeft:
      // With shift the caret stays and the other end of the selection moves, no further than 0:
      // caret 2 with selection -2 stops there. Without shift the selection is dropped and the
      // caret moves. KeyRight does the same up to the length.
      if (input.shift) bar.EditSelection -= bar.EditCaret + bar.EditSelection > 0 ? 1 : 0;
      else bar.EditSelection = 0, bar.EditCaret -= bar.EditCaret > 0 ? 1 : 0;
      break;
    case KeyRight:
      if (input.shift) bar.EditSelection += bar.EditCaret + bar.EditSelection < length ? 1 : 0;
      else bar.EditSelection = 0, bar.EditCaret += bar.EditCaret < length ? 1 : 0;
      break;
    case KeyHome: bar.EditCaret = 0; break;
    case KeyEnd: bar.EditCaret = length; break;
    case KeyBackSpace:
      if (bar.EditSelection != 0) RemoveSelection(bar);
      else if (bar.EditCaret > 0) bar.EditSelection = -1, RemoveSelection(bar);
      break;
    case KeyDelete:
      if (bar.EditSelection != 0) RemoveSelection(bar);
      else if (bar.EditCaret < length) bar.EditSelection = 1, RemoveSelection(bar);
      break;
    case KeyC:
      if (input.control && bar.EditSelection != 0) {
        // The selection may run to either side of the caret, so the copy starts at the smaller
        // end.
        int64_t from = std::min(bar.EditCaret, bar.EditCaret + bar.EditSelection);
        BarHost().SetClipboard(Utf8Mid(item.Text, from, std::abs(bar.EditSelection)));
      }
      break;
    case KeyV:
      if (input.control) {
        RemoveSelection(bar);
        InsertAtCaret(bar, BarHost().Clipboard());
      }
      break;
    default: break;
  }
  // The drawn text must follow what was typed. Return and Escape leave before this point, and
  // Escape restores both texts itself.
  item.ShownText = item.Text;
}

}  // namespace

void TabBarEditText(TabBar& bar, const TabBarInput& input) {
  if (!bar.EditItem) {
    BarHost().SetTextCursor(bar.Gadget, false);
    return;
  }
  TabBarItem& item = *bar.EditItem;
  bool onItem = IsInside(item.X, item.Y, item.Width, item.Height, bar.MouseX, bar.MouseY);
  BarHost().SetTextCursor(bar.Gadget, onItem);
  switch (input.kind) {
    case TabBarInput::LeftDoubleClick:
      if (onItem) bar.EditCaret = 0, bar.EditSelection = Utf8Length(item.Text), bar.EditMouseSelecting = 0;
      break;
    case TabBarInput::LeftDown:
      // TabBarHandleInput has already handled the click by now, so pressing another tab selects it
      // and then ends the edit here.
      if (!onItem) return CommitEdit(bar);
      bar.EditSelection = 0;
      bar.EditMouseSelecting = 1;
      bar.EditCaret = NearestBoundary(bar, item);
      break;
    case TabBarInput::MouseMove:
      // The caret stays where the button went down; the signed distance to the pointer becomes the
      // selection, negative to the left of it.
      if (bar.EditMouseSelecting) bar.EditSelection = NearestBoundary(bar, item) - bar.EditCaret;
      break;
    case TabBarInput::LeftUp: bar.EditMouseSelecting = 0; break;
    case TabBarInput::KeyDown: EditKey(bar, input); break;
    case TabBarInput::Character:
      RemoveSelection(bar);
      InsertAtCaret(bar, input.character);
      item.ShownText = item.Text;
      break;
    case TabBarInput::FocusLost: CommitEdit(bar); break;
    default: break;
  }
}

// Must run while drawing is open on the canvas, since text widths and the output size are read.
// Hover state is built anew for each input, while the pressed and dragged fields carry over until
// the release. The order matters: tabs first, then arrows and list button, which take the pointer
// from them, and only then the item that is left.
void TabBarHandleInput(TabBar& bar, const TabBarInput& input) {
  bar.ToolTipChosen = nullptr;
  bar.MouseX = input.x, bar.MouseY = input.y;
  bar.MovedFlag = 0;
  bar.EventItem = -1;
  bar.HoverItem = bar.HoverClose = bar.HoverCheck = nullptr;
  bar.HoverButton = 0;
  BarHost().SetFont(bar.FontID);
  FindHover(bar);
  if (Has(bar, TabBarAttribute::BackArrow)) HandleArrows(bar, input);
  if (Has(bar, TabBarAttribute::ListButton)) HandleListButton(bar, input);
  if (bar.HoverItem) HandleHoverItem(bar, input);
  else if (input.kind == TabBarInput::MiddleUp) bar.PressedItem = nullptr;
  if (input.kind == TabBarInput::MouseMove) StartDragWhenMoved(bar);
  TabBarEditText(bar, input);
  // Comes after the handlers above because they compare the release with the pressed fields. As
  // DraggedItem is cleared too, the release itself no longer reorders.
  if (input.kind == TabBarInput::LeftUp) {
    bar.PressedClose = bar.PressedCheck = bar.DraggedItem = bar.DragCandidate = nullptr;
    bar.PressedButton = 0;
    SetHeld(nullptr);
  } else if (input.kind == TabBarInput::MouseLeave) {
    bar.HoverItem = nullptr;
  } else if (input.kind == TabBarInput::LeftDoubleClick && G().DoubleClickNewTab == 1 && !bar.HoverItem && !bar.HoverButton) {
    Post(bar, TabBarEvent::NewTab, -1);
  }
  // An arrow that cannot scroll any further is not shown as hovered. Checked after the clicks,
  // since a step may just have reached the end.
  if ((bar.HoverButton == TabBarBackButton && bar.ScrollPosition == 0) ||
      (bar.HoverButton == TabBarForwardButton && bar.ScrollPosition >= bar.MaxScrollPosition))
    bar.HoverButton = 0;
  // Runs for every kind of input during a drag, as scrolling can also bring another tab under a
  // resting pointer.
  if (bar.DraggedItem) Reorder(bar);
  UpdateToolTip(bar);
}

void TabBarHandleOwnEvent(TabBar& bar, int type, int64_t data) {
  // Makes TabBarEventPosition refer to the tab of this event by the time the program handles it.
  bar.EventItem = data;
  if (type != TabBarEvent::ScrollStep && type != TabBarEvent::RedrawRequest) return;
  TabBarHost& host = BarHost();
  if (!host.StartDrawing(bar.Gadget)) {
    // Otherwise the flag would stay set and TabBarPostRedraw would never post another request.
    if (type == TabBarEvent::RedrawRequest) bar.RedrawPending = 0;
    return;
  }
  if (type == TabBarEvent::ScrollStep) StepScroll(bar, data);
  TabBarLayout(bar, true);
  TabBarDraw(bar);
  host.StopDrawing();
}

// Drawing is opened before the input is handled, because the handlers measure text. If it cannot
// be opened, the event is dropped as a whole; once open, it must be closed on every path.
void TabBarHandleCanvasEvent(TabBar& bar, const TabBarInput& input) {
  TabBarHost& host = BarHost();
  if (!host.StartDrawing(bar.Gadget)) return;
  if (input.kind != TabBarInput::Other) TabBarHandleInput(bar, input);
  TabBarLayout(bar, !input.leftHeld);
  TabBarDraw(bar);
  host.StopDrawing();
}

// Lays out and draws at once, whereas TabBarPostRedraw leaves it to a posted event. Does nothing
// for an unknown gadget.
void TabBarRedraw(int64_t gadget) {
  TabBar* bar = TabBarOfGadget(gadget);
  if (!bar || !BarHost().StartDrawing(bar->Gadget)) return;
  TabBarLayout(*bar, !bar->DraggedItem);
  TabBarDraw(*bar);
  BarHost().StopDrawing();
}
