/*
 * Draws a scene into a memory surface with SDL's software renderer and hands the frame back as
 * pixels or saves it as a PNG. SaveScreenshot chains RenderOffscreen and WritePixelsPng and stops
 * at the first failure, whose message stays in `error`. The overload without resources takes the
 * shared ones, which live until the process ends.
 */
#include "platform/sdl/Screenshot.hpp"

#include <SDL.h>

#include <memory>
#include <mutex>

#include "platform/sdl/Png.hpp"
#include "platform/sdl/SdlRenderer.hpp"

namespace eng::sdl {

namespace {

// At this limit a square frame takes 8192 x 8192 x 4 bytes, 256 MiB, for the surface and as much
// again for the copied pixels.
constexpr int kMaxEdge = 8192;

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct RendererFree {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

}  // namespace

DrawResources* SharedDrawResources(std::string& error, const std::filesystem::path& fontSetting) {
  static std::mutex mutex;
  static std::unique_ptr<DrawResources> shared;
  std::lock_guard lock(mutex);
  // A failed creation leaves `shared` null, so the next call tries again with its own font
  // setting.
  if (!shared) shared = DrawResources::Create(fontSetting, error);
  return shared.get();
}

std::optional<Pixels> RenderOffscreen(const Scene& scene, DrawResources& resources, int width, int height,
                                      std::string& error) {
  if (width < 1 || height < 1 || width > kMaxEdge || height > kMaxEdge) {
    error = "a screenshot must be between 1 and " + std::to_string(kMaxEdge) + " pixels on each side, not " +
            std::to_string(width) + " x " + std::to_string(height);
    return std::nullopt;
  }
  // Declared before the renderer so that it is destroyed after it: the renderer draws into this
  // surface's memory.
  std::unique_ptr<SDL_Surface, SurfaceFree> surface(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  std::unique_ptr<SDL_Renderer, RendererFree> renderer(surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr);
  if (!renderer) {
    error = std::string("cannot make an offscreen renderer: ") + SDL_GetError();
    return std::nullopt;
  }
  {
    // The inner block ends the drawer while its SDL renderer still exists.
    SdlRenderer drawer(renderer.get(), resources);
    drawer.Draw(scene);
    // SDL may queue draw commands; they must reach the surface before its pixels are read.
    SDL_RenderFlush(renderer.get());
  }
  Pixels pixels{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    // Rows are stepped by `pitch`, in bytes, because a surface row may be longer than width x 4.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < width; ++x) pixels.argb[static_cast<size_t>(y) * width + x] = row[x] | 0xff000000u;
  }
  return pixels;
}

bool WritePixelsPng(const Pixels& pixels, const std::filesystem::path& png, std::string& error) {
  std::vector<uint8_t> rgba(pixels.argb.size() * 4);
  for (size_t i = 0; i < pixels.argb.size(); ++i) {
    const uint32_t p = pixels.argb[i];
    // Shifts give the byte order R, G, B, A on any machine: 0xff102030 becomes 16, 32, 48, 255.
    rgba[i * 4 + 0] = static_cast<uint8_t>(p >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(p >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(p);
    rgba[i * 4 + 3] = 255;
  }
  return WritePng(png, pixels.width, pixels.height, rgba, error);
}

bool SaveScreenshot(const Scene& scene, DrawResources& resources, int width, int height,
                    const std::filesystem::path& png, std::string& error) {
  const std::optional<Pixels> frame = RenderOffscreen(scene, resources, width, height, error);
  return frame && WritePixelsPng(*frame, png, error);
}

bool SaveScreenshot(const Scene& scene, int width, int height, const std::filesystem::path& png, std::string& error) {
  DrawResources* resources = SharedDrawResources(error);
  return resources && SaveScreenshot(scene, *resources, width, height, png, error);
}

}  // namespace eng::sdl
