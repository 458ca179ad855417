// Ending a run early. An end signal (SIGTERM, SIGINT, SIGHUP), or in standby
// mode the IDE closing the command pipe while an outside tool runs, is a stop.
// The running tool's process group (the tool and all it started) is killed at
// once; the program then ends at the next stop point, after removing the
// working folder unless it is kept on request. Outside a build that holds a
// working folder, an end signal ends the program at once, as without handlers.
#pragma once
#include <sys/types.h>

void InstallStopHandlers();
// Held while a working folder exists: a stop then waits for a stop point, so
// no folder is left behind and no output is left half-written.
void HoldStops(bool isHeld);
bool IsStopRequested();
// The IDE went away: taken as a stop.
void RequestStop();
// The process group of the tool now running (its pid), or 0 when none runs.
void SetToolGroup(pid_t group);
// A stop point: ends the program if a stop is pending.
void EndIfStopped();
