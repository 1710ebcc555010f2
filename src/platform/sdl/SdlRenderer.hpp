#pragma once
#include <cstdint>
#include <vector>

#include "core/Color.hpp"
#include "platform/GameServices.hpp"
#include "platform/Render.hpp"
#include "platform/Texts.hpp"
#include "platform/Scene.hpp"
#include "platform/Ui.hpp"
#include "platform/sdl/DrawResources.hpp"
#include "platform/sdl/Letterbox.hpp"
#include "platform/sdl/SpriteTextures.hpp"
#include "platform/sdl/TextTextures.hpp"

struct SDL_Renderer;

namespace eng::sdl {

struct DrawOptions {
  bool caretOn = true;                         // the focused field's caret (the window blinks it)
  core::Color background{0.01f, 0.012f, 0.035f, 1};  // the canvas behind the world
};

// What the last frame drew, for benchmarks and tests.
struct DrawStats {
  int sprites = 0, texts = 0, images = 0, labels = 0;
  int textureMisses = 0;  // textures made this frame
  size_t textureBytes = 0;
};

// Draws a scene into an SDL renderer's whole output: the world through the camera, then the interface
// canvases, then the game services' screen, all inside the letterboxed 9:16 viewport.
//
// The software renderer pays about five times a plain copy for every scaled, turned, tinted or faded
// copy, so each picture is baked into a texture at the size, turn step, tint and alpha it is drawn
// with, and copied 1:1. Renderers with a graphics card turn the textures themselves.
class SdlRenderer {
 public:
  SdlRenderer(SDL_Renderer* renderer, DrawResources& resources);
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void Draw(const Scene& scene, const DrawOptions& options = {});
  const Viewport& viewport() const { return viewport_; }
  const DrawStats& stats() const { return stats_; }

 private:
  struct Pose;
  struct WorldItem {
    const GameObject* object;
    int order;
    uint64_t serial;
    bool text;
  };
  // The interface's rectangles (output pixels) floating texts keep clear of this frame; the sprites
  // that keep them off add theirs as they are drawn.
  void FindTextKeepOuts(const Scene& scene);
  void DrawWorld(const Scene& scene);
  void DrawSprite(const GameObject& object, const SpriteRenderer& sprite, const Camera& camera);
  // A floating text as it is drawn: its centre and extent with its rim (output pixels), pixel size (0:
  // not drawn) and colour.
  struct PlacedText {
    const WorldText* text = nullptr;
    float cx = 0, cy = 0, half = 0, halfHeight = 0;
    int size = 0;
    uint32_t argb = 0;
  };
  // Places every floating text of items_ (placedTexts_, in items_' order) clear of the keep-outs and of
  // each other.
  void PlaceWorldTexts(const Camera& camera);
  PlacedText PlaceWorldText(const GameObject& object, const WorldText& text, const Camera& camera);
  void DrawWorldText(const PlacedText& placed);
  // The walk index of the last full-canvas opaque image, or -1: what is drawn before it cannot show.
  int TopmostCover(const Scene& scene) const;
  void DrawInterface(const Scene& scene, const DrawOptions& options, int cover);
  void DrawImage(const UiImage& image, const PixelRect& rect, const Pose& pose, bool dimmed);
  void DrawLabel(const UiLabel& label, const PixelRect& rect, const Pose& pose, bool dimmed);
  void DrawField(const UiTextField& field, const PixelRect& rect, const Pose& pose, bool focused, bool caretOn);
  void DrawOverlay(const Scene& scene);
  void DrawOverlayRows(const ServicesOverlay& overlay, const Texts& words);
  void DrawLeaderboards(const ServicesOverlay& overlay, const Texts& words);
  // A rectangle of the 540x960 canvas in output pixels, and a plain filled (rounded) rectangle there.
  PixelRect CanvasRect(float x, float y, float w, float h) const;
  void FillRect(const PixelRect& rect, float radius, uint32_t argb);
  void DrawSavingNotice(const Scene& scene);
  // Lines of text inside an output rectangle, centred vertically, aligned horizontally. Outlined
  // text (over bright art) gets a dark rim, shadowed text a soft drop shadow; heavy text (floating
  // texts, over explosions of any colour) a rim twice as wide.
  enum class TextLook : uint8_t { Plain, Shadowed, Outlined, Heavy };
  void DrawText(std::string_view text, float x, float y, float w, float h, int pixelSize, bool bold, TextAlign align,
                uint32_t argb, TextLook look = TextLook::Plain);
  void Copy(const CachedTexture& texture, float centerX, float centerY, float angle = 0);
  int ArtOf(SpriteId sprite);
  int BakesThisFrame() const;
  PixelRect ToOutput(const PixelRect& canvasRect, const UiCanvas& canvas) const;

  SDL_Renderer* renderer_;
  DrawResources& resources_;
  SpriteTextures sprites_;
  TextTextures texts_;
  bool bakeTurns_;
  Viewport viewport_;
  DrawStats stats_;
  int spriteMissesAtStart_ = 0;
  std::vector<int> artOfSprite_;  // SpriteId → catalog index, -1 unknown, -3 not looked up yet
  std::vector<WorldItem> items_;
  struct KeepOut {
    PixelRect rect;
    bool above;  // a text is moved above it (else below it)
  };
  std::vector<KeepOut> keepOuts_;
  std::vector<PlacedText> placedTexts_;  // PlaceWorldTexts', kept to spare the heap
  std::vector<size_t> placingOrder_;
  std::vector<PixelRect> drawnTexts_;
  std::vector<std::pair<const GameObject*, bool>> dims_;  // DrawInterface's, kept to spare the heap
};

uint32_t ToArgb(const core::Color& color, float alphaFactor = 1);

}  // namespace eng::sdl
