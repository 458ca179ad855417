// Loading of what the installation provides once per process: subsystem
// folders, resident files and library descriptors, in that order (a
// subsystem's file shadows the installation's file of the same name).
#pragma once
#include <string>

// Start-up of the library modules: loaded-file lists, command table, residents, imports.
void InitLibraryModules();
// Per compilation: use marks of libraries, commands and imports.
void ResetLibraryModules();

// Subsystem folders named with "-s"; a missing one ends a standby start.
void LoadSubsystems();
// The resident files of "residents/" (error 114 when the folder cannot be read).
void LoadResidentFiles();
// The descriptors of "libraries/" and "libraries/userlibraries/" (error 88).
void LoadLibraryDescriptors();
// 1 when the subsystem was named on the command line (compared without case).
bool IsSubsystemUsed(const std::string& name);
