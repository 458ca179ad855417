// The About window (window of the main window's Help menu).
#pragma once
#include <cstdint>

#include "dispatcher.h"

void OpenAboutWindow();          // or brings the open one to the front
int64_t AboutWindowEvents(const WindowEvent& Event);  // the window's handler; always 0
bool IsAboutWindowOpen();
