// What the property grid's own files share: the rows of the shown object that
// the events look for, and small helpers of the rows.
#pragma once

#include <string>

#include "ide/formdesigner/formdesigner.h"

// Rows of the object shown now, -1 where it has none; set by the show operations.
struct PropertyShownRows {
  int parent = -1, font = -1, color = -1, frontColor = -1, backColor = -1;
  int currentImage = -1, changeImage = -1, eventProcedure = -1, customFlags = -1;
};
extern PropertyShownRows PropertyRows;

// "Name 10 BI": the text of a gadget's Font row ("" without a font name).
std::string PropertyFontText(const FormGadget& gadget);
// The kinds with FrontColor and BackColor rows.
bool PropertyHasColorRows(int64_t kind);
// Ends in-cell editing without reporting a change (the value was taken).
void PropertyStopEditing();
