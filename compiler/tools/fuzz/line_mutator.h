// Line-level mutations for the source and standby fuzz targets: whole lines are
// copied, dropped, swapped or taken from a list of statement and command
// skeletons, so blocks meet in orders byte mutations seldom reach.
#pragma once
#include <cstddef>
#include <cstdint>

// Half the time libFuzzer's own mutation; else one line mutation of the bytes
// after the first `keep` ones. Returns the new size (at most maxSize).
size_t MutateLines(uint8_t* data, size_t size, size_t maxSize, unsigned seed, size_t keep);
