// Auto-complete's candidates and the context at the caret: the names that can
// complete a word (constants, keywords, the compiler's lists, the scanned items
// of the modules in scope, a procedure's locals, the project's files and the
// other open sources), the members of a structure path, and the module prefix
// or type operator before the word. Headless: runs on any scan workspace.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "scanner/scanner.h"

struct CompletionOptions {
  bool AddBrackets = false, AddSpaces = false;
  std::array<bool, 14> Classes{true, true, true, true, true, true, true, true, true, false, false, false, false, true};
  bool Keywords = true, AsmKeywords = false, Functions = true, ApiFunctions = false, Constants = true;
  bool Structures = false, Interfaces = false;
};

// The candidates: lower-case name to the first word added with it.
class CompletionIndex {
 public:
  CompletionIndex() = default;
  CompletionIndex(const CompletionIndex&) = delete;
  CompletionIndex& operator=(const CompletionIndex&) = delete;
  ~CompletionIndex() { Clear(); }
  void Clear();
  void Add(const std::string& word);
  // The words whose names begin with `prefix` (every word for ""), in key order.
  std::vector<std::string> Matching(std::string_view prefix) const;

 private:
  NameIndexNode* root_ = nullptr;
  std::vector<std::string> words_;
};

// The caret of the active source: its line (from 0) and byte column (from 0).
struct CompletionCaret {
  int Line = 0;
  int ByteColumn = 0;
};

// An ordinary word (prefix) or, with `module`, that module's items; callName and
// argumentIndex name the call whose argument the caret is in.
void CollectCompletionWords(CompletionIndex& index, const ScanWorkspace& workspace, const CompletionOptions& options,
                            const std::string& prefix, const std::string& module, const std::string& callName,
                            int argumentIndex, CompletionCaret caret);
// The fields or methods at the end of `path` from `item` (or of `typeName` given
// directly, then as plain names). Returns the type whose members were listed.
std::string CollectStructureMembers(CompletionIndex& index, const ScanWorkspace& workspace,
                                    const CompletionOptions& options, std::string typeName, ScanItem* item, int line,
                                    const std::vector<std::string>& path);

// The name before a "::" that ends just before `column` (characters of UTF-8 `text`... ASCII rules, byte offsets).
std::string ModulePrefixBeforeColumn(std::string_view text, int column);
// The type between OffsetOf, SizeOf or TypeOf, "(" and a backslash at `column`.
std::string TypeOperatorTypeBeforeColumn(std::string_view text, int column);
// The call whose argument byte `column` of `statement` is in (upper case, "" none),
// with the name's byte offset and the argument's number from 1.
std::string FindCallAtCursor(std::string_view statement, int column, int& position, int& argumentIndex);
