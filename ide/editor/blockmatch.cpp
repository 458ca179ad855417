// Block keyword walks over the scan items in document order, driven by the
// keyword pair table: a keyword with followers and no predecessors opens a
// block, one with both is a middle keyword, one with only predecessors closes.
#include "blockmatch.h"

#include <algorithm>
#include <string>

namespace {

bool IsDirective(int keyword) { return keyword >= 8 && keyword <= 16; }

bool InList(const std::vector<int>& list, int keyword) {
  return !list.empty() && std::find(list.begin() + 1, list.begin() + 1 + list[0], keyword) != list.begin() + 1 + list[0];
}

const std::vector<int>& Followers(int keyword) { return KeywordPairTable.Forward[size_t(keyword)]; }
const std::vector<int>& Predecessors(int keyword) { return KeywordPairTable.Backward[size_t(keyword)]; }

bool IsKeywordItem(const ScanItem* item) {
  return item && item->Kind == ItemKeyword && item->Value > 0 && item->Value <= KeywordCount;
}

// The walk of both directions; `forward` chooses the lists and the stepping.
bool FindMatchingKeyword(const SourceScanData& scan, KeywordPlace& place, bool forward) {
  if (KeywordPairTable.Forward.empty()) BuildFoldingKeywordIndex();
  auto ahead = [&](int k) -> const std::vector<int>& { return forward ? Followers(k) : Predecessors(k); };
  auto behind = [&](int k) -> const std::vector<int>& { return forward ? Predecessors(k) : Followers(k); };
  if (!IsKeywordItem(place.Item) || ahead(int(place.Item->Value))[0] == 0) {
    place.Item = nullptr;
    return true;
  }
  int k = int(place.Item->Value);
  bool directivesOnly = IsDirective(k);
  std::vector<int> stack;
  int line = place.Line;
  ScanItem* item = place.Item;
  while (forward ? StepForwardInDocument(scan, line, item) : StepBackInDocument(scan, line, item)) {
    if (!IsKeywordItem(item)) continue;
    int w = int(item->Value);
    if (directivesOnly && !IsDirective(w)) continue;
    if (InList(ahead(k), w)) {
      if (stack.empty()) {
        place = {item, line};
        return true;
      }
      if (ahead(w)[0] == 0) {
        k = stack.back();
        stack.pop_back();
      } else {
        k = w;
      }
    } else if (behind(w)[0] != 0) {
      place = {item, line};
      return false;
    } else if (ahead(w)[0] != 0) {
      stack.push_back(k);
      k = w;
    }
  }
  place.Item = nullptr;
  return false;
}

// From a macro's end back to its start; false when there is none.
bool SkipBackToMacro(const SourceScanData& scan, int& line, ScanItem*& item) {
  while (StepBackInDocument(scan, line, item))
    if (item->Kind == ItemMacro) return true;
  return false;
}

}  // namespace

bool IsLoopOpener(int k) { return k == KeywordFor || k == KeywordForEach || k == KeywordRepeat || k == KeywordWhile; }
bool IsLoopCloser(int k) { return k == KeywordForEver || k == KeywordNext || k == KeywordUntil || k == KeywordWend; }

bool HasFollowers(int keyword) {
  if (KeywordPairTable.Forward.empty()) BuildFoldingKeywordIndex();
  return keyword > 0 && keyword <= KeywordCount && Followers(keyword)[0] != 0;
}

bool HasPredecessors(int keyword) {
  if (KeywordPairTable.Forward.empty()) BuildFoldingKeywordIndex();
  return keyword > 0 && keyword <= KeywordCount && Predecessors(keyword)[0] != 0;
}

bool FindNextMatchingKeyword(const SourceScanData& scan, KeywordPlace& place) {
  return FindMatchingKeyword(scan, place, true);
}

bool FindPreviousMatchingKeyword(const SourceScanData& scan, KeywordPlace& place) {
  return FindMatchingKeyword(scan, place, false);
}

bool FindLoopStart(const SourceScanData& scan, KeywordPlace& place) {
  int line = place.Line;
  ScanItem* item = place.Item;
  int depth = 1;
  while (StepBackInDocument(scan, line, item)) {
    int kind = item->Kind;
    if (kind == ItemProcedure || kind == ItemMacro || kind == ItemDeclareModule || kind == ItemProcedureEnd ||
        kind == ItemDeclareModuleEnd || kind == ItemModule || kind == ItemModuleEnd)
      break;
    if (kind == ItemMacroEnd) {
      if (!SkipBackToMacro(scan, line, item)) break;
      continue;
    }
    if (!IsKeywordItem(item)) continue;
    int k = int(item->Value);
    if (IsLoopOpener(k)) {
      if (depth == 1) {
        place = {item, line};
        return true;
      }
      depth--;
    } else if (IsLoopCloser(k)) {
      depth++;
    }
  }
  place.Item = nullptr;
  return false;
}

