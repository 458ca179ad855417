// The binary answers of a debugged program taken apart into entries, each
// through the bounded payload reader: an entry that does not end inside the
// payload, and every entry after it, is dropped, whatever count the header
// named. The windows fill their lists from these entries.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ProcedureEntry {
  std::string Name, Module;
};
// Command 24: Count pairs of 8-bit texts.
std::vector<ProcedureEntry> ReadProcedureTable(const std::string& Data, int Count);
// Command 50: Count 8-bit texts.
std::vector<std::string> ReadTextList(const std::string& Data, int Count);

// A named value of the variable window, the watch list or a call-stack frame.
struct VariableEntry {
  int Type = 0, ElementType = 0, Scope = 0, Level = 0;
  int Procedure = -1;        // watch list: the procedure index, -1 the main program
  bool HasValue = false;
  std::string Name, Module;
  std::string Value;         // the value's bytes as they lie in the program's memory
};
// Command 13: the globals' names, without values.
std::vector<VariableEntry> ReadGlobalNames(const std::string& Data, int Count);
// Command 14: the globals' values, entry i for row i of the last names.
std::vector<VariableEntry> ReadGlobalValues(const std::string& Data, int Count, bool Is64Bit);
// Command 15 (with a module of none) and the frame variables of command 23.
std::vector<VariableEntry> ReadLocalVariables(const std::string& Data, int Count, bool Is64Bit);
// Command 27: the watch list with values.
std::vector<VariableEntry> ReadWatchList(const std::string& Data, int Count, bool Is64Bit);

// An array (16), linked list (18) or map (20) of the variable window's tabs.
struct ContainerEntry {
  std::string Name, Module, Dimensions;
  int Type = 0, Scope = 0;
  int64_t Size = -1, Current = -1;  // -1 none
  bool HasCurrent = false;
  std::string CurrentKey;           // a map's current key
};
std::vector<ContainerEntry> ReadArrays(const std::string& Data, int Count);
std::vector<ContainerEntry> ReadLinkedLists(const std::string& Data, int Count, bool Is64Bit);
std::vector<ContainerEntry> ReadMaps(const std::string& Data, int Count, bool Is64Bit);

// Commands 17, 19 and 21: one array, list or map element by element. Rows
// follow the variable list's order: a structure element is its row and then
// one row per field.
struct ViewRow {
  int Type = 0, ElementType = 0, Level = 0;
  std::string Name, Value;
};
struct ArrayView {
  std::string Name;            // as the request named it
  bool IsStructure = false;
  std::vector<ViewRow> Rows;
};
// ElementType: Value1 of the answer; Command picks the element keys.
ArrayView ReadArrayView(const std::string& Data, int Command, int ElementType, bool Is64Bit);

// Command 22: the frames of the call stack.
struct CallFrame {
  int32_t LineId = 0;
  std::string Text;
};
std::vector<CallFrame> ReadCallStack(const std::string& Data, int Count);
// Command 25: the call count of each procedure.
std::vector<int32_t> ReadCallCounts(const std::string& Data, int Count);
