// Case-blind name keys: a name hashes and compares alike in either case at
// every length (the hash reads eight characters at a time and the last ones
// as overlapping pieces), and the index finds it so.
#include "decl/names.h"
#include <gtest/gtest.h>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Named {
  std::string Key;
};

// "aBcD..." and "AbCd...", `length` letters and digits long.
std::pair<std::string, std::string> TwoCases(size_t length) {
  std::string lower, upper;
  for (size_t i = 0; i < length; ++i) {
    char c = i % 3 == 2 ? char('0' + i % 10) : char('a' + i % 26);
    lower += i % 2 ? c : char(std::toupper(c));
    upper += i % 2 ? char(std::toupper(c)) : c;
  }
  return {lower, upper};
}

TEST(CaseBlindNames, BothCasesHashAndCompareAlikeAtEveryLength) {
  for (size_t length = 0; length <= 24; ++length) {
    auto [a, b] = TwoCases(length);
    EXPECT_EQ(CaseBlindHash()(a), CaseBlindHash()(b)) << a;
    EXPECT_TRUE(CaseBlindEqual()(a, b)) << a;
  }
  EXPECT_FALSE(CaseBlindEqual()("a@", "A`"));   // only letters have two cases
  EXPECT_FALSE(CaseBlindEqual()("Unit1::x", "Unit1::y"));
}

// The whole-word comparison must see a difference at any place of any length.
TEST(CaseBlindNames, OneOtherCharacterAnywhereMakesAnotherName) {
  for (size_t length = 1; length <= 24; ++length) {
    std::string name = TwoCases(length).first;
    EXPECT_TRUE(CaseBlindEqual()(name, std::string(name))) << name;
    for (size_t at = 0; at < length; ++at) {
      std::string other = name;
      other[at] = other[at] == '_' ? '1' : '_';
      EXPECT_FALSE(CaseBlindEqual()(name, other)) << name << " / " << other;
    }
  }
}

TEST(CaseBlindNames, IndexFindsEveryNameInEitherCaseThroughGrowth) {
  std::vector<std::unique_ptr<Named>> records;
  NameIndex<Named> index;
  for (int i = 0; i < 3000; ++i) {
    records.push_back(std::make_unique<Named>(Named{"Unit" + std::to_string(i) + "::Level"}));
    index.Add(records.back().get());
  }
  for (int i = 0; i < 3000; ++i) EXPECT_EQ(index.Find("UNIT" + std::to_string(i) + "::level"), records[i].get());
  EXPECT_EQ(index.Find("Unit3000::Level"), nullptr);
  Named newer{"unit7::LEVEL"};
  index.Add(&newer);
  EXPECT_EQ(index.Find("Unit7::Level"), &newer);
}

// One hashed name goes from table to table (local, then outer scope); a
// cleared table finds nothing until it is given records again.
TEST(CaseBlindNames, OneHashedNameFindsItsRecordInEachIndex) {
  Named local{"Total"}, outer{"TOTAL"}, other{"count"};
  NameIndex<Named> locals, outers;
  locals.Add(&local);
  outers.Add(&other), outers.Add(&outer, CaseBlindHash()(outer.Key));
  HashedName name("total");
  EXPECT_EQ(locals.Find(name), &local);
  EXPECT_EQ(outers.Find(name), &outer);
  locals.Clear();
  EXPECT_EQ(locals.Find(name), nullptr);
  locals.Add(&other);
  EXPECT_EQ(locals.Find(name), nullptr);
  EXPECT_EQ(locals.Find(HashedName("COUNT")), &other);
}

}  // namespace
