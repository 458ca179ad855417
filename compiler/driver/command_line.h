// Command line of mwcompiler: the switch table, the help text and the checks.
#pragma once

// 1 to go on, 0 to stop (the caller then ends with status 1).
int ParseCompilerOptions(int argc, char** argv);
