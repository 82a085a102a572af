#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// The popup after a won level that offers one skin for a rewarded video. A finished video
// makes the skin current; the cancel button shows after 2 s of game time. Either way the
// screen closes itself and the next level starts. A request that gets no video keeps the
// screen open with the network notice.
class SkinReward : public engine::Component {
 public:
  engine::Ptr<engine::Text> LevelText;
  engine::Ptr<engine::Image> Icon;
  engine::Ptr<engine::GameObject> BtnCancel;
  engine::Ptr<engine::GameObject> NetworkFail;
  int m_skinId = 0;

  // The opener calls this right after UIManager::ShowSkinReward().
  void Setup(int skinId);
  void OnClickUse();
  void OnClickCancel();

  // "Skin/PeopleSkinUI/Skin07" for 7: the id with at least two digits.
  static std::string PicturePath(int skinId);

 protected:
  void Start() override;

 private:
  engine::Routine ShowCancelBtn();
  engine::Routine DoUseDelay();
  engine::Routine DoUseFailDelay();
  void OnUseResult(bool isReqSucc, bool isRewarded);
  void Close();
};
