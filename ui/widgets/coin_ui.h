#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/attr_value.h"

namespace engine {
class ClipPlayer;
class Text;
}  // namespace engine

// The coin counter: shows the player's coins and follows every change while it exists.
class CoinUI : public engine::Component {
 public:
  engine::Ptr<engine::ClipPlayer> Icon;
  engine::Ptr<engine::ClipPlayer> Num;
  engine::Ptr<engine::Text> CoinNum;

  void PlayIconAnim();
  void StopIconAnim();
  void PlayNumAnim();
  void StopNumAnim();
  void SetNum(int num);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  GGame::AttrHandlerId subscription_{};
};
