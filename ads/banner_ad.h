#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

// Puts a banner on screen at start when ads are switched on, retrying every half second
// while no network serves one.
class BannerAd : public engine::Component {
 public:
  static inline engine::Ptr<BannerAd> Instance;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Require();
  void Callback(bool succ, bool reward);
  bool duplicate_ = false;
};
