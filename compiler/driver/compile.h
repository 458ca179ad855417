// Compilation driver: one compilation from the options to the finished files.
#pragma once

// The outcome is whether an error is pending afterwards; it is always reported.
void CompileAndBuild();
// Called before the source is read: announces the compilation or the check.
void PrintStartMessage();
