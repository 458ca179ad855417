// The debugger variable list's rows and items.
#include "variablelist.h"

#include <array>
#include <cstdlib>

#include "debugger_private.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/images.h"
#include "shell.h"

namespace {

// ---- The pictures: a black-framed coloured square with a black letter in a
// white 12 x 12 image (the frame's right and bottom lines fall outside).

struct TypePicture {
  int Code;
  char Letter;  // '.' the structure's dot
  uint32_t Background;
};
// Pictures uses Code as an unchecked index into an array of 26, so a code added here must stay
// between 0 and 25.
constexpr TypePicture TypePictures[] = {
    {1, 'B', 0xFEEA7C}, {3, 'W', 0xD36FF7}, {5, 'L', 0xFD57B9}, {7, '.', 0xDEDEDE}, {8, 'S', 0x7CFEF6},
    {9, 'F', 0xA0FE7C}, {10, 's', 0x5182FF}, {11, 'C', 0xFFB400}, {12, 'D', 0x35BF00}, {13, 'Q', 0xFF0000},
    {21, 'I', 0xFE7C7C}, {24, 'A', 0xFCFF00}, {25, 'U', 0xE9C1F7},
};

// 5 x 7 letters; 's' is the S of a fixed string, which gets a mark beside it.
const char* Glyph(char letter) {
  // Seven rows of five characters run together from the top left, '#' being ink. The dot of a
  // structure has no letter, so it gets null and MakeTypePicture draws it itself.
  switch (letter) {
    case 'B': return "####.#...##...#####.#...##...#####.";
    case 'W': return "#...##...##...##.#.##.#.###.###...#";
    case 'L': return "#....#....#....#....#....#....#####";
    case 's': case 'S': return ".#####....#.....###.....#....#####.";
    case 'F': return "######....#....####.#....#....#....";
    case 'C': return ".###.#...##....#....#....#...#.###.";
    case 'D': return "####.#...##...##...##...##...#####.";
    case 'Q': return ".###.#...##...##...##.#.##..#..##.#";
    case 'I': return ".###...#....#....#....#....#...###.";
    case 'A': return ".###.#...##...#######...##...##...#";
    case 'U': return "#...##...##...##...##...##...#.###.";
    default: return nullptr;
  }
}

constexpr uint32_t Black = 0xFF000000, White = 0xFFFFFFFF;

int MakeTypePicture(const TypePicture& picture) {
  int image = pl::CreateImage(-1, 12, 12, White);
  const char* glyph = Glyph(picture.Letter);
  // The function runs for a pixel at a time and the first test that matches wins, so frame,
  // letter, dot and mark all cover the background.
  pl::PaintImagePixels(image, [&](int x, int y) -> uint32_t {
    if (x == 0 || y == 0) return Black;
    // The letter fills x 4 to 8 and y 3 to 9: the pixel (4, 3) reads character 0 and (8, 9) reads
    // character 34, the last one.
    if (glyph && x >= 4 && x < 9 && y >= 3 && y < 10 && glyph[(y - 3) * 5 + x - 4] == '#') return Black;
    if (picture.Letter == '.' && x >= 5 && x < 8 && y >= 5 && y < 8) return Black;
    if (picture.Letter == 's' && x >= 9 && x < 11 && y >= 9 && y < 11) return Black;
    // The table's colours have no alpha, so the top byte is set here to make them opaque like
    // Black and White.
    return 0xFF000000 | picture.Background;
  });
  return image;
}

// The fold triangles, black on white: pointing right (collapsed) or down (expanded).
int MakeTriangle(bool down) {
  int image = pl::CreateImage(-1, 12, 12, White);
  pl::PaintImagePixels(image, [&](int x, int y) -> uint32_t {
    // For the one pointing down, row y = 3 is the base with x from 1 to 11; each row further loses
    // a pixel on both sides, down to the single pixel (6, 8).
    int along = down ? y - 3 : x - 3, across = down ? x - 6 : y - 6;  // from the base, and off the middle
    return along >= 0 && std::abs(across) <= 5 - along ? Black : White;
  });
  return image;
}

struct Pictures {
  std::array<int, 26> Types;
  int Collapsed, Expanded;
  Pictures() : Collapsed(MakeTriangle(false)), Expanded(MakeTriangle(true)) {
    // A code without a picture keeps -1, which TypeIcon passes on; the fill has to come before the
    // loop that stores the images.
    Types.fill(-1);
    for (const TypePicture& picture : TypePictures) Types[size_t(picture.Code)] = MakeTypePicture(picture);
  }
};

// The images are made on the first call and not at program start, and are then shared by all
// lists.
const Pictures& Icons() {
  static const Pictures pictures;
  return pictures;
}

// Owns the lists. A std::list keeps its elements in place, so the pointers
// CreateDebuggerVariableList hands out stay valid while other lists come and go.
std::list<DebuggerVariableList> VariableLists;

// The mask drops the pointer bit and bit 6, leaving the bare type code to compare.
bool IsContainer(int type) { return (type & 63) == TypeArray || (type & 63) == TypeList || (type & 63) == TypeMap; }

// A container's bytes are read by its Kind, since its Type tells about the elements and not about
// the container itself.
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

// The row index stored as item data is the one link from an item back to its row. When the new
// item's number is not reported, the last item is taken as the new one.
void AddItem(DebuggerVariableList& list, int position, int row) {
  int item = pl::AddGadgetItem(list.Gadget, position, VariableListRowText(list, row), VariableListRowIcon(list.Rows[size_t(row)]));
  pl::SetGadgetItemData(list.Gadget, item < 0 ? pl::CountGadgetItems(list.Gadget) - 1 : item, row);
}

}  // namespace

