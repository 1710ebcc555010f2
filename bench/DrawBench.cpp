// One frame of the heaviest scene through the SDL software renderer at 540 × 960: full pools of
// meteors, shots, smoke and floating texts, every add-on, and the HUD with the upgrades menu open.
// A distance band sends one kind of meteor (two where bands meet), so the heavy scene has two kinds
// in five level tints; the stress case throws all seventeen kinds in at once.
// Each figure comes with a bare baseline of the same run (700 plain 40-pixel copies), so the ratio
// says what the scene costs beyond blitting.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/Audio.hpp"
#include "platform/GameObject.hpp"
#include "platform/Os.hpp"
#include "platform/PrefStore.hpp"
#include "platform/Render.hpp"
#include "platform/Scene.hpp"
#include "platform/Services.hpp"
#include "platform/Ui.hpp"
#include "platform/sdl/Screenshot.hpp"
#include "platform/sdl/SdlRenderer.hpp"

// Heap allocations of this process so far (counted in FixedStepBench.cpp).
uint64_t BenchAllocations();

namespace {

// The process's peak resident memory so far (VmHWM), in MB.
double PeakResidentMb() {
  // The kernel writes this line in kB after some blanks. atof skips the blanks and stops at the
  // unit, so "VmHWM:  204800 kB" gives 200.
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024;
  // Without a readable status file or a VmHWM line the figure is 0, and the benchmark still runs.
  return 0;
}

// An object that Step animates. The pointer is borrowed, so the object must stay in the scene as
// long as Step is called. alphaSpeed is in radians per second, and 0 leaves the alpha as it was
// built.
struct Spinner {
  eng::GameObject* object;
  float spin;  // degrees per second
  float alphaSpeed;
};

// Builds a fixed scene of 779 sprites, 60 world texts, 67 interface images and 89 labels, then
// moves it one frame per Step. The generator starts from a constant, so repeated runs of a build
// with the same number of kinds draw the same scene.
class HeavyScene {
 public:
  // The services are filled in before any object is created. The members further down, among them
  // the generator's state and the sprite count, already have their initial values when this body
  // runs.
  explicit HeavyScene(int meteorKinds) : meteorKinds_(meteorKinds) {
    services.prefs = &prefs;
    services.audio = &audio;
    services.os = &os;
    BuildWorld();
    BuildInterface();
  }

  // A sixtieth of a second of motion: meteors and shots spin and drift, texts and smoke fade.
  void Step() {
    time_ += 1.0f / 60;
    for (Spinner& s : spinners_) {
      eng::Transform& t = s.object->transform();
      // A spin of 90 turns the object 1.5 degrees per step. The angle is never wrapped, so it
      // keeps growing over a long run.
      t.localRotation += s.spin / 60;
      core::Vec3 p = t.localPosition;
      // Everything registered through Spin creeps towards the origin by 0.05% a step. After 300
      // warm-up steps an object is at about 86% of its first distance.
      t.localPosition = {p.x * 0.9995f, p.y * 0.9995f, p.z};
      if (s.alphaSpeed != 0) {
        // A fading object may carry a text or a sprite, so both are looked up. Half a sine around
        // 0.5 keeps the alpha within 0 and 1.
        if (auto* text = s.object->GetComponent<eng::WorldText>())
          text->color.a = 0.5f + 0.5f * std::sin(time_ * s.alphaSpeed);
        if (auto* sprite = s.object->GetComponent<eng::SpriteRenderer>())
          sprite->tint.a = 0.5f + 0.5f * std::sin(time_ * s.alphaSpeed);
      }
    }
  }
  int SpriteCount() const { return sprites_; }

  eng::PrefStore prefs;
  eng::RecordingAudio audio;
  eng::RecordingOs os;
  // Must be declared before the scene, which is constructed from it. Members are destroyed in
  // reverse order, so the scene also goes before the services and the three objects they point to.
  eng::Services services;
  eng::Scene scene{services};

 private:
  // Takes one of 10,000 even steps from a up to, but not including, b: Rand(10, 100) moves in
  // steps of 0.009 and ends at 99.991.
  float Rand(float a, float b) { return a + (b - a) * static_cast<float>(rng_() % 10000) / 10000.0f; }

