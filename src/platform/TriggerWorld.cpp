#include "platform/TriggerWorld.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/GameObject.hpp"
#include "platform/IdentityParents.hpp"
#include "platform/TransformMath.hpp"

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
// Up to this many colliders every pair is tested directly, without the grid.
constexpr size_t kAllPairsUpTo = 24;
// The grid holds at most this many cells per collider's cell (or this many in all): a world spread
// wider takes coarser cells.
constexpr int64_t kGridCellsPerEntry = 2;
constexpr int64_t kMinGridCells = 64;

bool Finite(float v) { return std::isfinite(v); }

// A collider's world centre, rotation and scale from one walk up its object's chain (the Transform
// functions walk it once each), with their operations in their order: the centre from the object up,
// rotation and scale composed from the root down. Every scale a unit one makes a unit product, and a
// circle needs no rotation: then neither is composed.
struct WorldPose {
  core::Vec3 centre;
  float rotation;
  core::Vec3 scale;
};

WorldPose PoseOf(const GameObject& object, core::Vec3 offset, bool needsRotation) {
  constexpr int kMaxDepth = 16;
  const Transform* chain[kMaxDepth];
  int depth = 0;
  bool unitScales = true;
  WorldPose pose{offset, 0, kUnitScale};
  for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
    if (depth == kMaxDepth) {
      const Transform& t = object.transform();
      return {t.TransformPoint(offset), t.Rotation(), t.LossyScale()};
    }
    const Transform& t = o->transform();
    pose.centre = LocalToParent(t, pose.centre);
    unitScales = unitScales && t.localScale == kUnitScale;
    chain[depth++] = &t;
  }
  if (unitScales && !needsRotation) return pose;
  pose.rotation = chain[depth - 1]->localRotation;
  pose.scale = chain[depth - 1]->localScale;
  for (int i = depth - 2; i >= 0; --i) {
    const Transform& t = *chain[i];
    pose.rotation = pose.rotation + t.localRotation;
    pose.scale = {pose.scale.x * t.localScale.x, pose.scale.y * t.localScale.y, pose.scale.z * t.localScale.z};
  }
  return pose;
}

// The same for an object under identity parents: its own transform alone. Only the sign of a zero
// centre can differ, which no overlap test or cell tells apart.
WorldPose LocalPoseOf(const GameObject& object, core::Vec3 offset) {
  const Transform& t = object.transform();
  return {LocalToParent(t, offset), t.localRotation, t.localScale};
}

bool BoxesOverlap(float minX, float minY, float maxX, float maxY, float minX2, float minY2, float maxX2, float maxY2) {
  return minX <= maxX2 && minX2 <= maxX && minY <= maxY2 && minY2 <= maxY;
}

}  // namespace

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

