/*
 * Walks one ad request through its adapter list and reports the outcome. ReqNextAd starts a
 * coroutine that advances the index and calls the matching Show method; the adapter later answers
 * with ReqNextAd to pass or OnAdCompletedSuccess to finish. Both endings meet in OnFinished, which
 * starts the coroutine that runs the callback. The coroutines run on the Ads component, so nothing
 * advances or reports without an Ads instance.
 */
#include "ads/ad_task.h"

#include <exception>
#include <string>

#include "ads/ad_base.h"
#include "ads/ads.h"
#include "engine/core/routine.h"
#include "engine/log/log.h"

struct AdTaskRoutines {
  // Takes the task by value, so the coroutine frame keeps it alive across the wait.
  static engine::Routine ReqNextAdCo(std::shared_ptr<AdTask> task) {
    co_await engine::WaitFrame{};
    ++task->CurrentAdIdx;
    // With three adapters the index runs from -1 through 0, 1 and 2; at 3 the list is used up and
    // the request fails.
    if (task->CurrentAdIdx < static_cast<int>(task->AdList.size())) {
      task->Current = task->AdList[static_cast<size_t>(task->CurrentAdIdx)];
      switch (task->AdType) {
        case AdType::Banner:
          task->Current->ShowBanner(task);
          break;
        case AdType::Interstitial:
          task->Current->ShowInterstitial(task);
          break;
        case AdType::RewardedVideo:
          task->Current->ShowRewardedVideo(task);
          break;
        default:
          task->OnFinished(false, false);
          co_return;
      }
      co_await engine::WaitFrame{};
      co_return;
    }
    task->OnFinished(false, false);
  }

  static engine::Routine CallbackCo(std::shared_ptr<AdTask> task, bool isReqSucc, bool isRewarded) {
    co_await engine::WaitFrame{};
    // The task leaves the facade's open list before the callback runs, so a callback that throws
    // cannot leave it there.
    if (Ads* ads = Ads::Instance) ads->OnTaskCompleted(task);
    try {
      // An empty callback is treated like one that throws: a warning is logged and the routine
      // goes on.
      if (!task->Callback) throw std::bad_function_call();
      task->Callback(isReqSucc, isRewarded);
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("AdTask callback failed: ") + e.what());
    } catch (...) {
      engine::Log::Warning("AdTask callback failed: unknown error");
    }
    co_await engine::WaitFrame{};
  }
};

AdTask::AdTask(::AdType type, const List& list, ::AdCallback callback)
    : AdType(type), Callback(std::move(callback)), AdList(list) {}

// Needs a task owned by a shared_ptr, because shared_from_this throws otherwise.
void AdTask::ReqNextAd() {
  if (Ads* ads = Ads::Instance) ads->StartRoutine(AdTaskRoutines::ReqNextAdCo(shared_from_this()));
}

void AdTask::OnAdCompletedSuccess() {
  OnFinished(true, false);
}
void AdTask::OnAdCompletedSuccess(bool isRewarded) {
  OnFinished(true, isRewarded);
}

void AdTask::OnFinished(bool isReqSucc, bool isRewarded) {
  // The adapter may keep this task as its last one; a finished task need not keep the
  // adapter (the pair would keep each other alive).
  Current.reset();
  // An adapter may report more than once, for example a reward and then the close; the first
  // outcome wins and later ones are dropped.
  if (isFinished_) return;
  isFinished_ = true;
  if (Ads* ads = Ads::Instance)
    ads->StartRoutine(AdTaskRoutines::CallbackCo(shared_from_this(), isReqSucc, isRewarded));
}
