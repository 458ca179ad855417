// The debugger variable list's rows and items.
#include "variablelist.h"

#include "debugger_private.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "shell.h"

namespace {

std::list<DebuggerVariableList> VariableLists;

bool IsContainer(int type) { return (type & 63) == TypeArray || (type & 63) == TypeList || (type & 63) == TypeMap; }

std::string ValueText(const VariableListRow& row, const std::string& value, bool is64Bit, bool isHex) {
  const auto* data = reinterpret_cast<const uint8_t*>(value.data());
  if (row.Kind) return DebuggerValueText(row.Kind, data, value.size(), is64Bit, isHex);
  return DebuggerValueText(row.Type, data, value.size(), is64Bit, isHex);
}

int ItemOfRow(const DebuggerVariableList& list, int row) {
  for (int i = 0; i < pl::CountGadgetItems(list.Gadget); i++)
    if (pl::GetGadgetItemData(list.Gadget, i) == row) return i;
  return -1;
}

void AddItem(DebuggerVariableList& list, int position, int row) {
  int item = pl::AddGadgetItem(list.Gadget, position, VariableListRowText(list, row));
  pl::SetGadgetItemData(list.Gadget, item < 0 ? pl::CountGadgetItems(list.Gadget) - 1 : item, row);
}

}  // namespace

DebuggerVariableList* CreateDebuggerVariableList(int Gadget, int X, int Y, int Width, int Height, const std::string& ColumnSpec) {
  std::vector<std::string> extra;
  for (size_t at = 0; !ColumnSpec.empty() && at <= ColumnSpec.size();) {
    size_t end = std::min(ColumnSpec.find('\n', at), ColumnSpec.size());
    if (end == at) break;
    extra.push_back(ColumnSpec.substr(at, end - at));
    at = end + 1;
  }
  std::string name = Language("Debugger", "Name"), value = Language("Debugger", "Value");
  int gadget = pl::ListIconGadget(Gadget, X, Y, Width, Height, extra.empty() ? name : extra[0], extra.empty() ? 200 : 100,
                                  pl::ListGridLines);
  if (gadget == -1) return nullptr;
  for (size_t k = 1; k < extra.size(); k++) pl::AddGadgetColumn(gadget, int(k), extra[k], 100);
  if (!extra.empty()) pl::AddGadgetColumn(gadget, int(extra.size()), name, 200);
  pl::AddGadgetColumn(gadget, int(extra.size()) + 1, value, 800);
  DebuggerVariableList& list = VariableLists.emplace_back();
  list.Gadget = gadget;
  list.NameColumn = int(extra.size());
  list.IsHex = DebuggerSetting("VariableIsHex") != 0;
  return &list;
}

void FreeDebuggerVariableList(DebuggerVariableList* List) {
  if (!List) return;
  if (pl::IsGadget(List->Gadget)) pl::FreeGadget(List->Gadget);
  VariableLists.remove_if([&](const DebuggerVariableList& list) { return &list == List; });
}

void ResetDebuggerVariableList(DebuggerVariableList& List, int RowCount) {
  List.Rows.clear();
  List.Rows.reserve(size_t(std::max(RowCount, 0)));
  List.CurrentParent = -1, List.CurrentLevel = 0;
  pl::ClearGadgetItems(List.Gadget);
}

void BeginVariableListUpdate(DebuggerVariableList& List) {
  List.Updating = true;
  pl::FreezeGadget(List.Gadget, true);
}

void EndVariableListUpdate(DebuggerVariableList& List) {
  List.Updating = false;
  pl::FreezeGadget(List.Gadget, false);
}

