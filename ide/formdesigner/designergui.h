// The form designer in the running IDE: form tabs (New Form, opening and saving
// form files), the design view with its gadget kind chooser and canvas, the code
// view in the tab's editor and the switch between them, the canvas's mouse,
// keys, wheel and scroll bars, and the designer's popup menus and commands.
// GUI thread only; the shell starts it with ConnectFormDesigner after the
// editor and the sources.
#pragma once

#include <string>

void ConnectFormDesigner();

// A new form tab with one 600 x 400 window ("" for a form never saved).
void NewFormTab(const std::string& fileName);
// Opens a form file in a new form tab; 1 when it was read.
int LoadFormFile(const std::string& fileName);
// Design view to code view and back, for the active form tab.
void FormSwitchView();
// Writes the form's code into its tab's editor; forRun adds the code that runs it.
void FormUpdateCodeView(bool forRun);
