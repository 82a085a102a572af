#pragma once
#include <memory>
#include <string>

#include "engine/math/color.h"

namespace engine {

// Surface look. Renderers share a material until someone asks for their own copy.
// Materials live in shared pointers; tweens use weak_from_this to notice a freed one.
class Material : public std::enable_shared_from_this<Material> {
 public:
  std::string name;
  Color color = Color::White();
  Color emission = Color::Black();  // added light; "ColorEmission/..." materials set it
  std::string texture;              // asset path of a picture, empty for none
  int renderQueue = 2000;           // draw order: lower first (2000 opaque, 3000 transparent)
  bool transparent = false;
  // Light worked out at the vertices instead of at every pixel: for large, finely
  // tessellated surfaces (the ground), where per-pixel lighting is most of a frame's cost
  // on a CPU renderer and gives the same picture.
  bool perVertexLighting = false;

  // Drawn with the opaque pieces (depth written, no blending) rather than with the
  // see-through ones after them.
  bool IsOpaque() const { return !transparent && renderQueue < 2500 && color.a >= 0.999f; }

  std::shared_ptr<Material> Copy() const { return std::make_shared<Material>(*this); }
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace engine
