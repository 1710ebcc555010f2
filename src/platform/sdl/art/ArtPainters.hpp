#pragma once
#include "platform/sdl/art/ArtImage.hpp"

namespace eng::sdl::art {

// Pictures that other pictures are made of (the title and the comic reuse them).
Image PaintMeteor(int kind, int size);  // kind 0..16
Image PaintShip(int size);
Image PaintShipFlame(int size);
Image PaintPirate(int kind, int size);
Image PaintUfo(int kind, int size);
enum class Planet : uint8_t { Earth, Mars, Moon, Jupiter, Saturn, Uranus };
Image PaintPlanet(Planet planet, int size);
Image PaintExplosion(int size);
Image PaintBullet(int kind, int size);  // kind 0..4
Image PaintStars(int tile, int width, int height);  // the background star tile 0 or 1

}  // namespace eng::sdl::art
