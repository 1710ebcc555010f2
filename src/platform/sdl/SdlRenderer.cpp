#include "platform/sdl/SdlRenderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <typeinfo>

#include "platform/Animator.hpp"
#include "platform/GameServices.hpp"
#include "platform/sdl/UiWalk.hpp"

namespace eng::sdl {

namespace {

// What the caches may hold at most; and a texture not drawn for this many frames (half a minute at
// 60 a second) is let go even below that.
constexpr size_t kSpriteBudget = 48u << 20;
constexpr size_t kTextBudget = 8u << 20;
constexpr uint64_t kKeepUnusedFrames = 1800;
constexpr float kDimColor = 0.5f, kDimAlpha = 0.75f;  // a button that cannot be pressed
// Counts sprite cache misses of any kind in the frame, but limits just the turned sprites of the
// world: past it they are turned by SDL.
constexpr int kMaxBakesPerFrame = 48;
// Turning sprites larger than this are few (giant meteors) but each turn step would cost a large
// bake: SDL turns them from their upright texture.
constexpr int kMaxBakedTurnEdge = 96;

// Rounds to the nearest pixel and never gives 0, so a picture 0.6 or 0.2 pixels wide is made 1
// wide.
int ExactSize(float pixels) { return std::max(1, static_cast<int>(std::lround(pixels))); }

// Clamps, then rounds to the nearest byte: 0.5 gives 128, and 1.7 gives 255.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Alpha in 32 steps: a fade reuses a few textures; fully opaque stays exact.
uint32_t QuantizeAlpha(uint32_t argb) {
  // Rounds to the nearest multiple of 8: 99 becomes 96 and 100 becomes 104. Below 4 the result is
  // 0, which callers take as invisible and skip.
  const uint32_t a = argb >> 24;
  const uint32_t q = a >= 248 ? 255 : (a + 4) / 8 * 8;
  return (q << 24) | (argb & 0x00ffffffu);
}

// Matches the exact type, so a component of a class derived from T is not found. The first match
// in component order is returned, or null.
template <class T>
const T* Find(const GameObject& object) {
  for (const auto& c : object.components()) {
    const Component& component = *c;
    if (typeid(component) == typeid(T)) return static_cast<const T*>(&component);
  }
  return nullptr;
}

}  // namespace

// The factor fades alpha alone; red, green and blue are not multiplied by it, as SDL's ordinary
// blending expects.
uint32_t ToArgb(const core::Color& color, float alphaFactor) {
  return (static_cast<uint32_t>(Byte(color.a * alphaFactor)) << 24) | (static_cast<uint32_t>(Byte(color.r)) << 16) |
         (static_cast<uint32_t>(Byte(color.g)) << 8) | Byte(color.b);
}

// The animator's pose of an object, or the resting pose.
struct SdlRenderer::Pose {
  // Scale and alpha multiply the object's own values, rotation and offset are added to them, and a
  // frame other than kNoSprite replaces its picture. The defaults therefore change nothing.
  float scale = 1, alpha = 1, rotation = 0;
  core::Vec2 offset;
  SpriteId frame = kNoSprite;
  explicit Pose(const GameObject& object) {
    if (const Animator* a = object.GetComponent<Animator>()) {
      scale = a->Scale();
      alpha = a->Alpha();
      rotation = a->ExtraRotation();
      offset = a->Offset();
      frame = a->Frame();
    }
  }
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, DrawResources& resources)
    : renderer_(renderer),
      resources_(resources),
      sprites_(renderer, resources.art(), kSpriteBudget),
      texts_(renderer, resources.fonts(), kTextBudget) {
  SDL_RendererInfo info{};
  // Turned pictures are cached as textures of their own on a software renderer, and also when SDL
  // cannot say what kind the renderer is. Otherwise SDL turns the upright texture while copying.
  bakeTurns_ = SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

int SdlRenderer::ArtOf(SpriteId sprite) {
  if (sprite < 0) return -1;
  // The table is indexed by sprite id and grows on demand. -3 marks an id not looked up yet, so
  // the search by name is done once and its result, found or not, is reused.
  if (static_cast<size_t>(sprite) >= artOfSprite_.size()) artOfSprite_.resize(static_cast<size_t>(sprite) + 1, -3);
  int& art = artOfSprite_[static_cast<size_t>(sprite)];
  if (art == -3) art = resources_.art().FindOrWarn(SpriteName(sprite));
  return art;
}

// The cache's miss counter runs on across frames, so the frame's share is the difference from the
// value Draw noted at its start.
int SdlRenderer::BakesThisFrame() const { return sprites_.misses() - spriteMissesAtStart_; }

void SdlRenderer::Draw(const Scene& scene, const DrawOptions& options) {
  // Both counters are cumulative; the values before the frame are subtracted at the end to give
  // this frame's misses.
  const int missesBefore = sprites_.misses() + texts_.misses();
  spriteMissesAtStart_ = sprites_.misses();
  stats_ = {};
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  // Worked out anew each frame, so a resized window takes effect at once. It must come before any
  // drawing step, since they all read `viewport_`.
  viewport_ = FitCanvas(w, h);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // The bars beside a letterboxed canvas are black; a canvas that fills the output has none to clear.
  if (viewport_.x > 0 || viewport_.y > 0 || viewport_.width < w || viewport_.height < h) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  // Keeps whatever reaches past the canvas edge out of the bars.
  const SDL_Rect clip{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
  SDL_RenderSetClipRect(renderer_, &clip);
  const core::Color& bg = options.background;
  // The background is painted opaque whatever its alpha, so nothing of the previous frame shows
  // through.
  SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
  SDL_RenderFillRect(renderer_, &clip);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // Under a full-screen opaque picture (the title, the comic) nothing needs drawing, nor painting.
  const int cover = TopmostCover(scene);
  // -1 means no cover was found. The keep-out rectangles must be gathered before the world is
  // drawn, because DrawWorldText moves its texts clear of them.
  if (cover < 0) {
    FindTextKeepOuts(scene);
    DrawWorld(scene);
  }
  DrawInterface(scene, options, cover);
  DrawOverlay(scene);
  DrawSavingNotice(scene);
  // Leaves the renderer unclipped for whoever draws next.
  SDL_RenderSetClipRect(renderer_, nullptr);
  stats_.textureMisses = sprites_.misses() + texts_.misses() - missesBefore;
  sprites_.EndFrame(kKeepUnusedFrames);
  texts_.EndFrame(kKeepUnusedFrames);
  // Read after both EndFrame calls, so it tells what the caches hold once the frame's clearing out
  // is done.
  stats_.textureBytes = sprites_.Bytes() + texts_.Bytes();
}

// ----- the world -----

void SdlRenderer::FindTextKeepOuts(const Scene& scene) {
  keepOuts_.clear();
  WalkInterface(scene, [&](GameObject& object, const UiCanvas& canvas) {
    if (const UiRect* rect = Find<UiRect>(object); rect && rect->keepsWorldTextsOut)
      keepOuts_.push_back({ToOutput(ComputeRect(object), canvas), false});
    return true;
  });
}

void SdlRenderer::DrawWorld(const Scene& scene) {
  items_.clear();
  for (GameObject* object : scene.ObjectsInCreationOrder()) {
    if (object->isTemplate() || !object->activeInHierarchy()) continue;
    if (const auto* sprite = Find<SpriteRenderer>(*object))
      items_.push_back({object, sprite->order, object->serial(), false});
    if (const auto* text = Find<WorldText>(*object)) items_.push_back({object, text->order, object->serial(), true});
  }
  // Serials are unique (a text and a sprite of one object: the sprite first), so the order is total
  // and a plain sort, which needs no buffer of its own, gives what a stable one would.
  std::sort(items_.begin(), items_.end(), [](const WorldItem& a, const WorldItem& b) {
    if (a.order != b.order) return a.order < b.order;
    return a.serial != b.serial ? a.serial < b.serial : !a.text && b.text;
  });
  const Camera& camera = scene.services().camera;
  // The texts are placed together, where the first is due: past the sprites below them, whose
  // keep-outs (the ship's) are known by then.
  size_t texts = 0;
  for (const WorldItem& item : items_) {
    if (!item.text) {
      DrawSprite(*item.object, *Find<SpriteRenderer>(*item.object), camera);
      continue;
    }
    if (texts == 0) PlaceWorldTexts(camera);
    DrawWorldText(placedTexts_[texts++]);
  }
}

void SdlRenderer::DrawSprite(const GameObject& object, const SpriteRenderer& sprite, const Camera& camera) {
  const Pose pose(object);
  const int art = ArtOf(pose.frame != kNoSprite ? pose.frame : sprite.sprite);
  if (art == -1 && sprite.sprite == kNoSprite && pose.frame == kNoSprite) return;
  const Transform& t = object.transform();
  const core::Vec3 scale = t.LossyScale();
  const float unit = camera.PixelsPerUnit() * static_cast<float>(viewport_.height) / camera.screenHeight;
  const float w = sprite.size * scale.x * pose.scale * unit, h = sprite.size * scale.y * pose.scale * unit;
  const uint32_t argb = QuantizeAlpha(ToArgb(sprite.tint, pose.alpha));
  if (std::fabs(w) < 0.5f || std::fabs(h) < 0.5f || (argb >> 24) == 0) return;
  const core::Vec3 position = t.Position();
  const core::Vec2 screen = camera.WorldToScreen({position.x + pose.offset.x, position.y + pose.offset.y, position.z});
  const float cx = static_cast<float>(viewport_.x) + screen.x * static_cast<float>(viewport_.width) / camera.screenWidth;
  const float cy = static_cast<float>(viewport_.y) + screen.y * static_cast<float>(viewport_.height) / camera.screenHeight;
  if (sprite.keepsWorldTextsOut)
    keepOuts_.push_back({{cx - std::fabs(w) * 0.5f, cy - std::fabs(h) * 0.5f, std::fabs(w), std::fabs(h)}, true});
  const float reach = (std::fabs(w) + std::fabs(h)) * 0.75f;
  if (cx + reach < static_cast<float>(viewport_.x) || cy + reach < static_cast<float>(viewport_.y) ||
      cx - reach > static_cast<float>(viewport_.x + viewport_.width) ||
      cy - reach > static_cast<float>(viewport_.y + viewport_.height))
    return;

  float angle = t.Rotation() + pose.rotation;
  const bool turns = art >= 0 && resources_.art().Entry(art).turns;
  // Native pictures (the background strip) are painted at their drawn size and must meet edge to edge.
  const bool native = art >= 0 && resources_.art().Entry(art).kind == art::ArtKind::Native;
  const auto snap = turns ? SnapTurningSize : native ? ExactSize : SnapSize;
  SpriteKey key;
  key.art = art;
  key.width = static_cast<uint16_t>(snap(std::fabs(w)));
  key.height = static_cast<uint16_t>(snap(std::fabs(h)));
  key.tint = argb;
  key.flags = static_cast<uint8_t>((w < 0 ? SpriteKey::kFlipX : 0) | (h < 0 ? SpriteKey::kFlipY : 0));
  if (!turns) angle = 0;
  if (bakeTurns_ && turns && std::max(key.width, key.height) <= kMaxBakedTurnEdge) {
    key.turn = TurnStepOf(angle, key.width, key.height);
    // Past the frame's baking allowance a turn is drawn from the upright texture instead (slower to
    // copy, but the frame stays bounded when many new turns come at once).
    if (key.turn != 0 && BakesThisFrame() >= kMaxBakesPerFrame && !sprites_.Contains(key)) key.turn = 0;
    else angle = 0;
  }
  Copy(sprites_.Get(key), cx, cy, angle);
  ++stats_.sprites;
}

void SdlRenderer::PlaceWorldTexts(const Camera& camera) {
  placedTexts_.clear();
  for (const WorldItem& item : items_)
    if (item.text) placedTexts_.push_back(PlaceWorldText(*item.object, *Find<WorldText>(*item.object), camera));
  // Nor over another text: a hit's cost and a kill's reward pushed to the same place above the ship
  // would read as one number ("-₩1282₩90"). The newest (the least faded) keep their place and the
  // older ones stack above them, so a run of hits reads upwards like a list.
  std::vector<size_t>& byAge = placingOrder_;
  byAge.clear();
  for (size_t i = 0; i < placedTexts_.size(); ++i)
    if (placedTexts_[i].size > 0) byAge.push_back(i);
  std::stable_sort(byAge.begin(), byAge.end(),
                   [&](size_t a, size_t b) { return (placedTexts_[a].argb >> 24) > (placedTexts_[b].argb >> 24); });
  drawnTexts_.clear();
  for (size_t i : byAge) {
    PlacedText& text = placedTexts_[i];
    for (size_t round = 0; round <= drawnTexts_.size(); ++round) {  // each move passes one: enough rounds
      bool moved = false;
      for (const PixelRect& r : drawnTexts_)
        if (text.cx + text.half > r.x && text.cx - text.half < r.x + r.w && text.cy + text.halfHeight > r.y &&
            text.cy - text.halfHeight < r.y + r.h) {
          text.cy = r.y - text.halfHeight;
          moved = true;
        }
      if (!moved) break;
    }
    drawnTexts_.push_back({text.cx - text.half, text.cy - text.halfHeight, 2 * text.half, 2 * text.halfHeight});
  }
}

SdlRenderer::PlacedText SdlRenderer::PlaceWorldText(const GameObject& object, const WorldText& text, const Camera& camera) {
  const Pose pose(object);
  const float unit = camera.PixelsPerUnit() * static_cast<float>(viewport_.height) / camera.screenHeight;
  PlacedText placed;
  placed.text = &text;
  placed.size = static_cast<int>(std::lround(text.height * pose.scale * unit * std::fabs(object.transform().LossyScale().y)));
  placed.argb = QuantizeAlpha(ToArgb(text.color, pose.alpha));
  if (placed.size < 1 || (placed.argb >> 24) == 0 || text.text.empty()) {
    placed.size = 0;
    return placed;
  }
  const int size = placed.size;
  const core::Vec3 p = object.transform().Position();
  const core::Vec2 screen = camera.WorldToScreen({p.x + pose.offset.x, p.y + pose.offset.y, p.z});
  float cx = static_cast<float>(viewport_.x) + screen.x * static_cast<float>(viewport_.width) / camera.screenWidth;
  float cy = static_cast<float>(viewport_.y) + screen.y * static_cast<float>(viewport_.height) / camera.screenHeight;
  // A reward won inside the view, near its edge, is read whole: the text moves in from the side it would
  // cross. (Texts of kills out of view stay out of view.)
  const float viewLeft = static_cast<float>(viewport_.x), viewRight = static_cast<float>(viewport_.x + viewport_.width);
  const float halfWidth = static_cast<float>(resources_.fonts().Measure(text.text, static_cast<float>(size), true).width) * 0.5f;
  if (cx >= viewLeft && cx <= viewRight && viewLeft + halfWidth < viewRight - halfWidth)
    cx = std::clamp(cx, viewLeft + halfWidth, viewRight - halfWidth);
  // The text's extent with its rim.
  const float rim = static_cast<float>(TextTextures::HeavyOutlineWidth(size));
  const float half = halfWidth + rim;
  const float halfHeight = static_cast<float>(resources_.fonts().LineHeight(size, true)) * 0.5f + rim;
  // Nor does it run under the buttons it rises towards (it stops just below them and fades there),
  // nor cover the ship (it shows just above it).
  if (!keepOuts_.empty() && cy >= static_cast<float>(viewport_.y)) {
    // A few rounds settle it clear of a stack of rectangles.
    for (size_t round = 0; round <= keepOuts_.size(); ++round) {
      bool moved = false;
      for (const auto& [r, above] : keepOuts_)
        if (cx + half > r.x && cx - half < r.x + r.w && cy + halfHeight > r.y && cy - halfHeight < r.y + r.h) {
          cy = above ? r.y - halfHeight : r.y + r.h + halfHeight;
          moved = true;
        }
      if (!moved) break;
    }
  }
  placed.cx = cx;
  placed.cy = cy;
  placed.half = half;
  placed.halfHeight = halfHeight;
  return placed;
}

void SdlRenderer::DrawWorldText(const PlacedText& placed) {
  if (placed.size <= 0) return;
  DrawText(placed.text->text, placed.cx, placed.cy, 0, 0, placed.size, true, TextAlign::Center, placed.argb, TextLook::Heavy);
  ++stats_.texts;
}

// ----- the interface -----

PixelRect SdlRenderer::ToOutput(const PixelRect& r, const UiCanvas& canvas) const {
  // The canvas has its own reference size, which need not be the 540 x 960 of CanvasRect. With a
  // reference width of 540 and a viewport 1080 wide, x 100 lands 200 pixels from the viewport's
  // left edge.
  const float sx = static_cast<float>(viewport_.width) / canvas.referenceWidth;
  const float sy = static_cast<float>(viewport_.height) / canvas.referenceHeight;
  return {static_cast<float>(viewport_.x) + r.x * sx, static_cast<float>(viewport_.y) + r.y * sy, r.w * sx, r.h * sy};
}

int SdlRenderer::TopmostCover(const Scene& scene) const {
  // The index counts every visited object, pictures or not. DrawInterface counts the same walk the
  // same way, so both must go on visiting the same objects in the same order.
  int visit = 0, cover = -1;
  WalkInterface(scene, [&](GameObject& object, const UiCanvas& canvas) {
    const UiImage* image = Find<UiImage>(object);
    // A picture hides what lies below only when it is marked opaque, has full alpha in both its
    // colour and its pose, and is not partly filled.
    if (image != nullptr && image->opaque && image->color.a >= 1 && image->fillMethod == FillMethod::None &&
        Pose(object).alpha >= 1) {
      // Compared in the canvas's reference units. A later cover overwrites an earlier one, so the
      // topmost wins.
      const PixelRect rect = ComputeRect(object);
      if (rect.x <= 0 && rect.y <= 0 && rect.x + rect.w >= canvas.referenceWidth &&
          rect.y + rect.h >= canvas.referenceHeight)
        cover = visit;
    }
    ++visit;
    return true;
  });
  return cover;
}

void SdlRenderer::DrawInterface(const Scene& scene, const DrawOptions& options, int cover) {
  const UiTextField* focused = FocusedField(scene);
  // Starts at -1 because it is raised before the comparison, which gives the first object index 0
  // as in TopmostCover.
  int visit = -1;
  // Dimming of buttons that cannot be pressed reaches their children (icon, label).
  std::vector<std::pair<const GameObject*, bool>>& dims = dims_;
  dims.clear();
  WalkInterface(scene, [&](GameObject& object, const UiCanvas& canvas) {
    // `dims_` works as a stack of the current object's visited ancestors. Entries are popped until
    // the top one is an ancestor. After button A and its label, a sibling B finds neither among
    // its parents, so both go and A's dimming does not reach B. This relies on parents being
    // visited before their children.
    while (!dims.empty()) {
      bool ancestor = false;
      for (const GameObject* p = object.parent(); p; p = p->parent())
        if (p == dims.back().first) ancestor = true;
      if (ancestor) break;
      dims.pop_back();
    }
    // Inherits from the nearest ancestor on the stack, whose flag already includes what it
    // inherited itself.
    bool dimmed = !dims.empty() && dims.back().second;
    if (const auto* button = object.GetComponent<UiButton>(); button && (!button->interactable || button->unavailable))
      dimmed = true;
    // Pushed before the cover test, so an object that is itself skipped still passes its dimming
    // on to children drawn later.
    dims.emplace_back(&object, dimmed);
    // Objects below the cover are skipped; with a cover of 12, indices 0 to 11 are not drawn and
    // 12 is. With -1 nothing is skipped.
    if (++visit < cover) return true;
    const UiImage* image = Find<UiImage>(object);
    const UiLabel* label = Find<UiLabel>(object);
    const UiTextField* field = Find<UiTextField>(object);
    if (!image && !label && !field) return true;
    const Pose pose(object);
    PixelRect rect = ToOutput(ComputeRect(object), canvas);
    const float k = static_cast<float>(viewport_.width) / canvas.referenceWidth;
    // Scales about the rectangle's centre: at scale 0.8 a width of 100 becomes 80 and the left
    // edge moves in by 10. The pose's offset is in reference units, hence the factor `k`.
    rect = {rect.x + pose.offset.x * k + rect.w * (1 - pose.scale) * 0.5f,
            rect.y + pose.offset.y * k + rect.h * (1 - pose.scale) * 0.5f, rect.w * pose.scale, rect.h * pose.scale};
    // The order matters when one object has several of these: the label lies on top of the
    // picture.
    if (image) DrawImage(*image, rect, pose, dimmed);
    if (field) DrawField(*field, rect, pose, field == focused, options.caretOn);
    if (label) DrawLabel(*label, rect, pose, dimmed);
    return true;
  });
}

void SdlRenderer::DrawImage(const UiImage& image, const PixelRect& rect, const Pose& pose, bool dimmed) {
  core::Color color = image.color;
  // White becomes a mid grey at three quarters alpha, so the button looks darker and lets some of
  // what is behind it through.
  if (dimmed) color = {color.r * kDimColor, color.g * kDimColor, color.b * kDimColor, color.a * kDimAlpha};
  const uint32_t argb = QuantizeAlpha(ToArgb(color, pose.alpha));
  // Rounded to the exact pixel size, without the size snapping that world sprites get, so the
  // picture fills its layout rectangle.
  const int w = static_cast<int>(std::lround(rect.w)), h = static_cast<int>(std::lround(rect.h));
  if (w < 1 || h < 1 || (argb >> 24) == 0) return;
  const float fill = image.fillMethod == FillMethod::None ? 1.0f : std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (fill <= 0) return;
  ++stats_.images;
  const SpriteId sprite = pose.frame != kNoSprite ? pose.frame : image.sprite;
  SpriteKey key;
  // An image without a sprite is a plain rectangle in its own colour, with rounded corners if it
  // asks for them.
  key.art = sprite == kNoSprite ? kPlainRect : ArtOf(sprite);
  key.width = static_cast<uint16_t>(w);
  key.height = static_cast<uint16_t>(h);
  key.tint = argb;
  const float scale = static_cast<float>(viewport_.height) / kCanvasHeight;
  if (key.art == kPlainRect) {
    key.radius = static_cast<uint16_t>(std::lround(image.cornerRadius * scale));
    // Rounded corners and radial fills need a shaped texture, so they go on to the cache.
    if (key.radius == 0 && image.fillMethod != FillMethod::Radial360) {
      // A plain rectangle is a fill, no texture needed.
      SDL_SetRenderDrawColor(renderer_, static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                             static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24));
      SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
      if (image.fillMethod == FillMethod::Horizontal) r.w *= fill;
      // Fills from the bottom up: 40 high at a quarter full starts 30 lower and is 10 high.
      if (image.fillMethod == FillMethod::Vertical) r = {r.x, r.y + r.h * (1 - fill), r.w, r.h * fill};
      SDL_RenderFillRectF(renderer_, &r);
      return;
    }
  }
  // The linear fills below cut their slice by the picture's full width and height, so they ask for
  // the kWhole form; Copy, by contrast, can place a texture that stores just a part.
  if (image.fillMethod == FillMethod::Horizontal || image.fillMethod == FillMethod::Vertical)
    key.flags = SpriteKey::kWhole;
  if (image.fillMethod == FillMethod::Radial360) {
    key.flags = SpriteKey::kRadial;
    // The fill is kept in 256 levels, so nearby amounts share a texture: 0.5 is stored as 128.
    key.fill = static_cast<uint8_t>(std::lround(fill * 255));
    // A recharging button keeps its whole picture, dark, under the part already filled.
    if (key.fill < 255 && key.art != kPlainRect) {
      // The dark copy is the same picture at full fill and about half brightness, a little bluer.
      // It is drawn first so that the filled part covers it.
      SpriteKey empty = key;
      empty.fill = 255;
      empty.tint = QuantizeAlpha(ToArgb({color.r * 0.5f, color.g * 0.5f, color.b * 0.55f, color.a}, pose.alpha));
      Copy(sprites_.Get(empty), rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f);
    }
  }
  const bool turns = key.art >= 0 && resources_.art().Entry(key.art).turns && pose.rotation != 0;
  float angle = turns ? pose.rotation : 0;
  // As in DrawSprite, the turn moves into the key and `angle` is cleared so it is not applied
  // twice. There is no size limit or per-frame allowance here.
  if (bakeTurns_ && turns) {
    key.turn = TurnStepOf(angle, w, h);
    angle = 0;
  }
  const CachedTexture& texture = sprites_.Get(key);
  const float cx = rect.x + rect.w * 0.5f, cy = rect.y + rect.h * 0.5f;
  if (image.fillMethod != FillMethod::Horizontal && image.fillMethod != FillMethod::Vertical) {
    Copy(texture, cx, cy, angle);
    return;
  }
  // Linear fills show part of the whole picture: left to right, or bottom to top.
  SDL_Rect src{0, 0, texture.width, texture.height};
  if (image.fillMethod == FillMethod::Horizontal) src.w = static_cast<int>(std::lround(static_cast<float>(texture.width) * fill));
  else {
    // Takes the lowest rows of the texture: at a quarter of 40 rows, 10 rows starting at row 30.
    src.h = static_cast<int>(std::lround(static_cast<float>(texture.height) * fill));
    src.y = texture.height - src.h;
  }
  if (src.w <= 0 || src.h <= 0) return;
  // Adding the slice's own start keeps it where it lies in the whole picture, and the equal source
  // and target sizes keep the copy unscaled.
  const SDL_Rect dst{static_cast<int>(std::lround(cx - static_cast<float>(texture.width) * 0.5f)) + src.x,
                     static_cast<int>(std::lround(cy - static_cast<float>(texture.height) * 0.5f)) + src.y, src.w, src.h};
  SDL_RenderCopy(renderer_, texture.texture, &src, &dst);
}

void SdlRenderer::DrawLabel(const UiLabel& label, const PixelRect& rect, const Pose& pose, bool dimmed) {
  core::Color color = label.color;
  if (dimmed) color = {color.r * kDimColor, color.g * kDimColor, color.b * kDimColor, color.a * kDimAlpha};
  const float scale = static_cast<float>(viewport_.height) / kCanvasHeight;
  // Font sizes are given for a canvas 960 high: 30 becomes 15 in a viewport 480 high.
  const int size = static_cast<int>(std::lround(label.fontSize * scale * pose.scale));
  const uint32_t argb = QuantizeAlpha(ToArgb(color, pose.alpha));
  if (size < 1 || (argb >> 24) == 0 || label.text.empty()) return;
  // The backing takes half the rectangle's height as its radius, which gives round ends. FillRect
  // multiplies the radius by the viewport scale, so it is divided out first: 40 high at scale 2
  // passes 10 and gets 20 pixels.
  if (label.backing.a > 0) {
    const uint32_t band = QuantizeAlpha(ToArgb(label.backing, pose.alpha));
    if ((band >> 24) != 0) FillRect(rect, rect.h * 0.5f / viewport_.scale, band);
  }
  DrawText(label.text, rect.x, rect.y, rect.w, rect.h, size, label.bold, label.align, argb,
           label.outlined ? TextLook::Outlined : TextLook::Shadowed);
  ++stats_.labels;
}

void SdlRenderer::DrawField(const UiTextField& field, const PixelRect& rect, const Pose& pose, bool focused,
                            bool caretOn) {
  // The text is half as high as the field, whatever its font settings elsewhere: a field of 50
  // pixels gets size 25.
  const int size = std::max(1, static_cast<int>(std::lround(rect.h * 0.5f)));
  const bool empty = field.text.empty();
  // An entry reads as one over any card: a light frame (bright while typing) round a lighter well.
  if (pose.alpha > 0.01f) {
    // Two reference pixels, but at least one output pixel, so the frame stays visible on a small
    // output.
    const float rim = std::max(1.0f, 2 * viewport_.scale);
    const uint32_t frame = QuantizeAlpha(ToArgb(focused ? core::Color{0.45f, 0.72f, 1, 1} : core::Color{0.42f, 0.5f, 0.66f, 1},
                                                pose.alpha));
    FillRect(rect, 10, frame);
    // The well is drawn over the filled frame, smaller by the rim on each side, which leaves the
    // rim showing.
    FillRect({rect.x + rim, rect.y + rim, rect.w - 2 * rim, rect.h - 2 * rim}, 9,
             QuantizeAlpha(ToArgb({0.12f, 0.17f, 0.29f, 1}, pose.alpha)));
  }
  // The placeholder is greyer and partly transparent, to tell it from typed text.
  const uint32_t argb = QuantizeAlpha(empty ? ToArgb({0.75f, 0.78f, 0.85f, 0.6f}, pose.alpha) : ToArgb({1, 1, 1, 1}, pose.alpha));
  const std::string& shown = empty ? field.placeholder : field.text;
  DrawText(shown, rect.x, rect.y, rect.w, rect.h, size, false, TextAlign::Center, argb);
  if (!focused || !caretOn) return;
  // The caret stands after the typed text (at the centre while nothing is typed).
  const int typedWidth = empty ? 0 : resources_.fonts().Measure(field.text, static_cast<float>(size)).width;
  // The text is centred, so its right end is half its width past the middle. In a field 200 wide
  // at x 0, 60 pixels of text put the caret at 100 + 30 + 2 = 132.
  const float x = rect.x + rect.w * 0.5f + static_cast<float>(typedWidth) * 0.5f + 2;
  SDL_SetRenderDrawColor(renderer_, 255, 255, 255, static_cast<uint8_t>(230 * pose.alpha));
  const SDL_FRect caret{x, rect.y + rect.h * 0.5f - static_cast<float>(size) * 0.55f, std::max(2.0f, static_cast<float>(size) / 12),
                        static_cast<float>(size) * 1.1f};
  SDL_RenderFillRectF(renderer_, &caret);
}

void SdlRenderer::DrawText(std::string_view text, float x, float y, float w, float h, int pixelSize, bool bold,
                           TextAlign align, uint32_t argb, TextLook look) {
  int lines = 0;
  ForEachLine(text, [&](std::string_view) { ++lines; });
  const int lineHeight = resources_.fonts().LineHeight(pixelSize, bold);
  const int rim = look == TextLook::Outlined ? TextTextures::OutlineWidth(pixelSize)
                  : look == TextLook::Heavy  ? TextTextures::HeavyOutlineWidth(pixelSize)
                                             : 0;
  // The shadow: the same line in translucent black, a little down and right.
  const uint32_t shadow = static_cast<uint32_t>(static_cast<float>(argb >> 24) * 0.55f) << 24;
  const float drop = std::max(1.0f, static_cast<float>(pixelSize) / 16);
  float top = y + h * 0.5f - static_cast<float>(lines * lineHeight) * 0.5f;
  ForEachLine(text, [&](std::string_view line) {
    if (const CachedTexture* t = texts_.Get(line, pixelSize, bold, argb, rim)) {
      const float tw = static_cast<float>(t->width - 2 * rim);
      const float left = align == TextAlign::Left ? x : align == TextAlign::Right ? x + w - tw : x + (w - tw) * 0.5f;
      const float cx = left + tw * 0.5f, cy = top + static_cast<float>(lineHeight) * 0.5f;
      if (look == TextLook::Shadowed && (shadow >> 24) > 8)
        if (const CachedTexture* s = texts_.Get(line, pixelSize, bold, QuantizeAlpha(shadow))) Copy(*s, cx + drop, cy + drop);
      Copy(*t, cx, cy);
    }
    top += static_cast<float>(lineHeight);
  });
}

// ----- the game services' screen -----

void SdlRenderer::DrawOverlay(const Scene& scene) {
  // Nothing is drawn without game services or while they have no overlay open.
  const GameServices* services = scene.services().gameServices;
  const ServicesOverlay* overlay = services ? services->Overlay() : nullptr;
  if (!overlay) return;
  // The services write the game's words (titles, states); names and scores read the same in any language.
  const Texts& words = scene.services().texts;
  const float s = viewport_.scale;
  auto at = [this](float rx, float ry, float rw, float rh) { return CanvasRect(rx, ry, rw, rh); };
  auto box = [this](const PixelRect& r, float radius, uint32_t argb) { FillRect(r, radius, argb); };
  // Darkens the whole canvas to about 37 percent of its brightness, so the panel stands out from
  // the game behind it.
  box(at(0, 0, kCanvasWidth, kCanvasHeight), 0, 0xa0000000u);
  const PixelRect panel = at(30, 100, 480, 760);
  box(panel, 22, 0xff4a6aa0u);
  // Two units smaller on each side than the panel just drawn, which leaves that one showing as a
  // border.
  box(at(32, 102, 476, 756), 20, 0xf50c1430u);
  const int titleSize = static_cast<int>(std::lround(30 * s));
  const PixelRect title = at(50, 120, 440, 60);
  DrawText(words.Say(overlay->title), title.x, title.y, title.w, title.h, titleSize, true, TextAlign::Center, 0xffffe070u);
  box(at(60, 186, 420, 2), 0, 0xff4a6aa0u);
  // Boards take precedence: when there are any, the overlay's rows are not drawn.
  if (!overlay->boards.empty()) {
    DrawLeaderboards(*overlay, words);
  } else {
    DrawOverlayRows(*overlay, words);
  }
  const PixelRect hint = at(50, 800, 440, 40);
  DrawText(words.Say("화면을 누르면 닫힙니다"), hint.x, hint.y, hint.w, hint.h, static_cast<int>(std::lround(18 * s)), false,
           TextAlign::Center, 0xff8a9ab8u);
}

PixelRect SdlRenderer::CanvasRect(float x, float y, float w, float h) const {
  // Canvas reference pixels to output pixels: at scale 0.5 with the viewport starting at x 100, x
  // 60 becomes 130.
  const float s = viewport_.scale;
  return PixelRect{static_cast<float>(viewport_.x) + x * s, static_cast<float>(viewport_.y) + y * s, w * s, h * s};
}

// The rectangle is in output pixels but the radius in canvas reference pixels, scaled here.
// Callers that have a radius in output pixels must divide it by the scale first.
void SdlRenderer::FillRect(const PixelRect& r, float radius, uint32_t argb) {
  SpriteKey key;
  key.art = kPlainRect;
  // At least one pixel, so the panel's thin rules survive a small output: a height of 1 at scale
  // 0.4 would otherwise round to 0.
  key.width = static_cast<uint16_t>(std::max(1L, std::lround(r.w)));
  key.height = static_cast<uint16_t>(std::max(1L, std::lround(r.h)));
  key.radius = static_cast<uint16_t>(std::lround(radius * viewport_.scale));
  key.tint = argb;
  Copy(sprites_.Get(key), r.x + r.w * 0.5f, r.y + r.h * 0.5f);
}

void SdlRenderer::DrawOverlayRows(const ServicesOverlay& overlay, const Texts& words) {
  const int rowSize = static_cast<int>(std::lround(22 * viewport_.scale));
  // Thirteen rows of 44 from 200 end at 772, above the closing hint at 800. Further rows are not
  // shown.
  constexpr int kRowsShown = 13;
  for (size_t i = 0; i < overlay.rows.size() && i < kRowsShown; ++i) {
    const PixelRect row = CanvasRect(60, 200 + 44 * static_cast<float>(i), 420, 44);
    const uint32_t color = i % 2 ? 0xffd8e0f0u : 0xffffffffu;
    // Both halves share one rectangle, the first aligned left and the second right; nothing keeps
    // two long texts apart.
    DrawText(words.Say(overlay.rows[i].first), row.x, row.y, row.w, row.h, rowSize, false, TextAlign::Left, color);
    DrawText(words.Say(overlay.rows[i].second), row.x, row.y, row.w, row.h, rowSize, true, TextAlign::Right, 0xff9ad8ffu);
  }
}

// Each board as a table under its name: rank, name, score; the player's own line on a gold band.
// When the boards hold more lines than the panel, each shows its top lines and keeps the player's.
void SdlRenderer::DrawLeaderboards(const ServicesOverlay& overlay, const Texts& words) {
  const float s = viewport_.scale;
  const int headSize = static_cast<int>(std::lround(22 * s)), columnSize = static_cast<int>(std::lround(16 * s));
  const int lineSize = static_cast<int>(std::lround(21 * s));
  constexpr float kTop = 196, kBottom = 792, kHead = 40, kColumns = 28, kGap = 12;
  const size_t count = overlay.boards.size();
  float lineHeight = 40;
  size_t totalLines = 0;
  // An empty board counts as one line, for the message shown in place of its table.
  for (const LeaderboardBoard& board : overlay.boards) totalLines += std::max<size_t>(1, board.lines.size());
  // The height left for lines once each board has its heading, column names and gap. Two boards
  // leave 596 - 2 x 80 = 436.
  const float room = kBottom - kTop - static_cast<float>(count) * (kHead + kColumns + kGap);
  if (totalLines > 0 && room / static_cast<float>(totalLines) < lineHeight)
    lineHeight = std::max(30.0f, room / static_cast<float>(totalLines));
  // Each board's equal share when space is short. With 436 units and 20 lines in two boards, a
  // line would get 21.8, so the minimum of 30 holds and each board may show 7.
  const size_t perBoard = std::max<size_t>(1, static_cast<size_t>(room / lineHeight / static_cast<float>(count)));
  // True when even the reduced line height cannot hold all lines: 20 x 30 = 600 is more than 436.
  const bool cramped = totalLines * lineHeight > room;

  float y = kTop;
  for (const LeaderboardBoard& board : overlay.boards) {
    // Stops before a heading that would cross the panel's bottom; boards after it are not drawn
    // either.
    if (y + kHead > kBottom) break;
    const PixelRect head = CanvasRect(50, y, 440, kHead);
    DrawText(words.Say(board.title), head.x, head.y, head.w, head.h, headSize, true, TextAlign::Left, 0xffffe070u);
    y += kHead;
    const PixelRect rankColumn = CanvasRect(56, y, 70, kColumns), nameColumn = CanvasRect(136, y, 220, kColumns),
                    scoreColumn = CanvasRect(346, y, 136, kColumns);
    DrawText(words.Say("순위"), rankColumn.x, rankColumn.y, rankColumn.w, rankColumn.h, columnSize, false,
             TextAlign::Center, 0xff8a9ab8u);
    DrawText(words.Say("이름"), nameColumn.x, nameColumn.y, nameColumn.w, nameColumn.h, columnSize, false,
             TextAlign::Left, 0xff8a9ab8u);
    DrawText(words.Say("점수"), scoreColumn.x, scoreColumn.y, scoreColumn.w, scoreColumn.h, columnSize, false,
             TextAlign::Right, 0xff8a9ab8u);
    FillRect(CanvasRect(56, y + kColumns - 2, 428, 1), 0, 0xff3a5080u);
    y += kColumns;
    if (board.lines.empty()) {
      const PixelRect none = CanvasRect(56, y, 428, lineHeight);
      DrawText(words.Say("아직 기록이 없습니다"), none.x, none.y, none.w, none.h, lineSize, false, TextAlign::Center,
               0xffb8c4dcu);
      y += lineHeight + kGap;
      continue;
    }
    // The lines shown: the top ones, and the player's own in the last place when it is further down.
    std::vector<const LeaderboardLine*> shown;
    // When all lines fit, each board shows all of its own; otherwise each is held to the equal
    // share, at least 1.
    const size_t keep = cramped ? perBoard : board.lines.size();
    for (size_t i = 0; i < board.lines.size() && shown.size() < keep; ++i) shown.push_back(&board.lines[i]);
    const auto mine = std::find_if(board.lines.begin(), board.lines.end(), [](const LeaderboardLine& l) { return l.me; });
    // With 7 lines kept and the player at the ninth, the seventh place shows the ninth line with
    // its true rank. `shown` is not empty here, since the board has lines and at least one is
    // kept.
    if (mine != board.lines.end() && std::find(shown.begin(), shown.end(), &*mine) == shown.end()) shown.back() = &*mine;
    for (size_t i = 0; i < shown.size(); ++i) {
      const LeaderboardLine& line = *shown[i];
      // A last guard: a line that would cross the bottom is left out.
      if (y + lineHeight > kBottom) break;
      const PixelRect band = CanvasRect(52, y + 2, 436, lineHeight - 4);
      if (line.me) {
        FillRect(band, 8, 0xff6a5418u);
        // A darker, slightly smaller band over the gold one leaves a thin gold rim.
        FillRect(CanvasRect(54, y + 4, 432, lineHeight - 8), 7, 0xff3a2e10u);
      } else if (i % 2) {
        FillRect(band, 6, 0x30ffffffu);
      }
      const uint32_t color = line.me ? 0xffffe070u : 0xffffffffu;
      const PixelRect rank = CanvasRect(56, y, 70, lineHeight), name = CanvasRect(136, y, 220, lineHeight),
                      score = CanvasRect(346, y, 136, lineHeight);
      // A rank of 0 or below is shown as a dash.
      const std::string rankText = line.rank > 0 ? std::to_string(line.rank) : "-";
      DrawText(rankText, rank.x, rank.y, rank.w, rank.h, lineSize, true, TextAlign::Center, color);
      const std::string nameText = line.me ? words.Say({"{0} (나)", {line.name}}) : words.Say(line.name);
      DrawText(nameText, name.x, name.y, name.w, name.h, lineSize, line.me, TextAlign::Left, color);
      DrawText(line.score, score.x, score.y, score.w, score.h, lineSize, true, TextAlign::Right,
               line.me ? 0xffffe070u : 0xff9ad8ffu);
      y += lineHeight;
    }
    y += kGap;
  }
}

namespace {

// Why the store cannot be written, in the player's words.
const char* SavingProblemText(int code) {
  // The code is compared with errno values. The two permission errors share one text, and any code
  // not listed gets the general one.
  switch (code) {
    case ENOSPC:
      return "디스크 공간이 부족합니다";
    case EDQUOT:
      return "디스크 할당량을 다 썼습니다";
    case EROFS:
      return "저장 폴더가 읽기 전용입니다";
    case EACCES:
    case EPERM:
      return "저장 폴더에 쓸 권한이 없습니다";
    default:
      return "디스크에 쓸 수 없습니다";
  }
}

}  // namespace

// A small strip under the status labels while the progress does not reach the disk: what is wrong and that the
// game keeps trying. It goes away with the first write that succeeds.
void SdlRenderer::DrawSavingNotice(const Scene& scene) {
  // 0 means there is no problem to report.
  const int problem = scene.SavingProblem();
  if (problem == 0) return;
  const float s = viewport_.scale;
  const PixelRect strip{static_cast<float>(viewport_.x) + 60 * s, static_cast<float>(viewport_.y) + 166 * s, 420 * s,
                        50 * s};
  SpriteKey key;
  key.art = kPlainRect;
  key.width = static_cast<uint16_t>(std::max(1L, std::lround(strip.w)));
  key.height = static_cast<uint16_t>(std::max(1L, std::lround(strip.h)));
  key.radius = static_cast<uint16_t>(std::lround(10 * s));
  key.tint = 0xf0701420u;
  Copy(sprites_.Get(key), strip.x + strip.w * 0.5f, strip.y + strip.h * 0.5f);
  // The reason takes the place of {0}. The line break in the text makes DrawText lay out two
  // lines, centred together in the strip.
  const std::string text =
      scene.services().texts.Say({"진행 상황이 저장되지 않습니다\n{0} · 계속 다시 시도합니다", {SavingProblemText(problem)}});
  DrawText(text, strip.x, strip.y, strip.w, strip.h, static_cast<int>(std::lround(17 * s)), true, TextAlign::Center,
           0xffffffffu);
}

void SdlRenderer::Copy(const CachedTexture& texture, float centerX, float centerY, float angle) {
  if (!texture.texture) return;
  // `width` and `height` are the full picture's, while the texture may hold just the `stored` part
  // of it. A picture 40 wide centred at 100 starts at 80; a part stored from x 5 is copied to 85.
  const CachedTexture::Rect& part = texture.stored;
  if (angle == 0) {
    // Whole pixels: the software renderer copies 1:1 only on an integer grid.
    const SDL_Rect dst{static_cast<int>(std::lround(centerX - static_cast<float>(texture.width) * 0.5f)) + part.x,
                       static_cast<int>(std::lround(centerY - static_cast<float>(texture.height) * 0.5f)) + part.y,
                       part.w, part.h};
    SDL_RenderCopy(renderer_, texture.texture, nullptr, &dst);
    return;
  }
  // Kept in fractions of a pixel here, since a turned copy is resampled anyway. The pivot is
  // measured from this rectangle's corner: with the part at 85, 20 - 5 = 15 puts it back on the
  // centre at 100.
  const SDL_FRect dst{centerX - static_cast<float>(texture.width) * 0.5f + static_cast<float>(part.x),
                      centerY - static_cast<float>(texture.height) * 0.5f + static_cast<float>(part.y),
                      static_cast<float>(part.w), static_cast<float>(part.h)};
  // Turned about the picture's centre, wherever the stored part lies in it.
  const SDL_FPoint pivot{static_cast<float>(texture.width) * 0.5f - static_cast<float>(part.x),
                         static_cast<float>(texture.height) * 0.5f - static_cast<float>(part.y)};
  // SDL turns clockwise on screen; our angles turn anticlockwise.
  SDL_RenderCopyExF(renderer_, texture.texture, nullptr, &dst, -angle, &pivot, SDL_FLIP_NONE);
}

}  // namespace eng::sdl
