// Pages of a loaded pack: looking one up by name, the keyword pages of context
// help, the markup that turns a page into the help view's text, styles and links,
// and the full-text search over the raw page texts.
#include "helppack.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace {

// The cast keeps bytes above 127 from reaching tolower as negative values.
char Lower(char c) { return char(std::tolower(uint8_t(c))); }

std::string LowerText(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Lower(c);
  return out;
}

// at must not lie past the end of text, or the subtraction wraps.
bool StartsWith(std::string_view text, size_t at, std::string_view prefix) {
  return text.size() - at >= prefix.size() && text.compare(at, prefix.size(), prefix) == 0;
}

// ---------------------------------------------------------------- markup

struct PlainTag {
  std::string_view Text;
  HelpStyle Style;
  // Chooses between the two styles of a ColorName for the {COLOR: tags that follow.
  bool IsExample;
};
// A style set by one of these holds until the next of them, with {TEXT} going back to plain. No
// tag is the beginning of another, so at most one matches at a position.
constexpr PlainTag PlainTags[] = {
    {"{TITLE}", HelpStyleTitle, false},   {"{BOLD}", HelpStyleBold, false}, {"{FUNCTION}", HelpStyleFunctionName, false},
    {"{EXAMPLE}", HelpStyleExample, true}, {"{TEXT}", HelpStylePlain, false},
};

struct ColorName {
  std::string_view Name;
  // HelpStylePlain as InExample means that the colour has no effect inside an example.
  HelpStyle Normal, InExample;
};
constexpr ColorName ColorNames[] = {
    {"FUNCTION", HelpStyleFunctionColor, HelpStyleExampleFunction},
    {"CONSTANT", HelpStyleConstantColor, HelpStyleExampleConstant},
    {"COMMENT", HelpStyleCommentColor, HelpStyleExampleComment},
    {"KEYWORD", HelpStyleKeywordColor, HelpStyleExampleKeyword},
    {"RED", HelpStyleRed, HelpStylePlain},
    {"GREEN", HelpStyleGreen, HelpStylePlain},
    {"BLUE", HelpStyleBlue, HelpStylePlain},
    {"ORANGE", HelpStyleOrange, HelpStylePlain},
};

// Names are compared with their case, and an unknown one gives plain text rather than an error.
HelpStyle ColorStyle(std::string_view name, bool isExample) {
  for (const ColorName& color : ColorNames)
    if (color.Name == name) return isExample ? color.InExample : color.Normal;
  return HelpStylePlain;
}

// The text from `at` up to `stop` (or the page's end); `at` moves past the stop.
std::string_view TakeUntil(std::string_view page, size_t& at, char stop) {
  // A missing stop gives npos, which min turns into the page's end, so a tag left open takes the
  // rest of the page.
  size_t end = std::min(page.find(stop, at), page.size());
  std::string_view text = page.substr(at, end - at);
  at = std::min(end + 1, page.size());
  return text;
}

}  // namespace

// Only the name asked for is lowered, so the pack must hold its names in lower case, as mwhelppack
// writes them. "Reference/dim" from the keyword table thus finds "reference/dim". The result
// points into pack.Pages and lasts only until that list changes.
const HelpPageEntry* FindHelpPage(const HelpPack& pack, std::string_view name) {
  if (name.empty()) return nullptr;
  std::string lower = LowerText(name);
  for (const HelpPageEntry& page : pack.Pages)
    if (page.Name == lower) return &page;
  return nullptr;
}

// ParsePageTable keeps only ranges inside Data, so for a page of the same parsed pack substr
// neither throws nor cuts the text short. The result is a view and holds only while pack.Data is
// unchanged.
std::string_view HelpPageText(const HelpPack& pack, const HelpPageEntry& page) {
  return std::string_view(pack.Data).substr(page.Offset, page.Length);
}

