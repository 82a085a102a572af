/*
 * Lets an adapter override only the formats it serves: a show call left to the base returns false
 * at once, and the task moves on a frame later.
 */
#include "ads/ad_base.h"

bool AdBase::ShowBanner(std::shared_ptr<AdTask> task) {
  task->ReqNextAd();
  return false;
}
bool AdBase::ShowInterstitial(std::shared_ptr<AdTask> task) {
  task->ReqNextAd();
  return false;
}
bool AdBase::ShowRewardedVideo(std::shared_ptr<AdTask> task) {
  task->ReqNextAd();
  return false;
}
bool AdBase::IsRewardedVideoReady(AdPlacement) {
  return false;
}
