#pragma once
#include <memory>
#include <vector>

#include "ads/ad_types.h"

class AdBase;

// One ad request: offered to the adapters of one list in order until one serves it, then
// reported exactly once, one frame after the outcome is fixed.
class AdTask : public std::enable_shared_from_this<AdTask> {
 public:
  using List = std::vector<std::shared_ptr<AdBase>>;
  AdTask(::AdType type, const List& list, ::AdCallback callback);

  std::shared_ptr<AdBase> Current;
  ::AdType AdType;
  ::AdPlacement Placement = ::AdPlacement::ReviveReward;
  ::AdCallback Callback;
  const List& AdList;  // the facade's own list, not a copy
  int CurrentAdIdx = -1;

  bool IsFinished() const { return isFinished_; }

  // Hands the request to the next adapter, one frame later.
  void ReqNextAd();
  void OnAdCompletedSuccess();
  void OnAdCompletedSuccess(bool isRewarded);

 private:
  void OnFinished(bool isReqSucc, bool isRewarded);
  friend struct AdTaskRoutines;
  bool isFinished_ = false;
};