// Copies the page without its tags and describes the copy by runs that follow one another without
// gaps, their lengths adding up to the size of Text. "{BOLD}Hi{TEXT} x" gives the text "Hi x" with
// a bold run of 2 and a plain run of 2.
HelpPageView RenderHelpPage(std::string_view page) {
  HelpPageView view;
  view.Text.reserve(page.size());
  // Both are positions in the page, not in view.Text. The bytes from runStart up to in are those
  // copied one by one since the last run was closed.
  size_t in = 0, runStart = 0;
  int32_t style = HelpStylePlain;
  bool isExample = false;
  auto addRun = [&](int32_t runStyle, size_t length) {
    // Two tags in a row have no text between them and so leave no run.
    if (length) view.Runs.push_back({runStyle, int32_t(length)});
  };
  while (in < page.size()) {
    if (page[in] != '{') {
      view.Text += page[in++];
      continue;
    }
    // Closes the text before the brace while style is still the one it was copied under.
    addRun(style, in - runStart);
    const PlainTag* tag = nullptr;
    for (const PlainTag& plain : PlainTags)
      if (StartsWith(page, in, plain.Text)) tag = &plain;
    if (tag) {
      in += tag->Text.size();
      style = tag->Style, isExample = tag->IsExample;
    } else if (StartsWith(page, in, "{COLOR:")) {
      in += 7;
      // Only the tag's own text gets the colour. style is left alone, so the text behind the tag
      // goes on as before.
      HelpStyle colorStyle = ColorStyle(TakeUntil(page, in, ':'), isExample);
      // Taken as it stands up to the closing brace; a tag inside it is not expanded.
      std::string_view text = TakeUntil(page, in, '}');
      view.Text += text;
      addRun(colorStyle, text.size());
    } else if (StartsWith(page, in, "{LINK:")) {
      in += 6;
      HelpLink link;
      // The parts are read in the order of the markup: for "{LINK:a:b}" the first call takes a and
      // moves past the colon, the second takes b.
      link.Target = std::string(TakeUntil(page, in, ':'));
      link.Start = int32_t(view.Text.size());
      std::string_view text = TakeUntil(page, in, '}');
      view.Text += text;
      // Start and End are offsets in view.Text, with End one past the link's last character.
      link.End = int32_t(view.Text.size());
      addRun(HelpStyleLink, text.size());
      view.Links.push_back(std::move(link));
    } else {
      // A brace that starts no known tag stays in the text. The run before it was closed above, so
      // the next one has to start at the brace, or the earlier bytes would be counted twice.
      runStart = in;
      view.Text += page[in++];
      continue;
    }
    // Moves past the tag, whose own bytes belong to no run.
    runStart = in;
  }
  // A page without any markup is example text as a whole.
  if (runStart < page.size()) addRun(runStart == 0 ? HelpStyleExample : style, page.size() - runStart);
  return view;
}

// ---------------------------------------------------------------- search

std::vector<HelpSearchResult> SearchHelpPages(const HelpPack& pack, std::string_view text) {
  std::vector<HelpSearchResult> results;
  // An empty text would match every page, and lower[0] below needs a character.
  if (text.empty()) return results;
  std::string lower = LowerText(text);
  const size_t length = lower.size();
  for (const HelpPageEntry& entry : pack.Pages) {
    // The raw text is searched, so words inside tags and link targets match as well as visible
    // ones. Results follow the order of pack.Pages, at most one for each page.
    std::string_view page = HelpPageText(pack, entry);
    if (page.size() < length) continue;
    bool isFound = false, hasTitle = false;
    std::string title;
    // The last start that still fits the whole text inside the page is tried too;
    // a title tag is taken even where the text itself was found.
    for (size_t s = 0; s + length <= page.size() && !(isFound && hasTitle); s++) {
      // The first character is a cheap test before the full comparison, which can't run past the
      // page because the loop keeps s + length within it.
      if (!isFound && Lower(page[s]) == lower[0] &&
          std::equal(lower.begin(), lower.end(), page.begin() + s, [](char a, char b) { return a == Lower(b); })) {
        isFound = true;
      }
      if (!hasTitle && StartsWith(page, s, "{TITLE}")) {
        // The title runs to the next tag or the page's end: "{TITLE}Dim{TEXT}" gives Dim.
        // StartsWith has matched all 7 characters of the tag, so s + 7 is within the page.
        size_t end = std::min(page.find('{', s + 7), page.size());
        title = std::string(page.substr(s + 7, end - s - 7));
        hasTitle = true;
      }
    }
    // A page for which no title was taken is listed under its page name.
    if (isFound) results.push_back({entry.Name, hasTitle ? title : entry.Name});
  }
  return results;
}

