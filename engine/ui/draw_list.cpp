#include "engine/ui/draw_list.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {
struct Batch {
  int order = 0;
  std::vector<Graphic*> graphics;
};

struct Collector {
  std::vector<Batch> batches;

  // `batch` is -1 outside any canvas.
  void Visit(GameObject* o, int batch) {
    if (!o->activeSelf()) return;
    if (Canvas* c = o->GetComponent<Canvas>()) {
      if (!c->enabled()) return;
      if (batch < 0 || c->overrideSorting) {
        batches.push_back({c->sortingOrder, {}});
        batch = static_cast<int>(batches.size()) - 1;
      }
    }
    if (batch >= 0)
      for (Graphic* g : o->GetComponents<Graphic>())
        if (g->enabled()) batches[static_cast<size_t>(batch)].graphics.push_back(g);
    for (Transform* child : o->transform()->children()) Visit(child->gameObject(), batch);
  }
};
}  // namespace

std::vector<Graphic*> CollectGraphicsInDrawOrder(World& world) {
  Collector col;
  for (GameObject* root : world.roots()) col.Visit(root, -1);
  std::stable_sort(col.batches.begin(), col.batches.end(),
                   [](const Batch& a, const Batch& b) { return a.order < b.order; });
  std::vector<Graphic*> out;
  for (Batch& b : col.batches) out.insert(out.end(), b.graphics.begin(), b.graphics.end());
  return out;
}

}  // namespace engine
