#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <utility>

#include "platform/sdl/ArtCatalog.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng::sdl {

// A picture's texture. `width` × `height` is the picture as drawn; the texture holds only the part of
// it inside `stored` (clear pixels around it left out: each one would cost a blend for nothing).
struct CachedTexture {
  SDL_Texture* texture = nullptr;
  uint64_t lastUsed = 0;  // the cache's frame count when it was last asked for
  int width = 0, height = 0;
  struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
  } stored;
};

// A texture made from pixels: blended, or copied as is when every pixel is opaque (faster). Trimmed
// to the pixels that are not fully clear when asked (no texture at all when every one is).
CachedTexture MakeTexture(SDL_Renderer* renderer, const Pixels& pixels, bool trim = false);
void DestroyTexture(SDL_Texture* texture);

// Textures by key, least recently used dropped first once the bytes they hold pass the budget.
template <class Key, class Hash>
class TextureLru {
 public:
  explicit TextureLru(size_t byteBudget) : budget_(byteBudget) {}
  ~TextureLru() { Clear(); }
  TextureLru(const TextureLru&) = delete;
  TextureLru& operator=(const TextureLru&) = delete;

  // The cached texture, marked as just used; null when absent.
  const CachedTexture* Find(const Key& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    it->second->second.lastUsed = frame_;
    return &it->second->second;
  }
  // Counts a drawn frame and lets go of what the last `keepFrames` frames did not use (a screen that
  // closed, a picture gone from play): its memory is not held on the chance it comes back.
  void EndFrame(uint64_t keepFrames) {
    ++frame_;
    while (!order_.empty() && order_.back().second.lastUsed + keepFrames < frame_) Drop(std::prev(order_.end()));
  }
  const CachedTexture& Insert(const Key& key, CachedTexture texture) {
    if (auto it = index_.find(key); it != index_.end()) Drop(it->second);
    texture.lastUsed = frame_;
    order_.emplace_front(key, texture);
    index_.emplace(key, order_.begin());
    bytes_ += BytesOf(texture);
    // Never drop the entry just made, even when it alone is over the budget.
    while (bytes_ > budget_ && order_.size() > 1) Drop(std::prev(order_.end()));
    return order_.front().second;
  }
  void Clear() {
    for (auto& [key, texture] : order_) DestroyTexture(texture.texture);
    order_.clear();
    index_.clear();
    bytes_ = 0;
  }
  size_t Bytes() const { return bytes_; }
  size_t Size() const { return order_.size(); }

 private:
  using Order = std::list<std::pair<Key, CachedTexture>>;
  static size_t BytesOf(const CachedTexture& t) {
    return static_cast<size_t>(t.stored.w) * static_cast<size_t>(t.stored.h) * 4;
  }
  void Drop(typename Order::iterator it) {
    bytes_ -= BytesOf(it->second);
    DestroyTexture(it->second.texture);
    index_.erase(it->first);
    order_.erase(it);
  }

  size_t budget_;
  size_t bytes_ = 0;
  uint64_t frame_ = 0;
  Order order_;
  std::unordered_map<Key, typename Order::iterator, Hash> index_;
};

inline size_t HashMix(size_t seed, size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

}  // namespace eng::sdl
