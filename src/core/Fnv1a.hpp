#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace core {

// 64-bit FNV-1a: small, stable across machines and builds. The checksums of the stored files, the
// scene data's digest and the state hashes.
class Fnv1a {
 public:
  void Add(std::string_view bytes) {
    for (unsigned char c : bytes) {
      hash_ ^= c;
      hash_ *= kPrime;
    }
  }
  void Add(const void* bytes, size_t size) { Add(std::string_view(static_cast<const char*>(bytes), size)); }
  template <class T>
  void AddValue(const T& value) {
    Add(&value, sizeof value);
  }
  uint64_t Value() const { return hash_; }

 private:
  static constexpr uint64_t kPrime = 0x100000001b3ull;
  uint64_t hash_ = 0xcbf29ce484222325ull;  // the offset basis
};

inline uint64_t Fnv1a64(std::string_view bytes) {
  Fnv1a hash;
  hash.Add(bytes);
  return hash.Value();
}

}  // namespace core
