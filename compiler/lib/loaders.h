// Loading of what the installation provides once per process: subsystem
// folders, resident files and library descriptors. Called by CompilerMain.
#pragma once
#include <string>

// Subsystem folders named with "-s"; a missing one ends a standby start.
void LoadSubsystems();
// The resident files of "residents/" (error 114 when the folder cannot be read).
void LoadResidentFiles();
// The descriptors of "libraries/" and "libraries/userlibraries/" (error 88).
void LoadLibraryDescriptors();

// Writes the declarations of the compiled source as a resident file.
void WriteResidentFile(const std::string& path);
