// Name index trees: node structure after insertions and splits, the four
// queries, and the key order that sorted position arrays must share.
#include <gtest/gtest.h>

#include <algorithm>

#include "scanner/scanner.h"

namespace {

// "fragment(value)[children]" for every node of a level, in order.
std::string Shape(const NameIndexNode* node) {
  std::string out;
  for (; node; node = node->NextSibling) {
    out += node->Fragment + "(" + std::to_string(node->Value) + ")";
    if (node->Child) out += "[" + Shape(node->Child) + "]";
    if (node->NextSibling) out += " ";
  }
  return out;
}

struct Tree {
  NameIndexNode* Root = nullptr;
  ~Tree() { NameIndexFree(Root); }
};

TEST(NameIndex, InsertionsSplitNodes) {
  struct Row {
    std::vector<std::pair<const char*, int>> Inserts;
    const char* Shape;
  };
  for (const Row& row : std::vector<Row>{
           {{{"Print", 1}, {"PrintN", 2}, {"Printer", 3}}, "print(1)[er(3) n(2)]"},
           {{{"abc", 1}, {"abd", 2}}, "ab(0)[c(1) d(2)]"},
           {{{"abc", 1}, {"ab", 2}}, "ab(2)[c(1)]"},
           {{{"abc", 1}, {"ABC", 2}, {"abd", 3}, {"ab", 4}}, "ab(4)[c(1) d(3)]"},
           {{{"b", 1}, {"a", 2}, {"c", 3}, {"x", 0}}, "a(2) b(1) c(3)"},
       }) {
    Tree tree;
    for (auto& [name, value] : row.Inserts) NameIndexInsert(tree.Root, name, value);
    EXPECT_EQ(Shape(tree.Root), row.Shape);
  }
}

TEST(NameIndex, Queries) {
  Tree tree;
  for (auto& [name, value] : std::vector<std::pair<const char*, int>>{
           {"Print", 1}, {"PrintN", 2}, {"Printer", 3}, {"Open", 4}}) {
    NameIndexInsert(tree.Root, name, value);
  }
  std::vector<int64_t> values;
  NameIndexToList(tree.Root, values);
  EXPECT_EQ(values, (std::vector<int64_t>{4, 1, 3, 2}));
  EXPECT_EQ(NameIndexLookup(tree.Root, "PRINTN"), 2);
  EXPECT_EQ(NameIndexLookup(tree.Root, "pri"), 0);
  EXPECT_EQ(NameIndexFindNode(tree.Root, "pri", false)->Fragment, "print");
  EXPECT_EQ(NameIndexFindNode(tree.Root, "pri", true), nullptr);
  NameIndexPrefixToList(tree.Root, "PRINT", values);
  EXPECT_EQ(values, (std::vector<int64_t>{1, 3, 2}));
  NameIndexPrefixToList(tree.Root, "", values);
  EXPECT_TRUE(values.empty());
  NameIndexPrefixToList(tree.Root, "q", values);
  EXPECT_TRUE(values.empty());
  int64_t first, last;
  EXPECT_TRUE(NameIndexRange(tree.Root, "print", first, last));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 2);
  EXPECT_TRUE(NameIndexRange(tree.Root, "printe", first, last));
  EXPECT_EQ(first, 3);
  EXPECT_EQ(last, 3);
  EXPECT_FALSE(NameIndexRange(tree.Root, "x", first, last));
  EXPECT_EQ(first, 0);
}

// Names that each extend the one before nest the tree as deep as they are
// long; walking and freeing such a tree must not exhaust the stack.
TEST(NameIndex, DeepTrees) {
  NameIndexNode* root = nullptr;
  NameIndexNode** link = &root;
  for (int depth = 1; depth <= 300000; depth++) {
    *link = new NameIndexNode{"a", nullptr, nullptr, depth};
    link = &(*link)->Child;
  }
  std::vector<int64_t> values;
  NameIndexToList(root, values);
  ASSERT_EQ(values.size(), 300000u);
  EXPECT_EQ(values.back(), 300000);
  NameIndexFree(root);
  EXPECT_EQ(root, nullptr);
}

// A prefix range over positions of a sorted array brackets exactly its matches,
// also for names with "_", "$" and digits that case folding orders differently.
TEST(NameIndex, SortedArraysShareTheKeyOrder) {
  std::vector<std::string> names = {"#A$", "#a1", "#A_b", "#Ab", "#B", "#a", "_x", "Zed", "zed_"};
  std::stable_sort(names.begin(), names.end(), NameIndexKeyLess);
  Tree tree;
  for (size_t i = 0; i < names.size(); i++) NameIndexInsert(tree.Root, names[i], int64_t(i + 1));
  for (const char* prefix : {"#a", "#A_", "#a$", "z", "_"}) {
    int64_t first, last;
    ASSERT_TRUE(NameIndexRange(tree.Root, prefix, first, last)) << prefix;
    std::vector<std::string> inRange(names.begin() + first - 1, names.begin() + last);
    std::vector<std::string> matching;
    for (const auto& name : names) {
      std::string lower = name, lowerPrefix = prefix;
      for (char& c : lower) c = char(std::tolower((unsigned char)c));
      for (char& c : lowerPrefix) c = char(std::tolower((unsigned char)c));
      if (lower.rfind(lowerPrefix, 0) == 0) matching.push_back(name);
    }
    EXPECT_EQ(inRange, matching) << prefix;
  }
}

}  // namespace
