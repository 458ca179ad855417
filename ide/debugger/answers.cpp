// Taking the binary answers apart.
#include "answers.h"

#include <algorithm>

#include "payload.h"

namespace {

// A count from the header only limits the entries: the payload decides.
template <typename Entry, typename ReadOne>
std::vector<Entry> ReadEntries(const std::string& data, int count, ReadOne readOne) {
  std::vector<Entry> entries;
  PayloadReader reader(data);
  // A count of zero or less gives an empty list.
  for (int i = 0; i < count; i++) {
    Entry entry = readOne(reader);
    // Checked after the whole entry is read, so a half-read one is never stored: with a count of 5
    // and a payload that ends inside the third entry, two are returned. Callers must use the size
    // of the result, not the count they passed.
    if (!reader.Ok()) break;
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace

// Each read moves the reader on, so the order of the statements is the layout of the payload.
// Swapping two of them, here or in the functions below, misreads every entry.
std::vector<ProcedureEntry> ReadProcedureTable(const std::string& Data, int Count) {
  return ReadEntries<ProcedureEntry>(Data, Count, [](PayloadReader& r) {
    ProcedureEntry entry;
    entry.Name = r.Text8();
    entry.Module = r.Text8();
    return entry;
  });
}

std::vector<std::string> ReadTextList(const std::string& Data, int Count) {
  return ReadEntries<std::string>(Data, Count, [](PayloadReader& r) { return r.Text8(); });
}

std::vector<VariableEntry> ReadGlobalNames(const std::string& Data, int Count) {
  return ReadEntries<VariableEntry>(Data, Count, [](PayloadReader& r) {
    VariableEntry entry;
    entry.Type = r.Byte();
    entry.ElementType = r.Byte();
    entry.Scope = r.Byte();
    entry.Level = r.Long();
    entry.Name = r.Text8();
    entry.Module = r.Text8();
    return entry;
  });
}

// An entry carries no name or module, so its position in the result is all that tells which
// variable it belongs to.
std::vector<VariableEntry> ReadGlobalValues(const std::string& Data, int Count, bool Is64Bit) {
  return ReadEntries<VariableEntry>(Data, Count, [Is64Bit](PayloadReader& r) {
    VariableEntry entry;
    entry.Type = r.Byte();
    // The type decides how the value is read, so it has to be taken from the payload first.
    entry.Value = r.Value(entry.Type, Is64Bit);
    entry.HasValue = true;
    return entry;
  });
}

std::vector<VariableEntry> ReadLocalVariables(const std::string& Data, int Count, bool Is64Bit) {
  return ReadEntries<VariableEntry>(Data, Count, [Is64Bit](PayloadReader& r) {
    VariableEntry entry;
    // Bit 64 is cleared before the type is stored and used to read the value: 71 becomes 7. The
    // other readers keep the type byte as it comes.
    entry.Type = r.Byte() & ~64;
    entry.ElementType = r.Byte();
    entry.Scope = r.Byte();
    entry.Level = r.Long();
    entry.Name = r.Text8();
    entry.Value = r.Value(entry.Type, Is64Bit);
    entry.HasValue = true;
    return entry;
  });
}

std::vector<VariableEntry> ReadWatchList(const std::string& Data, int Count, bool Is64Bit) {
  return ReadEntries<VariableEntry>(Data, Count, [Is64Bit](PayloadReader& r) {
    VariableEntry entry;
    entry.Type = r.Byte();
    entry.Scope = r.Byte();
    entry.HasValue = r.Byte() != 0;
    entry.Procedure = r.Long();
    entry.Name = r.TextUtf8();
    // A value follows only when the flag byte is not zero. Reading one regardless would eat the
    // start of the next entry.
    if (entry.HasValue) entry.Value = r.Value(entry.Type, Is64Bit);
    return entry;
  });
}

std::vector<ContainerEntry> ReadArrays(const std::string& Data, int Count) {
  return ReadEntries<ContainerEntry>(Data, Count, [](PayloadReader& r) {
    ContainerEntry entry;
    entry.Name = r.Text8();
    entry.Module = r.Text8();
    entry.Dimensions = r.Text8();
    entry.Type = r.Byte();
    entry.Scope = r.Byte();
    return entry;
  });
}

std::vector<ContainerEntry> ReadLinkedLists(const std::string& Data, int Count, bool Is64Bit) {
  return ReadEntries<ContainerEntry>(Data, Count, [Is64Bit](PayloadReader& r) {
    ContainerEntry entry;
    entry.Name = r.Text8();
    entry.Module = r.Text8();
    entry.Type = r.Byte();
    entry.Scope = r.Byte();
    // The width of both numbers depends on Is64Bit, so a wrong flag shifts all that follows, not
    // just these two fields.
    entry.Size = r.PointerSized(Is64Bit);
    entry.Current = r.PointerSized(Is64Bit);
    return entry;
  });
}

std::vector<ContainerEntry> ReadMaps(const std::string& Data, int Count, bool Is64Bit) {
  return ReadEntries<ContainerEntry>(Data, Count, [Is64Bit](PayloadReader& r) {
    ContainerEntry entry;
    entry.Name = r.Text8();
    entry.Module = r.Text8();
    entry.Type = r.Byte();
    entry.Scope = r.Byte();
    entry.Size = r.PointerSized(Is64Bit);
    entry.HasCurrent = r.Byte() != 0;
    // The key is in the payload only when the flag before it is set; otherwise the next entry
    // starts here.
    if (entry.HasCurrent) entry.CurrentKey = r.TextUtf16();
    return entry;
  });
}

std::vector<CallFrame> ReadCallStack(const std::string& Data, int Count) {
  return ReadEntries<CallFrame>(Data, Count, [](PayloadReader& r) {
    CallFrame frame;
    frame.LineId = r.Long();
    frame.Text = r.TextUtf16();
    return frame;
  });
}

std::vector<int32_t> ReadCallCounts(const std::string& Data, int Count) {
  return ReadEntries<int32_t>(Data, Count, [](PayloadReader& r) { return r.Long(); });
}

namespace {

// One field of a structure, described once ahead of the elements and then applied to each of them.
struct FieldDescription {
  int Type = 0, ElementType = 0, Level = 0;
  std::string Name;
};

// Takes the index or key from the payload, so it must run before the element's values are read.
// For base "Items", command 17 with the text "2,5" gives Items(2,5), command 19 with position 3
// gives Items(:3:), and other commands give a quoted key.
std::string ElementLabel(PayloadReader& r, const std::string& base, int command, bool is64Bit) {
  if (command == 17) return base + "(" + r.Text8() + ")";
  if (command == 19) return base + "(:" + std::to_string(r.PointerSized(is64Bit)) + ":)";
  return base + "(\"" + r.TextUtf16() + "\")";
}

std::string Trimmed(std::string text) {
  size_t start = text.find_first_not_of(' '), end = text.find_last_not_of(' ');
  // Text of nothing but spaces has no start and gives "". For "  ab " start is 2 and end is 3, so
  // two characters are kept.
  return start == std::string::npos ? "" : text.substr(start, end - start + 1);
}

}  // namespace

// Elements run to the end of the payload; the one that does not end inside it is dropped.
ArrayView ReadArrayView(const std::string& Data, int Command, int ElementType, bool Is64Bit) {
  ArrayView view;
  PayloadReader r(Data);
  view.Name = r.TextUtf16();
  // The last parenthesis counts: "Items(10)" gives the base "Items". A name without one is used
  // whole and untrimmed.
  size_t open = view.Name.rfind('(');
  std::string base = open == std::string::npos ? view.Name : Trimmed(view.Name.substr(0, open));
  // Only the low six bits name the type, so 7 and 71 are both structures, while 135 has bit 128
  // set and is shown as a single value.
  view.IsStructure = (ElementType & 63) == 7 && !(ElementType & 128);
  std::vector<FieldDescription> fields;
  while (view.IsStructure && r.Ok()) {
    int type = r.Byte();
    // 255 stands alone as the end mark of the field list; no further bytes of a field follow it.
    if (type == 255) break;
    FieldDescription field;
    // The comma operator runs these reads from left to right, which keeps the order of the
    // payload.
    field.Type = type, field.ElementType = r.Byte(), field.Level = r.Long(), field.Name = r.Text8();
    fields.push_back(field);
  }
  while (r.Ok() && !r.AtEnd()) {
    // Rows of one element are gathered apart, so an element cut off midway leaves none of its rows
    // in the view.
    std::vector<ViewRow> rows(1);
    rows[0].Name = ElementLabel(r, base, Command, Is64Bit);
    if (view.IsStructure) {
      rows[0].Type = 7;
      // Values come without their types, in the order of the field list. A structure of two fields
      // therefore gives three rows, the element's own first.
      for (const FieldDescription& field : fields)
        rows.push_back(ViewRow{field.Type, field.ElementType, field.Level, field.Name, r.Value(field.Type, Is64Bit)});
    } else {
      rows[0].Type = ElementType, rows[0].Value = r.Value(ElementType, Is64Bit);
    }
    if (!r.Ok()) break;
    view.Rows.insert(view.Rows.end(), rows.begin(), rows.end());
  }
  return view;
}
