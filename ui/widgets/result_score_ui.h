#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Text;
class GameObject;
}  // namespace engine

// The score of the attempt with the best score or a new-record badge.
class ResultScoreUI : public engine::Component {
 public:
  engine::Ptr<engine::Text> ScoreText;
  engine::Ptr<engine::GameObject> NewRecord;
  engine::Ptr<engine::Text> BestScoreText;

  void Refresh();
};
