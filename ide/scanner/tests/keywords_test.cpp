// Keyword, fold word, pair, custom keyword, function and argument constant
// tables: their fixed contents and the look-ups the scanner relies on.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "scantest_helpers.h"

namespace {

class Tables : public ::testing::Test {
 protected:
  void SetUp() override { InitScannerForTests(); }
};

// Look-ups ignore case and hand back the table's spelling through the global KeywordSpelling, with
// 0 for a word that is no keyword.
TEST_F(Tables, FindKeyword) {
  struct Row {
    const char* Word;
    int Number;
    const char* Spelling;
  };
  for (const Row& row : std::vector<Row>{{"endif", 42, "EndIf"},
                                         {"ENDIF", 42, "EndIf"},
                                         {"Align", 1, "Align"},
                                         {"XOr", 98, "XOr"},
                                         {"Define$", 26, "Define$"},
                                         {"procedurec", 0, ""},
                                         {"Zebra", 0, ""},
                                         {"$", 0, ""}}) {
    // Cleared for each row, so that a failed look-up can't pass or fail on the spelling the row
    // before it left.
    KeywordSpelling.clear();
    EXPECT_EQ(FindKeyword(row.Word), row.Number) << row.Word;
    EXPECT_EQ(KeywordSpelling, row.Spelling) << row.Word;
  }
}

TEST_F(Tables, StructureKeywordsNeedTheirContext) {
  const char* line = "x = Extends";
  // The callback decides whether Extends and Align count as keywords at a place in a line. Here it
  // refuses, so both give 0.
  StructureKeywordContext = [](const char*, const char*) { return false; };
  EXPECT_EQ(FindKeyword("Extends", line, line + 4), 0);
  EXPECT_EQ(FindKeyword("Align", line, line + 4), 0);
  // Without a line there is no context to ask about, so the word is found although the callback
  // would refuse.
  EXPECT_EQ(FindKeyword("Extends"), 53);
  StructureKeywordContext = [](const char*, const char*) { return true; };
  EXPECT_EQ(FindKeyword("Extends", line, line + 4), 53);
  // The callback is global and would go on steering later look-ups.
  StructureKeywordContext = nullptr;
}

TEST_F(Tables, KeywordRows) {
  EXPECT_STREQ(KeywordTable[80].EndKeyword, "Until ");
  EXPECT_STREQ(KeywordTable[52].EndKeyword, "EndEnumeration");
  EXPECT_STREQ(KeywordTable[5].CompletionSuffix, "");    // Break
  EXPECT_STREQ(KeywordTable[59].CompletionSuffix, " ");  // If
  int empty = 0;
  // Keywords are numbered from 1, since 0 means "none", so the loop runs up to and including
  // KeywordCount.
  for (int k = 1; k <= KeywordCount; k++) empty += KeywordTable[k].CompletionSuffix[0] == 0;
  EXPECT_EQ(empty, 39);
  // The first-letter index serves both cases, and a letter no keyword starts with gives 0.
  EXPECT_EQ(KeywordFirstIndex['e'], KeywordFirstIndex['E']);
  EXPECT_EQ(KeywordFirstIndex['q'], 0);
  EXPECT_EQ(NameIndexLookup(KeywordNameIndex, "wend"), 94);
  EXPECT_TRUE(IsIdentifierChar('_'));
  // The "$" of Define$ isn't an identifier character, so code that reads words has to treat it on
  // its own. The lead byte of a UTF-8 character isn't one either.
  EXPECT_FALSE(IsIdentifierChar('$'));
  EXPECT_FALSE(IsIdentifierChar(0xC3));
}

TEST_F(Tables, FoldFlagsAndPairs) {
  // Flag 1 opens a fold, 2 closes one and 0 does neither.
  EXPECT_EQ(KeywordFoldFlag[74], 1);  // Procedure
  EXPECT_EQ(KeywordFoldFlag[47], 2);  // EndProcedure
  EXPECT_EQ(KeywordFoldFlag[59], 0);  // If
  EXPECT_EQ(EndMacroFolds, 1);
  // A fold word may be made of punctuation. Names match in any case, but only as whole words, so
  // "(" may follow and a further letter may not.
  EXPECT_TRUE(FoldWordAt(FoldStartWords, ";{ x"));
  EXPECT_TRUE(FoldWordAt(FoldStartWords, "procedureDLL("));
  EXPECT_FALSE(FoldWordAt(FoldStartWords, "ProcedureX"));
  const auto& forward = KeywordPairTable.Forward;
  // A row starts with its count and the partner numbers follow, so 3 is the number of partners
  // here and not a keyword.
  EXPECT_EQ(std::vector<int>(forward[59].begin(), forward[59].begin() + 4),
            (std::vector<int>{3, 33, 32, 42}));    // If: ElseIf, Else, EndIf
  EXPECT_EQ(forward[74][0], 4);                    // Procedure: EndProcedure four times
  EXPECT_EQ(KeywordPairTable.Backward[42][0], 3);  // EndIf follows Else, ElseIf, If
  EXPECT_EQ(int(forward[0].size()), 5);            // widest row: Procedure's 4, plus the count
}

TEST_F(Tables, BothFoldWordsEndUpAsEnd) {
  ScannerPreferences saved = ScanPreferences;
  ScanPreferences.FoldStartWords = {"If", ";{"};
  ScanPreferences.FoldEndWords = {"If", "EndIf"};
  BuildFoldingKeywordIndex();
  // "If" stands in both lists, and the end flag wins.
  EXPECT_EQ(KeywordFoldFlag[59], 2);
  // EndMacro is missing from the end words set here, so its own switch goes off too.
  EXPECT_EQ(EndMacroFolds, 0);
  ScanPreferences = saved;
  // The flags are derived from the preferences, so restoring the preferences alone would leave the
  // changed folding in place.
  BuildFoldingKeywordIndex();
}

TEST_F(Tables, CustomKeywords) {
  char folder[] = "/tmp/scannerXXXXXX";
  ASSERT_TRUE(mkdtemp(folder));
  std::string fileName = std::string(folder) + "/keywords.txt";
  std::ofstream(fileName) << "FromFile\r\nbad word\n";
  // Blanks around a word are trimmed. Empty entries and those with an inner blank or a minus are
  // dropped, while a final "*" or "$" is allowed.
  ScanPreferences.CustomKeywords = {" beta ",  "has blank", "minus-sign", "Star*",
                                    "Dollar$", "",          "alpha"};
  ScanPreferences.CustomKeywordFile = fileName;
  LoadCustomKeywords();
  // Words from the preferences and the file end up in one list sorted without regard to case.
  // Entry 0 is empty, so that real words start at 1.
  EXPECT_EQ(CustomKeywordTable,
            (std::vector<std::string>{"", "alpha", "beta", "Dollar$", "FromFile", "Star*"}));
  // The letter index gives the position of the first word with that letter, and "Dollar$" is the
  // third.
  EXPECT_EQ(CustomKeywordIndex['D'], 3);
  EXPECT_EQ(CustomKeywordIndex['S'], 5);
  ScanPreferences.CustomKeywords.clear();
  ScanPreferences.CustomKeywordFile.clear();
  std::remove(fileName.c_str());
  rmdir(folder);
}

TEST_F(Tables, AsmMnemonics) {
  ASSERT_EQ(AsmKeywordTable.size(), 1046u);
  EXPECT_EQ(AsmKeywordTable[1], "AAA");
  EXPECT_EQ(AsmKeywordTable.back(), "XTEST");
  // The order check starts at entry 1, where the mnemonics begin.
  EXPECT_TRUE(std::is_sorted(AsmKeywordTable.begin() + 1, AsmKeywordTable.end()));
  EXPECT_EQ(AsmKeywordIndex['m'], AsmKeywordIndex['M']);
  EXPECT_EQ(AsmKeywordTable[AsmKeywordIndex['M']].substr(0, 1), "M");
  EXPECT_GT(NameIndexLookup(AsmKeywordNameIndex, "mov"), 0);
}

TEST_F(Tables, FunctionLists) {
  SetKnownFunctions({{"PrintN", "(Text$)", ""}, {"Abs", "", ""}, {"_Intern", "", ""}});
  EXPECT_EQ(KnownFunctionTable[0].Name, "_Intern");  // the name index orders "_" first
  EXPECT_EQ(FindKnownFunction("PRINTN"), 2);
  // A miss is -1 here, because this table starts at 0. "PRINT" is only the beginning of a name and
  // doesn't count.
  EXPECT_EQ(FindKnownFunction("PRINT"), -1);
  SetApiFunctions({{"MessageBox", "", ""}, {"Me", "", ""}, {"MessageBeep", "", ""}});
  auto find = [](const char* text) { return FindApiFunction(text, std::string_view(text).size()); };
  // API names are looked up with a final "_", which isn't part of the stored name. The sorted
  // table is Me, MessageBeep, MessageBox, so this one is number 2.
  EXPECT_EQ(find("messagebox_"), 2);
  EXPECT_EQ(find("Me_"), 0);
  EXPECT_EQ(find("MessageBox"), -1);  // no "_"
  EXPECT_EQ(find("M_"), -1);          // too short
  // Two names begin with "Message", but neither is equal to it.
  EXPECT_EQ(find("Message_"), -1);
  SetKnownFunctions({});
  SetApiFunctions({});
}

TEST_F(Tables, ApiFunctionFile) {
  char folder[] = "/tmp/scannerXXXXXX";
  ASSERT_TRUE(mkdtemp(folder));
  std::string fileName = std::string(folder) + "/apifunctions.txt";
  // The first line holds the number of entries. In the others the name ends at the blank and the
  // rest is the help text.
  std::ofstream(fileName) << "2\nGetTickCount () - milliseconds\nBeep\n";
  EXPECT_TRUE(LoadApiFunctionFile(fileName));
  ASSERT_EQ(ApiFunctionTable.size(), 2u);
  EXPECT_EQ(ApiFunctionTable[1].Help, "() - milliseconds");
  // The names are sorted on loading, so Beep comes first although the file lists it last. The
  // length 13 includes the "_".
  EXPECT_EQ(FindApiFunction("GetTickCount_", 13), 1);
  std::remove(fileName.c_str());
  // A failed load empties the table instead of keeping the previous functions.
  EXPECT_FALSE(LoadApiFunctionFile(fileName));
  EXPECT_TRUE(ApiFunctionTable.empty());
  rmdir(folder);
}

TEST_F(Tables, ArgumentConstants) {
  SetConstantNames(
      {"#TQ_EventType_Change", "#TQ_Event_Gadget", "#TQ_EventType_LeftClick", "#tq_any", "#Other"});
  LoadArgumentConstants();
  // Keys are the function name in lower case, a comma and the argument number.
  const auto& bind = ArgumentConstantMap.at("bindevent,5");
  // "#TQ_All" isn't among the names set above, so it comes from the table itself. The known names
  // starting with "#TQ_EventType_" follow it, and "#TQ_Event_Gadget" doesn't fit.
  EXPECT_EQ(bind.Constants, (std::vector<std::string>{"#TQ_All", "#TQ_EventType_Change",
                                                      "#TQ_EventType_LeftClick"}));
  EXPECT_TRUE(bind.AllLibraryConstants);
  // The table's spelling is kept, not the lower-case one in the list of names.
  EXPECT_EQ(ArgumentConstantMap.at("buttongadget,1").Constants,
            std::vector<std::string>{"#TQ_Any"});
  EXPECT_FALSE(ArgumentConstantMap.at("disablegadget,2").AllLibraryConstants);
  EXPECT_EQ(ArgumentConstantMap.count("toolbarimagebutton,3"), 1u);
  EXPECT_EQ(ArgumentConstantMap.size(), 291u);  // 292 rows, one key twice
  // The set holds names in upper case, so a look-up has to convert first.
  EXPECT_EQ(LibraryConstantSet.count("#TQ_ANY"), 1u);
  EXPECT_EQ(LibraryConstantSet.count("#OTHER"), 0u);
  SetConstantNames({"#TQ_EventType_Focus"});
  LoadArgumentConstants();
  // Loading again builds the lists from the current names, so Change and LeftClick are gone.
  EXPECT_EQ(ArgumentConstantMap.at("bindevent,5").Constants,
            (std::vector<std::string>{"#TQ_All", "#TQ_EventType_Focus"}));
  SetConstantNames({});
}

}  // namespace
