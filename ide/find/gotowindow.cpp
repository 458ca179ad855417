// The go-to-line window #WINDOW_Goto: a line number for the active source. Opened
// at the default place each time (an open one is replaced), it keeps no geometry.
#include "find_private.h"

#include "dialogwindows.h"
#include "editor/editor.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/windows.h"
#include "shell.h"
#include "sources/sources.h"

namespace {

DialogWindow* GotoDialog = nullptr;  // while window 6 is open

void CloseGotoWindow() {
  if (!GotoDialog) return;
  DialogWindow* dialog = GotoDialog;
  GotoDialog = nullptr;
  dialog->DialogWindowClose(nullptr);
}

// The number at the start of the text, as the sources read numbers; 0 for none.
int64_t LineNumberOf(const std::string& text) {
  size_t i = text.find_first_not_of(" \t");
  int64_t value = 0;
  for (; i != std::string::npos && i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 1000000000; i++)
    value = value * 10 + (text[i] - '0');
  return value;
}

}  // namespace

void OpenGotoWindow() {
  if (!IsEditableSourceActive()) return;
  CloseGotoWindow();
  if (!(GotoDialog = OpenDialogWindow("goto", WINDOW_Main, nullptr))) return;
  EnsureWindowOnScreen(WINDOW_Goto);
  pl::SetActiveGadget(GADGET_Goto_Line);
}

void GotoWindowEvents(int Event, int Gadget) {
  if (!GotoDialog) return;
  if (Event != 2 && Gadget == GADGET_Goto_Ok && IsEditableSourceActive()) {
    // Line 0 (no number) puts the caret on the first line.
    GotoSourcePosition(*ActiveSource, int32_t(LineNumberOf(pl::GetGadgetText(GADGET_Goto_Line))), 1);
    FocusSourceEditor(*ActiveSource);
  }
  if (Event == 2 || Gadget == GADGET_Goto_Ok || Gadget == GADGET_Goto_Cancel) CloseGotoWindow();
}
