// Shared by the files of the preferences window: the working copy the pages
// edit, the page bindings, and the pages with lists of their own.
#pragma once
#include <string>

#include "dialoglayout.h"
#include "workingcopy.h"

namespace prefswindow {

constexpr int PageCount = 24;  // containers FirstContainer + 0 .. 23
extern PreferencesWorkingCopy Copy;  // what the window shows, made page or not
extern DialogWindow* Dialog;

// Simple gadgets bound to one setting each.
void FillBoundGadgets();                  // the made gadgets not filled yet, from the copy
bool ReadBoundGadget(int Gadget);         // an event's gadget into the copy; false when unbound
void UpdateDependentStates();             // gadgets enabled by check boxes and options

// Pages with lists and editors of their own: filled when made, read on their events.
void FillListPages();
bool ListPageEvent(int Gadget, int Type);   // true when handled
bool DropEvent(int Gadget, const std::string& Files);  // files dropped on a gadget
bool TextDropEvent(int Gadget, const std::string& Dropped);  // words dropped on a word list
// Rows dragged in the toolbar list and between the two tool lists: the drag start
// and the drop (the row under the pointer selected); false for other gadgets.
bool ListDragStart(int Gadget);
bool ListDrop(int Gadget);
void MoveToolbarRow(int Source);  // to the toolbar list's selected row, or the last
void FillShortcutList();
void FillToolbarPage();
bool ToolbarPageEvent(int Gadget);
void FillColorRows();
void FillThemesPage();
bool ThemesPageEvent(int Gadget);
void FreeThemePreviews();
void FreeColorImages();

// The panel tools' own pages on the Tools page (one shown at a time).
void StartToolPages();                        // each tool's working copy, at opening
void ShowToolPage(const std::string& ToolId);  // "" none; the page shown before is read back
bool ToolPageEvent(int Gadget);               // false while no page is shown
bool ToolPagesChanged();
void ApplyToolPages();                        // the shown page made anew, every copy in force
const struct PanelTool* ShownToolPage();
void SelectToolOfShownPage();                 // its row in the lists, after they were filled again
void ForgetToolPage();                        // the window closed
// Anything in the window that differs from the settings in force.
bool PreferencesChanged();

std::string Text(std::string_view Group, std::string_view Key);
bool Made(int Gadget);  // the gadget exists (its page was shown)
// True once for a made gadget: the first time since ForgetFills its page is filled.
bool NeedsFill(int Gadget);
void ForgetFills();  // the next fill fills every made page again (after Apply, import)

}  // namespace prefswindow
