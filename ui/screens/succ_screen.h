#pragma once
#include "engine/core/object.h"
#include "ui/ui_screen.h"

namespace engine {
class Text;
class GameObject;
}  // namespace engine

// The popup of a won level: the level passed, the score with the best score or a record
// badge, the result effect, and the way on to the next level (an interstitial may come
// first).
class SuccScreen : public UISingletonScreen<SuccScreen> {
 public:
  engine::Ptr<engine::Text> LevelText;
  engine::Ptr<engine::Text> ScoreText;
  engine::Ptr<engine::Text> BestScoreText;
  engine::Ptr<engine::GameObject> NewRecord;
  engine::Ptr<engine::GameObject> m_fx;  // the result effect, owned by the screen

  void RefreshScore();
  void ClickNextLevel();

 protected:
  void Start() override;
  void OnDestroy() override;
};
