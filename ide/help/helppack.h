// The help pack: the packed file of the reference manual (contents, keyword index,
// page table and page texts), its reader and writer, the keyword pages, the page
// markup and the full-text search. Nothing here needs a display; the help window
// (help.h) works on a HelpPack loaded once per run.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct HelpContentsEntry {
  int32_t Level = 0;   // depth in the contents tree, 0 for the top level
  std::string Title;
  std::string Page;
};

struct HelpIndexEntry {
  std::string Keyword;
  std::string Page;
};

struct HelpPageEntry {
  std::string Name;     // lower case, as links and the contents name it
  uint32_t Offset = 0;  // into HelpPack::Data; Offset + Length lies within it
  uint32_t Length = 0;
};

struct HelpPack {
  std::vector<HelpContentsEntry> Contents;
  std::vector<HelpIndexEntry> Index;
  std::vector<HelpPageEntry> Pages;
  std::string Data;  // the texts of all pages, UTF-8, not terminated
};

// ---------------------------------------------------------------- the file

// The two signatures: entries with reserved bytes after the name length, and without.
enum class HelpPackForm { WithReserved, Compact };

// Every entry is capped: a size above this is taken for damage, not allocated.
constexpr uint64_t MaxHelpEntrySize = uint64_t(64) << 20;

// Reads the entries of a pack file in memory, one after the other.
class HelpPackReader {
 public:
  explicit HelpPackReader(std::string_view file);
  bool HasSignature() const { return At != 0; }
  // The next entry unpacked; none at the end, or when the entry is damaged (then
  // every later call gives none too).
  std::optional<std::string> ReadHelpPackEntry();

 private:
  std::string_view File;
  size_t At = 0;  // the next entry's header; 0 without a known signature
  bool IsCompact = false;
};

// The four entries as arrays; false when one of them is missing or damaged (the
// pack is left empty then). Records cut off at an entry's end are dropped, and so
// are pages whose range does not lie inside the page data.
bool ParseHelpPack(std::string_view file, HelpPack& pack);
bool LoadHelpPackFile(const std::string& path, HelpPack& pack);

// One entry of a pack being written.
std::string HelpContentsBytes(const std::vector<HelpContentsEntry>& contents);
std::string HelpIndexBytes(const std::vector<HelpIndexEntry>& index);
std::string HelpPageTableBytes(const std::vector<HelpPageEntry>& pages);
// The pack file of `entries`: each compressed in chunks of `blockSize` bytes, or
// stored as it is when that does not make it smaller.
std::string WriteHelpPack(const std::vector<std::string>& entries, HelpPackForm form, uint32_t blockSize = 1 << 20);

// ---------------------------------------------------------------- pages

// The page named `name` (compared in lower case), or null.
const HelpPageEntry* FindHelpPage(const HelpPack& pack, std::string_view name);
std::string_view HelpPageText(const HelpPack& pack, const HelpPageEntry& page);

// The reference page of a language keyword ("For", "ForEach$"), "" for other words.
std::string KeywordHelpPage(std::string_view word);
struct KeywordHelpRow {
  const char* Keyword;  // upper case
  const char* Page;
};
extern const KeywordHelpRow KeywordHelpTable[115];

// A page as the help view shows it: the text without its markup, style runs over
// it in order and the link ranges.
struct HelpStyleRun {
  int32_t Style = 0;
  int32_t Length = 0;  // bytes
};
struct HelpLink {
  int32_t Start = 0;  // byte position of the link's first character
  int32_t End = 0;    // just after its last
  std::string Target;
};
struct HelpPageView {
  std::string Text;
  std::vector<HelpStyleRun> Runs;
  std::vector<HelpLink> Links;
};
HelpPageView RenderHelpPage(std::string_view page);

// Styles of the help view.
enum HelpStyle : int32_t {
  HelpStylePlain = 0,
  HelpStyleFunctionColor = 1, HelpStyleConstantColor, HelpStyleCommentColor, HelpStyleKeywordColor,
  HelpStyleRed, HelpStyleGreen, HelpStyleBlue, HelpStyleOrange,
  HelpStyleExample = 9,
  HelpStyleExampleFunction = 10, HelpStyleExampleConstant, HelpStyleExampleComment, HelpStyleExampleKeyword,
  HelpStyleBold = 14, HelpStyleTitle = 15, HelpStyleFunctionName = 16, HelpStyleLink = 17,
};

// ---------------------------------------------------------------- search

struct HelpSearchResult {
  std::string Page;
  std::string Title;  // the text after the page's first title tag, else the page name
};
// The pages whose raw text holds `text` (without regard to ASCII letter case), in
// page-table order.
std::vector<HelpSearchResult> SearchHelpPages(const HelpPack& pack, std::string_view text);
