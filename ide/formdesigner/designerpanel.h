// The property panel beside the design canvas and the designer's dialogs in
// the running IDE (designerpanel.cpp, designerdialogs.cpp). GUI thread only.
#pragma once

constexpr int PropertyPanelWidth = 280;

// The property grid in the current gadget list (the designer container).
void CreatePropertyPanel(int window);
void LayoutPropertyPanel(int x, int height);
