// The tab bar widget's start and end in the program: the platform host, the
// desktop-scaled metrics and the auto-repeat thread (TabBarStartUp, once at
// start-up before any bar), and stopping that thread (TabBarShutDown).
#pragma once

void TabBarStartUp();
void TabBarShutDown();
