// The directory list of the diff window: comparing two directories with the busy
// text shown and the window kept alive, and the rows, colours and title of the
// result, which follow Swap so that "(1)" and "(2)" always name the title's folders.
#include "diff_private.h"

#include "platform/gui/gadgets.h"
#include "platform/gui/images.h"
#include "platform/gui/windows.h"
#include "platform/system/clock.h"
#include "preferences.h"
#include "shell.h"

namespace {

// What a list row shows for one state: the key that DiffText turns into its wording, an icon and a
// row colour. The table below is indexed by state minus 1, so its order must follow the enum
// values.
struct StateLook {
  const char* TextKey;
  int Image;  // theme image
  int Background;  // 0xRRGGBB, -1 none
};
// By DirCompareState 1 to 4.
constexpr StateLook StateLooks[] = {
    {"FileEqual", 199, -1}, {"FileAdd", 200, 0x90EE90}, {"FileDelete", 201, 0xFF7F50}, {"FileModify", 202, 0xFFFF80}};

// A date of 0 marks a side that lacks the file, and its cell stays empty.
std::string DateText(int64_t date) {
  return date ? pl::FormatDate(DiffText("DateFormat"), std::time_t(date)) : "";
}

std::string Trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// Runs the comparison on the calling thread and returns when the list is filled or the window is
// closed. The directories are stored as given; swapped affects only how FillDirectoryList shows
// them.
void CompareDirectories(const std::string& directory1, const std::string& directory2, const std::string& pattern,
                        bool swapped, DiffWindowMode mode) {
  if (DiffState.IsBusy) return;
  if (mode == DiffWindowMode::TwoViews) mode = DiffWindowMode::ListAndViews;
  DiffState.Swapped = swapped;
  DiffState.Directory1 = directory1;
  DiffState.Directory2 = directory2;
  // A pattern of nothing but spaces becomes "*"; any other is kept as typed, since the comparison
  // trims each field itself.
  DiffState.Pattern = Trimmed(pattern).empty() ? "*" : pattern;
  OpenDiffWindow();
  if (!pl::IsWindow(WINDOW_Diff)) return;
  SetDiffWindowMode(mode);
  // Set before events are flushed: a handler run by FlushEvents, here or in the progress callback,
  // may call this function again, and that call must return at the top.
  DiffState.IsBusy = true;
  ShowDiffBusy(true);
  FlushEvents();
  std::string busy = DiffText("Busy");
  DiffState.Results = CompareDirectoryTrees(directory1, directory2, DiffState.Pattern, Prefs.Diff.Recurse != 0,
                                            [&](size_t done, size_t total) {
                                              pl::SetGadgetText(GADGET_Diff_Busy, busy + " (" + std::to_string(done) +
                                                                                      " / " + std::to_string(total) + ")");
                                              FlushEvents();
                                            });
  DiffState.IsBusy = false;
  // The window may have gone, or been asked to close, while events were handled, so this is
  // checked before its gadgets are filled.
  if (DiffState.IsCloseAsked || !pl::IsWindow(WINDOW_Diff)) return CloseDiffWindow();
  FillDirectoryList();
  ShowDiffBusy(false);
  pl::SetActiveGadget(GADGET_Diff_Files);
}

// Rebuilds all rows from DiffState.Results without changing them, so a swap needs no new
// comparison.
void FillDirectoryList() {
  if (!pl::IsGadget(GADGET_Diff_Files)) return;
  pl::FreezeGadget(GADGET_Diff_Files, true);
  pl::ClearGadgetItems(GADGET_Diff_Files);
  for (const DirCompareEntry& entry : DiffState.Results) {
    int shown = int(entry.State);
    // Swapping exchanges the two one-sided states: 5 - 2 = 3 and 5 - 3 = 2. Unchanged (1) and
    // Modified (4) read the same from both sides.
    if (DiffState.Swapped && (shown == 2 || shown == 3)) shown = 5 - shown;
    const StateLook& look = StateLooks[shown - 1];
    int64_t date1 = DiffState.Swapped ? entry.Date2 : entry.Date1, date2 = DiffState.Swapped ? entry.Date1 : entry.Date2;
    // Each "\n" starts the next column: name, state, first date, second date.
    int row = pl::AddGadgetItem(GADGET_Diff_Files, -1,
                                entry.Name + "\n" + DiffText(look.TextKey) + "\n" + DateText(date1) + "\n" +
                                    DateText(date2),
                                pl::IsImage(look.Image) ? look.Image : -1);
    if (look.Background != -1) pl::SetGadgetItemColor(GADGET_Diff_Files, row, pl::GadgetBackColor, look.Background);
  }
  pl::FreezeGadget(GADGET_Diff_Files, false);
  const std::string& shown1 = DiffState.Swapped ? DiffState.Directory2 : DiffState.Directory1;
  const std::string& shown2 = DiffState.Swapped ? DiffState.Directory1 : DiffState.Directory2;
  pl::SetGadgetText(GADGET_Diff_FileTitle, DiffText("Directory1") + ": " + shown1 + "\n" + DiffText("Directory2") +
                                               ": " + shown2);
  UpdateDiffToolbar();
  LayoutDiffWindow();
  GoToDifference(GADGET_Diff_Files, true, true);
}
