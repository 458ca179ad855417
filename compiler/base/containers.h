// Compiler containers: a doubly linked list with a current-element cursor, a
// case-blind hash map of named records with a resumable iterator, and the two
// bump pools for names and small records. Owners create and free them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// A list whose insertions and deletions work at its cursor.
template <class T>
class CompilerList {
 public:
  struct Node {
    Node* Next = nullptr;
    Node* Previous = nullptr;
    T Value{};
  };
  ~CompilerList() { Clear(); }
  Node* Current() const { return current_; }
  Node* First() const { return first_; }
  Node* Last() { return current_ = last_; }
  void Reset() { current_ = nullptr; }
  void SetCurrent(Node* node) { current_ = node; }
  // Steps to the next node (the first one without a cursor); none at the end,
  // where the cursor stays on the last node.
  Node* Next() {
    if (!current_) return current_ = first_;
    if (current_->Next) return current_ = current_->Next;
    return nullptr;
  }
  // Steps back; leaving the first node clears the cursor.
  Node* Previous() { return current_ ? (current_ = current_->Previous) : nullptr; }
  // New node after the cursor (at the head without one); it becomes current.
  Node* Add() { return Link(new Node, current_); }
  // New node before the cursor (at the head without one).
  Node* Insert() { return Link(new Node, current_ ? current_->Previous : nullptr); }
  // Unlinks the current node; its predecessor becomes current. Returns the node.
  Node* Unlink() {
    Node* node = current_;
    if (!node) return nullptr;
    (node->Previous ? node->Previous->Next : first_) = node->Next;
    (node->Next ? node->Next->Previous : last_) = node->Previous;
    current_ = node->Previous;
    --count_;
    return node;
  }
  void Delete() { delete Unlink(); }
  void Clear() {
    Reset();
    while (Next()) Delete();
  }
  size_t Count() const { return count_; }

 private:
  Node* Link(Node* node, Node* after) {
    node->Previous = after;
    node->Next = after ? after->Next : first_;
    (node->Next ? node->Next->Previous : last_) = node;
    (after ? after->Next : first_) = node;
    ++count_;
    return current_ = node;
  }
  Node* current_ = nullptr;
  Node* first_ = nullptr;
  Node* last_ = nullptr;
  size_t count_ = 0;
};

constexpr int NameMapBuckets = 1024;

// Bucket of a name: h = h * 65599 + lower(c) over its bytes, ASCII letters only.
inline uint32_t NameHash(const char* name) {
  uint32_t h = 0;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(name); *c; ++c)
    h = h * 65599u + (*c >= 'A' && *c <= 'Z' ? *c + 32 : *c);
  return h & (NameMapBuckets - 1);
}

bool SameNameIgnoringCase(const char* a, const char* b);

// Named records in 1,024 fixed buckets; the map does not copy the names.
// Walk order: bucket 0 to 1023, in a bucket the newest record first.
template <class T>
class NameMap {
 public:
  struct Record {
    const char* Name = nullptr;
    Record* ChainNext = nullptr;
    T Value{};
  };
  NameMap() : buckets_(NameMapBuckets, nullptr) {}
  ~NameMap() { Clear(); }
  Record* Find(const char* name) const {
    for (Record* r = buckets_[NameHash(name)]; r; r = r->ChainNext)
      if (SameNameIgnoringCase(r->Name, name)) return r;
    return nullptr;
  }
  Record* FindExact(const char* name) const {
    for (Record* r = buckets_[NameHash(name)]; r; r = r->ChainNext)
      if (std::strcmp(r->Name, name) == 0) return r;
    return nullptr;
  }
  // No duplicate check: a newer record of a name is found first.
  Record* Add(const char* name) {
    Record* r = new Record;
    r->Name = name;
    uint32_t bucket = NameHash(name);
    r->ChainNext = buckets_[bucket];
    buckets_[bucket] = r;
    ++count_;
    return r;
  }
  void Reset() { current_ = nullptr, bucket_ = 0; }
  Record* Next() {
    previous_ = current_, previousBucket_ = bucket_;
    if (current_ && current_->ChainNext) return current_ = current_->ChainNext;
    int from = current_ ? bucket_ + 1 : 0;
    for (int b = from; b < NameMapBuckets; ++b)
      if (buckets_[b]) return bucket_ = b, current_ = buckets_[b];
    return current_ = nullptr;
  }
  // Removes a record from its chain; the iterator starts again.
  void Delete(Record* record) {
    Record** link = &buckets_[NameHash(record->Name)];
    while (*link && *link != record) link = &(*link)->ChainNext;
    if (*link) *link = record->ChainNext, --count_, delete record;
    Reset();
  }
  // Removes the iterator's record; a Next() loop goes on after it.
  void DeleteCurrent() {
    Record* record = current_;
    if (!record) return;
    bool sameBucket = previous_ && previousBucket_ == bucket_;
    (sameBucket ? previous_->ChainNext : buckets_[bucket_]) = record->ChainNext;
    --count_;
    current_ = previous_, bucket_ = previousBucket_;
    delete record;
  }
  void Clear() {
    Reset();
    while (Next()) DeleteCurrent();
  }
  int Count() const { return count_; }

 private:
  std::vector<Record*> buckets_;
  Record* current_ = nullptr;
  int bucket_ = 0;
  Record* previous_ = nullptr;
  int previousBucket_ = 0;
  int count_ = 0;
};

// Bump allocator of 65,536-byte blocks; nothing is freed one by one.
class MemoryPool {
 public:
  static constexpr size_t BlockSize = 65536;
  MemoryPool() { Reset(); }
  ~MemoryPool() { FreeBlocks(); }
  void* Alloc(size_t size);
  char* StrDup(const char* text);
  char* StrNDup(const char* text, size_t n);
  void Reset();   // frees every block and starts again with one fresh block
  size_t BlockCount() const { return blocks_.size(); }

 private:
  void FreeBlocks();
  std::vector<char*> blocks_;
  size_t used_ = 0;     // bytes used in the last block
  size_t current_ = 0;  // size of the last block
};

extern MemoryPool CompilationPool;   // per compilation (reset by ResetAllModules)
extern MemoryPool PermanentPool;     // data loaded once per process
