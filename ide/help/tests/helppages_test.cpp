// Pages of a pack: the markup as the help view shows it, the full-text search and
// the keyword pages of context help.
#include <gtest/gtest.h>

#include "helppack.h"

namespace {

// The shown text with each run written as "<style>text".
std::string Styled(const HelpPageView& view) {
  std::string out;
  size_t at = 0;
  for (const HelpStyleRun& run : view.Runs) {
    // Run lengths are bytes, so a two-byte letter such as ü counts as 2; counted in characters,
    // the pieces would shift.
    out += "<" + std::to_string(run.Style) + ">" + view.Text.substr(at, size_t(run.Length));
    at += size_t(run.Length);
  }
  // Checked here because text after the last run would otherwise just be absent from the result.
  EXPECT_EQ(at, view.Text.size()) << "the runs cover the text";
  return out;
}

// Lays the pages back to back without separators, which the search test needs to tell a page's end
// from the end of the data.
HelpPack PackOf(std::vector<std::pair<std::string, std::string>> pages) {
  HelpPack pack;
  for (auto& [name, text] : pages) {
    pack.Pages.push_back({name, uint32_t(pack.Data.size()), uint32_t(text.size())});
    pack.Data += text;
  }
  return pack;
}

// Gives each hit as "page=title;" in the order of the results, so order and number are compared as
// well.
std::string Found(const HelpPack& pack, const std::string& text) {
  std::string out;
  for (const HelpSearchResult& result : SearchHelpPages(pack, text)) out += result.Page + "=" + result.Title + ";";
  return out;
}

}  // namespace

TEST(HelpMarkup, TagsGiveTheirStyles) {
  // The number is the style of the run. A page starts in 9 until a tag changes it, and after a
  // color tag the surrounding style returns. The same KEYWORD tag gives 4 in text but 13 in an
  // example.
  struct Row {
    const char* Page;
    const char* Expected;
  } rows[] = {
      {"{TITLE}For : Next{TEXT}A loop.", "<15>For : Next<0>A loop."},
      {"Some {COLOR:RED:red} text", "<0>Some <5>red<0> text"},
      {"{BOLD}Some {COLOR:RED:red} text", "<14>Some <5>red<14> text"},
      {"{EXAMPLE}x {COLOR:RED:red} {COLOR:KEYWORD:For}", "<9>x <0>red<9> <13>For"},
      {"{TEXT}a {COLOR:KEYWORD:If} {COLOR:UNKNOWN:u}", "<0>a <4>If<0> <0>u"},
      {"{FUNCTION}OpenWindow{TEXT}()", "<16>OpenWindow<0>()"},
      {"plain text only", "<9>plain text only"},
      {"{TEXT}a { brace", "<0>a <0>{ brace"},
      {"{TEXT}ü and {BOLD}ß", "<0>ü and <14>ß"},
      // A tag cut off at the page's end stops there.
      {"{TEXT}x {COLOR:RED", "<0>x "},
      {"{TEXT}x {COLOR:RED:abc", "<0>x <5>abc"},
      {"{TEXT}see {LINK:reference/dim", "<0>see "},
      {"{", "<9>{"},
  };
  for (const Row& row : rows) EXPECT_EQ(Styled(RenderHelpPage(row.Page)), row.Expected) << row.Page;
}

TEST(HelpMarkup, LinksRecordTheirRangeAndTarget) {
  HelpPageView view = RenderHelpPage("{TEXT}See {LINK:Reference/Dim:Dim} and {LINK:reference/for_next:For}.");
  EXPECT_EQ(view.Text, "See Dim and For.");
  ASSERT_EQ(view.Links.size(), 2u);
  // The target keeps the case it was written in; FindHelpPage ignores the difference.
  EXPECT_EQ(view.Links[0].Target, "Reference/Dim");
  // The range counts the shown text without tags: "See " is 4 long, so Dim is 4 to 7, with End
  // just after it.
  EXPECT_EQ(view.Text.substr(size_t(view.Links[0].Start), size_t(view.Links[0].End - view.Links[0].Start)), "Dim");
  EXPECT_EQ(view.Text.substr(size_t(view.Links[1].Start), size_t(view.Links[1].End - view.Links[1].Start)), "For");
  EXPECT_EQ(Styled(view), "<0>See <17>Dim<0> and <17>For<0>.");
}

TEST(HelpPages, NamesAreMatchedInLowerCase) {
  HelpPack pack = PackOf({{"reference/for_next", "{TITLE}For"}});
  ASSERT_NE(FindHelpPage(pack, "Reference/for_next"), nullptr);
  EXPECT_EQ(HelpPageText(pack, *FindHelpPage(pack, "REFERENCE/FOR_NEXT")), "{TITLE}For");
  // The beginning of a name is not enough; the whole name has to match.
  EXPECT_EQ(FindHelpPage(pack, "reference/for"), nullptr);
  EXPECT_EQ(FindHelpPage(pack, ""), nullptr);
}

TEST(HelpSearch, FindsRawTextUpToThePageEndAndNoFurther) {
  // Pages lie back to back: a match may not run on into the next page.
  HelpPack pack = PackOf({{"a/one", "{TITLE}First page{TEXT} ends with Loop"},
                          {"a/two", "Loop without a title"},
                          {"a/three", "{TEXT}body {TITLE}Late title{TEXT} wend"},
                          {"a/four", "ab"}});
  // Case is ignored, and a page without a title tag is listed under its own name.
  EXPECT_EQ(Found(pack, "loop"), "a/one=First page;a/two=a/two;");
  // The first page ends with Loop and the second begins with it, so a search across the border
  // would find this.
  EXPECT_EQ(Found(pack, "LoopLoop"), "");
  EXPECT_EQ(Found(pack, "wend"), "a/three=Late title;");
  EXPECT_EQ(Found(pack, "{title}"), "a/one=First page;a/three=Late title;");
  // The last page is "ab" at the very end of the data: a third character must not be looked for
  // there, while "ab" itself still matches.
  EXPECT_EQ(Found(pack, "abc"), "");
  EXPECT_EQ(Found(pack, "ab"), "a/four=a/four;");
  EXPECT_EQ(Found(pack, ""), "");
}

TEST(KeywordPages, KeywordsInAnyCaseAndWithADollar) {
  struct Row {
    const char* Word;
    const char* Page;
  } rows[] = {
      {"for", "Reference/for_next"},   {"FOR", "Reference/for_next"},     {"for$", "Reference/for_next"},
      {"ForEach", "Reference/foreach_next"}, {"EndStructure", "Reference/structures"},
      {"CompilerIf", "Reference/compilerdirectives"}, {"SizeOf", "Reference/compilerfunctions"},
      {"OpenWindow", ""}, {"", ""}, {"$", ""},
  };
  // One trailing $ is ignored, and a word that is no keyword gives an empty name. The names
  // returned begin with a capital, so looking them up relies on FindHelpPage ignoring case.
  for (const Row& row : rows) EXPECT_EQ(KeywordHelpPage(row.Word), row.Page) << row.Word;
}
