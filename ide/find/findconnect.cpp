// ConnectFind: the find commands of the main menu, the handlers of the find,
// go-to-line and find-in-files windows, and the calls that preferences and
// shutdown make into find.
#include "find_private.h"

#include "commands.h"
#include "platform/gui/events.h"
#include "platform/gui/windows.h"
#include "shell.h"

namespace {

// The event numbers of the window procedures: 1 menu, 2 close request, 3 gadget,
// 6 size, 11 drop.
int EventNumber(const WindowEvent& event) {
  switch (event.Kind) {
    case WindowEventKind::Menu: return 1;
    case WindowEventKind::CloseWindow: return 2;
    case WindowEventKind::Gadget: return 3;
    case WindowEventKind::SizeWindow: return 6;
    case WindowEventKind::Drop: return 11;
    default: return 0;
  }
}

int EventGadget(const WindowEvent& event) { return event.Kind == WindowEventKind::Menu ? event.MenuItem : event.Gadget; }

// Which events reach a window procedure: every menu, close, size and drop event, and
// of the gadget events the clicks, a check box's change and a list's double click.
bool IsWindowAction(const WindowEvent& event, int changeGadget, int doubleClickGadget) {
  if (event.Kind != WindowEventKind::Gadget) return EventNumber(event) != 0;
  if (event.Gadget == doubleClickGadget) return event.Type == pl::GadgetLeftDoubleClick;
  if (event.Gadget == changeGadget) return event.Type == pl::GadgetChange;
  return event.Type == pl::GadgetLeftClick;
}

void ConnectWindowHandlers() {
  SetWindowHandler(WINDOW_Find, [](const WindowEvent& event) -> int64_t {
    if (IsWindowAction(event, GADGET_Find_DoReplace, -1)) FindWindowEvents(EventNumber(event), EventGadget(event));
    return 0;
  });
  SetWindowHandler(WINDOW_Goto, [](const WindowEvent& event) -> int64_t {
    if (IsWindowAction(event, -1, -1)) GotoWindowEvents(EventNumber(event), EventGadget(event));
    return 0;
  });
  SetWindowHandler(WINDOW_Grep, [](const WindowEvent& event) -> int64_t {
    if (IsWindowAction(event, -1, -1)) FindInFilesWindowEvents(EventNumber(event), EventGadget(event), event.Data);
    return 0;
  });
  SetWindowHandler(WINDOW_GrepOutput, [](const WindowEvent& event) -> int64_t {
    if (IsWindowAction(event, -1, GADGET_GrepOutput_List))
      FindInFilesOutputEvents(EventNumber(event), EventGadget(event));
    return 0;
  });
}

}  // namespace

void ConnectFind() {
  Commands.OpenFindWindow = [](bool replace) { OpenFindWindow(replace ? 1 : 0); };
  Commands.HasSearchText = [] { return !FindSearch.SearchText.empty(); };
  Commands.FindInActiveSource = [](bool backward) { FindReplaceInActiveSource(FindModeFind, backward ? 1 : 0); };
  Commands.OpenGotoWindow = OpenGotoWindow;
  Commands.OpenFindInFilesWindow = OpenFindInFilesWindow;
  ConnectWindowHandlers();
  ConnectFindInFilesSearch();
  Services.UpdateFindWindows = [] {
    UpdateFindInFilesPreferences();
    UpdateFindInFilesOutputLanguage();
    UpdateFindWindowPreferences();
  };
  auto closeOthers = Services.CloseToolWindows;
  Services.CloseToolWindows = [closeOthers] {
    if (closeOthers) closeOthers();
    CloseFindWindows();
  };
}
