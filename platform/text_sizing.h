#pragma once
#include "engine/core/device.h"

namespace engine {
class Text;
class World;
}  // namespace engine

namespace platform {

class TextCache;

// How a canvas text is drawn: its rectangle in screen pixels, the glyphs' pixel size (0 or
// less: too small to draw) and the width its lines wrap at (0: no wrapping).
struct TextSizing {
  engine::Rect rect;
  int pixelSize = 0;
  int wrapWidth = 0;
};
TextSizing SizeText(const engine::Text& text);

// Prepares in `cache` the glyphs of every text the canvas shows now, sized as the renderer
// will draw them, so that a frame drawn with the world as it stands finds them ready. Reads
// the world only.
void PrepareCanvasTexts(engine::World& world, TextCache& cache);

}  // namespace platform
