// The library viewer's viewers: the built-in image and XML viewers and the
// plug-ins, shared libraries in the installation's "debugger/" folder. Plug-ins
// are read once per run, and only when a library with viewer data is first
// shown; only regular files that others may not write are loaded. Problems go
// to "debugger/LibraryViewer.log".
#pragma once
#include <cstdint>
#include <string>

struct LibraryViewerPlugin;

// Loads the plug-ins of the "debugger/" folder of the installation (its path
// resolved, links and all) once per run.
void LoadLibraryViewerPlugins(const std::string& Installation);
// The first viewer of a library id: built-in entries come first.
LibraryViewerPlugin* FindLibraryViewer(const std::string& LibraryId);
void UnloadLibraryViewerPlugins();
// Calls a plug-in's InitLibraryPlugin with its id buffer and reads the id it
// wrote there, trimmed of blanks: never more than the buffer's 2,000 bytes.
std::string ReadLibraryPluginId(intptr_t (*Init)(intptr_t), bool& IsInitialized);
// The image or XML viewer's functions for a built-in entry (builtinviewers.cpp).
void AttachBuiltinLibraryViewer(LibraryViewerPlugin& Viewer);
