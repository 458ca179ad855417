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
  for (int i = 0; i < count; i++) {
    Entry entry = readOne(reader);
    if (!reader.Ok()) break;
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace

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

std::vector<VariableEntry> ReadGlobalValues(const std::string& Data, int Count, bool Is64Bit) {
  return ReadEntries<VariableEntry>(Data, Count, [Is64Bit](PayloadReader& r) {
    VariableEntry entry;
    entry.Type = r.Byte();
    entry.Value = r.Value(entry.Type, Is64Bit);
    entry.HasValue = true;
    return entry;
  });
}

std::vector<VariableEntry> ReadLocalVariables(const std::string& Data, int Count, bool Is64Bit) {
  return ReadEntries<VariableEntry>(Data, Count, [Is64Bit](PayloadReader& r) {
    VariableEntry entry;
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
