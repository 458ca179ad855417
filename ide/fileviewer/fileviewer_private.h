// What the file viewer's window and its file loading share: the open files in tab
// order and the window's bars.
#pragma once

#include <string>
#include <vector>

#include "fileviewer.h"

// One tab. Owned by FileViewerFiles; its gadgets go with the window or the tab.
struct FileViewerFile {
  std::string FileName;  // as given; shown in the status bar while its tab is selected
  int Content = -1;      // the gadget filling the tab: a scroll area with the image, or a text view
  int Image = -1;        // the image of an image file, freed with the record; -1 none
};

struct FileViewerState {
  std::vector<FileViewerFile> Files;  // the n-th record belongs to the n-th tab
  int Toolbar = -1, StatusBar = -1;   // of the open window
};
extern FileViewerState FileViewer;

void ResizeFileViewerWindow();
void UpdateFileViewerToolbar();
void ShowFileViewerStatus(const std::string& Text);
