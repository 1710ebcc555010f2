#include "platform/sdl/ArtCatalog.hpp"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace eng::sdl {

namespace {

// Native pictures larger than this are painted smaller and stretched: painting is per pixel and a
// full-screen picture at 4K would stall the first frame for seconds.
constexpr int kMaxNativeEdge = 1400;

struct Channels {
  float r, g, b, a;
};

// The cores this process may run on (its affinity mask; taskset and containers narrow it).
unsigned UsableCores() {
#ifdef __EMSCRIPTEN__
  return 1;  // a page has no threads here: every picture is painted when it is first asked for
#else
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
  return std::max(1u, std::thread::hardware_concurrency());
#endif
}

// A painter works in the time the game's own thread leaves: at a lower priority, so that on a busy or
// single core the frame that asks for its pictures is not kept waiting behind the background work.
void LowerThisThreadsPriority() { ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10); }

Channels Unpack(uint32_t rgba) {
  return {static_cast<float>(rgba & 0xff), static_cast<float>((rgba >> 8) & 0xff),
          static_cast<float>((rgba >> 16) & 0xff), static_cast<float>(rgba >> 24)};
}

uint32_t PackStraight(Channels premultiplied, Channels tint) {
  const float a = premultiplied.a * tint.a / 255.0f;
  if (a < 0.5f) return 0;
  const float k = 255.0f / premultiplied.a;  // un-premultiply, then tint
  auto channel = [&](float v, float t) {
    return static_cast<uint32_t>(std::clamp(v * k * t / 255.0f + 0.5f, 0.0f, 255.0f));
  };
  return (static_cast<uint32_t>(std::min(255.0f, a + 0.5f)) << 24) | (channel(premultiplied.r, tint.r) << 16) |
         (channel(premultiplied.g, tint.g) << 8) | channel(premultiplied.b, tint.b);
}

Channels TintOf(uint32_t argb) {
  return {static_cast<float>((argb >> 16) & 0xff), static_cast<float>((argb >> 8) & 0xff),
          static_cast<float>(argb & 0xff), static_cast<float>(argb >> 24)};
}

uint32_t PackPremultiplied(const art::Rgba& c) {
  auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f)); };
  return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

// Halves a premultiplied level with a box filter.
std::vector<uint32_t> Halve(const std::vector<uint32_t>& src, int size) {
  const int half = size / 2;
  std::vector<uint32_t> out(static_cast<size_t>(half) * half);
  for (int y = 0; y < half; ++y)
    for (int x = 0; x < half; ++x) {
      uint32_t sum[4] = {0, 0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        const uint32_t p = src[static_cast<size_t>(2 * y + k / 2) * size + 2 * x + k % 2];
        for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xff;
      }
      uint32_t packed = 0;
      for (int c = 0; c < 4; ++c) packed |= ((sum[c] + 2) / 4) << (8 * c);
      out[static_cast<size_t>(y) * half + x] = packed;
    }
  return out;
}

}  // namespace

Pixels ToPixels(const art::Image& image, uint32_t tint) {
  Pixels out{image.width(), image.height(), std::vector<uint32_t>(image.pixels().size())};
  const Channels t = TintOf(tint);
  for (size_t i = 0; i < image.pixels().size(); ++i) {
    const art::Rgba& c = image.pixels()[i];
    out.argb[i] = c.a <= 0 ? 0 : PackStraight({c.r * 255, c.g * 255, c.b * 255, c.a * 255}, t);
  }
  return out;
}

