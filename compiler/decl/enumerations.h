// Enumeration blocks: runs of integer constants whose values follow each other
// (by a step, or doubling for binary ones). A named enumeration continues where
// its last block stopped.
#pragma once
#include <string>

// True while an Enumeration block is open: its lines go to CompileEnumerationLine.
bool EnumerationOpen();
// The Enumeration / EnumerationBinary statement; the cursor is after the keyword.
// With `runtime` (Runtime Enumeration) the members are registered with the runtime.
void BeginEnumeration(const char* arguments, bool binary, bool runtime = false);
// One statement inside the block at the cursor: a member, or EndEnumeration.
void CompileEnumerationLine();
// An enumeration still open at the end of the program is an error.
void CheckEnumerationsClosed();
// A named enumeration the current scope sees (module prefix and used modules applied).
bool IsEnumerationName(const std::string& name);
void ResetEnumerations();
