// Connecting the parts of the IDE a GUI test host or bench runs.
#pragma once
#include <initializer_list>

#include "coreparts.h"

// Connects the IDE's core parts, then the further parts given, one after the
// other, in the order the IDE's own start-up connects them.
inline void ConnectIdeParts(std::initializer_list<void (*)()> furtherParts = {}) {
  ConnectCoreParts();
  for (auto connect : furtherParts) connect();
}