  // Returns the new object so that callers can go on to scale it, turn it or hand it to Spin.
  // Every sprite must come through here, or SpriteCount falls short.
  eng::GameObject& Sprite(const std::string& picture, core::Vec3 at, float size, int order, core::Color tint = {1, 1, 1, 1}) {
    eng::GameObject& o = scene.CreateObject(picture);
    o.transform().SetPosition(at);
    auto& s = o.AddComponent<eng::SpriteRenderer>();
    s.sprite = eng::InternSprite(picture);
    s.size = size;
    s.order = order;
    s.tint = tint;
    ++sprites_;
    return o;
  }
  // Objects that never pass through here stand still in Step. A spin of 0 is still useful, because
  // it registers an object for the drift and the fade.
  void Spin(eng::GameObject& o, float spin, float alphaSpeed = 0) { spinners_.push_back({&o, spin, alphaSpeed}); }

  void BuildWorld() {
    // The scene's star strip: the two tile pictures alternating, 55 units apart, five of them.
    for (int j = -2; j <= 2; ++j)
      Sprite(j % 2 == 0 ? "space_0" : "space_1", {0, 20 + 55.0f * static_cast<float>(j)}, 1, -100)
          .transform().localScale = {62, 55 * 1.004f, 1};
    Spin(Sprite("planet_mars", {-8, 26}, 34, -50), 0);
    Sprite("planet_moon", {14, -30}, 12, -50);
    // 500 meteors of every kind, level tints, spinning.
    const core::Color tints[] = {{1, 1, 1, 1}, {1, 0.8f, 0.8f, 1}, {0.8f, 1, 0.8f, 1}, {0.8f, 0.85f, 1, 1}, {1, 1, 0.7f, 1}};
    // The kind and the tint cycle separately. With two kinds that makes ten pairs of picture and
    // tint, 50 meteors each; with twelve it makes sixty pairs of 8 or 9 meteors.
    for (int i = 0; i < 500; ++i) {
      // A random angle and distance place the meteor in an upright ellipse: x is squeezed to 0.6,
      // so distance 40 reaches 24 units sideways and 40 up or down.
      const float a = Rand(0, 6.283f), r = Rand(6, 40);
      Spin(Sprite("meteor_" + std::to_string(5 + i % meteorKinds_), {std::cos(a) * r * 0.6f, std::sin(a) * r}, Rand(1.5f, 5), 10,
                  tints[i % 5]),
           Rand(10, 100));
    }
    for (int i = 0; i < 5; ++i) Spin(Sprite("king_" + std::to_string(i), {Rand(-20, 20), Rand(-35, 35)}, 12, 11), Rand(10, 30));
    for (int i = 0; i < 4; ++i) Spin(Sprite("boss_" + std::to_string(i), {Rand(-20, 20), Rand(-35, 35)}, 8, 11), Rand(10, 30));
    for (int i = 0; i < 7; ++i) {
      Spin(Sprite("ufo_" + std::to_string(i), {Rand(-20, 20), Rand(-35, 35)}, 5, 12), Rand(10, 100));
      Sprite("pirate_" + std::to_string(i), {Rand(-20, 20), Rand(-35, 35)}, 5, 12).transform().localRotation = Rand(0, 360);
    }
    for (int i = 0; i < 20; ++i) Spin(Sprite("ufo_bullet", {Rand(-20, 20), Rand(-35, 35)}, 1.2f, 13), 600);
    // Thirty shots of each picture. They get a random turn once and are not registered with Spin,
    // so their angles stay the same from frame to frame.
    for (int i = 0; i < 150; ++i) {
      eng::GameObject& shot = Sprite("bullet_" + std::to_string(i % 5), {Rand(-22, 22), Rand(-38, 38)}, 1.2f, 14);
      shot.transform().localRotation = Rand(0, 360);
    }
    for (int i = 0; i < 20; ++i) Spin(Sprite("star", {Rand(-20, 20), Rand(-35, 35)}, 2.5f, 13), Rand(100, 250));
    for (int i = 0; i < 30; ++i) Spin(Sprite("smoke_" + std::to_string(i % 2), {Rand(-20, 20), Rand(-35, 35)}, Rand(2, 6), 20), 30, Rand(1, 3));
    for (int i = 0; i < 10; ++i) Sprite("explosion", {Rand(-20, 20), Rand(-35, 35)}, 6, 21);
    // The ship with every add-on and area weapon.
    Sprite("magnet_field", {0, 0}, 30, 5, {1, 1, 1, 0.6f});
    Sprite("emp_wave", {0, 0}, 24, 6);
    // Size 1 leaves the extent to the scale: 2.5 wide and 40 high, centred at 22, so the beam runs
    // from 2 to 42 above the ship.
    Sprite("laser_beam", {0, 22}, 1, 7).transform().localScale = {2.5f, 40, 1};
    Sprite("shotgun_blast", {0, 7}, 10, 7);
    Sprite("ship_flame", {0, -3.2f}, 3, 29);
    Sprite("ship", {0, 0}, 5, 30);
    const char* addons[] = {"addon_a", "addon_b", "addon_c", "addon_d", "addon_e", "addon_g", "addon_h", "addon_i", "addon_k"};
    // The add-ons sit 0.7 radians apart on a circle of radius 3. The ninth is at 5.6, short of a
    // full turn, so none overlaps the first by wrapping round.
    for (int i = 0; i < 9; ++i) Sprite(addons[i], {std::cos(i * 0.7f) * 3, std::sin(i * 0.7f) * 3}, 1.6f, 31);
    Spin(Sprite("addon_f", {6, 0}, 2, 31), 90);
    Spin(Sprite("robot", {-7, 4}, 2.2f, 31), 300);
    Spin(Sprite("robot", {7, -4}, 2.2f, 31), 300);
    Sprite("barrier", {0, 0}, 9, 32, {1, 1, 1, 0.8f});
    // 60 floating reward texts, fading.
    for (int i = 0; i < 60; ++i) {
      eng::GameObject& o = scene.CreateObject("Text");
      o.transform().SetPosition({Rand(-20, 20), Rand(-35, 35)});
      auto& text = o.AddComponent<eng::WorldText>();
      text.text = '+' + std::to_string(100 + i * 37) + "원";
      // Every seventh text, starting with the first, is red: 9 of the 60.
      text.color = i % 7 ? core::kTextYellow : core::kTextRed;
      text.height = 2;
      Spin(o, 0, Rand(1, 3));
    }
  }

