#include "platform/text_sizing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/text_cache.h"

namespace platform {

TextSizing SizeText(const engine::Text& text) {
  TextSizing s;
  s.rect = text.rectTransform()->WorldRect();
  engine::Canvas* canvas = text.rectTransform()->rootCanvas();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  // The glyphs follow the text's own scale and its parents' (a scaled row, a pop), as its
  // rectangle does: at the canvas scale alone they would outgrow a scaled-down rectangle and
  // wrap inside it.
  const float own = text.rectTransform()->rect().height * scale;
  const float local = own > 0 && s.rect.height > 0 ? s.rect.height / own : 1.0f;
  s.pixelSize = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale * local));
  s.wrapWidth = std::max(0, static_cast<int>(std::floor(s.rect.width)));
  return s;
}

void PrepareCanvasTexts(engine::World& world, TextCache& cache) {
  // A list of its own: the renderer's kept one is a service of the world, which this may
  // not add to from another thread.
  for (engine::Graphic* g : engine::CollectGraphicsInDrawOrder(world)) {
    auto* text = g->As<engine::Text>();
    // The renderer leaves out what is (all but) transparent; a button's tint is not known
    // yet, and a text it hides is only prepared for nothing.
    if (!text || text->text.empty() || !text->rectTransform() || text->EffectiveColor().a <= 0.002f)
      continue;
    const TextSizing s = SizeText(*text);
    cache.Prepare(text->text, s.pixelSize, text->bold, text->font, s.wrapWidth);
  }
}

}  // namespace platform
