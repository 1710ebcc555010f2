#include "platform/TriggerWorld.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/GameObject.hpp"

namespace eng {

namespace {

// A collider wider than this many cells is tested against every other instead of being gridded, so a
// screen-wide area does not fill thousands of cells.
constexpr int64_t kMaxCellsPerProxy = 64;
// Cells are this many typical collider sizes wide: most colliders touch one to four cells.
constexpr float kCellsPerTypicalSize = 2.0f;
constexpr float kMinCellSize = 1e-3f;
// Cell coordinates stay well inside int32 so that range arithmetic cannot overflow.
constexpr float kCellLimit = 1 << 29;

bool Finite(float v) { return std::isfinite(v); }

bool BoxesOverlap(float minX, float minY, float maxX, float maxY, float minX2, float minY2, float maxX2, float maxY2) {
  return minX <= maxX2 && minX2 <= maxX && minY <= maxY2 && minY2 <= maxY;
}

}  // namespace

TriggerWorld::TriggerWorld() = default;

void TriggerWorld::SetLayersInteract(Layer a, Layer b, bool interact) {
  const int i = static_cast<int>(a);
  const int j = static_cast<int>(b);
  if (i < 0 || j < 0 || i >= static_cast<int>(Layer::Count) || j >= static_cast<int>(Layer::Count)) return;
  if (interact) {
    mask_[i] = static_cast<uint8_t>(mask_[i] | (1u << j));
    mask_[j] = static_cast<uint8_t>(mask_[j] | (1u << i));
  } else {
    mask_[i] = static_cast<uint8_t>(mask_[i] & ~(1u << j));
    mask_[j] = static_cast<uint8_t>(mask_[j] & ~(1u << i));
  }
}

void TriggerWorld::Step(const std::vector<OrderedIndex<Collider>::Entry>& colliders) {
  BuildProxies(colliders);
  current_.clear();
  if (!proxies_.empty()) {
    ChooseCellSize();
    FillGrid();
    FindGridPairs();
    FindLargePairs();
  }
  std::sort(current_.begin(), current_.end(),
            [](const Pair& x, const Pair& y) { return x.a < y.a || (x.a == y.a && x.b < y.b); });
  DiffWithLastStep();
}

void TriggerWorld::BuildProxies(const std::vector<OrderedIndex<Collider>::Entry>& colliders) {
  proxies_.clear();
  for (const auto& entry : colliders) {
    Collider& collider = *entry.item;
    const GameObject& object = collider.gameObject();
    const uint8_t layer = static_cast<uint8_t>(collider.layer);
    if (object.destroyPending() || layer >= static_cast<uint8_t>(Layer::Count) || mask_[layer] == 0) continue;

    const Transform& transform = object.transform();
    const core::Vec3 scale = transform.LossyScale();
    const core::Vec3 centre =
        collider.offset == core::Vec3{} ? transform.Position() : transform.TransformPoint(collider.offset);
    Proxy p{};
    p.cx = centre.x;
    p.cy = centre.y;
    p.shape = collider.shape;
    float extentX, extentY;
    if (collider.shape == Collider::Shape::Circle) {
      p.halfX = p.halfY = std::abs(collider.radius) * std::max(std::abs(scale.x), std::abs(scale.y));
      p.axisX = 1;
      p.axisY = 0;
      extentX = extentY = p.halfX;
    } else {
      p.halfX = std::abs(collider.halfExtents.x * scale.x);
      p.halfY = std::abs(collider.halfExtents.y * scale.y);
      const float degrees = transform.Rotation();
      p.axisX = 1;
      p.axisY = 0;
      if (degrees != 0) {
        const double radians = static_cast<double>(degrees) * (3.14159265358979323846 / 180.0);
        p.axisX = static_cast<float>(std::cos(radians));
        p.axisY = static_cast<float>(std::sin(radians));
      }
      extentX = std::abs(p.axisX) * p.halfX + std::abs(p.axisY) * p.halfY;
      extentY = std::abs(p.axisY) * p.halfX + std::abs(p.axisX) * p.halfY;
    }
    p.minX = p.cx - extentX;
    p.maxX = p.cx + extentX;
    p.minY = p.cy - extentY;
    p.maxY = p.cy + extentY;
    // A collider at a non-finite place overlaps nothing (and must not reach the integer grid).
    if (!Finite(p.minX) || !Finite(p.maxX) || !Finite(p.minY) || !Finite(p.maxY)) continue;
    p.key = Key{entry.serial, object.playEpoch_, entry.index};
    p.collider = &collider;
    p.object = &object;
    p.layer = layer;
    proxies_.push_back(p);
  }
}

void TriggerWorld::ChooseCellSize() {
  // The median size is the typical collider: a few large areas do not inflate it.
  sizes_.clear();
  for (const Proxy& p : proxies_) sizes_.push_back(std::max(p.maxX - p.minX, p.maxY - p.minY));
  auto middle = sizes_.begin() + static_cast<std::ptrdiff_t>(sizes_.size() / 2);
  std::nth_element(sizes_.begin(), middle, sizes_.end());
  invCell_ = 1.0f / std::max(*middle * kCellsPerTypicalSize, kMinCellSize);
}

int32_t TriggerWorld::CellOf(float coordinate) const {
  return static_cast<int32_t>(std::clamp(std::floor(coordinate * invCell_), -kCellLimit, kCellLimit));
}

uint32_t TriggerWorld::BucketOf(int32_t x, int32_t y, uint8_t layer) const {
  uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u ^
               (static_cast<uint32_t>(layer) + 1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  return h & bucketMask_;
}

void TriggerWorld::FillGrid() {
  entries_.clear();
  large_.clear();
  for (uint32_t i = 0; i < proxies_.size(); ++i) {
    Proxy& p = proxies_[i];
    p.cellX0 = CellOf(p.minX);
    p.cellY0 = CellOf(p.minY);
    const int32_t x1 = CellOf(p.maxX);
    const int32_t y1 = CellOf(p.maxY);
    const int64_t cells = (int64_t{x1} - p.cellX0 + 1) * (int64_t{y1} - p.cellY0 + 1);
    p.large = cells > kMaxCellsPerProxy;
    if (p.large) {
      large_.push_back(i);
      continue;
    }
    for (int32_t y = p.cellY0; y <= y1; ++y)
      for (int32_t x = p.cellX0; x <= x1; ++x) entries_.push_back(GridEntry{i, x, y, 0, p.layer});
  }

  // Counting sort of the entries by bucket; a bucket holds one cell of one layer (and hash neighbours).
  const uint32_t buckets = std::bit_ceil(std::max<uint32_t>(16, static_cast<uint32_t>(entries_.size()) * 2));
  bucketMask_ = buckets - 1;
  bucketStart_.assign(buckets + 1, 0);
  for (GridEntry& e : entries_) {
    e.bucket = BucketOf(e.x, e.y, e.layer);
    ++bucketStart_[e.bucket + 1];
  }
  for (uint32_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
  cursor_.assign(bucketStart_.begin(), bucketStart_.end() - 1);
  sorted_.resize(entries_.size());
  for (const GridEntry& e : entries_) sorted_[cursor_[e.bucket]++] = e;
}

void TriggerWorld::FindGridPairs() {
  for (uint32_t k = 0; k < sorted_.size(); ++k) {
    const GridEntry& e = sorted_[k];
    // Each layer pair is looked up from its lower layer only; a layer's own bucket from later entries.
    uint32_t partners = static_cast<uint32_t>(mask_[e.layer]) >> e.layer << e.layer;
    while (partners != 0) {
      const auto layer = static_cast<uint8_t>(std::countr_zero(partners));
      partners &= partners - 1;
      const bool same = layer == e.layer;
      const uint32_t bucket = same ? e.bucket : BucketOf(e.x, e.y, layer);
      const uint32_t end = bucketStart_[bucket + 1];
      for (uint32_t f = same ? k + 1 : bucketStart_[bucket]; f < end; ++f) {
        const GridEntry& g = sorted_[f];
        if (g.x != e.x || g.y != e.y || g.layer != layer) continue;
        const Proxy& p = proxies_[e.proxy];
        const Proxy& q = proxies_[g.proxy];
        // Two boxes share several cells; the pair belongs to the cell of their overlap's lower corner.
        if (e.x != std::max(p.cellX0, q.cellX0) || e.y != std::max(p.cellY0, q.cellY0)) continue;
        TestPair(p, q);
      }
    }
  }
}

void TriggerWorld::FindLargePairs() {
  for (uint32_t l : large_) {
    const Proxy& p = proxies_[l];
    for (uint32_t j = 0; j < proxies_.size(); ++j) {
      const Proxy& q = proxies_[j];
      if (j == l || (q.large && j < l) || !Interact(p.layer, q.layer)) continue;
      TestPair(p, q);
    }
  }
}

namespace {

// Whether a circle reaches a box: the distance from its centre to the box, in the box's frame.
bool CircleReachesBox(float px, float py, float radius, float bx, float by, float axisX, float axisY, float halfX,
                      float halfY) {
  const float dx = px - bx;
  const float dy = py - by;
  const float gapX = std::max(std::abs(dx * axisX + dy * axisY) - halfX, 0.0f);
  const float gapY = std::max(std::abs(-dx * axisY + dy * axisX) - halfY, 0.0f);
  return gapX * gapX + gapY * gapY <= radius * radius;
}

// Half the width of a box projected on a unit axis.
float ProjectedHalf(float axisX, float axisY, float halfX, float halfY, float nx, float ny) {
  return halfX * std::abs(axisX * nx + axisY * ny) + halfY * std::abs(-axisY * nx + axisX * ny);
}

}  // namespace

void TriggerWorld::TestPair(const Proxy& p, const Proxy& q) {
  if (p.object == q.object) return;
  if (!BoxesOverlap(p.minX, p.minY, p.maxX, p.maxY, q.minX, q.minY, q.maxX, q.maxY)) return;
  const bool pCircle = p.shape == Collider::Shape::Circle;
  const bool qCircle = q.shape == Collider::Shape::Circle;
  bool overlap;
  if (pCircle && qCircle) {
    const float dx = p.cx - q.cx;
    const float dy = p.cy - q.cy;
    const float reach = p.halfX + q.halfX;
    overlap = dx * dx + dy * dy <= reach * reach;
  } else if (pCircle || qCircle) {
    const Proxy& circle = pCircle ? p : q;
    const Proxy& box = pCircle ? q : p;
    overlap = CircleReachesBox(circle.cx, circle.cy, circle.halfX, box.cx, box.cy, box.axisX, box.axisY, box.halfX,
                               box.halfY);
  } else {
    // Separating axes: the two edges' directions of each box.
    const float dx = q.cx - p.cx;
    const float dy = q.cy - p.cy;
    const float axes[4][2] = {{p.axisX, p.axisY}, {-p.axisY, p.axisX}, {q.axisX, q.axisY}, {-q.axisY, q.axisX}};
    overlap = true;
    for (const auto& axis : axes) {
      const float distance = std::abs(dx * axis[0] + dy * axis[1]);
      const float reach = ProjectedHalf(p.axisX, p.axisY, p.halfX, p.halfY, axis[0], axis[1]) +
                          ProjectedHalf(q.axisX, q.axisY, q.halfX, q.halfY, axis[0], axis[1]);
      if (distance > reach) {
        overlap = false;
        break;
      }
    }
  }
  if (!overlap) return;
  if (q.key < p.key) current_.push_back(Pair{q.key, p.key, q.collider, p.collider, false});
  else current_.push_back(Pair{p.key, q.key, p.collider, q.collider, false});
}

void TriggerWorld::DiffWithLastStep() {
  // Both lists are sorted: one merge gives exits (only last step), enters (only now) and stays (both).
  events_.clear();
  auto less = [](const Pair& x, const Pair& y) { return x.a < y.a || (x.a == y.a && x.b < y.b); };
  size_t i = 0;
  size_t j = 0;
  while (i < pairs_.size() || j < current_.size()) {
    if (j == current_.size() || (i < pairs_.size() && less(pairs_[i], current_[j]))) {
      events_.push_back(Event{EventKind::Exit, pairs_[i].ca, pairs_[i].cb, 0});
      ++i;
    } else if (i == pairs_.size() || less(current_[j], pairs_[i])) {
      const auto index = static_cast<uint32_t>(j);
      events_.push_back(Event{EventKind::Enter, current_[j].ca, current_[j].cb, index});
      events_.push_back(Event{EventKind::Stay, current_[j].ca, current_[j].cb, index});
      ++j;
    } else {
      current_[j].heard = true;
      events_.push_back(Event{EventKind::Stay, current_[j].ca, current_[j].cb, static_cast<uint32_t>(j)});
      ++i;
      ++j;
    }
  }
  pairs_.swap(current_);
}

void TriggerWorld::ForgetUnheard() {
  std::erase_if(pairs_, [](const Pair& pair) { return !pair.heard; });
}

void TriggerWorld::TakeExitsOfDestroyed() {
  events_.clear();
  std::erase_if(pairs_, [this](const Pair& pair) {
    if (!pair.ca->gameObject().destroyPending() && !pair.cb->gameObject().destroyPending()) return false;
    events_.push_back(Event{EventKind::Exit, pair.ca, pair.cb, 0});
    return true;
  });
}

}  // namespace eng
