// Shared by the grid's own files: character positions in UTF-8 texts (positions
// count characters, as the style runs do) and small helpers of the editing code.
#pragma once

#include "grid/grid.h"

#include <string>

namespace gridtext {

int Length(const std::string& text);
// Byte offset of character position (clamped to the text).
size_t Offset(const std::string& text, int position);
// Characters from + 1 .. to (positions), as a text.
std::string Slice(const std::string& text, int from, int to);
std::string Encode(uint32_t code);

}  // namespace gridtext

// The cell being edited (null when none or when it has no record).
GridCell* GridEditedCell(Grid* grid);
// Deletes characters lo + 1 .. hi, moving the runs with them.
void GridDeleteStretch(GridCell& cell, int lo, int hi);
void GridRemoveDuplicateRuns(GridCell& cell);
// The text-scroll rules of the edited cell (types 0, 3 and 6), k and j their margins.
void GridScrollRight(Grid* grid, int k);
void GridScrollLeft(Grid* grid, int j);
// Editing steps shared by the start of an edit, a double click and typing.
void GridBeginEditing(Grid* grid, int column, int row);
void GridBeginEditingAtPoint(Grid* grid, int column, int row, int x, int y);
bool GridIsScrollingType(int type);
void GridSelectWordAt(Grid* grid, int x, int y);
