#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/art/ArtTable.hpp"

namespace eng::sdl {

// Straight-alpha pixels, 0xAARRGGBB, row-major from the top-left.
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;
};

// What to draw of a picture: its drawn size in pixels (before turning), the turn (degrees,
// anticlockwise on screen), mirroring and a tint multiplied in (8-bit channels, alpha included).
struct ArtRequest {
  int art = -1;
  int width = 1, height = 1;
  float angle = 0;
  bool flipX = false, flipY = false;
  uint32_t tint = 0xffffffff;  // 0xAARRGGBB
};

// Every named picture, painted by code. Sprite pictures are painted once, when first asked for, and
// resampled for each drawn size and turn; native ones are painted at the size asked. Construction
// returns at once. (With background painters configured, they paint the sprite pictures ahead and a
// picture asked for before its turn is painted on the spot by the thread that asks, or waited for.)
class ArtCatalog {
 public:
  explicit ArtCatalog(art::TextPainter text = {});
  ~ArtCatalog();
  ArtCatalog(const ArtCatalog&) = delete;
  ArtCatalog& operator=(const ArtCatalog&) = delete;

  // Index of a picture, or -1. Unknown names are reported once on stderr.
  int Find(std::string_view name) const;
  int FindOrWarn(std::string_view name) const;
  const art::ArtEntry& Entry(int index) const { return table_[static_cast<size_t>(index)]; }
  std::vector<std::string> Names() const;

  // The pixels of a request; a request whose art is -1 gets the magenta placeholder. Turned pictures
  // come back in the bounding box of the turned rectangle.
  Pixels Draw(const ArtRequest& request) const;
  static Pixels Placeholder(int width, int height);

 private:
  struct Mip {
    int size = 0;
    std::vector<uint32_t> rgba;  // premultiplied, 0xAABBGGRR bytes R,G,B,A
  };
  // A sprite picture's levels, painted by whoever gets there first.
  struct Painting {
    enum State : int { Waiting, Busy, Done };
    std::atomic<int> state{Waiting};
    std::vector<Mip> levels;
  };
  const std::vector<Mip>& Levels(size_t index) const;
  void Paint(size_t index) const;
  Pixels Resample(const std::vector<Mip>& levels, const ArtRequest& request) const;
  Pixels PaintNative(const art::ArtEntry& entry, const ArtRequest& request) const;

  art::ArtTable table_;
  std::unique_ptr<Painting[]> paintings_;
  mutable std::mutex doneMutex_;
  mutable std::condition_variable done_;
  std::atomic<size_t> next_{0};
  std::atomic<bool> stop_{false};
  std::vector<std::thread> workers_;
  mutable std::mutex warnedMutex_;
  mutable std::set<std::string, std::less<>> warned_;
};

// Straight-alpha ARGB from a painted picture, with the tint multiplied in.
Pixels ToPixels(const art::Image& image, uint32_t tint = 0xffffffff);

}  // namespace eng::sdl
