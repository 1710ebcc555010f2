#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/OrderedIndex.hpp"
#include "platform/Physics.hpp"

namespace eng {

// Engine-internal: the trigger pass. Each fixed step it places the in-play colliders at their world
// transforms, finds the overlapping pairs of interacting layers (every pair tested for a few colliders,
// else through a uniform grid), and turns
// the change from the last step's pairs into enter / stay / exit events in a stable order (pairs sorted
// by the creation serials of their colliders' objects). The scene delivers the events.
class TriggerWorld {
 public:
  enum class EventKind : uint8_t { Enter, Stay, Exit };
  struct Event {
    EventKind kind;
    Collider* a;
    Collider* b;
    uint32_t pair;  // index into the kept pairs (enter and stay), for MarkHeard
  };

  void SetLayersInteract(Layer a, Layer b, bool interact);

  // Finds this step's pairs and fills Events(). Colliders of objects pending destruction take no part.
  void Step(const std::vector<OrderedIndex<Collider>::Entry>& colliders);
  const std::vector<Event>& Events() const { return events_; }
  // An enter that reached both sides keeps its pair; ForgetUnheard drops the rest after the
  // callbacks, so that no side later hears an exit for an enter it never heard.
  void MarkHeard(uint32_t pair) { pairs_[pair].heard = true; }
  bool Heard(uint32_t pair) const { return pairs_[pair].heard; }
  void ForgetUnheard();
  // Drops the pairs that involve an object pending destruction; their exits become Events().
  void TakeExitsOfDestroyed();

 private:
  struct Key {
    uint64_t serial;
    uint32_t epoch;
    uint32_t index;
    friend auto operator<=>(const Key&, const Key&) = default;
  };
  // What the pair tests read first comes first: two circles are told apart by the first 20 bytes.
  struct Proxy {
    // Left unset: BuildProxies writes every field, and the room it makes each step is not zeroed first.
    Proxy() {}  // NOLINT(modernize-use-equals-default): = default would zero them in resize()
    float cx, cy;                  // world centre
    float halfX, halfY;            // box: world half extents; circle: radius in halfX
    Collider::Shape shape;
    uint8_t layer;
    bool large;  // too big for the grid: tested against every proxy
    float minX, minY, maxX, maxY;  // world bounding box
    float axisX, axisY;            // box: its local x axis in the world (cos, sin of its rotation)
    int32_t cellX0, cellY0;        // cells covered (before merging): lower corner...
    int32_t cellX1, cellY1;        // ...and upper corner
    Key key;
    Collider* collider;
  };
  // The cells some colliders cover, from a lower corner to an upper one (empty at first).
  struct CellRange {
    int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
    void Cover(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
      x0 = std::min(x0, ax);
      y0 = std::min(y0, ay);
      x1 = std::max(x1, bx);
      y1 = std::max(y1, by);
    }
  };
  struct Pair {
    Key a, b;
    Collider* ca;
    Collider* cb;
    bool heard;
  };
  static constexpr uint32_t kNoEntry = UINT32_MAX;
  // A proxy in a cell: proxy << 2 | in its lowest column << 1 | in its lowest row, and the cell's
  // entry before it (or kNoEntry).
  struct GridEntry {
    uint32_t proxyFlags;
    uint32_t next;
  };
  // An overlap found this step, as indexes into proxies_ (a < b; proxies are in key order).
  struct Found {
    uint32_t a, b;
  };

  template <bool kPlace>
  void BuildProxies(const std::vector<OrderedIndex<Collider>::Entry>& colliders);
  void FindAllPairs();
  void ChooseCellSize();
  void ClearCells();
  void PlaceInCells(Proxy& p, uint32_t index, CellRange& bounds);
  void PlaceAllInCells();
  void ChooseQueryingSides();
  void ChooseGrid();
  void FillGrid();
  void FindGridPairs();
  void FindLargePairs();
  void TestPair(uint32_t p, uint32_t q);
  static bool BoxReaches(const Proxy& p, const Proxy& q);
  void SortFound();
  void KeepFound(const std::vector<Found>& sorted);
  void DiffWithLastStep();
  int32_t CellOf(float coordinate) const;
  // A gridded proxy's cells in the grid, after merging 2^coarsen_ cells a side (read where used: a
  // pass over the proxies to merge them costs more).
  struct GridCells {
    int32_t x0, y0, x1, y1;
  };
  GridCells GridCellsOf(const Proxy& p) const {
    return {p.cellX0 >> coarsen_, p.cellY0 >> coarsen_, p.cellX1 >> coarsen_, p.cellY1 >> coarsen_};
  }
  bool Interact(uint8_t a, uint8_t b) const { return (mask_[a] >> b) & 1u; }

  static constexpr int kLayers = static_cast<int>(Layer::Count);
  uint8_t mask_[kLayers] = {};     // bit j of row i: layers i and j interact
  uint8_t queries_[kLayers] = {};  // bit j of row i: this step, layer i's colliders look up layer j's
  uint8_t queried_ = 0;            // layers that some layer looks up: only these fill the grid
  uint32_t layerEntries_[kLayers] = {};  // this step's cells covered by each layer (large ones aside)
  CellRange cellBounds_;                 // ...and by all of them
  // The grid: planes_ planes (plane_[layer] - 1 for a looked-up layer, 0 for the others) of
  // gridWidth_ × gridHeight_ cells from (gridX0_, gridY0_), after merging 2^coarsen_ cells a side.
  uint8_t plane_[kLayers] = {};
  uint32_t planes_ = 0;
  int coarsen_ = 0;
  int32_t gridX0_ = 0, gridY0_ = 0, gridWidth_ = 0, gridHeight_ = 0;
  float invCell_ = 1;
  size_t cellSizedFor_ = 0;  // the number of colliders the cell size was chosen for...
  int stepsOnCellSize_ = 0;  // ...and the steps since
  // Reused from step to step: no allocation once they have grown.
  std::vector<Proxy> proxies_;
  std::vector<float> sizes_;
  std::vector<uint32_t> cellHead_;       // each cell's latest entry, or kNoEntry
  std::vector<GridEntry> gridEntries_;
  std::vector<uint32_t> large_;
  std::vector<Found> found_;
  std::vector<Found> foundSorted_;
  std::vector<uint32_t> foundStart_;
  std::vector<Pair> current_;
  std::vector<Pair> pairs_;  // the pairs kept from the last step, sorted
  std::vector<Event> events_;
};

}  // namespace eng
