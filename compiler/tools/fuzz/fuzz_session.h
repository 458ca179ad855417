// What the source and standby fuzz targets share: the installation loaded once
// per process as mwcompiler loads it, a private work folder, and the capture of
// everything the compiler writes to standard output during one input.
#pragma once
#include <string>

// Loads the installation named by MALLOWSCRIPT_HOME and makes the work folder;
// ends the process when the installation cannot be loaded.
void StartFuzzSession();
// The private folder every input's files are written into, ending in '/'.
const std::string& FuzzWorkFolder();
// Forgets everything the previous input left (modules, options, error, files)
// and enters the work folder; EndInput goes back where the run started.
void BeginInput();
void EndInput();

// Standard output goes into memory until EndCapture returns it.
void BeginCapture();
std::string EndCapture();

// Ends the run as a finding: the message, the offending answer, then abort.
[[noreturn]] void ReportFinding(const std::string& what, const std::string& answer);