ArtCatalog::ArtCatalog(art::TextPainter text) {
  art::AddRockArt(table_);
  art::AddCraftArt(table_);
  art::AddEffectArt(table_);
  art::AddSpaceArt(table_);
  art::AddInterfaceArt(table_);
  art::AddStoryArt(table_, text);
  paintings_ = std::make_unique<Painting[]>(table_.size());
  // Pictures are painted when first drawn, by the thread that draws them. Background painters (one
  // core left to the game) would paint every picture, drawn or not, and keep it: tens of megabytes
  // resident for pictures a session may never show, and no first frame waits less for them (the
  // title paints its own few faster alone). kMaxPainters > 0 brings them back.
  constexpr unsigned kMaxPainters = 0;
  const unsigned workers = std::min(UsableCores() - 1, kMaxPainters);
  for (unsigned i = 0; i < workers; ++i)
    workers_.emplace_back([this] {
      LowerThisThreadsPriority();
      for (size_t index = next_++; index < table_.size() && !stop_; index = next_++) Paint(index);
    });
}

ArtCatalog::~ArtCatalog() {
  stop_ = true;
  for (auto& worker : workers_) worker.join();
}

void ArtCatalog::Paint(size_t index) const {
  const art::ArtEntry& entry = table_[index];
  Painting& painting = paintings_[index];
  int waiting = Painting::Waiting;
  if (entry.kind != art::ArtKind::Sprite || !painting.state.compare_exchange_strong(waiting, Painting::Busy)) return;
  const art::Image image = entry.paint(entry.baseSize, entry.baseSize);
  std::vector<Mip> levels;
  Mip base{entry.baseSize, std::vector<uint32_t>(image.pixels().size())};
  for (size_t p = 0; p < image.pixels().size(); ++p) base.rgba[p] = PackPremultiplied(image.pixels()[p]);
  levels.push_back(std::move(base));
  while (levels.back().size >= 8 && levels.back().size % 2 == 0) {
    const Mip& last = levels.back();
    levels.push_back(Mip{last.size / 2, Halve(last.rgba, last.size)});
  }
  painting.levels = std::move(levels);
  {
    std::lock_guard lock(doneMutex_);
    painting.state = Painting::Done;
  }
  done_.notify_all();
}

const std::vector<ArtCatalog::Mip>& ArtCatalog::Levels(size_t index) const {
  Painting& painting = paintings_[index];
  if (painting.state != Painting::Done) {
    Paint(index);  // not begun: paint it here
    std::unique_lock lock(doneMutex_);
    done_.wait(lock, [&] { return painting.state == Painting::Done; });
  }
  return painting.levels;
}

int ArtCatalog::Find(std::string_view name) const {
  for (size_t i = 0; i < table_.size(); ++i)
    if (table_[i].name == name) return static_cast<int>(i);
  return -1;
}

int ArtCatalog::FindOrWarn(std::string_view name) const {
  const int index = Find(name);
  if (index < 0) {
    std::lock_guard lock(warnedMutex_);
    if (warned_.insert(std::string(name)).second)
      std::fprintf(stderr, "art: no picture named \"%.*s\"; drawing a magenta placeholder\n",
                   static_cast<int>(name.size()), name.data());
  }
  return index;
}

std::vector<std::string> ArtCatalog::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : table_) names.push_back(entry.name);
  return names;
}

