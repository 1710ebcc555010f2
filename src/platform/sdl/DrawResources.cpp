/*
 * Opens the fonts first, then builds the picture catalogue around a callback that draws text with
 * them, so a font failure returns null before any painting.
 */
#include "platform/sdl/DrawResources.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

namespace eng::sdl {

std::unique_ptr<DrawResources> DrawResources::Create(const std::filesystem::path& fontSetting, std::string& error) {
  std::unique_ptr<DrawResources> resources(new DrawResources());
  resources->fonts_ = Fonts::Open(fontSetting, error);
  if (!resources->fonts_) return nullptr;
  Fonts* fonts = resources->fonts_.get();
  // The title's lettering: the font's coverage as a white picture.
  auto text = [fonts](const std::string& line, int pixelHeight, bool bold) {
    art::Image image;
    TTF_Font* font = fonts->Get(pixelHeight, bold);
    SDL_Surface* rendered = font ? TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
    SDL_Surface* surface = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (surface) {
      image = art::Image(surface->w, surface->h);
      for (int y = 0; y < surface->h; ++y) {
        // Rows lie pitch bytes apart, which may be more than four bytes a pixel, so the step is
        // made in bytes.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
          const float a = static_cast<float>(row[x] >> 24) / 255.0f;
          // White multiplied by its coverage: an alpha of 51 stores 0.2 in all four channels.
          image.At(x, y) = art::Rgba{a, a, a, a};
        }
      }
    }
    // Freeing null does nothing, so a failed step passes through here and returns an empty image.
    SDL_FreeSurface(surface);
    SDL_FreeSurface(rendered);
    return image;
  };
  resources->art_ = std::make_unique<ArtCatalog>(text);
  return resources;
}

}  // namespace eng::sdl
