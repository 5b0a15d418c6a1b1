// HashedTable: a flat hash table of values found by a 64-bit hash that the
// caller computes, for the many look-ups of line forms in a long document.
//
// Several values may share a hash: find() takes the test that tells the
// wanted one apart, so callers keep full comparisons while most look-ups
// touch one slot and compare one number. Nothing is ever removed; the table
// doubles when half full. Callers hash strings with hashUnits (core/unit_hash.h).
//
// Thread-safety: none; a table belongs to one call.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/unit_hash.h"

namespace tarvela::reduce {

template <class Value>
class HashedTable {
 public:
  explicit HashedTable(size_t expected = 0) {
    size_t slots = 16;
    while (slots < expected * 2) slots *= 2;
    slots_.assign(slots, Slot{});
  }

  // The first value stored with `hash` for which same(value) holds, or null.
  template <class Same>
  Value* find(uint64_t hash, const Same& same) {
    for (size_t i = hash & mask(); slots_[i].used; i = (i + 1) & mask()) {
      if (slots_[i].hash == hash && same(slots_[i].value)) return &slots_[i].value;
    }
    return nullptr;
  }

  // Adds a value (whether or not an equal one is stored). References from
  // find() and insert() stay valid only until the next insert.
  Value& insert(uint64_t hash, Value value) {
    if ((size_ + 1) * 2 > slots_.size()) grow();
    ++size_;
    return place(hash, std::move(value));
  }

  void clear() {
    if (size_ == 0) return;
    for (Slot& s : slots_) s.used = false;
    size_ = 0;
  }

 private:
  struct Slot {
    uint64_t hash = 0;
    bool used = false;
    Value value{};
  };
  size_t mask() const { return slots_.size() - 1; }
  Value& place(uint64_t hash, Value value) {
    size_t i = hash & mask();
    while (slots_[i].used) i = (i + 1) & mask();
    slots_[i] = Slot{hash, true, std::move(value)};
    return slots_[i].value;
  }
  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (Slot& s : old) {
      if (s.used) place(s.hash, std::move(s.value));
    }
  }

  std::vector<Slot> slots_;
  size_t size_ = 0;
};

}  // namespace tarvela::reduce