  // Callers give the corner with the smallest x and y, while SetBox is given the centre: 10, 8
  // with size 260 by 30 becomes 140, 23.
  eng::GameObject& Box(eng::GameObject& parent, float x, float y, float w, float h) {
    eng::GameObject& o = scene.CreateObject("Box", "", &parent);
    o.AddComponent<eng::UiRect>().SetBox({0, 0}, {x + w / 2, y + h / 2}, {w, h});
    return o;
  }
  // A null picture gives an image without a sprite; the callers that pass one set its colour
  // themselves.
  eng::UiImage& Image(eng::GameObject& parent, float x, float y, float w, float h, const char* picture) {
    auto& image = Box(parent, x, y, w, h).AddComponent<eng::UiImage>();
    image.sprite = picture ? eng::InternSprite(picture) : eng::kNoSprite;
    return image;
  }
  void Label(eng::GameObject& parent, float x, float y, float w, float h, std::string text, float size) {
    auto& label = Box(parent, x, y, w, h).AddComponent<eng::UiLabel>();
    label.text = std::move(text);
    label.fontSize = size;
  }

  void BuildInterface() {
    eng::GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<eng::UiCanvas>();
    Image(canvas, 0, 0, 540, 110, "ui_panel");
    Label(canvas, 10, 8, 260, 30, "12,345.67 광년", 24);
    Label(canvas, 10, 40, 260, 30, "1,234,567,890원", 22);
    Label(canvas, 280, 8, 250, 30, "처치 98,765", 20);
    Label(canvas, 280, 40, 250, 30, "부스터 01:23", 20);
    auto& warp = Image(canvas, 10, 76, 520, 24, nullptr);
    warp.color = {0.3f, 0.7f, 1, 1};
    warp.fillMethod = eng::FillMethod::Horizontal;
    warp.fillAmount = 0.6f;
    const char* buttons[] = {"ui_bigbang", "ui_barrier", "ui_warp_earth", "ui_warp", "ui_save", "ui_load", "ui_sound", "ui_share", "ui_gear", "ui_menu"};
    // The buttons are 53 pixels apart and 48 wide, so the tenth ends at 533, inside the 540-pixel
    // frame. The first three are partly filled, at 0.3, 0.5 and 0.7, to include radial fills in
    // the cost.
    for (int i = 0; i < 10; ++i) {
      auto& b = Image(canvas, 8 + static_cast<float>(i) * 53, 120, 48, 48, buttons[i]);
      if (i < 3) {
        b.fillMethod = eng::FillMethod::Radial360;
        b.fillAmount = 0.3f + 0.2f * static_cast<float>(i);
      }
    }
    Image(canvas, 30, 860, 90, 90, "ui_move_up_1");
    auto& stop = Image(canvas, 225, 860, 90, 90, "ui_stop_1");
    stop.fillMethod = eng::FillMethod::Radial360;
    stop.fillAmount = 0.7f;
    Image(canvas, 420, 860, 90, 90, "ui_move_down_0");
    // The upgrades tab: 17 rows of name, level, cost, description and two buttons.
    eng::GameObject& menu = Box(canvas, 20, 190, 500, 650);
    menu.AddComponent<eng::UiImage>().sprite = eng::InternSprite("ui_panel");
    for (int i = 0; i < 17; ++i) {
      // Rows are measured from the menu's own box. The last one starts at 608 and is 34 high, so
      // it ends at 642 of the 650 available.
      const float y = 8 + static_cast<float>(i) * 37.5f;
      Image(menu, 6, y, 488, 34, nullptr).color = {0.1f, 0.14f, 0.3f, 0.8f};
      Label(menu, 10, y, 150, 18, "애드온 " + std::string(1, static_cast<char>('A' + i)), 15);
      Label(menu, 10, y + 17, 150, 16, "Lv. " + std::to_string(i * 13), 12);
      Label(menu, 160, y, 200, 34, std::to_string(1000 * (i + 1)) + "원\n공격력 +" + std::to_string(i + 5) + "%", 12);
      Image(menu, 370, y + 3, 56, 28, "ui_button");
      Label(menu, 370, y + 3, 56, 28, "구매", 14);
      Image(menu, 432, y + 3, 58, 28, "ui_button");
      Label(menu, 432, y + 3, 58, 28, "x100", 14);
    }
  }

