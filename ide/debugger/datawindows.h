// The gadgets of a session's data windows: the variable window, the debugger
// history window (call stack and call statistics) and the watch list. They live
// with their windows; the record keeps them.
#pragma once
#include <list>
#include <optional>
#include <utility>
#include <vector>

#include "librarydata.h"
#include "profilergraph.h"
#include "purifiersettings.h"
#include "registers.h"
#include "variablelist.h"

struct HistoryFrameBox {
  int Container = 0, LineText = 0, FileText = 0, VariablesButton = 0, ProcedureText = 0;
  DebuggerVariableList* VariableList = nullptr;
};

// One condition of the data breakpoints window.
struct DataBreakpoint {
  std::string Condition, Procedure;  // as typed; the procedure entry's text, "" for all
  bool IsHit = false;                // the program reported it true
  int32_t Id = 0;                    // the program's answers name it by this
};

struct DebuggerWindowGadgets {
  // The variable window.
  int VariablePanel = 0, VariableSplitter = 0, VariableUpdateButton = 0;
  DebuggerVariableList* GlobalVariables = nullptr;
  DebuggerVariableList* LocalVariables = nullptr;
  DebuggerVariableList* ViewerList = nullptr;
  int ArraySplitter = 0, GlobalArrays = 0, LocalArrays = 0, ArrayUpdateButton = 0;
  int ListSplitter = 0, GlobalLists = 0, LocalLists = 0, ListUpdateButton = 0;
  int MapSplitter = 0, GlobalMaps = 0, LocalMaps = 0, MapUpdateButton = 0;
  int VariableProgressBox = 0, VariableProgressBar = 0;
  int ViewerNameLabel = 0, ViewerName = 0, ViewerDisplayButton = 0;
  int ViewerProgressBox = 0, ViewerProgressBar = 0, ViewerOptionsBox = 0;
  int ViewerAllItems = 0, ViewerNonZeroItems = 0, ViewerRange = 0, ViewerRangeText = 0;
  // The history window.
  int HistoryPanel = 0, HistoryScrollArea = 0, HistoryUpdateButton = 0, HistoryUpdatingText = 0;
  int PositionBox = 0, PositionCaption = 0, PositionFile = 0, PositionLine = 0;
  std::vector<HistoryFrameBox> Frames;
  int StatisticsList = 0, StatisticsReset = 0, StatisticsResetAll = 0, StatisticsUpdate = 0;
  // The watch list window.
  DebuggerVariableList* WatchList = nullptr;
  int WatchFrame = 0, WatchProcedureText = 0, WatchProcedureBox = 0, WatchVariableText = 0, WatchVariableField = 0;
  int WatchAdd = 0, WatchRemove = 0, WatchClear = 0;
  // The memory viewer.
  int MemoryRangeLabel = 0, MemoryRangeDash = 0, MemoryRangeStart = 0, MemoryRangeEnd = 0, MemoryDisplayButton = 0;
  int MemoryTextView = 0, MemoryTableBox = 0, MemoryTable = 0, MemoryModeCombo = 0, MemoryBaseCombo = 0;
  int MemoryCopyButton = 0, MemorySaveTextButton = 0, MemorySaveRawButton = 0, MemoryDataCheckBox = 0;
  int MemoryBase = 0;  // of the tables: 0 decimal, 1 hexadecimal, 2 octal
  // The profiler window; the line table outlives it, the counts do not.
  int ProfilerStartButton = 0, ProfilerStopButton = 0, ProfilerResetButton = 0, ProfilerUpdateButton = 0;
  int ProfilerZoomInButton = 0, ProfilerZoomOutButton = 0, ProfilerFitButton = 0;
  int ProfilerPointerToggle = 0, ProfilerRectangleToggle = 0, ProfilerCrosshairToggle = 0;
  int ProfilerContainer = 0, ProfilerCanvas = 0, ProfilerHScroll = 0, ProfilerVScroll = 0;
  int ProfilerFileList = 0, ProfilerSplitter = 0;  // 0 for a program of one file
  int32_t ProfilerRunning = 0;
  std::optional<std::vector<ProfilerFile>> ProfilerFiles;
  std::optional<std::vector<int32_t>> ProfilerCounts;
  std::vector<int> ProfilerFileImages;  // the colour box of each file
  int ProfilerDigits = 1;
  ProfilerScale ProfilerZoom;
  // The assembly window; the register layout outlives it.
  int AsmPanel = 0, AsmStackGadget = 0, AsmUpdateButton = 0, AsmRegisterArea = 0, AsmNoDataText = 0;
  std::vector<RegisterLayoutEntry> RegisterLayout;  // empty until command 9
  struct RegisterRow {
    int Label = 0, Value = 0, SetButton = 0, Note = 0;
  };
  std::vector<RegisterRow> RegisterRows;
  // The library viewer; the library list outlives it.
  int LibraryViewerLabel = 0, LibraryViewerCombo = 0, LibraryViewerUpdate = 0, LibraryViewerList = 0, LibraryViewerText = 0;
  int LibraryViewerArea = 0, LibraryViewerContainer = 0, LibraryViewerDisplay = 0;
  int LibraryMainSplitter = 0, LibraryObjectSplitter = 0;
  bool RightPartIsContainer = false;  // the object splitter shows the container, not the scroll area
  std::optional<std::vector<DebuggerLibraryInfo>> Libraries;
  std::vector<int64_t> LibraryObjectIds;
  int CurrentLibrary = -1, CurrentLibraryObject = -1;
  int64_t CurrentLibraryObjectId = -1, IncomingLibraryObjectId = 0;
  void* ShownLibraryObject = nullptr;  // what the viewer's DisplayObject gave
  // The purifier window; the intervals live with the session.
  PurifierIntervals Purifier{};  // global, local, string, dynamic
  int PurifierFrame = 0, PurifierOk = 0, PurifierCancel = 0, PurifierApply = 0;
  std::array<int, 4> PurifierLabels{}, PurifierSliders{}, PurifierValues{};
  // The data breakpoints window, newest breakpoint first.
  std::list<DataBreakpoint> DataBreakpoints;
  bool DataBreakpointsVisible = false;
  int DataBreakpointList = 0, DataBreakpointFrame = 0, DataBreakpointProcedureLabel = 0, DataBreakpointConditionLabel = 0;
  int DataBreakpointProcedure = 0, DataBreakpointCondition = 0, DataBreakpointAdd = 0, DataBreakpointRemove = 0, DataBreakpointClear = 0;
};

// The variable windows' popup menus, shared by the windows of every session:
// the one of plain values and structures, the one of arrays, lists and maps.
constexpr int VariableValueMenu = 3, VariableContainerMenu = 4;

struct RunningDebugger;
// The window of a slot, made hidden at its remembered place (Prefix names the
// preference keys), moved onto a desktop, with the debugger shortcuts.
int OpenDataWindow(RunningDebugger& d, int slot, const std::string& prefix, const char* maximizeKey, const std::string& title,
                   int defaultX, int defaultY, int defaultWidth, int defaultHeight);
// On close, with MemorizeWindows: the maximised state, else the place and size.
void RememberGeometry(int window, const std::string& prefix, const char* maximizeKey);
// A session's data-window gadgets, made at their first use.
DebuggerWindowGadgets& GadgetsOf(RunningDebugger& d);
// The size a gadget asks for: width, height.
std::pair<int, int> NaturalGadgetSize(int gadget);
