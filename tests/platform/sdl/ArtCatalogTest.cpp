/*
 * Checks the painted pictures by looking at their pixels: coverage, mean colour, outline, matching
 * edge rows, turning direction and bounding box. Most tests go through Draw, which looks a name up
 * in the shared catalog and paints it at a given size and angle. Two others test radial fill and
 * the snapping of sizes and turn steps, which need no catalog. The last one narrows the CPU
 * affinity and builds its own catalog, because what it checks happens during construction.
 */
#include "platform/sdl/ArtCatalog.hpp"

#include <gtest/gtest.h>
#include <sched.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/SdlFixture.hpp"
#include "platform/sdl/SpriteTextures.hpp"

namespace {

using eng::sdl::ArtRequest;
using eng::sdl::Pixels;
using sdltest::Resources;

// Every picture name the scene uses (the shared list of picture names).
std::vector<std::string> SceneNames() {
  std::vector<std::string> names;
  // Adds numbered names counting from zero, so range("king_", 5) gives king_0 to king_4.
  auto range = [&](const std::string& prefix, int count) {
    for (int i = 0; i < count; ++i) names.push_back(prefix + std::to_string(i));
  };
  range("meteor_", 17);
  range("king_", 5);
  range("boss_", 4);
  range("ufo_", 7);
  range("pirate_", 7);
  range("bullet_", 5);
  range("smoke_", 2);
  range("space_", 2);
  range("ui_stop_", 6);
  range("ui_comic_", 4);
  range("stone_", 5);
  for (const char* name :
       {"ufo_bullet", "star", "ice", "ship", "ship_flame", "addon_a", "addon_b", "addon_c", "addon_d", "laser_beam",
        "addon_e", "addon_f", "addon_g", "emp_wave", "addon_h", "magnet_field", "addon_i", "robot", "addon_k",
        "shotgun_blast", "explosion", "barrier", "planet_earth", "planet_mars", "planet_moon", "planet_jupiter",
        "planet_saturn", "planet_uranus", "ui_move_up_0", "ui_move_up_1", "ui_move_down_0", "ui_move_down_1",
        "ui_bigbang", "ui_barrier", "ui_warp_earth", "ui_warp", "ui_gear", "ui_save", "ui_load", "ui_sound",
        "ui_share", "ui_menu", "ui_leaderboard", "ui_achievement", "ui_panel", "ui_button", "ui_title", "hammer"})
    names.push_back(name);
  return names;
}

// Find's result goes into the request unchecked, so a test that must tell a missing name from a
// bad picture has to call Find itself first.
Pixels Draw(const std::string& name, int w, int h, float angle = 0) {
  ArtRequest request;
  request.art = Resources().art().Find(name);
  request.width = w;
  request.height = h;
  request.angle = angle;
  return Resources().art().Draw(request);
}

// Alpha is the top byte of an ARGB pixel. The shift is done unsigned, so an opaque pixel gives 255
// and not a negative number.
int Alpha(uint32_t argb) { return static_cast<int>(argb >> 24); }

TEST(ArtCatalog, EveryScenePictureIsPaintedAndVisible) {
  for (const std::string& name : SceneNames()) {
    SCOPED_TRACE(name);
    // A missing name ends the test here, since its pixels would say nothing about a real picture.
    ASSERT_GE(Resources().art().Find(name), 0) << "missing from the catalog";
    const Pixels p = Draw(name, 64, 64);
    int visible = 0, magenta = 0;
    for (uint32_t px : p.argb) {
      visible += Alpha(px) > 32;
      magenta += px == 0xffff00ffu;
    }
    // 4096 / 40 is 102, so at least 103 of the pixels must be clearly visible, about 2.5 % of the
    // square.
    EXPECT_GT(visible, 64 * 64 / 40) << "nearly blank";
    EXPECT_EQ(magenta, 0) << "looks like the placeholder";
  }
}

TEST(ArtCatalog, UnknownNamesGetTheMagentaPlaceholder) {
  EXPECT_EQ(Resources().art().Find("no_such_picture"), -1);
  ArtRequest request;
  request.width = 16;
  request.height = 16;
  const Pixels p = Resources().art().Draw(request);
  // Half of the 16 × 16 = 256 pixels are magenta.
  EXPECT_EQ(std::count(p.argb.begin(), p.argb.end(), 0xffff00ffu), 128);
}

// The seventeen meteor kinds differ from each other in colour, outline or surface texture.
TEST(ArtCatalog, MeteorKindsLookDifferent) {
  // What is compared between two kinds: mean colour and texture over the solid inner pixels, and
  // the mask of solid pixels as the outline.
  struct Look {
    float r = 0, g = 0, b = 0;
    float texture = 0;  // mean brightness step between neighbours
    std::vector<bool> mask;
  };
  std::vector<Look> looks;
  for (int i = 0; i < 17; ++i) {
    const Pixels p = Draw("meteor_" + std::to_string(i), 48, 48);
    Look look;
    float n = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) {
        const uint32_t px = p.argb[y * 48 + x];
        // Pushed before the skip below, so that each mask has 48 × 48 entries and two masks can be
        // compared index by index.
        look.mask.push_back(Alpha(px) > 128);
        // A pixel counts only if its right neighbour is solid too; otherwise the jump at the
        // outline would be taken for surface texture. The last column has no right neighbour, and
        // x + 1 would read the start of the next row.
        if (Alpha(px) <= 128 || x == 47 || Alpha(p.argb[y * 48 + x + 1]) <= 128) continue;
        look.r += static_cast<float>(sdltest::Red(px));
        look.g += static_cast<float>(sdltest::Green(px));
        look.b += static_cast<float>(sdltest::Blue(px));
        look.texture += static_cast<float>(std::abs(sdltest::Brightness(px) - sdltest::Brightness(p.argb[y * 48 + x + 1])));
        ++n;
      }
    look.r /= n;
    look.g /= n;
    look.b /= n;
    look.texture /= n;
    looks.push_back(look);
  }
  for (size_t a = 0; a < looks.size(); ++a)
    for (size_t b = a + 1; b < looks.size(); ++b) {
      const float colour = std::fabs(looks[a].r - looks[b].r) + std::fabs(looks[a].g - looks[b].g) + std::fabs(looks[a].b - looks[b].b);
      int outline = 0;
      for (size_t i = 0; i < looks[a].mask.size(); ++i) outline += looks[a].mask[i] != looks[b].mask[i];
      const float texture = std::fabs(looks[a].texture - looks[b].texture);
      // One clear difference is enough. The colour limit applies to the sum over the three
      // channels, so 8 per channel is still too close, and the outline limit is 192 of the 2304
      // pixels.
      EXPECT_TRUE(colour > 24 || outline > 48 * 48 / 12 || texture > 10)
          << "meteor_" << a << " and meteor_" << b << ": colour " << colour << ", outline " << outline << ", texture " << texture;
    }
}

