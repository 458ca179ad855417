// The structure viewer #WINDOW_StructureViewer: the compiler's structures,
// interfaces and constants by first letter, the members of one structure or
// interface, and inserting names and declarations into the active source.
#pragma once

// Puts OpenStructureViewer into the command table and refreshes an open viewer
// whenever the compiler reports ready.
void ConnectStructureViewer();
// Opens the viewer on the word at the caret (a structure, interface or constant),
// or only brings an open one to the front.
void OpenStructureViewer();
// Rebuilds the name view for the current mode and letter.
void UpdateStructureViewerList();
