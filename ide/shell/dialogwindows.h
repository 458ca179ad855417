// Dialog windows of the GUI: the dialog manager's toolkit interface over the
// platform layer, and opening a definition of the IDE by name. The first
// window opened connects the re-layout of every open dialog to changes of the
// desktop font.
#pragma once
#include <string_view>

#include "dialoglayout.h"

DialogBackend& GuiDialogBackend();
// The named definition (dialogdefinitions.h) as a window; null when it is unknown.
DialogWindow* OpenDialogWindow(std::string_view Name, int ParentWindow, DialogWindowPosition* Position);

// Moves a window whose title band is off every desktop back onto one.
void EnsureWindowOnScreen(int Window);
// Raises the window above the others and makes it the active one.
void BringWindowToFront(int Window);
