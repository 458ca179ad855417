// The records of the nine tools-panel tools and of the library viewers. The
// shell builds both lists once at start-up; the tools subsystem fills in each
// tool's operations, the debugger the viewers' functions.
#pragma once
#include <cstdint>
#include <functional>
#include <list>
#include <string>

#include "platform/system/prefs.h"

struct PanelTool;

// The twelve operation slots of a panel tool; an empty slot is never called.
struct PanelToolMethods {
  std::function<void(PanelTool&)> Create;
  std::function<void(PanelTool&)> Destroy;  // only when HasDestroy
  std::function<void(PanelTool&, int Width, int Height)> Resize;
  std::function<void(PanelTool&, int Gadget)> Events;
  // Only when HasPreferences: the tool reads and writes its own groups.
  std::function<void(PanelTool&, const pl::PreferenceReader&)> PreferenceLoad;
  std::function<void(PanelTool&, pl::PreferenceWriter&)> PreferenceSave;
  // Only when HasPreferencePage:
  std::function<void(PanelTool&)> PreferenceStart, PreferenceApply, PreferencePageCreate, PreferencePageRead;
  std::function<void(PanelTool&, int Gadget)> PreferencePageEvent;
  std::function<int(PanelTool&, int PageShown)> PreferenceChanged;
};

struct PanelTool {
  PanelToolMethods Methods;
  int32_t ToolWindowOpen = 0;   // 1 while shown in a window of its own
  int64_t ToolWindow = -1;      // that window's number
  int32_t WindowX = 0, WindowY = 0, WindowWidth = 0, WindowHeight = 0;
  int32_t MinWindowWidth = 0, MinWindowHeight = 0;
  int64_t StayOnTopGadget = 0;
  int32_t IsStayOnTop = 0;
  int32_t HasPreferences = 0, HasPreferencePage = 0, HasDestroy = 0;
  int32_t PreferencePageWidth = 0, PreferencePageHeight = 0;
  std::string ToolId, ShortNameKey, LongNameKey;  // name keys of catalog group "ToolsPanel"
  int32_t DefaultPanelOrder = 0;  // place in the panel without an ActiveTools setting; 0 not placed
};
extern std::list<PanelTool> PanelToolList;  // records are never removed
// The type of the gadget event a tool's Events is handling (a pl::GadgetEventType);
// set by whoever hands the event on, just before the call.
extern int PanelToolEventType;
extern PanelTool* ExplorerTool;
extern PanelTool* VariableViewerTool;
extern PanelTool* TemplatesTool;

struct LibraryViewerPlugin {
  std::string LibraryId;  // as the debugged program reports it, e.g. "TQ_LIBRARY_Image"
  int32_t Library = 0;    // loaded plug-in library, 0 for a built-in viewer
  std::function<void()> EndViewer;
  // Makes its display inside the gadget Container; null when nothing is shown.
  std::function<void*(LibraryViewerPlugin&, int Container, const void* Data, int64_t Size)> DisplayObject;
  std::function<void(void* Handle)> RemoveObject;
  std::function<int(void* Handle)> GetObjectWidth, GetObjectHeight;
  std::function<void(void* Handle, int Width, int Height)> SetObjectSize;
  std::function<void(void* Handle, int Gadget, int EventType)> ProcessEvents;
};
extern std::list<LibraryViewerPlugin> LibraryViewerList;

// Builds the nine tool records and the four built-in viewers (functions empty
// until their subsystems fill them in).
void RegisterPanelTools();
void RegisterLibraryViewers();
PanelTool* FindPanelTool(const std::string& ToolId);
// Destroy of every tool that has one; the calling rule every caller follows.
void CallPanelToolDestroy(PanelTool& Tool);
// A tool's own window opens with the geometry and stay-on-top state the
// preferences keep (ToolsPanelMetrics), and gives them back when it closes.
void TakeToolWindowMetrics(PanelTool& Tool);
void KeepToolWindowMetrics(const PanelTool& Tool);
