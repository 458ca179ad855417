// The editor key handler: Tab and Shift+Tab indent (several selected lines
// move as a block), Return and keypad Enter insert a line end. The component's own bindings for these keys are removed
// at creation, so without this handler they would do nothing. The main window's
// shortcuts reach their menu items before any gadget sees the key.
#include "editor_private.h"
#include "shortcuts.h"
#include "platform/gui/scintilla.h"
#include "platform/gui/windows.h"

namespace {

constexpr int KeyTab = 0xFF09, KeyLeftTab = 0xFE20, KeyReturn = 0xFF0D, KeyPadEnter = 0xFF8D;

}  // namespace

// Within a line Tab inserts an indentation step; across lines every selected
// line moves one step.
bool EditorKeyPress(EditorRecord& editor, int shortcut) {
  int key = shortcut & 0xFFFF;
  bool control = shortcut & pl::ShortcutControl, shift = shortcut & pl::ShortcutShift;
  if (AutoCompleteKey(editor, shortcut)) return true;
  if (shortcut & pl::ShortcutAlt) return false;
  int gadget = editor.Gadget;
  // The confirm key inserts the end keyword that auto-complete left pending.
  int32_t confirm = ShortcutTable[SlotAutoCompleteConfirm];
  if (HasPendingEndKeyword() && !control && (key == KeyTab || key == KeyReturn || key == KeyPadEnter) &&
      confirm == (key == KeyPadEnter ? KeyReturn : key) && InsertPendingEndKeyword(editor))
    return true;
  if (key == KeyReturn || key == KeyPadEnter) {
    if (control) return false;
    pl::sci::NewLine(gadget);
    return true;
  }
  if ((key == KeyTab || key == KeyLeftTab) && !control) {
    bool back = shift || key == KeyLeftTab;
    intptr_t start = pl::sci::GetSelectionStart(gadget), end = pl::sci::GetSelectionEnd(gadget);
    if (pl::sci::LineFromPosition(gadget, start) != pl::sci::LineFromPosition(gadget, end)) ShiftSelectedLines(editor, !back);
    else if (back) pl::sci::BackTab(gadget);
    else pl::sci::Tab(gadget);
    return true;
  }
  return false;
}