DebuggerVariableList* CreateDebuggerVariableList(int Gadget, int X, int Y, int Width, int Height, const std::string& ColumnSpec) {
  std::vector<std::string> extra;
  // Splits at LF and stops at the first empty title. "Scope" gives one title: end is 5, at becomes
  // 6 and the loop ends.
  for (size_t at = 0; !ColumnSpec.empty() && at <= ColumnSpec.size();) {
    size_t end = std::min(ColumnSpec.find('\n', at), ColumnSpec.size());
    if (end == at) break;
    extra.push_back(ColumnSpec.substr(at, end - at));
    at = end + 1;
  }
  std::string name = Language("Debugger", "Name"), value = Language("Debugger", "Value");
  // The gadget is made with its first column, so that is the first extra title, or Name if there
  // is none. With n extra titles, Name is column n and Value column n + 1.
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

// The pointer is dead afterwards, so the owner has to clear its copy as CloseVariableWindow does.
// The gadget may already be gone, hence the test before it is freed.
void FreeDebuggerVariableList(DebuggerVariableList* List) {
  if (!List) return;
  if (pl::IsGadget(List->Gadget)) pl::FreeGadget(List->Gadget);
  VariableLists.remove_if([&](const DebuggerVariableList& list) { return &list == List; });
}

void ResetDebuggerVariableList(DebuggerVariableList& List, int RowCount) {
  List.Rows.clear();
  // A negative count would turn into a huge size, so it counts as 0. This reserves room and adds
  // no rows.
  List.Rows.reserve(size_t(std::max(RowCount, 0)));
  // Parent and item data are indexes into Rows, so both are reset together with the rows.
  List.CurrentParent = -1, List.CurrentLevel = 0;
  pl::ClearGadgetItems(List.Gadget);
}

// Updating is a flag and not a counter, so pairs of Begin and End must not be nested. While it is
// set, ToggleVariableListRow does nothing.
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
  // The texts come without the last LF. For one extra column "Global" becomes "Global\n", and an
  // empty text becomes one LF per column, so that the name still lands in its own column.
  if (List.NameColumn >= 1) Columns = Columns.empty() ? std::string(size_t(List.NameColumn), '\n') : Columns + "\n";
  // Climbs from the last structure to the one that holds this row. With s at level 0, inner at
  // level 1 and x at level 2, a next row at level 1 goes up once, from inner to s.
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
    // A pointer to a structure ends up here too, as its pointer bit is tested first: it shows a
    // value and has no fields to unfold.
    Name = "*" + Name;
    if (HasValue) row.Value = ValueText(row, Value, Is64Bit, List.IsHex);
  } else if (row.Type == TypeStructure) {
    // A structure starts collapsed, takes no value, and becomes the parent of the deeper rows that
    // follow.
    row.State = 1;
    List.CurrentParent = index;
  } else if (HasValue) {
    row.Value = ValueText(row, Value, Is64Bit, List.IsHex);
  }
  // Three blanks per level show the nesting; VariableItemFullName trims them off again.
  row.Name = std::string(size_t(3 * row.Level), ' ') + Name;
  List.Rows.push_back(std::move(row));
  // Fields stay without an item until their structure is expanded, so a row's index and its item
  // number soon differ.
  if (Level == 0) AddItem(List, -1, index);
}

