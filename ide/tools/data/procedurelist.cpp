// The procedure browser's entries: procedures, macros, marker and issue comments
// of one scan in the chosen order, the entry that holds the caret, the copy text
// and the user's entry colours.
#include <algorithm>
#include <array>

#include "scanner.h"
#include "tools/data/paneldata.h"

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

// The name as listed, "Module::Name", in its pieces.
std::array<std::string_view, 3> ListedNamePieces(const ProcedureBrowserEntry& entry) {
  // Without a module the name comes first and the other pieces are empty; NameLess steps over
  // empty pieces, so both forms compare as one run of characters.
  if (entry.Module.empty()) return {entry.Name.str(), {}, {}};
  return {entry.Module.str(), "::", entry.Name.str()};
}

// By the names as listed, any case, without joining them.
bool NameLess(const ProcedureBrowserEntry& a, const ProcedureBrowserEntry& b) {
  std::array<std::string_view, 3> x = ListedNamePieces(a), y = ListedNamePieces(b);
  size_t i = 0, j = 0, at = 0, bt = 0;  // piece and offset in each
  for (;;) {
    while (i < 3 && at == x[i].size()) i++, at = 0;
    while (j < 3 && bt == y[j].size()) j++, bt = 0;
    // The name that runs out first is the smaller, so "Draw" sorts before "DrawLine". When both
    // end together the result is false, as a strict ordering for the sort requires.
    if (i == 3 || j == 3) return i == 3 && j < 3;
    char c = LowerAscii(x[i][at++]), d = LowerAscii(y[j][bt++]);
    if (c != d) return c < d;
  }
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
  auto found = std::search(text.begin(), text.end(), part.begin(), part.end(),
                           [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
  // An empty part is contained even in an empty text, where the search returns the end and would
  // look like a miss.
  return found != text.end() || part.empty();
}

void SortEntries(std::vector<ProcedureBrowserEntry>& entries, int sort) {
  // The sort number is two flags: bit 0 groups by kind, bit 1 orders by name instead of line. Thus
  // 3 means kind, then name.
  bool byKind = sort & 1, byName = sort & 2;
  std::stable_sort(entries.begin(), entries.end(), [&](const ProcedureBrowserEntry& a, const ProcedureBrowserEntry& b) {
    if (byKind && a.Kind != b.Kind) return a.Kind < b.Kind;
    return byName ? NameLess(a, b) : a.Line < b.Line;
  });
}

// The spans of the entries of one kind, sorted, for "does a line lie in one".
class Spans {
 public:
  Spans(const std::vector<ProcedureBrowserEntry>& entries, int kind) {
    // An entry whose end was not seen has EndLine 0, which is below its line, so it forms no span.
    for (const ProcedureBrowserEntry& entry : entries)
      if (entry.Kind == kind && entry.EndLine >= entry.Line) spans_.emplace_back(entry.Line, entry.EndLine);
    std::sort(spans_.begin(), spans_.end());
    for (size_t i = 1; i < spans_.size(); i++) spans_[i].second = std::max(spans_[i].second, spans_[i - 1].second);
  }
  // Spans never nest here, but a running maximum keeps the search right if they did.
  bool Holds(int line) const {
    // INT32_MAX as the second half puts a span starting exactly at `line` before the result, so a
    // block's first line counts as inside; the comparison below includes its last line too.
    auto after = std::upper_bound(spans_.begin(), spans_.end(), std::pair{line, INT32_MAX});
    return after != spans_.begin() && std::prev(after)->second >= line;
  }

 private:
  std::vector<std::pair<int, int>> spans_;
};

// The items of a line are asked for from memory this many lines ahead of the
// walk, so the misses overlap instead of coming one after another.
constexpr int LookAhead = 64;

void Prefetch(const ScanLineEntry& line) {
  const ScanItem* first = line.FirstItem;
  if (line.OutlineItems == 0 || !first) return;
  const char* item = reinterpret_cast<const char*>(first);
  // Touches the first item once per 64 bytes of its size, so an item spread over several cache
  // lines is fetched whole. Later items of the line are not covered.
  for (size_t offset = 0; offset < sizeof(ScanItem); offset += 64) __builtin_prefetch(item + offset);
}

}  // namespace

std::string ProcedureBrowserEntry::ListedName() const { return Module.empty() ? Name.str() : Module + "::" + Name; }

std::string WithoutModulePrefix(std::string_view name) {
  // Cuts after the first "::", so "M::Foo" gives "Foo" and a name without it stays whole.
  size_t colons = name.find("::");
  return std::string(colons == std::string_view::npos ? name : name.substr(colons + 2));
}

// Nothing between Macro and EndMacro is listed except comments: a macro's body
// is text until it is expanded.
std::vector<ProcedureBrowserEntry> BuildProcedureList(const SourceScanData& scanData, const ProcedureListOptions& options) {
  std::vector<ProcedureBrowserEntry> entries;
  size_t outlineItems = 0;
  for (int n = 0; n < scanData.LineCount && scanData.Lines; n++) outlineItems += scanData.Lines[size_t(n)].OutlineItems;
  entries.reserve(outlineItems);   // one allocation; the ends and module lines make it a little large
  ScanString module;
  bool inMacro = false;
  // Indexes into `entries` of the block still waiting for its end, -1 for none. They stay valid
  // because entries are only appended until the walk is over; sorting and filtering come after it.
  int openProcedure = -1, openMacro = -1;
  // Only lines with outline items are walked, each until its last one: a long
  // source has hundreds of thousands of items, and each costs a cache miss.
  for (int n = 0; n < scanData.LineCount && scanData.Lines; n++) {
    if (n + LookAhead < scanData.LineCount) Prefetch(scanData.Lines[size_t(n + LookAhead)]);
    const ScanLineEntry& line = scanData.Lines[size_t(n)];
    // A count at the maximum may stand for more items than it can express, so such a line is
    // walked to the end of its chain.
    int left = line.OutlineItems == MaxOutlineItems ? INT32_MAX : line.OutlineItems;
    for (const ScanItem* item = line.FirstItem; item && left > 0; item = item->Next) {
      if (!IsOutlineKind(item->Kind)) continue;
      left--;
      // This switch must run before the one below, which sets inMacro: the Macro item itself still
      // has to be listed here, while procedures and module changes in its body are passed over.
      if (!inMacro) {
        switch (item->Kind) {
          case ItemModule:
          // With module names hidden the module stays empty, and everything that reads the entries
          // then treats them as outside a module.
          case ItemDeclareModule: module = options.HideModuleName ? ScanString() : item->Name; break;
          case ItemModuleEnd:
          case ItemDeclareModuleEnd: module.clear(); break;
          case ItemProcedure:
            openProcedure = int(entries.size());
            entries.push_back({item->Name, module, item->TypeText, n + 1, 0, EntryProcedure});
            break;
          case ItemProcedureEnd:
            // An end without an open procedure is ignored. If a second procedure starts before the
            // first has ended, the first keeps EndLine 0.
            if (openProcedure >= 0) entries[size_t(openProcedure)].EndLine = n + 1;
            openProcedure = -1;
            break;
          case ItemMacro:
            openMacro = int(entries.size());
            entries.push_back({item->Name, module, item->TypeText, n + 1, 0, EntryMacro});
            break;
        }
      }
      switch (item->Kind) {
        // Markers and issues get no module, so they are listed by their text alone even inside
        // one. They come from macro bodies as well, since this switch does not look at inMacro.
        case ItemMarkerComment: entries.push_back({item->Name, {}, {}, n + 1, 0, EntryMarker}); break;
        case ItemIssue:
          if (options.IsIssueInBrowser && options.IsIssueInBrowser(item->Value))
            entries.push_back({item->Name, {}, {}, n + 1, 0, EntryIssue});
          break;
        case ItemMacro: inMacro = true; break;
        case ItemMacroEnd:
          inMacro = false;
          if (openMacro >= 0) entries[size_t(openMacro)].EndLine = n + 1;
          openMacro = -1;
          break;
      }
    }
  }
  if (entries.size() >= 2 && options.Sort != 0) SortEntries(entries, options.Sort);  // else in line order already
  if (!options.Filter.empty())
    std::erase_if(entries, [&](const ProcedureBrowserEntry& entry) {
      // The filter sees the joined name, so text from the module or even "::" can match.
      return !ContainsIgnoringCase(entry.Module.empty() ? entry.Name.str() : entry.ListedName(), options.Filter);
    });
  return entries;
}

std::string ProcedureEntryText(const ProcedureBrowserEntry& entry, bool showPrototype) {
  switch (entry.Kind) {
    case EntryMacro: return "+ " + entry.ListedName() + (showPrototype ? entry.Prototype.str() : "");
    case EntryMarker: return "> " + entry.Name;
    case EntryIssue: return entry.Name;
  }
  return entry.ListedName() + (showPrototype ? entry.Prototype.str() : "");
}

bool HasSameEntryText(const ProcedureBrowserEntry& a, bool aPrototype, const ProcedureBrowserEntry& b, bool bPrototype) {
  if (a.Kind != b.Kind || !(a.Name == b.Name) || !(a.Module == b.Module)) return false;
  // Markers and issues show no parameters, so the two settings don't matter for them.
  if (a.Kind != EntryProcedure && a.Kind != EntryMacro) return true;
  // A parameter list that is switched off counts as empty, just as it adds nothing to the text.
  return (aPrototype ? a.Prototype : ScanString()) == (bPrototype ? b.Prototype : ScanString());
}

int FindCurrentProcedureEntry(const std::vector<ProcedureBrowserEntry>& entries, int line, int sort) {
  // The spans are built from `entries` as passed in, so a procedure that a filter removed no
  // longer counts as a block around the caret.
  Spans procedures(entries, EntryProcedure), macros(entries, EntryMacro);
  bool inBlock = procedures.Holds(line) || macros.Holds(line);
  int best = -1, bestLine = -1;
  for (size_t i = 0; i < entries.size(); i++) {
    const ProcedureBrowserEntry& entry = entries[i];
    // An entry on the line itself wins over any nearer-above candidate, whatever its kind; with
    // several on that line the first in list order is returned.
    if (entry.Line == line) return int(i);
    bool above = bestLine < entry.Line && entry.Line < line, takes;
    if (inBlock) {
      takes = above;
    } else {
      switch (entry.Kind) {
        case EntryProcedure: takes = above && entry.EndLine < line; break;
        case EntryMacro: takes = above && entry.EndLine < line && !procedures.Holds(entry.Line); break;
        default:
          takes = bestLine < entry.Line && entry.Line <= line && !procedures.Holds(entry.Line) && !macros.Holds(entry.Line);
      }
    }
    // bestLine rises with each entry taken, so the nearest one wins in any sort order. Only a list
    // in line order may stop early; in the others a nearer entry can still follow. Outside blocks
    // a refused entry above the caret does not stop the walk.
    if (takes) best = int(i), bestLine = entry.Line;
    else if (sort == 0 && (inBlock || entry.Line > line)) break;
  }
  return best;
}

std::string ProcedureNamesText(const std::vector<ProcedureBrowserEntry>& entries, bool allEntries, bool withArguments) {
  std::string text;
  // Each name ends in a line feed, the last one too; no matching entry gives an empty text.
  for (const ProcedureBrowserEntry& entry : entries)
    if (allEntries || entry.Kind == EntryProcedure) text += entry.ListedName() + (withArguments ? entry.Prototype.str() : "") + "\n";
  return text;
}

void SetProcedureItemColor(std::vector<ProcedureItemColor>& colors, std::string_view name, int32_t front, int32_t back) {
  // Colours are kept without the module, so "A::Draw" and "B::Draw" share one. An empty name is
  // refused because, as a prefix, it would match every entry.
  std::string key = WithoutModulePrefix(name);
  if (key.empty()) return;
  auto found = std::find_if(colors.begin(), colors.end(), [&](const ProcedureItemColor& c) { return c.Name == key; });
  if (found == colors.end()) found = colors.insert(colors.end(), ProcedureItemColor{key, -1, -1});
  // -1 leaves the stored colour alone, so setting only the front keeps an earlier back colour.
  if (front != -1) found->FrontColor = front;
  if (back != -1) found->BackColor = back;
}

void RemoveProcedureItemColor(std::vector<ProcedureItemColor>& colors, std::string_view name) {
  std::string key = WithoutModulePrefix(name);
  // Compares the whole name, unlike the prefix match when colours are looked up: removing
  // "DrawLine" leaves "Draw" in place.
  auto found = std::find_if(colors.begin(), colors.end(), [&](const ProcedureItemColor& c) { return c.Name == key; });
  if (found != colors.end()) colors.erase(found);
}

const ProcedureItemColor* MatchProcedureItemColor(const std::vector<ProcedureItemColor>& colors, std::string_view name) {
  std::string key = WithoutModulePrefix(name);
  // The first prefix in list order wins, not the longest: with "Draw" stored before "DrawLine",
  // the entry "DrawLine" takes the colour of "Draw". The result points into `colors` and is
  // invalid once that list changes.
  for (const ProcedureItemColor& color : colors)
    if (key.starts_with(color.Name)) return &color;
  return nullptr;
}

bool ParseProcedureItemColor(std::string_view value, ProcedureItemColor& color) {
  // Only the first two commas separate; the name is everything after the second and may hold
  // commas itself.
  size_t first = value.find(','), second = first == std::string_view::npos ? first : value.find(',', first + 1);
  if (second == std::string_view::npos || second + 1 >= value.size()) return false;
  auto number = [](std::string_view text) { return int32_t(std::strtol(std::string(text).c_str(), nullptr, 10)); };
  // The text has the front colour first but the struct has the back colour first, hence the
  // crossed order: "255,-1,Draw" gives FrontColor 255 and BackColor -1. Text that is no number
  // reads as 0.
  color = {std::string(value.substr(second + 1)), number(value.substr(first + 1, second - first - 1)),
           number(value.substr(0, first))};
  return true;
}

// Must keep the field order that ParseProcedureItemColor reads. The name goes last so that a comma
// in it survives the round trip.
std::string FormatProcedureItemColor(const ProcedureItemColor& color) {
  return std::to_string(color.FrontColor) + "," + std::to_string(color.BackColor) + "," + color.Name;
}
