// The IDE's self-drawn tab bar: a generic widget on a canvas gadget, with one
// TabBar record per bar and one TabBarItem per tab. Callers change a bar through
// the operations below (by gadget number) and receive its gadget events
// (TabBarEvent) in their window's handler; the bar lays itself out and draws
// itself when its own events arrive. Bars live as long as the program.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>

struct TabBar;

// Attribute bits and value attributes (TabBarSetAttribute, creation flags).
namespace TabBarAttribute {
constexpr int64_t CloseButtons = 1;
constexpr int64_t NewTabButton = 2;
constexpr int64_t ShrinkTexts = 4;
constexpr int64_t Mirrored = 8;
constexpr int64_t Vertical = 0x10;
constexpr int64_t NoReorder = 0x20;
constexpr int64_t MultiRow = 0x40;
constexpr int64_t BaseLine = 0x80;
constexpr int64_t ListButton = 0x100;
constexpr int64_t EditableTexts = 0x200;
constexpr int64_t MultiSelect = 0x400;
constexpr int64_t CheckBoxes = 0x800;
constexpr int64_t CloseOnSelected = 0x1000;
constexpr int64_t Reversed = 0x2000;
constexpr int64_t TextAlignment = 0x1000000;
constexpr int64_t ScrollPosition = 0x2000000;
constexpr int64_t MaxTabLength = 0x8000000;
constexpr int64_t MinTabLength = 0x10000000;
constexpr int64_t CornerRadius = 0x20000000;
constexpr int64_t BackArrow = 0x40000000;      // set by the layout while the tabs do not fit
constexpr int64_t ForwardArrow = 0x80000000;
}  // namespace TabBarAttribute

// The gadget event types a bar posts to its window; the event's value is the data.
namespace TabBarEvent {
constexpr int ScrollStep = 0x40000;       // consumed by the bar
constexpr int RedrawRequest = 0x40001;    // consumed by the bar
constexpr int Selected = 0x40002;
constexpr int SizeChanged = 0x40003;
constexpr int NewTab = 0x40004;
constexpr int CloseTab = 0x40005;
constexpr int Moved = 0x40006;
constexpr int TextEdited = 0x40007;
constexpr int CheckToggled = 0x40008;
constexpr int ListButton = 0x40009;
}  // namespace TabBarEvent

enum TabBarItemState : int64_t { TabBarStateNormal = 0, TabBarStateHovered = 1, TabBarStateSelected = 2, TabBarStateDragged = 3 };

// HeldDirection and HoverButton values.
constexpr int64_t TabBarBackButton = 0x40000000, TabBarForwardButton = 0x80000000, TabBarListButtonCode = 0x100;

// Special positions; any other value is an index into the bar's items.
constexpr int64_t TabBarNoItem = -1, TabBarNewTabItemPosition = -2, TabBarSelectedPosition = -3,
                  TabBarEventPosition = -4;

struct TabBarItem;

// A position: an index, one of the special values above, or one of the bar's items.
struct TabBarPosition {
  int64_t Value = TabBarNoItem;
  TabBarItem* Item = nullptr;
  TabBarPosition(int64_t value) : Value(value) {}
  TabBarPosition(int value) : Value(value) {}
  TabBarPosition(TabBarItem* item) : Item(item) {}
};

// Colours of the bar are 32-bit: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
struct TabBarGlobalsRecord {
  uint32_t BarColor = 0xFFD0D0D0;       // background of the bar
  uint32_t FaceColor = 0xFFD0D0D0;      // default back colour of new items; hovered buttons
  uint32_t HoverDelta = 0xFF101010;     // brightening of a hovered tab
  uint32_t SelectedDelta = 0xFF101010;  // brightening of a selected or dragged tab
  uint32_t BorderColor = 0xFF808080;    // outlines and the base line
  uint32_t TextColor = 0xFF000000;      // default front colour of new items; glyphs
  int64_t PaddingAlong = 6;             // before and after a tab's content along the bar
  int64_t PaddingAcross = 5;            // above and below the text
  int64_t Margin = 4;                   // canvas edge to tabs (not scaled)
  int64_t ButtonGap = 3;                // between image, text, check box and close button
  int64_t CloseSize = 13;
  int64_t CheckSize = 10;
  int64_t ImageSize = 16;               // every item image is scaled into this square
  int64_t GlyphSize = 5;                // height of the arrow and list triangles
  int64_t ArrowLength = 12;             // room of an arrow button along the bar
  int64_t ArrowBreadth = 18;            // its breadth; side of the list button
  int64_t DefaultCornerRadius = 3;
  int64_t DefaultMinTabLength = 0;
  int64_t DefaultMaxTabLength = 10000;
  int64_t DefaultTextAlignment = -1;
  float VerticalTextFactor = 1.05f;     // widening of text lengths in a vertical bar
  int64_t FadeLength = 32;              // the partly shown tab at a scrolled end (not scaled)
  int64_t WheelDirection = -1;
  int64_t WheelScrolls = 1;
  int64_t DoubleClickNewTab = 1;
  int64_t MiddleClickCloses = 1;
  // Shared with the auto-repeat thread: written by the GUI thread only under
  // RepeatMutex; atomic so the thread may look without it.
  std::atomic<TabBar*> HeldBar{nullptr};  // bar whose arrow (or dragged tab) is held
  std::atomic<int64_t> HeldDirection{0};  // TabBarBackButton, TabBarForwardButton or 0
  std::mutex RepeatMutex;
  int64_t DefaultFont = -1;             // the default gadget font, taken at each bar's creation
};
extern TabBarGlobalsRecord TabBarGlobals;

// Sets the scaled metrics for the desktop's scale factors (once, before any bar exists).
void TabBarInitGlobals(double scaleX, double scaleY);

