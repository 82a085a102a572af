/*
 * Keeps a queue of delayed callbacks, one full-screen playback, one banner strip and a log of
 * calls. The networks queue their load outcomes through Post and hand a filled-in Playback to
 * Play. On the Input phase Tick runs what is due, counts the playback down and closes it as the
 * viewer setting asks. The presenter is optional, and the state here changes the same way without
 * one.
 */
#include "ads/sdk/ad_simulator.h"

#include <algorithm>

#include "engine/log/log.h"

namespace sdk {

AdSimulator& AdSimulator::Get() {
  return engine::World::Current().Get<AdSimulator>();
}

AdSimulator::AdSimulator() = default;
AdSimulator::~AdSimulator() = default;

double AdSimulator::Now() const {
  return engine::World::HasCurrent() ? engine::World::Current().time().unscaledTime : 0;
}

void AdSimulator::Post(std::function<void()> fn, double delaySeconds) {
  // A negative delay counts as 0, and seq_ settles the order of entries with equal due times.
  pending_.push_back({Now() + std::max(0.0, delaySeconds), ++seq_, std::move(fn)});
}

Playback AdSimulator::FullScreen(const std::string& network, AdFormat format) const {
  Playback p;
  p.network = network;
  p.format = format;
  p.seconds =
      format == AdFormat::Rewarded ? behaviour_.rewardedSeconds : behaviour_.interstitialSeconds;
  return p;
}

bool AdSimulator::Play(Playback p) {
  if (playing_) return false;
  p.startedAt = Now();
  p.countdownDone = false;
  playing_ = std::move(p);
  closeAtNextFrame_ = behaviour_.viewer == Viewer::Close;
  engine::Log::Info(std::string("[sim-ads] ") + playing_->network + " " +
                    FormatName(playing_->format) + " shown");
  if (presenter_) presenter_->ShowFullScreen(*playing_);
  return true;
}

void AdSimulator::Close() {
  if (!playing_) return;
  // The playback is moved out and the state cleared before onClose runs, so that callback may
  // start another ad through Play. Hiding first keeps the new ad's overlay up.
  Playback p = std::move(*playing_);
  playing_.reset();
  closeAtNextFrame_ = false;
  engine::Log::Info(std::string("[sim-ads] ") + p.network + " " + FormatName(p.format) +
                    (p.countdownDone ? " closed" : " closed early"));
  if (presenter_) presenter_->HideFullScreen();
  if (p.onClose) p.onClose(p.countdownDone);
}

float AdSimulator::DeviceScale() {
  const float width = engine::World::HasCurrent()
                          ? static_cast<float>(engine::World::Current().device().screenWidth)
                          : 1080.0f;
  // 720 pixels give 2, while 320 pixels would give 0.89 and are raised to 1.
  return std::max(1.0f, width / 360.0f);
}

void AdSimulator::ShowBannerStrip(const std::string& network, float heightPixels) {
  banner_ = network;
  bannerHeight_ = heightPixels;
  engine::Log::Info("[sim-ads] " + network + " banner shown");
  if (presenter_) presenter_->ShowBanner(network, heightPixels);
}

void AdSimulator::HideBannerStrip() {
  if (banner_.empty()) return;
  banner_.clear();
  if (presenter_) presenter_->HideBanner();
}

void AdSimulator::Note(const std::string& network, const std::string& call) {
  SdkCall c;
  c.network = network;
  c.call = call;
  if (engine::World::HasCurrent()) {
    c.frame = engine::World::Current().time().frameCount;
    c.time = engine::World::Current().time().time;
  }
  calls_.push_back(std::move(c));
}

std::vector<SdkCall> AdSimulator::TakeCallsSinceMark() {
  std::vector<SdkCall> out(calls_.begin() + static_cast<std::ptrdiff_t>(callsMark_), calls_.end());
  // With 5 calls logged and the mark at 3, the last 2 are returned and the mark moves to 5; calls_
  // itself keeps them all.
  callsMark_ = calls_.size();
  return out;
}

void AdSimulator::SetPresenter(std::unique_ptr<AdPresenter> presenter) {
  presenter_ = std::move(presenter);
  if (!presenter_) return;
  // A presenter attached late is brought up to date with what is already showing.
  if (playing_) presenter_->ShowFullScreen(*playing_);
  if (!banner_.empty()) presenter_->ShowBanner(banner_, bannerHeight_);
}

void AdSimulator::Tick() {
  double now = Now();
  // Due notifications, oldest first; ones posted while running wait for a later frame.
  std::vector<Pending> due;
  // Due entries leave pending_ before any of them runs, because a callback may call Post and grow
  // the vector being walked.
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->due <= now) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (Pending& p : due)
    if (p.fn) p.fn();

  if (!playing_) return;
  if (closeAtNextFrame_) {
    Close();
    return;
  }
  // A 15 second ad started at 100 has 2.5 left at 112.5. At 115 it reaches 0 and onCountdownEnd
  // runs, once, as countdownDone stays set.
  float left = playing_->seconds - static_cast<float>(now - playing_->startedAt);
  if (presenter_) presenter_->SetCountdown(std::max(0.0f, left));
  if (left <= 0 && !playing_->countdownDone) {
    playing_->countdownDone = true;
    if (playing_->onCountdownEnd) playing_->onCountdownEnd();
    // "finish" closes on the frame after the end, like a viewer tapping close.
    if (playing_ && behaviour_.viewer == Viewer::Finish) closeAtNextFrame_ = true;
  }
}

void AdSimulator::OnPhase(engine::FramePhase phase) {
  if (phase == engine::FramePhase::Input) Tick();
}

}  // namespace sdk