  // Used as a divisor when the meteors are built, so it must be at least 1.
  int meteorKinds_;
  std::vector<Spinner> spinners_;
  int sprites_ = 0;
  float time_ = 0;
  uint32_t state_ = 12345;
  uint32_t rng_() { return state_ = state_ * 1664525u + 1013904223u; }
};

// An off-screen target in plain memory, so no window is needed. The renderer draws into the
// surface and is therefore destroyed before it.
struct SoftwareTarget {
  SoftwareTarget() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
  }
  ~SoftwareTarget() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  SDL_Surface* surface;
  SDL_Renderer* renderer;
};

// Gives every renderer the same shared resources. If they can't be had, the process prints the
// reason and aborts, as no frame could be measured.
eng::sdl::DrawResources& Resources() {
  std::string error;
  eng::sdl::DrawResources* r = eng::sdl::SharedDrawResources(error);
  if (!r) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::abort();
  }
  return *r;
}

// 700 plain copies of one 40-pixel texture: what blitting alone costs on this machine.
double BaselineMilliseconds() {
  SoftwareTarget target;
  SDL_Surface* square = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* px = static_cast<uint32_t*>(square->pixels);
  // Paints an opaque grey disc of radius 18 on a transparent square, so a copy has both kinds of
  // pixel. Rows of 40 four-byte pixels have no padding, which allows the flat index.
  for (int i = 0; i < 1600; ++i) px[i] = std::hypot(i % 40 - 20, i / 40 - 20) < 18 ? 0xff808080u : 0;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(target.renderer, square);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const int frames = 30;
  const Uint64 start = SDL_GetPerformanceCounter();
  for (int f = 0; f < frames; ++f) {
    SDL_RenderClear(target.renderer);
    for (int i = 0; i < 700; ++i) {
      // x stays below 500 and y below 920, so each 40-pixel square lies wholly inside the target
      // and no copy is made cheaper by clipping.
      const SDL_Rect d{(i * 37) % 500, (i * 53) % 920, 40, 40};
      SDL_RenderCopy(target.renderer, texture, nullptr, &d);
    }
    // SDL may queue draw commands. Flushing inside the timed span makes sure the copies are
    // carried out before the clock is read.
    SDL_RenderFlush(target.renderer);
  }
  const double ms = static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
                    static_cast<double>(SDL_GetPerformanceFrequency()) / frames;
  SDL_DestroyTexture(texture);
  SDL_FreeSurface(square);
  return ms;
}

