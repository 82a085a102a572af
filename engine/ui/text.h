#pragma once
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

// Where text sits inside its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// A text label; the front end lays out and draws the glyphs.
class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 40;  // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  std::string font;  // font name the front end resolves; empty for its default
};

}  // namespace engine
