#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vec.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

// Level numbers and the level's progress bar, with the result line of the fail and success
// popups. Stateless: every call rewrites the labels from the values given or the
// controller's.
class ProgressUI : public engine::Component {
 public:
  engine::Ptr<engine::Text> CurrLevelNum1;
  engine::Ptr<engine::Text> CurrLevelNum2;
  engine::Ptr<engine::Text> NextLevelNum1;
  engine::Ptr<engine::Text> NextLevelNum2;
  engine::Ptr<engine::Image> ProgressBar;
  engine::Vec2 ProgressBarRange{0, 1};  // fill at progress 0 (x) and at progress 1 (y)
  engine::Ptr<engine::Text> CompletedText;
  engine::Ptr<engine::Text> CleardText;

  void SetLevel(int lv);
  void SetProgresss(float p);
  void RefreshResultUI(bool succ);
};