// The renderer's figures describe its latest Draw, so this is called after the measured loop.
void Report(benchmark::State& state, const HeavyScene& heavy, const eng::sdl::SdlRenderer& renderer, double baseline) {
  state.counters["sprites_drawn"] = renderer.stats().sprites;
  state.counters["scene_sprites"] = heavy.SpriteCount();
  state.counters["texts"] = renderer.stats().texts;
  state.counters["labels"] = renderer.stats().labels;
  state.counters["images"] = renderer.stats().images;
  state.counters["texture_MB"] = static_cast<double>(renderer.stats().textureBytes) / (1 << 20);
  // This peak belongs to the whole process and never falls, so it includes benchmarks that ran
  // earlier.
  state.counters["peak_rss_MB"] = PeakResidentMb();
  state.counters["baseline_ms"] = baseline;
}

// Steady play: the caches have seen `warm_up` frames of motion first (300 frames, five seconds, bring
// the heavy scene's turning meteors to their steady set; the stress case's set does not fit the
// cache, so it is measured thrashing, with the per-frame baking allowance bounding the damage).
void BM_HeaviestFrameSoftware(benchmark::State& state) {
  HeavyScene heavy(static_cast<int>(state.range(0)));
  // Declared before the renderer that draws to it, so it is destroyed after that renderer.
  SoftwareTarget target;
  eng::sdl::SdlRenderer renderer(target.renderer, Resources());
  for (int64_t i = 0; i < state.range(1); ++i) {
    heavy.Step();
    renderer.Draw(heavy.scene);
  }
  const double baseline = BaselineMilliseconds();
  int misses = 0;
  uint64_t drawAllocations = 0;
  std::vector<double> frameMs;
  // Reserved up front so that recording a time does not allocate. Once the 65,536 places are full,
  // later frames are left out of the median.
  frameMs.reserve(1 << 16);
  for (auto _ : state) {
    heavy.Step();
    // The motion is done before the count and the clock are read, so median_ms and the allocations
    // cover only drawing and flushing. ms_per_frame comes from the benchmark's own timer and
    // includes the motion.
    const uint64_t before = BenchAllocations();
    const Uint64 start = SDL_GetPerformanceCounter();
    renderer.Draw(heavy.scene);
    SDL_RenderFlush(target.renderer);
    const Uint64 end = SDL_GetPerformanceCounter();
    drawAllocations += BenchAllocations() - before;
    if (frameMs.size() < frameMs.capacity())
      frameMs.push_back(static_cast<double>(end - start) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency()));
    misses += renderer.stats().textureMisses;
  }
  std::sort(frameMs.begin(), frameMs.end());
  if (!frameMs.empty()) state.counters["median_ms"] = frameMs[frameMs.size() / 2];
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(drawAllocations), benchmark::Counter::kAvgIterations);
  Report(state, heavy, renderer, baseline);
  state.counters["misses_per_frame"] = benchmark::Counter(misses, benchmark::Counter::kAvgIterations);
  // An inverted rate is time divided by value. For 100 frames in 1.2 s the value is 0.1, and 1.2 /
  // 0.1 gives 12 ms. Multiplying the value by a baseline of 4 ms, as below, gives a ratio of 3.
  state.counters["ms_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["x_baseline"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3 * baseline,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HeaviestFrameSoftware)
    ->ArgNames({"meteor_kinds", "warm_up"})
    ->Args({2, 300})
    ->Args({12, 300})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The first frame with empty caches: every picture baked at its size and turn.
void BM_HeaviestFirstFrameSoftware(benchmark::State& state) {
  HeavyScene heavy(2);
  SoftwareTarget target;
  // Loads the shared resources before timing starts, so the first iteration does not pay for them.
  Resources();
  for (auto _ : state) {
    // A new renderer for each iteration starts with empty caches; its construction and destruction
    // are part of the time. The scene is never stepped, so each iteration draws the same frame.
    eng::sdl::SdlRenderer renderer(target.renderer, Resources());
    renderer.Draw(heavy.scene);
    SDL_RenderFlush(target.renderer);
    state.counters["misses"] = renderer.stats().textureMisses;
  }
}
BENCHMARK(BM_HeaviestFirstFrameSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