// A box with a circle or another box whose bounding boxes overlap.
bool TriggerWorld::BoxReaches(const Proxy& p, const Proxy& q) {
  const bool pCircle = p.shape == Collider::Shape::Circle;
  const bool qCircle = q.shape == Collider::Shape::Circle;
  bool overlap;
  if (pCircle || qCircle) {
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
  return overlap;
}

// Inline where the passes call it: most pairs are two circles, or boxes far apart.
inline void TriggerWorld::TestPair(uint32_t pi, uint32_t qi) {
  const Proxy& p = proxies_[pi];
  const Proxy& q = proxies_[qi];
  bool overlap;
  if (p.shape == Collider::Shape::Circle && q.shape == Collider::Shape::Circle) {  // decided without the boxes
    const float dx = p.cx - q.cx;
    const float dy = p.cy - q.cy;
    const float reach = p.halfX + q.halfX;
    overlap = dx * dx + dy * dy <= reach * reach;
  } else {
    overlap = BoxesOverlap(p.minX, p.minY, p.maxX, p.maxY, q.minX, q.minY, q.maxX, q.maxY) && BoxReaches(p, q);
  }
  // Two colliders of one object do not pair (asked last: most tested pairs do not overlap).
  if (overlap && p.key.serial != q.key.serial) found_.push_back(pi < qi ? Found{pi, qi} : Found{qi, pi});
}

void TriggerWorld::Step(const std::vector<OrderedIndex<Collider>::Entry>& colliders) {
  // The cells are placed while the proxies are at hand when the last step needed a grid; a handful of
  // colliders is paired without one, and the rare step that grows past it places them afterwards.
  const bool placedWhileBuilt = proxies_.size() > kAllPairsUpTo;  // still the last step's proxies
  if (placedWhileBuilt) BuildProxies<true>(colliders);
  else BuildProxies<false>(colliders);
  found_.clear();
  if (proxies_.size() <= kAllPairsUpTo) {
    // A handful of colliders: every pair tested costs less than filling a grid, and comes in key order.
    FindAllPairs();
    KeepFound(found_);
  } else {
    // Colliders change little from one step to the next: the cell size is chosen again when their
    // number has halved or doubled, and once a second of play for their sizes.
    if (proxies_.size() > 2 * cellSizedFor_ || 2 * proxies_.size() < cellSizedFor_ || ++stepsOnCellSize_ >= 50) {
      ChooseCellSize();
      PlaceAllInCells();
    } else if (!placedWhileBuilt) {
      PlaceAllInCells();
    }
    ChooseQueryingSides();
    ChooseGrid();
    FillGrid();
    FindGridPairs();
    FindLargePairs();
    SortFound();
  }
  DiffWithLastStep();
}

template <bool kPlace>
void TriggerWorld::BuildProxies(const std::vector<OrderedIndex<Collider>::Entry>& colliders) {
  // Room for every collider at once, written by position: a push per proxy costs a check and a call.
  proxies_.resize(colliders.size());
  uint32_t count = 0;
  ClearCells();
  CellRange bounds;  // kept aside while the proxies are written
  IdentityParents parents;
  for (const auto& entry : colliders) {
    if (!entry.live) continue;
    Collider& collider = *entry.item;
    const GameObject& object = collider.gameObject();
    const uint8_t layer = static_cast<uint8_t>(collider.layer);
    if (object.destroyPending() || layer >= static_cast<uint8_t>(Layer::Count) || mask_[layer] == 0) continue;

    const WorldPose pose = parents.Of(object) ? LocalPoseOf(object, collider.offset)
                                              : PoseOf(object, collider.offset, collider.shape == Collider::Shape::Box);
    const core::Vec3 scale = pose.scale;
    float halfX, halfY, axisX = 1, axisY = 0, extentX, extentY;
    if (collider.shape == Collider::Shape::Circle) {
      halfX = halfY = std::abs(collider.radius) * std::max(std::abs(scale.x), std::abs(scale.y));
      extentX = extentY = halfX;
    } else {
      halfX = std::abs(collider.halfExtents.x * scale.x);
      halfY = std::abs(collider.halfExtents.y * scale.y);
      const float degrees = pose.rotation;
      if (degrees != 0) {
        const double radians = static_cast<double>(degrees) * (3.14159265358979323846 / 180.0);
        axisX = static_cast<float>(std::cos(radians));
        axisY = static_cast<float>(std::sin(radians));
      }
      extentX = std::abs(axisX) * halfX + std::abs(axisY) * halfY;
      extentY = std::abs(axisY) * halfX + std::abs(axisX) * halfY;
    }
    const float cx = pose.centre.x, cy = pose.centre.y;
    const float minX = cx - extentX, maxX = cx + extentX, minY = cy - extentY, maxY = cy + extentY;
    // A collider at a non-finite place overlaps nothing (and must not reach the integer grid).
    if (!Finite(minX) || !Finite(maxX) || !Finite(minY) || !Finite(maxY)) continue;
    // Written in place, field by field: a proxy built aside and copied in costs more than the rest.
    const uint32_t index = count++;
    Proxy& p = proxies_[index];
    p.cx = cx;
    p.cy = cy;
    p.halfX = halfX;
    p.halfY = halfY;
    p.shape = collider.shape;
    p.layer = layer;
    p.minX = minX;
    p.minY = minY;
    p.maxX = maxX;
    p.maxY = maxY;
    p.axisX = axisX;
    p.axisY = axisY;
    p.key = Key{entry.serial, object.playEpoch_, entry.index};
    p.collider = &collider;
    // Placed at the cell size in use while at hand; placed again when the size changes.
    if constexpr (kPlace) PlaceInCells(p, index, bounds);
  }
  proxies_.resize(count);
  cellBounds_ = bounds;
}

void TriggerWorld::ClearCells() {
  large_.clear();
  std::fill(std::begin(layerEntries_), std::end(layerEntries_), 0u);
  cellBounds_ = CellRange{};
}

[[gnu::always_inline]] inline void TriggerWorld::PlaceInCells(Proxy& p, uint32_t index, CellRange& bounds) {
  p.cellX0 = CellOf(p.minX);
  p.cellY0 = CellOf(p.minY);
  p.cellX1 = CellOf(p.maxX);
  p.cellY1 = CellOf(p.maxY);
  const int64_t cells = (int64_t{p.cellX1} - p.cellX0 + 1) * (int64_t{p.cellY1} - p.cellY0 + 1);
  p.large = cells > kMaxCellsPerProxy;
  if (p.large) {
    large_.push_back(index);
    return;
  }
  layerEntries_[p.layer] += static_cast<uint32_t>(cells);
  bounds.Cover(p.cellX0, p.cellY0, p.cellX1, p.cellY1);
}

void TriggerWorld::PlaceAllInCells() {
  ClearCells();
  CellRange bounds;
  for (uint32_t i = 0; i < proxies_.size(); ++i) PlaceInCells(proxies_[i], i, bounds);
  cellBounds_ = bounds;
}

void TriggerWorld::FindAllPairs() {
  for (uint32_t i = 0; i < proxies_.size(); ++i)
    for (uint32_t j = i + 1; j < proxies_.size(); ++j)
      if (Interact(proxies_[i].layer, proxies_[j].layer)) TestPair(i, j);
}

void TriggerWorld::ChooseCellSize() {
  // The median size is the typical collider: a few large areas do not move it. A sample of the
  // colliders tells it well enough.
  constexpr size_t kSamples = 63;
  sizes_.clear();
  const size_t stride = std::max<size_t>(1, proxies_.size() / kSamples);
  for (size_t i = 0; i < proxies_.size(); i += stride) {
    const Proxy& p = proxies_[i];
    sizes_.push_back(std::max(p.maxX - p.minX, p.maxY - p.minY));
  }
  auto middle = sizes_.begin() + static_cast<std::ptrdiff_t>(sizes_.size() / 2);
  std::nth_element(sizes_.begin(), middle, sizes_.end());
  invCell_ = 1.0f / std::max(*middle * kCellsPerTypicalSize, kMinCellSize);
  cellSizedFor_ = proxies_.size();
  stepsOnCellSize_ = 0;
}

int32_t TriggerWorld::CellOf(float coordinate) const {
  // floor() by truncation and a correction below zero: exact in the clamped range. Written without
  // branches or a library call: half the world lies below zero, so a branch here mispredicts often.
  const float scaled = std::min(std::max(coordinate * invCell_, -kCellLimit), kCellLimit);
  const auto cell = static_cast<int32_t>(scaled);
  return cell - static_cast<int32_t>(static_cast<float>(cell) > scaled);
}

void TriggerWorld::ChooseQueryingSides() {
  // Of two interacting layers, the one with fewer cells looks up the other's: a few projectiles look
  // for meteors, not hundreds of meteors for projectiles. Only looked-up layers fill the grid.
  std::fill(std::begin(queries_), std::end(queries_), uint8_t{0});
  queried_ = 0;
  for (int a = 0; a < kLayers; ++a) {
    for (int b = a; b < kLayers; ++b) {
      if (!Interact(static_cast<uint8_t>(a), static_cast<uint8_t>(b))) continue;
      const bool aAsks = layerEntries_[a] <= layerEntries_[b];
      const int asker = aAsks ? a : b;
      const int other = aAsks ? b : a;
      queries_[asker] = static_cast<uint8_t>(queries_[asker] | (1u << other));
      queried_ = static_cast<uint8_t>(queried_ | (1u << other));
    }
  }
}

void TriggerWorld::ChooseGrid() {
  // The grid spans the cells of the gridded colliders, one plane per looked-up layer. A world spread far
  // and wide takes coarser cells (whole cells merged, which keeps every overlap in a shared cell) rather
  // than a grid far larger than its colliders.
  const CellRange& all = cellBounds_;
  uint32_t total = 0;
  planes_ = 0;
  for (int layer = 0; layer < kLayers; ++layer) {
    plane_[layer] = 0;
    if (((queried_ >> layer) & 1u) == 0 || layerEntries_[layer] == 0) continue;
    plane_[layer] = ++planes_;
    total += layerEntries_[layer];
  }
  coarsen_ = 0;
  if (planes_ == 0) return;
  const int64_t most = std::max<int64_t>(kMinGridCells, int64_t{kGridCellsPerEntry} * total);
  auto cellsAt = [&](int shift) {
    return ((int64_t{all.x1 >> shift} - (all.x0 >> shift) + 1) * (int64_t{all.y1 >> shift} - (all.y0 >> shift) + 1));
  };
  while (cellsAt(coarsen_) * planes_ > most) ++coarsen_;
  gridX0_ = all.x0 >> coarsen_;
  gridY0_ = all.y0 >> coarsen_;
  gridWidth_ = (all.x1 >> coarsen_) - gridX0_ + 1;
  gridHeight_ = (all.y1 >> coarsen_) - gridY0_ + 1;
}

void TriggerWorld::FillGrid() {
  // One pass: each cell heads a chain of its entries (the latest first). The order within a cell does
  // not matter: the pairs found are sorted afterwards.
  const uint32_t planeCells = static_cast<uint32_t>(gridWidth_ * gridHeight_);
  cellHead_.assign(size_t{planes_} * planeCells, kNoEntry);
  gridEntries_.clear();
  for (uint32_t i = 0; i < proxies_.size(); ++i) {
    const Proxy& p = proxies_[i];
    if (p.large || plane_[p.layer] == 0) continue;
    const uint32_t base = (plane_[p.layer] - 1) * planeCells;
    const GridCells c = GridCellsOf(p);
    for (int32_t y = c.y0; y <= c.y1; ++y) {
      const uint32_t row = base + static_cast<uint32_t>((y - gridY0_) * gridWidth_ - gridX0_);
      for (int32_t x = c.x0; x <= c.x1; ++x) {
        uint32_t& head = cellHead_[row + static_cast<uint32_t>(x)];
        const uint32_t proxyFlags = i << 2 | uint32_t{x == c.x0} << 1 | uint32_t{y == c.y0};
        gridEntries_.push_back(GridEntry{proxyFlags, head});
        head = static_cast<uint32_t>(gridEntries_.size() - 1);
      }
    }
  }
}

void TriggerWorld::FindGridPairs() {
  const uint32_t planeCells = static_cast<uint32_t>(gridWidth_ * gridHeight_);
  const int32_t gridX1 = gridX0_ + gridWidth_ - 1;
  const int32_t gridY1 = gridY0_ + gridHeight_ - 1;
  for (uint32_t pi = 0; pi < proxies_.size(); ++pi) {
    const Proxy& p = proxies_[pi];
    if (p.large || queries_[p.layer] == 0) continue;
    // Cells outside the grid hold nothing.
    const GridCells c = GridCellsOf(p);
    const int32_t x0 = std::max(c.x0, gridX0_), x1 = std::min(c.x1, gridX1);
    const int32_t y0 = std::max(c.y0, gridY0_), y1 = std::min(c.y1, gridY1);
    if (x0 > x1 || y0 > y1) continue;
    uint32_t partners = queries_[p.layer];
    while (partners != 0) {
      const auto layer = static_cast<uint8_t>(std::countr_zero(partners));
      partners &= partners - 1;
      if (plane_[layer] == 0) continue;
      const uint32_t base = (plane_[layer] - 1) * planeCells;
      for (int32_t y = y0; y <= y1; ++y) {
        const uint32_t row = base + static_cast<uint32_t>((y - gridY0_) * gridWidth_ - gridX0_);
        // Colliders share several cells; the pair belongs to the cell of their overlap's lower corner,
        // max(c.x0, q's x0) by max(c.y0, q's y0): the lowest column and row of one of the two.
        const uint32_t needRow = y != c.y0 ? 1u : 0u;
        for (int32_t x = x0; x <= x1; ++x) {
          const uint32_t need = (x != c.x0 ? 2u : 0u) | needRow;
          for (uint32_t e = cellHead_[row + static_cast<uint32_t>(x)]; e != kNoEntry;) {
            const GridEntry& entry = gridEntries_[e];
            e = entry.next;
            const uint32_t qi = entry.proxyFlags >> 2;
            if ((entry.proxyFlags & need) != need) continue;
            if (layer == p.layer && qi <= pi) continue;  // within a layer, each pair once
            TestPair(pi, qi);
          }
        }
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
      TestPair(l, j);
    }
  }
}

void TriggerWorld::SortFound() {
  // Proxies are in key order, so sorting by proxy indexes sorts by keys: a counting sort on the first
  // index, then each (short) run by the second.
  const auto count = static_cast<uint32_t>(proxies_.size());
  foundStart_.assign(count + 1, 0);
  for (const Found& f : found_) ++foundStart_[f.a + 1];
  for (uint32_t i = 0; i < count; ++i) foundStart_[i + 1] += foundStart_[i];
  foundSorted_.resize(found_.size());
  for (const Found& f : found_) foundSorted_[foundStart_[f.a]++] = f;
  auto bySecond = [](const Found& x, const Found& y) { return x.b < y.b; };
  for (size_t begin = 0; begin < foundSorted_.size();) {
    size_t end = begin + 1;
    while (end < foundSorted_.size() && foundSorted_[end].a == foundSorted_[begin].a) ++end;
    if (end - begin > 1) std::sort(foundSorted_.begin() + static_cast<std::ptrdiff_t>(begin),
                                   foundSorted_.begin() + static_cast<std::ptrdiff_t>(end), bySecond);
    begin = end;
  }
  KeepFound(foundSorted_);
}

void TriggerWorld::KeepFound(const std::vector<Found>& sorted) {
  current_.clear();
  for (const Found& f : sorted) {
    const Proxy& p = proxies_[f.a];
    const Proxy& q = proxies_[f.b];
    current_.push_back(Pair{p.key, q.key, p.collider, q.collider, false});
  }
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
