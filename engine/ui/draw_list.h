#pragma once
#include <vector>

namespace engine {

class Graphic;
class World;

// Every graphic the front end draws, in drawing order: canvases by sortingOrder (ties in
// hierarchy order), inside a canvas depth first in child order, so later siblings and
// children come after (on top of) earlier ones. Inactive objects, disabled graphics and
// disabled canvases are left out.
std::vector<Graphic*> CollectGraphicsInDrawOrder(World& world);

// The same list, kept: rebuilt only when the hierarchy changed (objects, components, their
// order, activity or enabling; GameObject::HierarchyEpoch) or a canvas's sorting did. Valid
// until the next call or the next change of the hierarchy.
const std::vector<Graphic*>& GraphicsInDrawOrder(World& world);

}  // namespace engine
