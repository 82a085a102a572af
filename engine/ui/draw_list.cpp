/*
 * Flattens the world's object trees into one list of graphics, back to front. Collector walks each
 * tree depth first and fills batches, Collect sorts the batches by canvas order and joins them,
 * and DrawOrderCache keeps the result together with the data that tells whether it is stale.
 */
#include "engine/ui/draw_list.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {
// Graphics that are sorted as one unit, held in the order they were visited.
struct Batch {
  int order = 0;
  std::vector<Graphic*> graphics;
};

struct Collector {
  std::vector<Batch> batches;
  std::vector<Canvas*>* canvases = nullptr;  // every canvas met, when wanted

  // `batch` is -1 outside any canvas.
  void Visit(GameObject* o, int batch) {
    if (!o->activeSelf()) return;
    if (Canvas* c = o->GetComponent<Canvas>()) {
      if (canvases) canvases->push_back(c);
      if (!c->enabled()) return;
      // A nested canvas without its own sorting adds to the batch it was handed. The batch is
      // passed down as an index because the vector may reallocate as it grows.
      if (batch < 0 || c->overrideSorting) {
        batches.push_back({c->sortingOrder, {}});
        batch = static_cast<int>(batches.size()) - 1;
      }
    }
    // This comes after the canvas check, so graphics on the canvas object itself land in that
    // canvas's batch.
    if (batch >= 0)
      for (Graphic* g : o->GetComponents<Graphic>())
        if (g->enabled()) batches[static_cast<size_t>(batch)].graphics.push_back(g);
    for (Transform* child : o->transform()->children()) Visit(child->gameObject(), batch);
  }
};

std::vector<Graphic*> Collect(World& world, std::vector<Canvas*>* canvases) {
  Collector col;
  col.canvases = canvases;
  for (GameObject* root : world.roots()) col.Visit(root, -1);
  // The sort must be stable to keep ties in visiting order: orders 1, 0, 1 become 0, first 1,
  // second 1.
  std::stable_sort(col.batches.begin(), col.batches.end(),
                   [](const Batch& a, const Batch& b) { return a.order < b.order; });
  std::vector<Graphic*> out;
  for (Batch& b : col.batches) out.insert(out.end(), b.graphics.begin(), b.graphics.end());
  return out;
}

// The kept list and what it was built from. Canvas sorting is plain data, so the canvases
// met are remembered with their sorting and compared at each use.
class DrawOrderCache final : public Service {
 public:
  const std::vector<Graphic*>& Get(World& world) {
    if (!Current()) {
      canvases_.clear();
      list_ = Collect(world, &canvases_);
      sorting_.clear();
      for (const Canvas* c : canvases_) sorting_.push_back({c->sortingOrder, c->overrideSorting});
      epoch_ = GameObject::HierarchyEpoch();
      built_ = true;
    }
    return list_;
  }

 private:
  // The override flag is tracked with the order because it decides whether a nested canvas gets a
  // batch of its own.
  struct Sorting {
    int order;
    bool override;
    bool operator==(const Sorting&) const = default;
  };
  bool Current() const {
    // The epoch is tested before the canvases are read: after a hierarchy change the kept pointers
    // may belong to destroyed canvases.
    if (!built_ || epoch_ != GameObject::HierarchyEpoch()) return false;
    for (size_t i = 0; i < canvases_.size(); ++i)
      if (Sorting{canvases_[i]->sortingOrder, canvases_[i]->overrideSorting} != sorting_[i])
        return false;
    return true;
  }
  bool built_ = false;
  uint64_t epoch_ = 0;
  std::vector<Graphic*> list_;
  std::vector<Canvas*> canvases_;
  std::vector<Sorting> sorting_;
};

}  // namespace

std::vector<Graphic*> CollectGraphicsInDrawOrder(World& world) {
  return Collect(world, nullptr);
}

// The reference is to the cache's own vector, which a rebuild refills; callers that change the
// hierarchy while looping should use the copy from CollectGraphicsInDrawOrder.
const std::vector<Graphic*>& GraphicsInDrawOrder(World& world) {
  return world.Get<DrawOrderCache>().Get(world);
}

}  // namespace engine
