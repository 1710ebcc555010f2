#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/Scene.hpp"
#include "platform/sdl/ArtCatalog.hpp"
#include "platform/sdl/DrawResources.hpp"

namespace eng::sdl {

// Offscreen frames: the SDL software renderer on a memory surface, no display and no video driver.

// The process's shared fonts and pictures, made on the first call (with `fontSetting`, a font file or
// empty for the system's; later calls get the same resources whatever they pass); null with a
// message when no font can be opened.
DrawResources* SharedDrawResources(std::string& error, const std::filesystem::path& fontSetting = {});

// One frame of the scene at width × height pixels (0xAARRGGBB, opaque).
std::optional<Pixels> RenderOffscreen(const Scene& scene, DrawResources& resources, int width, int height,
                                      std::string& error);

// Writes opaque pixels as a PNG file; false with a message naming the path and the reason.
bool WritePixelsPng(const Pixels& pixels, const std::filesystem::path& png, std::string& error);

// Renders one frame and writes it as a PNG file. False with a message on any failure (no font, a
// size out of range, a file that cannot be written).
bool SaveScreenshot(const Scene& scene, int width, int height, const std::filesystem::path& png, std::string& error);
bool SaveScreenshot(const Scene& scene, DrawResources& resources, int width, int height,
                    const std::filesystem::path& png, std::string& error);

}  // namespace eng::sdl
