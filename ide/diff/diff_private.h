// What the diff tool's files share: the one DiffState of the run, the two
// comparison inputs, and the operations of the window, the views, the compare
// dialog and the directory list. GUI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "diff.h"
#include "shell/dispatcher.h"
#include "diffblocks.h"
#include "dircompare.h"

struct SourceFile;

// One side of a comparison. The blocks of the views point into Buffer, so a side
// is replaced only right before the blocks are built again.
struct DiffInput {
  std::string Buffer;    // the whole text as read
  size_t TextStart = 0;  // 3 when Buffer begins with a UTF-8 byte order mark
  std::string Title;     // shown above the view
  bool IsUtf8 = false;
  const char* Text() const { return Buffer.data() + TextStart; }
  int32_t Length() const { return int32_t(Buffer.size() - TextStart); }
};

enum class DiffWindowMode { TwoViews = 0, ListAndViews = 1, ListOnly = 2 };
enum class DiffCompareKind { TwoFiles = 0, SourceWithFile = 1 };

struct DiffToolState {
  DiffInput First, Second;           // in the order the comparison was asked for
  bool Swapped = false;              // the second text is shown on the left
  DiffCompareKind CompareKind = DiffCompareKind::TwoFiles;
  std::string FileName1, FileName2;  // FileName1 only for two files
  int64_t ComparedSourceID = 0;      // the source of a source-with-file comparison
  std::string Directory1, Directory2, Pattern;  // of the last directory comparison
  DiffWindowMode Mode = DiffWindowMode::TwoViews;
  DiffBlockLists Blocks;             // into First and Second
  int32_t CountA = 0, CountB = 0;    // lines of the two texts, for the margin width
  std::vector<DirCompareEntry> Results;
  int MirrorZoom = 0, MirrorXOffset = 0;
  intptr_t MirrorFirstLine = 0;
  bool IsBusy = false;               // a comparison runs; the window takes no commands
  bool IsCloseAsked = false;         // a close request came while busy
  int Toolbar = -1;                  // the window's toolbar while it is open
};
extern DiffToolState DiffState;

// Commands of the diff window's toolbar and keys.
enum DiffCommand : int {
  DiffOpenLeft = 153, DiffOpenRight = 154, DiffRefresh = 155, DiffColors = 156, DiffSwap = 157,
  DiffVertical = 158, DiffHideFiles = 159, DiffShowTool = 160, DiffPrevious = 161, DiffNext = 162,
  DiffReturn = 163,
};

// Window (diffwindow.cpp).
void OpenDiffWindow();
int64_t DiffWindowEvents(const WindowEvent& event);
void SetDiffWindowMode(DiffWindowMode mode);
void LayoutDiffWindow();
void LayoutDiffViews();
void ShowDiffBusy(bool isBusy);  // the busy text in place of the content
void UpdateDiffToolbar();
void CloseDiffWindow();

// Views (diffviews.cpp).
void PrepareDiffView(int gadget);
void CompareAndShowDiff();
void FillDiffView(bool isFirst, bool refill);
void GoToDifference(int gadget, bool forward, bool fromStart);
void SyncDiffViews(int gadget);  // a view's display changed: the other follows
void SetDiffTitles();

// Inputs and the compare dialog (diffinputs.cpp, diffdialog.cpp).
void SetDiffInput(bool isFirst, std::string buffer, const std::string& title, bool isUtf8);
bool LoadAndCompareFiles(const std::string& file1, const std::string& file2, bool swapped, DiffWindowMode mode);
int64_t DiffDialogEvents(const WindowEvent& event);
void CloseDiffDialog();

// Directory list (dirlist.cpp).
void CompareDirectories(const std::string& directory1, const std::string& directory2, const std::string& pattern,
                        bool swapped, DiffWindowMode mode);
void FillDirectoryList();

std::string DiffText(const char* key);  // catalog group Diff
