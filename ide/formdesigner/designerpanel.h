// The property panel beside the design canvas and the designer's dialogs in
// the running IDE (designerpanel.cpp, designerdialogs.cpp). GUI thread only.
#pragma once

constexpr int PropertyPanelWidth = 280;

// The property grid in the current gadget list (the designer container).
void CreatePropertyPanel(int window);
void LayoutPropertyPanel(int x, int height);

// Commands 124 and 134 for the first selected gadget, and 51.
void FormEditGadgetItems();
void FormEditGadgetColumns();
void OpenImageManager();
// The dialogs' grid events, and their windows following the form; after every event.
void HandleDesignerDialogEvents();
void ConnectDesignerDialogs();
void CloseDesignerDialogs();
