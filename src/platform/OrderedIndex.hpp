#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

namespace eng {

// Engine-internal. Items of in-play objects in the engine's stable order: the object's creation serial,
// then the component's index on it.
//
// Pooled copies come and go all the time, so leaving play only marks an entry dead and coming back
// revives it in place (a binary search, no shifting of the array). Dead entries are swept out once
// they outnumber the live ones, which keeps a walk over the index O(live entries). Walkers skip
// entries that are not `live`; a dead entry's item may be gone.
template <class T>
class OrderedIndex {
 public:
  struct Entry {
    uint64_t serial;
    uint32_t index;
    bool live;
    T* item;
  };

  // `hint`, if given, is where the item's entry was last found: pooled copies come back to the same
  // place, so a check there comes before the search (which updates it).
  void Insert(uint64_t serial, uint32_t index, T* item, uint32_t* hint = nullptr) {
    auto at = Find(serial, index, hint);
    if (at != entries_.end() && at->serial == serial && at->index == index) {
      if (!at->live) --dead_;
      *at = Entry{serial, index, true, item};
      return;
    }
    entries_.insert(at, Entry{serial, index, true, item});
  }
  void Erase(uint64_t serial, uint32_t index, uint32_t* hint = nullptr) {
    auto at = Find(serial, index, hint);
    if (at == entries_.end() || at->serial != serial || at->index != index || !at->live) return;
    at->live = false;
    if (++dead_ > kSweepAbove && dead_ > entries_.size() - dead_) Sweep();
  }
  // Every entry, dead ones included: skip those.
  const std::vector<Entry>& Entries() const { return entries_; }
  // The first live entry, or null.
  const Entry* First() const {
    for (const Entry& entry : entries_)
      if (entry.live) return &entry;
    return nullptr;
  }

 private:
  static constexpr size_t kSweepAbove = 32;

  typename std::vector<Entry>::iterator Find(uint64_t serial, uint32_t index, uint32_t* hint) {
    if (hint != nullptr && *hint < entries_.size()) {
      const Entry& at = entries_[*hint];
      if (at.serial == serial && at.index == index) return entries_.begin() + *hint;
    }
    auto at = LowerBound(serial, index);
    if (hint != nullptr) *hint = static_cast<uint32_t>(at - entries_.begin());
    return at;
  }
  typename std::vector<Entry>::iterator LowerBound(uint64_t serial, uint32_t index) {
    return std::lower_bound(entries_.begin(), entries_.end(), Entry{serial, index, false, nullptr},
                            [](const Entry& a, const Entry& b) {
                              return a.serial < b.serial || (a.serial == b.serial && a.index < b.index);
                            });
  }
  void Sweep() {
    std::erase_if(entries_, [](const Entry& entry) { return !entry.live; });
    dead_ = 0;
  }

  std::vector<Entry> entries_;
  size_t dead_ = 0;
};

}  // namespace eng