// Stacked in any order, the star tiles meet without a seam: their first and last rows are shared,
// and the step from the last row back to the first is no bigger than a step inside a tile.
TEST(ArtCatalog, StarTilesTileSeamlessly) {
  const int w = 120, h = 212;
  const Pixels a = Draw("space_0", w, h), b = Draw("space_1", w, h);
  auto row = [&](const Pixels& p, int y) { return std::vector<uint32_t>(p.argb.begin() + y * w, p.argb.begin() + (y + 1) * w); };
  // Because both tiles share their first row and their last row, testing the wrap of one tile
  // below covers each way of stacking the two.
  EXPECT_EQ(row(a, 0), row(b, 0));
  EXPECT_EQ(row(a, h - 1), row(b, h - 1));
  // Mean brightness difference between two rows, taken column by column.
  auto step = [&](const Pixels& p, int y0, int y1) {
    double sum = 0;
    for (int x = 0; x < w; ++x) sum += std::abs(sdltest::Brightness(p.argb[y0 * w + x]) - sdltest::Brightness(p.argb[y1 * w + x]));
    return sum / w;
  };
  double inside = 0;
  // Sums the 211 steps between neighbouring rows of the 212; the division by h - 1 turns them into
  // the average step inside the tile.
  for (int y = 1; y < h; ++y) inside += step(a, y - 1, y);
  inside /= h - 1;
  // The wrap may be up to three times the average step plus 2. The constant keeps a very smooth
  // tile, whose average is near zero, from failing on a tiny difference.
  EXPECT_LE(step(a, h - 1, 0), inside * 3 + 2);
  EXPECT_NE(a.argb, b.argb) << "the two tiles should differ inside";
}

// Turns are anticlockwise on screen, like the world's rotations: the ship's nose (up) turns left.
TEST(ArtCatalog, TurningFollowsTheWorldsRotation) {
  struct Case {
    float angle;
    int expectX, expectY;  // where the nose tip must be, -1: anywhere
  };
  // At 90 the nose must be at the middle of the left edge, (0, 32), and at -90 at the middle of
  // the right edge, (63, 32).
  for (const Case& c : {Case{0, 32, 0}, Case{90, 0, 32}, Case{-90, 63, 32}, Case{180, 32, 63}}) {
    SCOPED_TRACE(c.angle);
    const Pixels p = Draw("ship", 64, 64, c.angle);
    // Quarter turns of a square keep its size; the expected coordinates only hold for 64 pixels.
    ASSERT_EQ(p.width, 64);
    // The opaque pixel farthest towards the expected side.
    int best = -1, bx = 0, by = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        if (Alpha(p.argb[y * p.width + x]) < 128) continue;
        // The negated distance in x plus y to the expected tip, so the solid pixel nearest to it
        // scores highest.
        const int score = -std::abs(x - c.expectX) - std::abs(y - c.expectY);
        if (best == -1 || score > best) best = score, bx = x, by = y;
      }
    EXPECT_NEAR(bx, c.expectX, 8);
    EXPECT_NEAR(by, c.expectY, 8);
  }
}

