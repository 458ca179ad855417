// Module lifetimes: the three central functions that initialise every compiler
// module at start, reset them between compilations and free them at exit.
#pragma once

void InitAllModules();
void ResetAllModules();
void FreeAllModules();