void SetVariableListValue(DebuggerVariableList& List, int Row, const std::string& Value, bool Is64Bit, bool Redraw) {
  if (Row < 0 || size_t(Row) >= List.Rows.size()) return;
  VariableListRow& row = List.Rows[size_t(Row)];
  // A structure or an unknown type keeps its text; containers, pointers and plain types take the
  // new bytes. Callers that set many values pass Redraw as false and redraw once at the end.
  if (row.Kind || (row.Type & TypePointer) || (row.Type != TypeStructure && row.Type > 0 && row.Type <= TypeUnicode))
    row.Value = ValueText(row, Value, Is64Bit, List.IsHex);
  if (Redraw) RedrawVariableListValues(List);
}

// The text is stored as given for a row of any type, without the formatting of
// SetVariableListValue.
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
    // An array's value is its dimensions, shown in brackets behind the name, so the name column is
    // rewritten. Rows without an item are not visited; they show their stored value once they are
    // expanded.
    if (row.Kind == TypeArray) pl::SetGadgetItemText(List.Gadget, i, row.Name + "(" + row.Value + ")", List.NameColumn);
    else pl::SetGadgetItemText(List.Gadget, i, row.Value, List.NameColumn + 1);
  }
}

// Gives the LF-separated columns AddGadgetItem takes. Row must be a valid index, as it is not
// checked.
std::string VariableListRowText(const DebuggerVariableList& List, int Row) {
  const VariableListRow& row = List.Rows[size_t(Row)];
  if (row.Kind == TypeArray) return row.Columns + row.Name + "(" + row.Value + ")";
  if (row.Kind) return row.Columns + row.Name + "()\n" + row.Value;
  return row.Columns + row.Name + "\n" + row.Value;
}

int VariableListItemRow(const DebuggerVariableList& List, int Item) {
  // Also catches the -1 of a gadget with nothing selected.
  if (Item < 0 || Item >= pl::CountGadgetItems(List.Gadget)) return -1;
  intptr_t row = pl::GetGadgetItemData(List.Gadget, Item);
  return row >= 0 && size_t(row) < List.Rows.size() ? int(row) : -1;
}

// Expanding shows the fields again as they were left: inner structures keep
// their state.
void ToggleVariableListRow(DebuggerVariableList& List) {
  int item = pl::GetGadgetState(List.Gadget);
  int row = VariableListItemRow(List, item);
  // Long fills flush events, so a double click can arrive while the rows are still being added.
  if (List.Updating || row < 0) return;
  VariableListRow& top = List.Rows[size_t(row)];
  if (top.State != 1 && top.State != 2) return;
  BeginVariableListUpdate(List);
  bool expand = top.State == 1;
  top.State = expand ? 2 : 1;
  pl::SetGadgetItemImage(List.Gadget, item, VariableListRowIcon(top));
  int position = item + 1;
  // Fields follow their structure directly, so the first row that is not deeper ends them. With s,
  // a, inner (collapsed), x inside inner, and b, expanding s adds a, inner and b and skips x.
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

int TypeIcon(int TypeCode) { return TypeCode >= 0 && TypeCode < 26 ? Icons().Types[size_t(TypeCode)] : -1; }

int VariableListRowIcon(const VariableListRow& Row) {
  if (Row.State == 1) return Icons().Collapsed;
  if (Row.State == 2) return Icons().Expanded;
  // A container has State 0 and so shows the picture of its element type.
  return TypeIcon(Row.Type & 63);
}