// ---------------------------------------------------------------- keywords

const KeywordHelpRow KeywordHelpTable[] = {
    {"FOR", "Reference/for_next"}, {"TO", "Reference/for_next"}, {"STEP", "Reference/for_next"},
    {"NEXT", "Reference/for_next"},
    {"FOREACH", "Reference/foreach_next"},
    {"GOSUB", "Reference/gosub_return"}, {"RETURN", "Reference/gosub_return"}, {"FAKERETURN", "Reference/gosub_return"},
    {"IF", "Reference/if_endif"}, {"ELSEIF", "Reference/if_endif"}, {"ELSE", "Reference/if_endif"},
    {"ENDIF", "Reference/if_endif"},
    {"REPEAT", "Reference/repeat_until"}, {"UNTIL", "Reference/repeat_until"}, {"FOREVER", "Reference/repeat_until"},
    {"SELECT", "Reference/select_endselect"}, {"CASE", "Reference/select_endselect"},
    {"DEFAULT", "Reference/select_endselect"}, {"ENDSELECT", "Reference/select_endselect"},
    {"WHILE", "Reference/while_wend"}, {"WEND", "Reference/while_wend"},
    {"GOTO", "Reference/others"}, {"END", "Reference/others"}, {"SWAP", "Reference/others"},
    {"DEFINE", "Reference/define"},
    {"DIM", "Reference/dim"}, {"REDIM", "Reference/dim"}, {"ARRAY", "Reference/dim"},
    {"MACRO", "Reference/macros"}, {"ENDMACRO", "Reference/macros"}, {"UNDEFINEMACRO", "Reference/macros"},
    {"MACROEXPANDEDCOUNT", "Reference/macros"},
    {"IMPORT", "Reference/import_endimport"}, {"IMPORTC", "Reference/import_endimport"},
    {"ENDIMPORT", "Reference/import_endimport"},
    {"WITH", "Reference/with_endwith"}, {"ENDWITH", "Reference/with_endwith"},
    {"PROTOTYPE", "Reference/prototypes"}, {"PROTOTYPEC", "Reference/prototypes"},
    {"NEWLIST", "Reference/newlist"}, {"LIST", "Reference/newlist"},
    {"NEWMAP", "Reference/newmap"}, {"MAP", "Reference/newmap"},
    {"STRUCTURE", "Reference/structures"}, {"STRUCTUREUNION", "Reference/structures"},
    {"ENDSTRUCTUREUNION", "Reference/structures"}, {"ENDSTRUCTURE", "Reference/structures"},
    {"INTERFACE", "Reference/interfaces"}, {"ENDINTERFACE", "Reference/interfaces"},
    {"EXTENDS", "Reference/interfaces"},
    {"ENUMERATION", "Reference/enumerations"}, {"ENUMERATIONBINARY", "Reference/enumerations"},
    {"ENDENUMERATION", "Reference/enumerations"},
    {"MODULE", "Reference/module"}, {"ENDMODULE", "Reference/module"}, {"DECLAREMODULE", "Reference/module"},
    {"ENDDECLAREMODULE", "Reference/module"}, {"USEMODULE", "Reference/module"}, {"UNUSEMODULE", "Reference/module"},
    {"BREAK", "Reference/break_continue"}, {"CONTINUE", "Reference/break_continue"},
    {"RUNTIME", "Reference/runtime"},
    {"GLOBAL", "Reference/global"},
    {"PROCEDURE", "Reference/procedures"}, {"ENDPROCEDURE", "Reference/procedures"},
    {"PROCEDURERETURN", "Reference/procedures"}, {"DECLARE", "Reference/procedures"},
    {"PROCEDUREDLL", "Reference/dll"}, {"PROCEDURECDLL", "Reference/dll"}, {"DECLAREDLL", "Reference/dll"},
    {"DECLARECDLL", "Reference/dll"},
    {"SHARED", "Reference/shared"},
    {"STATIC", "Reference/static"},
    {"THREADED", "Reference/threaded"},
    {"PROTECTED", "Reference/protected"},
    {"DATASECTION", "Reference/data"}, {"ENDDATASECTION", "Reference/data"}, {"DATA", "Reference/data"},
    {"RESTORE", "Reference/data"}, {"READ", "Reference/data"},
    {"CALLDEBUGGER", "Reference/debugger"}, {"DEBUG", "Reference/debugger"}, {"DEBUGLEVEL", "Reference/debugger"},
    {"DISABLEDEBUGGER", "Reference/debugger"}, {"ENABLEDEBUGGER", "Reference/debugger"},
    {"INCLUDEFILE", "Reference/includes"}, {"XINCLUDEFILE", "Reference/includes"},
    {"INCLUDEBINARY", "Reference/includes"}, {"INCLUDEPATH", "Reference/includes"},
    {"COMPILERIF", "Reference/compilerdirectives"}, {"COMPILERELSE", "Reference/compilerdirectives"},
    {"COMPILERENDIF", "Reference/compilerdirectives"}, {"COMPILERSELECT", "Reference/compilerdirectives"},
    {"COMPILERCASE", "Reference/compilerdirectives"}, {"COMPILERDEFAULT", "Reference/compilerdirectives"},
    {"COMPILERENDSELECT", "Reference/compilerdirectives"}, {"COMPILERERROR", "Reference/compilerdirectives"},
    {"COMPILERWARNING", "Reference/compilerdirectives"}, {"ENABLEEXPLICIT", "Reference/compilerdirectives"},
    {"DISABLEEXPLICIT", "Reference/compilerdirectives"}, {"DISABLETORVLIBRARY", "Reference/compilerdirectives"},
    {"ENABLEJS", "Reference/compilerdirectives"}, {"DISABLEJS", "Reference/compilerdirectives"},
    {"ENDHEADERSECTION", "Reference/headersection_endheadersection"},
    {"HEADERSECTION", "Reference/headersection_endheadersection"},
    {"SIZEOF", "Reference/compilerfunctions"}, {"OFFSETOF", "Reference/compilerfunctions"},
    {"TYPEOF", "Reference/compilerfunctions"}, {"SUBSYSTEM", "Reference/compilerfunctions"},
    {"DEFINED", "Reference/compilerfunctions"}, {"CLEARSTRUCTURE", "Reference/compilerfunctions"},
    {"COPYSTRUCTURE", "Reference/compilerfunctions"}, {"RESETSTRUCTURE", "Reference/compilerfunctions"},
    {"INITIALIZESTRUCTURE", "Reference/compilerfunctions"}, {"BOOL", "Reference/compilerfunctions"},
};
// The array's size comes from its rows, so one lost or added by mistake stops the compilation
// here. Change the number together with the rows.
static_assert(std::size(KeywordHelpTable) == 115);

// The table's keywords are in upper case, so the word is raised to match: next gives
// "Reference/for_next". An unknown word gives an empty string, for which FindHelpPage returns
// null.
std::string KeywordHelpPage(std::string_view word) {
  // One trailing $ is ignored, so a word finds the same page with or without it.
  if (!word.empty() && word.back() == '$') word.remove_suffix(1);
  std::string upper(word);
  for (char& c : upper) c = char(std::toupper(uint8_t(c)));
  for (const KeywordHelpRow& row : KeywordHelpTable)
    if (upper == row.Keyword) return row.Page;
  return "";
}