void AddVariableListRow(DebuggerVariableList& List, int Type, int ElementType, int Level, std::string Columns,
                        std::string Name, const std::string& Module, const std::string& Value, bool HasValue, bool Is64Bit) {
  if (!Module.empty()) Name = Module + "::" + Name;
  VariableListRow row;
  if (IsContainer(Type)) row.Kind = Type & 63, row.Type = ElementType & ~64;
  else row.Type = Type & ~64;
  if (List.NameColumn >= 1) Columns = Columns.empty() ? std::string(size_t(List.NameColumn), '\n') : Columns + "\n";
  while (Level < List.CurrentLevel && List.CurrentParent != -1) {
    List.CurrentParent = List.Rows[size_t(List.CurrentParent)].Parent;
    List.CurrentLevel--;
  }
  List.CurrentLevel = Level;
  row.Level = std::max(Level, 0), row.Parent = List.CurrentParent, row.Columns = Columns;
  int index = int(List.Rows.size());
  if (row.Kind) {
    if (HasValue) row.Value = ValueText(row, Value, Is64Bit, List.IsHex);
  } else if (row.Type & TypePointer) {
    Name = "*" + Name;
    if (HasValue) row.Value = ValueText(row, Value, Is64Bit, List.IsHex);
  } else if (row.Type == TypeStructure) {
    row.State = 1;
    List.CurrentParent = index;
  } else if (HasValue) {
    row.Value = ValueText(row, Value, Is64Bit, List.IsHex);
  }
  row.Name = std::string(size_t(3 * row.Level), ' ') + Name;
  List.Rows.push_back(std::move(row));
  if (Level == 0) AddItem(List, -1, index);
}

void SetVariableListValue(DebuggerVariableList& List, int Row, const std::string& Value, bool Is64Bit, bool Redraw) {
  if (Row < 0 || size_t(Row) >= List.Rows.size()) return;
  VariableListRow& row = List.Rows[size_t(Row)];
  if (row.Kind || (row.Type & TypePointer) || (row.Type != TypeStructure && row.Type > 0 && row.Type <= TypeUnicode))
    row.Value = ValueText(row, Value, Is64Bit, List.IsHex);
  if (Redraw) RedrawVariableListValues(List);
}

void SetVariableListValueText(DebuggerVariableList& List, int Row, const std::string& Text, bool Redraw) {
  if (Row < 0 || size_t(Row) >= List.Rows.size()) return;
  List.Rows[size_t(Row)].Value = Text;
  if (Redraw) RedrawVariableListValues(List);
}

void RedrawVariableListValues(DebuggerVariableList& List) {
  for (int i = 0; i < pl::CountGadgetItems(List.Gadget); i++) {
    intptr_t index = pl::GetGadgetItemData(List.Gadget, i);
    if (index < 0 || size_t(index) >= List.Rows.size()) continue;
    const VariableListRow& row = List.Rows[size_t(index)];
    if (row.Kind == TypeArray) pl::SetGadgetItemText(List.Gadget, i, row.Name + "(" + row.Value + ")", List.NameColumn);
    else pl::SetGadgetItemText(List.Gadget, i, row.Value, List.NameColumn + 1);
  }
}

std::string VariableListRowText(const DebuggerVariableList& List, int Row) {
  const VariableListRow& row = List.Rows[size_t(Row)];
  if (row.Kind == TypeArray) return row.Columns + row.Name + "(" + row.Value + ")";
  if (row.Kind) return row.Columns + row.Name + "()\n" + row.Value;
  return row.Columns + row.Name + "\n" + row.Value;
}

int VariableListItemRow(const DebuggerVariableList& List, int Item) {
  if (Item < 0 || Item >= pl::CountGadgetItems(List.Gadget)) return -1;
  intptr_t row = pl::GetGadgetItemData(List.Gadget, Item);
  return row >= 0 && size_t(row) < List.Rows.size() ? int(row) : -1;
}

// Expanding shows the fields again as they were left: inner structures keep
// their state.
void ToggleVariableListRow(DebuggerVariableList& List) {
  int item = pl::GetGadgetState(List.Gadget);
  int row = VariableListItemRow(List, item);
  if (List.Updating || row < 0) return;
  VariableListRow& top = List.Rows[size_t(row)];
  if (top.State != 1 && top.State != 2) return;
  BeginVariableListUpdate(List);
  bool expand = top.State == 1;
  top.State = expand ? 2 : 1;
  int position = item + 1;
  for (size_t k = size_t(row) + 1; k < List.Rows.size() && List.Rows[k].Level > top.Level;) {
    const VariableListRow& field = List.Rows[k];
    if (expand) AddItem(List, position++, int(k));
    else pl::RemoveGadgetItem(List.Gadget, item + 1);
    size_t next = k + 1;
    if (field.State == 1)  // a collapsed inner structure: its fields have no items
      while (next < List.Rows.size() && List.Rows[next].Level > field.Level) next++;
    k = next;
  }
  EndVariableListUpdate(List);
  pl::SetGadgetState(List.Gadget, item);
}
