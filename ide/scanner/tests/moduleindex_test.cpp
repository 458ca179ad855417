// Module name indexes: which items each module part indexes, the module keys,
// the issue chain, imported functions and the qualifying of type names.
#include <gtest/gtest.h>

#include "scantest_helpers.h"

namespace {

// "name@line" of every item in one slot of one module part.
std::string Slot(SourceScanData& data, const std::string& module, int slot) {
  // Slot rebuilds the index on every call, so a test can use it straight after a scan. It passes
  // no source, so the tests that check the type text of imports build the index themselves with
  // one and read that text before they call Slot.
  BuildModuleNameIndex(data, nullptr);
  auto found = data.Modules.find(module);
  // A key that does not exist gives a text of its own, so that a misspelled module cannot pass for
  // an existing module whose slot is empty, which gives "".
  if (found == data.Modules.end()) return "(no module)";
  std::vector<int64_t> values;
  NameIndexToList(found->second.Slots[slot], values);
  std::string out;
  for (int64_t value : values) {
    // The index stores plain integers; ModuleIndexEntry turns one back into the item and the line
    // it stands on.
    IndexedItem item = ModuleIndexEntry(value);
    out += (out.empty() ? "" : " ") + item->Name + "@" + std::to_string(item.Line);
  }
  return out;
}

TEST(ModuleIndex, VariablesOfTheMainCode) {
  TestSource source(
      "Global a\n"
      "Procedure P(param)\n  Protected b\n  Shared c\n  d = 1\nEndProcedure\n"
      "e = 2 : e = 3\n"
      "Procedure P()\nEndProcedure\n");
  EXPECT_EQ(Slot(source.ScanData, "", SlotVariable), "a@0 c@3 e@6");
  EXPECT_EQ(Slot(source.ScanData, "", SlotProcedure), "P@1");
  EXPECT_EQ(source.ScanData.IndexValid, 1);
}

TEST(ModuleIndex, ModuleParts) {
  TestSource source(
      "DeclareModule Gfx\n  Declare Draw()\n  Structure Point : x.i : EndStructure\n"
      "EndDeclareModule\n"
      "Module Gfx\n  Procedure Draw() : EndProcedure\n  Prototype Cb()\nEndModule\n"
      "x\n");
  std::vector<std::string> keys;
  for (auto& [key, module] : source.ScanData.Modules) keys.push_back(key);
  BuildModuleNameIndex(source.ScanData, nullptr);
  keys.clear();
  for (auto& [key, module] : source.ScanData.Modules) keys.push_back(key + "=" + module.ModuleName);
  // The main code has the empty key. A DeclareModule part is keyed by its upper-case name and the
  // Module part by the same name after "IMPL::", so the two never mix, while ModuleName keeps the
  // spelling of the source in both.
  EXPECT_EQ(keys, (std::vector<std::string>{"=", "GFX=Gfx", "IMPL::GFX=Gfx"}));
  EXPECT_EQ(Slot(source.ScanData, "", SlotModule), "Gfx@0");
  EXPECT_EQ(Slot(source.ScanData, "", SlotVariable), "x@8");
  EXPECT_EQ(Slot(source.ScanData, "GFX", SlotDeclare), "Draw@1");
  EXPECT_EQ(Slot(source.ScanData, "GFX", SlotStructure), "Point@2");
  EXPECT_EQ(Slot(source.ScanData, "GFX", SlotVariable), "");  // the fields
  EXPECT_EQ(Slot(source.ScanData, "IMPL::GFX", SlotProcedure), "Draw@5");
  // FindModuleItem ignores case in both the item name and the module key, unlike the direct map
  // look-up in Slot, which needs the exact upper-case key.
  EXPECT_EQ(FindModuleItem(source.ScanData, "cb", SlotPrototype, "impl::gfx")->Name, "Cb");
  EXPECT_EQ(FindModuleItem(source.ScanData, "Draw", SlotDeclare, "gfx").Line, 1);
  EXPECT_EQ(FindModuleItem(source.ScanData, "Draw", SlotDeclare, "nope"), nullptr);
  std::vector<std::string> list{"", "Gfx"};
  // The main code, listed first, has no Draw, so the search goes on to Gfx. It finds the Declare,
  // since the Procedure is indexed under IMPL::GFX, which is not in the list.
  EXPECT_EQ(FindCallableInModules(source.ScanData, "draw", list)->Kind, ItemDeclare);
}

TEST(ModuleIndex, ConstantsLabelsAndReferences) {
  TestSource source(
      "#A = 1 : x = #B + Other::#C\n"
      "Enumeration\n  #Red\n  #Green = 5\nEndEnumeration\n"
      "Start: x = ?Start\n"
      "Other::y = 1\n");
  EXPECT_EQ(Slot(source.ScanData, "", SlotConstant), "#A@0 #Green@3 #Red@2");
  EXPECT_EQ(Slot(source.ScanData, "", SlotLabel), "Start@5");
  EXPECT_EQ(Slot(source.ScanData, "", SlotVariable), "x@0");
}

TEST(ModuleIndex, BlocksAndTheIssueChain) {
  TestSource source(
      "; TODO first\n"
      "Structure S\n  a.i ; FIXME field\nEndStructure\n"
      "Macro M(x)\n  inMacro = x ; TODO body\nEndMacro\n"
      "after = 1\n"
      "Macro Open()\n  lost\n");
  // The field a, the assignment inside macro M and the name lost are all left out. Macro Open has
  // no EndMacro, so its body reaches to the end of the source and hides whatever follows.
  EXPECT_EQ(Slot(source.ScanData, "", SlotVariable), "after@7");
  EXPECT_EQ(Slot(source.ScanData, "", SlotMacro), "M@4 Open@8");
  std::vector<std::string> issues;
  // Issues form a chain in source order. They are gathered from structure fields and macro bodies
  // too, where variables are not indexed.
  for (IndexedItem issue : source.ScanData.Issues)
    issues.push_back(issue->Name + "@" + std::to_string(issue.Line));
  EXPECT_EQ(issues, (std::vector<std::string>{"TODO first@0", "FIXME field@2", "TODO body@5"}));
}

TEST(ModuleIndex, ImportedFunctionsTakeTheirWholeStatement) {
  TestSource source(
      "Import \"lib.js\"\n"
      "  Fetch.s(url.s,\n     flags.i = 0) ; get it\n"
      "EndImport\n");
  BuildModuleNameIndex(source.ScanData, &source.Source);
  ScanItem* fetch = FindModuleItem(source.ScanData, "fetch", SlotImport, "");
  ASSERT_NE(fetch, nullptr);
  // The type text is the return type, a line break and then the parameter list. The list is joined
  // over the continued line, with the spaces around "=" and the trailing comment dropped.
  EXPECT_EQ(fetch->TypeText, "s\n(url.s, flags.i=0)");
  // Parameters on the call's own line are passed over; a continued line's are not.
  EXPECT_EQ(Slot(source.ScanData, "", SlotVariable), "flags@2");
}

TEST(ModuleIndex, ImportTypeTextAfterWideCharacters) {
  // The emoji takes four bytes but two UTF-16 units, and each accented letter two bytes but one
  // unit. An offset counted in the wrong unit would cut the parameter list in the wrong place.
  TestSource source("Import \"\xF0\x9F\x98\x80\" : Api.l(\xC3\xA9t\xC3\xA9.i) : EndImport");
  BuildModuleNameIndex(source.ScanData, &source.Source);
  ScanItem* api = FindModuleItem(source.ScanData, "api", SlotImport, "");
  ASSERT_NE(api, nullptr);
  EXPECT_EQ(api->TypeText, "l\n(\xC3\xA9t\xC3\xA9.i)");
}

TEST(ModuleIndex, QualifyTypeInModules) {
  TestSource source(
      "Structure Top : EndStructure\n"
      "Module Gfx\n  Structure Point : EndStructure\nEndModule\n");
  // No build comes before this call although a fresh scan leaves the index stale, so the function
  // has to bring it up to date itself. The answer drops "IMPL::" and gives the module in lower
  // case, but keeps the type name as it was passed.
  EXPECT_EQ(QualifyTypeInModules(source.ScanData, "Point", {"", "IMPL::Gfx"}), "gfx::Point");
  EXPECT_EQ(QualifyTypeInModules(source.ScanData, "Top", {"", "IMPL::Gfx"}), "Top");
  // A type found nowhere gives an empty string, and a listed module that does not exist is simply
  // passed over.
  EXPECT_EQ(QualifyTypeInModules(source.ScanData, "Other", {"", "Missing"}), "");
  std::vector<std::string> names;
  // The prefix here is the caller's text, taken as given, so its capital letter survives.
  NameIndexToQualifiedNames(source.ScanData.Modules["IMPL::GFX"].Slots[SlotStructure], "Gfx",
                            names);
  EXPECT_EQ(names, std::vector<std::string>{"Gfx::Point"});
}

TEST(ModuleIndex, ConstantsOfferedToCompletion) {
  TestSource source("#TQ_Own = 1 : #Top = 2 : #Tip = 3\nModule M : #Top2 = 4 : EndModule\nx = #T");
  SetConstantNames({"#TQ_Own"});
  LoadArgumentConstants();
  std::vector<std::string> words;
  auto add = [&](const std::string& word) { words.push_back(word); };
  AddModuleConstantsToCompletion(source.ScanData, {""}, "#t", nullptr, false, add);
  EXPECT_TRUE(words.empty());  // a stale index offers nothing
  BuildModuleNameIndex(source.ScanData, nullptr);
  // The look-up has to follow the build, because a stale index would return null and leave nothing
  // to exclude below.
  ScanItem* tip = FindModuleItem(source.ScanData, "#Tip", SlotConstant, "");
  // Of the names starting with "#t", #TQ_Own is skipped as an already known constant name and #Tip
  // as the item passed in. #Top2 comes from the second listed module.
  AddModuleConstantsToCompletion(source.ScanData, {"", "IMPL::M"}, "#t", tip, true, add);
  EXPECT_EQ(words, (std::vector<std::string>{"#Top", "#Top2"}));
  // The constant names are shared by the whole process, so they are emptied again for the tests
  // that run later.
  SetConstantNames({});
  LoadArgumentConstants();
}

TEST(ModuleIndex, StaleIndexesAnswerNothing) {
  TestSource source("Global a");
  BuildModuleNameIndex(source.ScanData, nullptr);
  ASSERT_NE(FindModuleItem(source.ScanData, "a", SlotVariable, ""), nullptr);
  // Scanning the same text again is enough to make the index stale; look-ups then find nothing
  // until the next build.
  ScanWholeSource(source.Source);
  EXPECT_EQ(FindModuleItem(source.ScanData, "a", SlotVariable, ""), nullptr);
}

}  // namespace