Pixels ArtCatalog::Placeholder(int width, int height) {
  Pixels out{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  const int cell = std::max(2, std::min(width, height) / 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      out.argb[static_cast<size_t>(y) * width + x] = ((x / cell + y / cell) % 2) ? 0xffff00ffu : 0xff200020u;
  return out;
}

Pixels ArtCatalog::Draw(const ArtRequest& request) const {
  const int w = std::max(1, request.width), h = std::max(1, request.height);
  if (request.art < 0 || static_cast<size_t>(request.art) >= table_.size()) return Placeholder(w, h);
  const art::ArtEntry& entry = table_[static_cast<size_t>(request.art)];
  ArtRequest sized = request;
  sized.width = w;
  sized.height = h;
  if (!entry.turns) sized.angle = 0;
  if (entry.kind == art::ArtKind::Native) return PaintNative(entry, sized);
  return Resample(Levels(static_cast<size_t>(request.art)), sized);
}

Pixels ArtCatalog::PaintNative(const art::ArtEntry& entry, const ArtRequest& request) const {
  const int w = request.width, h = request.height;
  const float shrink = std::min(1.0f, static_cast<float>(kMaxNativeEdge) / static_cast<float>(std::max(w, h)));
  if (shrink >= 1) return ToPixels(entry.paint(w, h), request.tint);
  const int pw = std::max(1, static_cast<int>(static_cast<float>(w) * shrink));
  const int ph = std::max(1, static_cast<int>(static_cast<float>(h) * shrink));
  const art::Image small = entry.paint(pw, ph);
  art::Image big(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      big.At(x, y) = small.Sample((static_cast<float>(x) + 0.5f) * shrink, (static_cast<float>(y) + 0.5f) * shrink);
  return ToPixels(big, request.tint);
}

Pixels ArtCatalog::Resample(const std::vector<Mip>& levels, const ArtRequest& request) const {
  const float w = static_cast<float>(request.width), h = static_cast<float>(request.height);
  const double radians = request.angle * 3.14159265358979 / 180.0;
  const float c = static_cast<float>(std::cos(radians)), s = static_cast<float>(std::sin(radians));
  const int outW = std::max(1, static_cast<int>(std::ceil(std::fabs(w * c) + std::fabs(h * s) - 0.01f)));
  const int outH = std::max(1, static_cast<int>(std::ceil(std::fabs(w * s) + std::fabs(h * c) - 0.01f)));
  // The smallest level still at least as large as the drawn size keeps the filtering sharp.
  size_t pick = 0;
  while (pick + 1 < levels.size() && static_cast<float>(levels[pick + 1].size) >= std::max(w, h)) ++pick;
  const Mip& level = levels[pick];
  const float size = static_cast<float>(level.size);
  const Channels tint = TintOf(request.tint);
  Pixels out{outW, outH, std::vector<uint32_t>(static_cast<size_t>(outW) * outH)};
  auto texel = [&](int x, int y) -> Channels {
    if (x < 0 || y < 0 || x >= level.size || y >= level.size) return {0, 0, 0, 0};
    return Unpack(level.rgba[static_cast<size_t>(y) * level.size + x]);
  };
  const float fx = request.flipX ? -1.0f : 1.0f, fy = request.flipY ? -1.0f : 1.0f;
  for (int y = 0; y < outH; ++y)
    for (int x = 0; x < outW; ++x) {
      // Screen offset from the centre (y down), turned back into the upright picture.
      const float dx = static_cast<float>(x) + 0.5f - static_cast<float>(outW) * 0.5f;
      const float dy = static_cast<float>(y) + 0.5f - static_cast<float>(outH) * 0.5f;
      const float px = (dx * c - dy * s) * fx, py = (dx * s + dy * c) * fy;
      const float u = (px / w + 0.5f) * size - 0.5f, v = (py / h + 0.5f) * size - 0.5f;
      if (u < -1 || v < -1 || u > size || v > size) continue;
      const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
      const float tx = u - static_cast<float>(x0), ty = v - static_cast<float>(y0);
      const Channels a = texel(x0, y0), b = texel(x0 + 1, y0), cc = texel(x0, y0 + 1), d = texel(x0 + 1, y0 + 1);
      auto mix = [&](float p, float q, float r, float t) {
        const float top = p + (q - p) * tx, bottom = r + (t - r) * tx;
        return top + (bottom - top) * ty;
      };
      const Channels sample{mix(a.r, b.r, cc.r, d.r), mix(a.g, b.g, cc.g, d.g), mix(a.b, b.b, cc.b, d.b),
                            mix(a.a, b.a, cc.a, d.a)};
      if (sample.a >= 0.5f) out.argb[static_cast<size_t>(y) * outW + x] = PackStraight(sample, tint);
    }
  return out;
}

}  // namespace eng::sdl