TEST(ArtCatalog, TurnedPicturesComeBackInTheirBoundingBox) {
  const Pixels p = Draw("laser_beam", 10, 100, 90);
  EXPECT_EQ(p.width, 100);
  EXPECT_EQ(p.height, 10);
  // The diagonal of a 40 pixel square is 40 × 1.414 = 56.6, which needs 57 whole pixels.
  const Pixels q = Draw("meteor_0", 40, 40, 45);
  EXPECT_EQ(q.width, 57);
}

TEST(SpriteBaking, RadialFillSweepsClockwiseFromTwelve) {
  struct Case {
    float amount;
    bool topRight, bottomRight, bottomLeft, topLeft;
  };
  for (const Case& c : {Case{0, false, false, false, false}, Case{0.25f, true, false, false, false},
                        Case{0.5f, true, true, false, false}, Case{0.75f, true, true, true, false},
                        Case{1, true, true, true, true}}) {
    SCOPED_TRACE(c.amount);
    // Starts from opaque white, so the alpha left after the fill tells which parts were kept.
    Pixels p = eng::sdl::RoundedRect(40, 40, 0, 0xffffffffu);
    eng::sdl::ApplyRadialFill(p, c.amount);
    // The four samples sit well inside the quarters around the centre (20, 20). This one is x =
    // 30, y = 8, the first quarter that a clockwise sweep from the top reaches.
    EXPECT_EQ(Alpha(p.argb[8 * 40 + 30]) > 128, c.topRight);
    EXPECT_EQ(Alpha(p.argb[30 * 40 + 30]) > 128, c.bottomRight);
    EXPECT_EQ(Alpha(p.argb[30 * 40 + 8]) > 128, c.bottomLeft);
    EXPECT_EQ(Alpha(p.argb[8 * 40 + 8]) > 128, c.topLeft);
  }
}

TEST(SpriteBaking, SizesSnapToALadderCloseToTheAskedSize) {
  int previous = 0;
  // Growing by 1.3 % a time moves in finer steps than the 3 % ladder, so consecutive samples often
  // share a rung and a drop between rungs would show up.
  for (float px = 1; px < 2000; px *= 1.013f) {
    const int snapped = eng::sdl::SnapSize(px);
    EXPECT_GE(snapped, previous);
    previous = snapped;
    // Up to 32 pixels a 3 % step is less than one pixel, so each whole size is its own rung. Above
    // that the error is bounded: a size of 100 may be off by at most 100 × 0.015 + 0.5 = 2 pixels.
    if (px <= 32) {
      EXPECT_EQ(snapped, static_cast<int>(std::lround(px)));
    } else {
      // Half a 3 % step, plus rounding to whole pixels.
      EXPECT_LE(std::fabs(static_cast<float>(snapped) - px), px * 0.015f + 0.5f) << px;
    }
  }
  // Small pictures stop at 32 steps for a full turn and huge ones at 720, which is half a degree a
  // step.
  EXPECT_EQ(eng::sdl::TurnSteps(4, 4), 32);
  EXPECT_EQ(eng::sdl::TurnSteps(4000, 10), 720);
  // With a multiple of 8 steps, turns of 45 and 90 degrees fall exactly on a step.
  EXPECT_EQ(eng::sdl::TurnSteps(64, 64) % 8, 0);
  EXPECT_GT(eng::sdl::TurnSteps(200, 200), eng::sdl::TurnSteps(50, 50));
}

}  // namespace

namespace {

// Linux lists one entry per thread of the process in this directory, so counting entries counts
// threads.
size_t ThreadsOfThisProcess() {
  size_t count = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++count;
  return count;
}

// On a single core the background painters would only take turns with the frame that needs its
// pictures now: none start, and a picture asked for is painted on the spot.
TEST(ArtCatalog, OnOneCoreTheFramesPaintWhatTheyAskFor) {
  // The old mask is kept so that it can be put back at the end; the tests that run later in this
  // process would otherwise stay on one core.
  cpu_set_t before;
  ASSERT_EQ(::sched_getaffinity(0, sizeof before, &before), 0);
  cpu_set_t one;
  CPU_ZERO(&one);
  // Takes the first core the process is already allowed to use. Core 0 may be outside that set,
  // for example in a container, and pinning to it would then fail.
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &before)) {
      CPU_SET(cpu, &one);
      break;
    }
  ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
  // Counted before the catalog exists, so that threads already running, such as those of the
  // shared resources, do not matter.
  const size_t threads = ThreadsOfThisProcess();
  {
    // A new catalog rather than the shared one, since it has to be constructed while the one-core
    // mask is in force. The block destroys it before the mask is restored.
    eng::sdl::ArtCatalog catalog;
    EXPECT_EQ(ThreadsOfThisProcess(), threads);
    ArtRequest request;
    request.art = catalog.Find("ship");
    request.width = request.height = 64;
    const Pixels ship = catalog.Draw(request);
    EXPECT_EQ(ship.width, 64);
    // The pixel in the middle of the ship is already there when the first Draw returns, with no
    // waiting or second request.
    EXPECT_GT(Alpha(ship.argb[32 * 64 + 32]), 0);
  }
  ::sched_setaffinity(0, sizeof before, &before);
}

}  // namespace
