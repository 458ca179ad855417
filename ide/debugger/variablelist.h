// The debugger variable list: a list-icon gadget with a table of rows beside
// it, in which the variable window, the watch list and the call stack show
// named values. A structure is one row followed by the rows of its fields one
// level deeper; only top-level rows and the fields of expanded structures have
// an item, whose data is the row's index.
#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <vector>

struct VariableListRow {
  int Kind = 0;    // 0 a value or structure; 15, 14 or 22 an array, list or map
  int Type = 0;    // the value's (a container's element) type code; bit 7 a pointer
  int State = 0;   // 0 no fields, 1 a collapsed structure, 2 an expanded one
  int Level = 0, Parent = -1;
  std::string Name, Value, Columns;  // Columns: the extra columns' texts, each ended by LF
};

struct DebuggerVariableList {
  int Gadget = 0;
  int NameColumn = 0;        // the extra columns before Name; Value follows Name
  std::vector<VariableListRow> Rows;
  int64_t Procedure = 0;     // whose local variables the list shows
  bool Updating = false;
  int CurrentParent = -1, CurrentLevel = 0;
  bool IsHex = false;
};

// Extra column titles separated by LF (none: just Name and Value).
DebuggerVariableList* CreateDebuggerVariableList(int Gadget, int X, int Y, int Width, int Height, const std::string& ColumnSpec);
void FreeDebuggerVariableList(DebuggerVariableList* List);
void ResetDebuggerVariableList(DebuggerVariableList& List, int RowCount);
void BeginVariableListUpdate(DebuggerVariableList& List);
void EndVariableListUpdate(DebuggerVariableList& List);
// Value: the bytes of the value, empty for none yet.
void AddVariableListRow(DebuggerVariableList& List, int Type, int ElementType, int Level, std::string Columns,
                        std::string Name, const std::string& Module, const std::string& Value, bool HasValue, bool Is64Bit);
void SetVariableListValue(DebuggerVariableList& List, int Row, const std::string& Value, bool Is64Bit, bool Redraw);
void SetVariableListValueText(DebuggerVariableList& List, int Row, const std::string& Text, bool Redraw);
void RedrawVariableListValues(DebuggerVariableList& List);
std::string VariableListRowText(const DebuggerVariableList& List, int Row);
// A double click on a structure's item shows or hides its fields.
void ToggleVariableListRow(DebuggerVariableList& List);
// The row of an item (-1 for none).
int VariableListItemRow(const DebuggerVariableList& List, int Item);
// The 12 x 12 picture of a type code (bits 0 to 5), -1 for a code without one.
int TypeIcon(int TypeCode);
// A row's item picture: the fold triangle of a structure, else its type's.
int VariableListRowIcon(const VariableListRow& Row);