std::vector<KeywordPlace> CollectBlockExitKeywords(const SourceScanData& scan, KeywordPlace start) {
  std::vector<KeywordPlace> exits;
  if (!IsKeywordItem(start.Item)) return exits;
  int k = int(start.Item->Value);
  bool procedureMode = false;
  if (k == KeywordProcedure) {
    procedureMode = true;
  } else if (k == KeywordEndProcedure) {
    if (!FindEnclosingProcedure(scan, start.Line, start.Item)) return exits;
    procedureMode = true;
  } else if (IsLoopCloser(k)) {
    if (!FindLoopStart(scan, start)) return exits;
  } else if (!IsLoopOpener(k)) {
    return exits;
  }
  int line = start.Line, depth = 0;
  ScanItem* item = start.Item;
  if (!procedureMode && IsKeywordItem(item)) depth = 1;  // the opener itself
  while (StepForwardInDocument(scan, line, item)) {
    if (item->Kind == ItemMacro) {
      while (StepForwardInDocument(scan, line, item) && item->Kind != ItemMacroEnd) {}
      if (!item) break;
      continue;
    }
    if (item->Kind == ItemMacroEnd || item->Kind == ItemProcedureEnd) break;
    if (!IsKeywordItem(item)) continue;
    int w = int(item->Value);
    if (IsLoopOpener(w)) {
      depth++;
    } else if (IsLoopCloser(w)) {
      depth--;
      if (!procedureMode && depth == 0) break;
    } else if (!procedureMode && depth == 1 && (w == KeywordBreak || w == KeywordContinue)) {
      exits.push_back({item, line});
    } else if (procedureMode && w == KeywordProcedureReturn) {
      exits.push_back({item, line});
    }
  }
  return exits;
}

bool FindEnclosingBlockKeyword(const SourceScanData& scan, KeywordPlace& place, bool includeStart) {
  int line = place.Line;
  ScanItem* item = place.Item;
  int depth = 1;
  bool more = includeStart ? item != nullptr : StepBackInDocument(scan, line, item);
  for (; more; more = StepBackInDocument(scan, line, item)) {
    if (!IsKeywordItem(item)) continue;
    int k = int(item->Value);
    bool followers = HasFollowers(k), predecessors = HasPredecessors(k);
    if (!followers && predecessors) {
      depth++;
    } else if (followers && predecessors) {
      if (depth == 1) {
        place = {item, line};
        return true;
      }
    } else if (followers) {
      if (--depth == 0) {
        place = {item, line};
        return true;
      }
    }
  }
  place.Item = nullptr;
  return false;
}

namespace {

bool IsOpening(char c) { return c == '(' || c == '[' || c == '{'; }
bool IsClosing(char c) { return c == ')' || c == ']' || c == '}'; }
char Partner(char c) { return c == ')' ? '(' : c == ']' ? '[' : c == '}' ? '{' : 0; }

// Past a quoted text at `i` (to the end when open); `blank` blanks its inside.
size_t StepOverQuoted(std::string& text, size_t i, bool blank) {
  size_t start = i;
  if (text[i] == '~') {
    for (i += 2; i < text.size() && text[i] != '"'; i++)
      if (text[i] == '\\') i++;
  } else {
    size_t close = text.find(text[i], i + 1);
    i = close == std::string::npos ? text.size() : close;
  }
  size_t end = std::min(i + 1, text.size());
  if (blank) std::fill(text.begin() + long(start), text.begin() + long(end), ' ');
  return end;
}

bool OpensQuote(const std::string& text, size_t i) {
  return text[i] == '"' || text[i] == '\'' || (text[i] == '~' && i + 1 < text.size() && text[i + 1] == '"');
}

}  // namespace

BraceMatch MatchBrace(std::string_view statement, int position) {
  BraceMatch match;
  std::string text(statement);
  if (position < 0 || size_t(position) >= text.size()) return match;
  char c = text[size_t(position)];
  std::vector<char> stack{c};
  if (IsOpening(c)) {
    for (size_t i = size_t(position) + 1; i < text.size();) {
      char d = text[i];
      if (OpensQuote(text, i)) {
        i = StepOverQuoted(text, i, false);
        continue;
      }
      if (d == ';') {
        while (i < text.size() && text[i] != '\n' && text[i] != '\r') i++;
        continue;
      }
      if (IsOpening(d)) {
        stack.push_back(d);
      } else if (IsClosing(d)) {
        if (Partner(d) != stack.back()) return {-1, int(i)};
        stack.pop_back();
        if (stack.empty()) return {1, int(i)};
      }
      i++;
    }
    return match;
  }
  if (!IsClosing(c)) return match;
  std::string before = text.substr(0, size_t(position));
  for (size_t i = 0; i < before.size();) {
    if (OpensQuote(before, i)) {
      i = StepOverQuoted(before, i, true);
    } else if (before[i] == ';') {
      while (i < before.size() && before[i] != '\n' && before[i] != '\r') before[i++] = ' ';
    } else {
      i++;
    }
  }
  for (int i = position - 1; i >= 0; i--) {
    char d = before[size_t(i)];
    if (IsClosing(d)) {
      stack.push_back(d);
    } else if (IsOpening(d)) {
      if (Partner(stack.back()) != d) return {-1, i};
      stack.pop_back();
      if (stack.empty()) return {1, i};
    }
  }
  return match;
}
