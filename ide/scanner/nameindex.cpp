// Name index trees: compact prefix trees from lower-cased names to non-zero
// values, with exact, prefix, range and in-order queries. Owners rebuild a
// tree by freeing it and inserting again; nodes are never shared.
#include <cctype>

#include "scanner.h"

namespace {

std::string LowerKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = char(LowerAscii(c));
  return key;
}

unsigned char Unit(const std::string& text, size_t i) { return (unsigned char)text[i]; }

NameIndexNode* NewNameIndexNode(std::string_view keyRest, int64_t value) {
  auto* node = new NameIndexNode;
  node->Fragment = std::string(keyRest);
  node->Value = value;
  return node;
}

// Splits `node` at fragment offset `q`: the tail keeps the old value and children.
NameIndexNode* SplitTail(NameIndexNode* node, size_t q) {
  NameIndexNode* rest = NewNameIndexNode(std::string_view(node->Fragment).substr(q), node->Value);
  rest->Child = node->Child;
  node->Fragment.resize(q);
  return rest;
}

// Advances p past the key units that the fragment shares with it, the first
// one already known equal; returns the offset in the fragment reached.
size_t MatchFragment(const std::string& key, size_t& p, const std::string& fragment) {
  size_t q = 1;
  p++;
  while (p < key.size() && q < fragment.size() && key[p] == fragment[q]) {
    p++;
    q++;
  }
  return q;
}

// Splits `node` where its fragment and the key part on: the key ends inside
// the fragment (keyRest empty) or goes on differently (a fork of two children).
void SplitNode(NameIndexNode* node, size_t q, std::string_view keyRest, int64_t value) {
  NameIndexNode* rest = SplitTail(node, q);
  if (keyRest.empty()) {
    node->Value = value;
    node->Child = rest;
    return;
  }
  NameIndexNode* other = NewNameIndexNode(keyRest, value);
  node->Value = 0;
  if (Unit(rest->Fragment, 0) < Unit(other->Fragment, 0)) {
    node->Child = rest;
    rest->NextSibling = other;
  } else {
    node->Child = other;
    other->NextSibling = rest;
  }
}

// Pre-order walk of a level and everything below it. Iterative: a source can
// hold names that nest the tree as deep as its longest name is long.
void Collect(NameIndexNode* node, std::vector<int64_t>& values) {
  std::vector<NameIndexNode*> pending;  // next siblings still to visit
  while (node) {
    if (node->Value) values.push_back(node->Value);
    if (node->NextSibling) pending.push_back(node->NextSibling);
    node = node->Child;
    if (!node && !pending.empty()) {
      node = pending.back();
      pending.pop_back();
    }
  }
}

}  // namespace

bool NameIndexKeyLess(std::string_view a, std::string_view b) { return LowerKey(a) < LowerKey(b); }

bool NameIndexInsert(NameIndexNode*& root, std::string_view name, int64_t value) {
  if (value == 0 || name.empty()) return false;
  std::string key = LowerKey(name);
  if (!root) {
    root = NewNameIndexNode(key, value);
    return true;
  }
  NameIndexNode** link = &root;  // the reference that points at `node`
  size_t p = 0;
  for (;;) {
    NameIndexNode* node = *link;
    if (!node || Unit(node->Fragment, 0) > Unit(key, p)) {
      NameIndexNode* fresh = NewNameIndexNode(std::string_view(key).substr(p), value);
      fresh->NextSibling = node;
      *link = fresh;
      return true;
    }
    if (Unit(node->Fragment, 0) < Unit(key, p)) {
      link = &node->NextSibling;
      continue;
    }
    size_t q = MatchFragment(key, p, node->Fragment);
    bool keyDone = p == key.size(), fragmentDone = q == node->Fragment.size();
    if (keyDone && fragmentDone) {
      if (node->Value != 0) return false;
      node->Value = value;
      return true;
    }
    if (fragmentDone) {  // go on one level down; an empty level takes the rest
      link = &node->Child;
      continue;
    }
    SplitNode(node, q, std::string_view(key).substr(p), value);
    return true;
  }
}

NameIndexNode* NameIndexFindNode(NameIndexNode* root, std::string_view name, bool exactOnly) {
  if (name.empty()) return nullptr;
  std::string key = LowerKey(name);
  size_t p = 0;
  for (NameIndexNode* node = root; node;) {
    unsigned char f = Unit(node->Fragment, 0), c = Unit(key, p);
    if (f != c) {
      if (f > c) return nullptr;
      node = node->NextSibling;
      continue;
    }
    size_t q = MatchFragment(key, p, node->Fragment);
    if (p == key.size()) return exactOnly && q < node->Fragment.size() ? nullptr : node;
    if (q < node->Fragment.size()) return nullptr;
    node = node->Child;
  }
  return nullptr;
}

int64_t NameIndexLookup(NameIndexNode* root, std::string_view name) {
  NameIndexNode* node = NameIndexFindNode(root, name, true);
  return node ? node->Value : 0;
}

void NameIndexToList(NameIndexNode* root, std::vector<int64_t>& values) {
  values.clear();
  Collect(root, values);
}

void NameIndexPrefixToList(NameIndexNode* root, std::string_view prefix,
                           std::vector<int64_t>& values) {
  values.clear();
  NameIndexNode* node = NameIndexFindNode(root, prefix, false);
  if (!node) return;
  if (node->Value) values.push_back(node->Value);
  Collect(node->Child, values);
}

bool NameIndexRange(NameIndexNode* root, std::string_view prefix, int64_t& first, int64_t& last) {
  first = last = 0;
  NameIndexNode* top = NameIndexFindNode(root, prefix, false);
  if (!top) return false;
  for (NameIndexNode* node = top; node && !first; node = node->Child) first = node->Value;
  last = first;
  for (NameIndexNode* level = top->Child; level; level = level->Child) {
    while (level->NextSibling) level = level->NextSibling;
    if (level->Value) last = level->Value;
  }
  return first != 0;
}

void NameIndexFree(NameIndexNode*& root) {
  std::vector<NameIndexNode*> pending{root};
  while (!pending.empty()) {
    NameIndexNode* node = pending.back();
    pending.pop_back();
    if (!node) continue;
    pending.push_back(node->NextSibling);
    pending.push_back(node->Child);
    delete node;
  }
  root = nullptr;
}
