#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/sdl/ArtCatalog.hpp"
#include "platform/sdl/Fonts.hpp"

namespace eng::sdl {

// What every renderer shares: the Korean fonts and the painted pictures. Painting takes a moment, so
// make it once and keep it for the run.
class DrawResources {
 public:
  // `fontSetting`: a font file, or empty for the system's Korean font (fontconfig). Null with a message when
  // no font can be opened.
  static std::unique_ptr<DrawResources> Create(const std::filesystem::path& fontSetting, std::string& error);

  Fonts& fonts() { return *fonts_; }
  const ArtCatalog& art() const { return *art_; }

 private:
  DrawResources() = default;
  std::unique_ptr<Fonts> fonts_;
  std::unique_ptr<ArtCatalog> art_;
};

}  // namespace eng::sdl
