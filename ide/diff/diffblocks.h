// Display blocks of a comparison: the diff engine's runs turned into two
// line-aligned lists (one per view), and each list turned into the view's text,
// markers and line numbers. Needs no display; the diff views apply the result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/services.h"

enum class DiffBlockKind : int32_t { Filler = 0, Equal = 1, Inserted = 2, Deleted = 3, Changed = 4 };

// Lines of one input text (none for a filler block); points into the compared
// texts, so it is valid as long as they are.
struct DiffBlock {
  const char* Text = nullptr;  // first byte of the lines; null for a filler
  int32_t Bytes = 0;           // byte length of the lines; the line count for a filler
  int32_t Lines = 0;
  DiffBlockKind Kind = DiffBlockKind::Filler;
};

struct DiffBlockLists {
  std::vector<DiffBlock> Left;   // the first text's view
  std::vector<DiffBlock> Right;  // the second text's view
};

// Markers of the two views: 0-4 line backgrounds by kind, 5-9 the margin symbols
// of the same kinds, 10 the first line of each difference (navigation only).
constexpr int DiffSymbolMarkerOffset = 5;
constexpr int DiffNavigationMarker = 10;

// The blocks of a finished comparison (DiffTexts has filled `context`). Both lists
// always hold the same number of lines; two texts without lines give one filler line each.
DiffBlockLists BuildDiffBlocks(const DiffContext& context);

// What one view shows: its text, the marker bits and the margin number of each
// line (0: no number, a filler line).
struct DiffViewContent {
  std::string Text;
  std::vector<int32_t> LineMarkers;
  std::vector<int32_t> LineNumbers;
};

// With `swapped` the view shows the other side's text, so added lines stay green
// and removed lines coral: kinds 2 and 3 are exchanged for the markers.
DiffViewContent BuildDiffViewContent(const std::vector<DiffBlock>& blocks, bool swapped);
