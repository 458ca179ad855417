// Popup menus used as a user uses them, with the real mouse: the button pressed
// and released on one spot, the menu read while it stays open, an entry clicked.
#pragma once
#include <string>

#include "platform/gui/gadgets.h"
#include "platform/gui/menus.h"
#include "platform/system/process.h"
#include "testing/gui_test_support.h"

inline void RunXDoTool(const std::string& arguments) {
  pl::RunAndWait("xdotool", pl::SplitArguments(arguments), 10000, nullptr, {});
}

// Where a click on an item of a list or tree goes. The item is selected first: a
// view measures the rows it was just given only once it shows them.
inline bool ItemClickPoint(int gadget, int item, int& x, int& y) {
  pl::SetGadgetState(gadget, item);
  Settle(200);
  return pl::GadgetItemScreenPoint(gadget, item, &x, &y);
}

// A click of the button at a desktop point. A menu that opens on the press has
// shown before the release comes, as it has when a user lets go; one that opens
// on the release is waited for after it. True when the menu is open half a
// second after the release.
inline bool ClickOpensPopup(int x, int y, int button, int menu, bool opensOnPress) {
  auto shown = [menu] { return pl::IsPopupMenuShown(menu); };
  RunXDoTool("mousemove " + std::to_string(x) + " " + std::to_string(y));
  Settle(150);
  RunXDoTool("mousedown " + std::to_string(button));
  bool shownBeforeRelease = opensOnPress && WaitUntil(shown, 5000);
  RunXDoTool("mouseup " + std::to_string(button));
  if (!shownBeforeRelease && !WaitUntil(shown, 5000)) return false;
  Settle(500);
  return shown();
}

// Clicks an entry of the open menu; true once the menu has closed.
inline bool ChoosePopupEntry(int menu, int item) {
  int x = 0, y = 0;
  if (!pl::MenuItemScreenCenter(menu, item, &x, &y)) return false;
  RunXDoTool("mousemove " + std::to_string(x) + " " + std::to_string(y));
  Settle(200);
  RunXDoTool("click 1");
  return WaitUntil([menu] { return !pl::IsPopupMenuShown(menu); }, 5000);
}
