#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

namespace eng {

// Engine-internal. Items of in-play objects in the engine's stable order: the object's creation serial,
// then the component's index on it. Insert and erase keep the order; walking it is a plain array walk.
template <class T>
class OrderedIndex {
 public:
  struct Entry {
    uint64_t serial;
    uint32_t index;
    T* item;
  };

  void Insert(uint64_t serial, uint32_t index, T* item) {
    auto at = LowerBound(serial, index);
    if (at != entries_.end() && at->serial == serial && at->index == index) {
      at->item = item;
      return;
    }
    entries_.insert(at, Entry{serial, index, item});
  }
  void Erase(uint64_t serial, uint32_t index) {
    auto at = LowerBound(serial, index);
    if (at != entries_.end() && at->serial == serial && at->index == index) entries_.erase(at);
  }
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  typename std::vector<Entry>::iterator LowerBound(uint64_t serial, uint32_t index) {
    return std::lower_bound(entries_.begin(), entries_.end(), Entry{serial, index, nullptr},
                            [](const Entry& a, const Entry& b) {
                              return a.serial < b.serial || (a.serial == b.serial && a.index < b.index);
                            });
  }
  std::vector<Entry> entries_;
};

}  // namespace eng