// One tab (also the bar's embedded NewTabItem). Owned by its bar's Items.
struct TabBarItem {
  std::string Text;            // the full text
  std::string ShownText;       // what is drawn: Text, or Text cut short with ".."
  uint32_t FrontColor = 0;     // text, cross and check mark; always opaque
  uint32_t BackColor = 0;      // face; always opaque
  int64_t Image = 0;           // image scaled into ImageSize square, 0 none
  int64_t RotatedImage = 0;    // Image prepared for the bar's orientation, 0 none
  int64_t Data = 0;            // the caller's value
  int64_t Attributes = 0;      // copy of the bar's bits: CloseButtons, CheckBoxes, CloseOnSelected count
  int64_t Selected = 0;
  int64_t Checked = 0;
  std::string ToolTip;
  int64_t Length = 0;          // along the bar, from the layout
  int64_t Row = 0;             // 0 is the row next to the open side
  int64_t Position = 0;        // start along its row
  int64_t Visible = 0;
  int64_t State = TabBarStateNormal;
  int64_t X = 0, Y = 0, Width = 0, Height = 0;   // rectangle on the canvas
  int64_t PadX = 0, PadY = 0;
  int64_t CloseX = 0, CloseY = 0, TextX = 0, TextY = 0, CheckX = 0, CheckY = 0, ImageX = 0, ImageY = 0;
  TabBarItem* PreviousSelected = nullptr;   // selected before this one (selection history)
};

// One bar, created by TabBarGadget and never freed.
struct TabBar {
  int64_t Gadget = -1;
  int64_t Window = -1;
  int64_t FontID = -1;
  int64_t Attributes = 0;
  std::list<TabBarItem> Items;          // in tab order; addresses stay valid
  TabBarItem NewTabItem;                // position -2
  TabBarItem* SelectedItem = nullptr;   // head of the selection history
  TabBarItem* DraggedItem = nullptr;
  TabBarItem* HoverItem = nullptr;
  TabBarItem* HoverClose = nullptr;
  TabBarItem* HoverCheck = nullptr;
  int64_t HoverButton = 0;              // TabBarBackButton, TabBarForwardButton, TabBarListButtonCode, 0
  TabBarItem* DragCandidate = nullptr;
  TabBarItem* PressedItem = nullptr;
  TabBarItem* PressedClose = nullptr;
  TabBarItem* PressedCheck = nullptr;
  int64_t PressedButton = 0;
  int64_t PressX = 0, PressY = 0;
  int64_t MouseX = 0, MouseY = 0;
  int64_t MovedFlag = 0;                // TabBarEvent::Moved when the handled event moved the dragged tab
  int64_t EventItem = -1;               // index of the last bar event's item (-2 the new-tab item)
  int64_t ScrollPosition = 0;           // first fully shown tab of a single row
  int64_t MaxScrollPosition = 0;
  int64_t RevealSelected = 0;           // the next layout scrolls the selected tab into view
  int64_t RowLength = 0;
  int64_t UsedLength = 0;
  int64_t CornerRadius = 0;
  int64_t MinTabLength = 0, MaxTabLength = 0;
  int64_t TextAlignment = -1;           // -1 start, 0 centre, 1 end
  const std::string* ToolTipChosen = nullptr;   // compared by identity
  const std::string* ToolTipShown = nullptr;
  std::string ItemToolTip, NewTabToolTip, CloseToolTip;
  int64_t TabHeight = 0;                // fixed by the first layout
  int64_t Rows = 0;
  TabBarItem* EditItem = nullptr;
  std::string EditOriginalText;
  int64_t EditCaret = 0, EditSelection = 0;   // characters before the caret; signed selection length
  int64_t EditMouseSelecting = 0;
  int64_t BackArrowX = 0, BackArrowY = 0, ForwardArrowX = 0, ForwardArrowY = 0, ListButtonX = 0, ListButtonY = 0;
  int64_t ArrowWidth = 0, ArrowHeight = 0, ListButtonSize = 0;
  int64_t RedrawPending = 0;
};

// Operations; those that change a bar request a redraw and do not draw.
int64_t TabBarGadget(int64_t gadget, int x, int y, int width, int height, int64_t attributes, int64_t window);
int64_t TabBarAddItem(int64_t gadget, TabBarPosition position, const std::string& text, int64_t image, int64_t data);
void TabBarRemoveItem(int64_t gadget, TabBarPosition position);
void TabBarSetState(int64_t gadget, TabBarPosition position);
void TabBarSetItemText(int64_t gadget, TabBarPosition position, const std::string& text);
void TabBarSetItemImage(int64_t gadget, TabBarPosition position, int64_t image);
void TabBarSetItemColor(int64_t gadget, TabBarPosition position, int which, int64_t color);   // 1 front, 2 back; -1 default
void TabBarSetAttribute(int64_t gadget, int64_t attribute, int64_t value, int64_t applyToItems);
TabBarItem* TabBarGetItem(int64_t gadget, TabBarPosition position);
TabBarItem* TabBarItemAt(TabBar& bar, TabBarPosition position);
int64_t TabBarGetItemIndex(int64_t gadget, TabBarPosition position);
int64_t TabBarItemCount(int64_t gadget);
void TabBarRedraw(int64_t gadget);
void TabBarPostRedraw(TabBar& bar);
// Takes the bar's colours from the desktop theme (before the bar is created).
void TabBarLoadSystemColors();
TabBar* TabBarOfGadget(int64_t gadget);

// The auto-repeat thread: started once at start-up, stopped and joined at shutdown.
void TabBarStartAutoRepeat();
void TabBarStopAutoRepeat();
