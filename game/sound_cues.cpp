#include "game/sound_cues.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/game.h"
#include "game/game_play.h"
#include "game/user.h"
#include "rope/pin.h"
#include "rope/rope3d.h"
#include "rope/rope_socket.h"
#include "rope/stage.h"
#include "ui/screens/fail_screen.h"
#include "ui/screens/main_screen.h"
#include "ui/screens/paused_screen.h"
#include "ui/screens/succ_screen.h"
#include "ui/skin_manager.h"
#include "ui/ui_manager.h"

namespace {

bool Owns(const Rope3D& rope, const Pin* pin) {
  if (!rope.StartHole) return false;
  const auto& pins = rope.StartHole->Pins;
  return std::any_of(pins.begin(), pins.end(), [&](const auto& p) { return p.get() == pin; });
}

// How many different pins of its own hole the rope winds.
int OwnPinsWound(const Rope3D& rope, const std::vector<const Pin*>& wound) {
  std::vector<const Pin*> own;
  for (const Pin* p : wound)
    if (Owns(rope, p) && std::find(own.begin(), own.end(), p) == own.end()) own.push_back(p);
  return static_cast<int>(own.size());
}

}  // namespace

float SoundCues::WindPitch(int ownPins) {
  // C D E G A, then on up an octave; past the table the top note stays.
  static constexpr int kSteps[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21, 24};
  constexpr int kLast = static_cast<int>(std::size(kSteps)) - 1;
  const int step = kSteps[std::clamp(ownPins - 1, 0, kLast)];
  return std::exp2(static_cast<float>(step) / 12.0f);
}

void SoundCues::Awake() {
  // A second scene's controller destroys its own object at once; its cues stay quiet.
  GamePlay* play = GetComponent<GamePlay>();
  live_ = play && play == GamePlay::Instance.get();
  if (!live_) return;
  clickListener_ = world().Get<engine::ButtonClicks>().onClick.AddListener(
      [](engine::Button&) { engine::Audio::PlayOneShot(sound::kTap); });
  skin_ = GGame::Game::SkinManager().CurrentSkinId.Value();
  skinHandler_ = GGame::Game::SkinManager().CurrentSkinId.AddChangedHandler([this](int id) {
    if (id != skin_) engine::Audio::PlayOneShot(sound::kSkin);
    skin_ = id;
  });
  coins_ = GGame::Game::User().Coins.Value();
  coinHandler_ = GGame::Game::User().Coins.AddChangedHandler([this](int coins) {
    if (coins != coins_) engine::Audio::PlayOneShot(sound::kCoin);
    coins_ = coins;
  });
}

void SoundCues::OnDestroy() {
  if (!live_) return;
  world().Get<engine::ButtonClicks>().onClick.RemoveListener(clickListener_);
  GGame::Game::SkinManager().CurrentSkinId.RemoveChangedHandler(skinHandler_);
  GGame::Game::User().Coins.RemoveChangedHandler(coinHandler_);
}

SoundCues::Seen SoundCues::Look(Rope3D* rope) {
  Seen s;
  s.rope = rope;
  for (const PinRoll& w : rope->PinRolls) s.wound.push_back(w.Pin.get());
  s.bad = !rope->IsVaild() || rope->HasObstacle() || rope->IsCrossOtherRope;
  // Home as the level-won test and the progress bar count it.
  s.home = rope->IsComplete() && rope->IsVaild() && !rope->HasObstacle();
  s.open = rope->StartHole && rope->StartHole->Socket && rope->StartHole->Socket->IsShow();
  s.ready = rope->CheckComplete() && !s.bad;
  return s;
}

void SoundCues::LateUpdate() {
  if (!live_) return;
  GamePlay* play = GamePlay::Instance;
  if (!play) return;
  windPitch_ = unwindPitch_ = 0;
  wrong_ = near_ = false;
  // The main screen's loop while it shows (play may go on under it), else the board's.
  UIManager* ui = UIManager::Instance;
  const bool hall = ui && ui->MainScreen && ui->MainScreen->gameObject()->activeInHierarchy();
  engine::Audio::SetMusic(hall ? sound::kHallMusic : sound::kBoardMusic);
  // A tap anywhere closes these two: heard as a button's tap, or the tap seems to miss.
  PausedScreen* paused = PausedScreen::Instance;
  if (paused && paused->gameObject()->destroyPending()) paused = nullptr;
  if ((paused_ && !paused) || (hall_ && !hall)) engine::Audio::PlayOneShot(sound::kTap);
  paused_ = paused;
  hall_ = hall;

  // A knob let go by a pause or the result is no drop: only the player's own release is judged.
  const HeldRopeWatch::Change grip = held_.Look(*play);
  Rope3D* dropped = grip.released;
  if (grip.picked) engine::Audio::PlayOneShot(sound::kPick);

  Stage* stage = play->Stage;
  if (stage != stage_.get()) {
    // A new board (or none): what it shows now is where it starts, not a change.
    Watch(stage);
  } else {
    for (Seen& s : ropes_)
      if (s.rope) Compare(s, s.rope.get() == dropped);
  }
  if (windPitch_ > 0) engine::Audio::PlayOneShot(sound::kWind, 1, windPitch_);
  if (unwindPitch_ > 0) engine::Audio::PlayOneShot(sound::kUnwind, 1, unwindPitch_);
  if (wrong_) engine::Audio::PlayOneShot(sound::kWrong);
  if (near_) engine::Audio::PlayOneShot(sound::kNear);

  // The result sounds come with their popups, as the player sees the outcome.
  if (SuccScreen* s = SuccScreen::Instance; s && s != succ_.get())
    engine::Audio::PlayOneShot(sound::kWin);
  succ_ = SuccScreen::Instance;
  if (FailScreen* f = FailScreen::Instance; f && f != fail_.get())
    engine::Audio::PlayOneShot(sound::kLose);
  fail_ = FailScreen::Instance;
}

void SoundCues::Watch(Stage* stage) {
  stage_ = stage;
  ropes_.clear();
  if (!stage) return;
  for (const auto& h : stage->Holes)
    if (h && h->Rope) ropes_.push_back(Look(h->Rope));
}

void SoundCues::Compare(Seen& seen, bool released) {
  Rope3D& rope = *seen.rope;
  Seen now = Look(&rope);
  // Windings are a stack from the hole out: past the part both frames share, the old
  // frame's pins were let go and the new frame's were wound.
  size_t shared = 0;
  while (shared < seen.wound.size() && shared < now.wound.size() &&
         seen.wound[shared] == now.wound[shared])
    ++shared;
  const int ownNow = OwnPinsWound(rope, now.wound);
  bool foreign = false;
  bool own = false;
  for (size_t i = shared; i < now.wound.size(); ++i)
    (Owns(rope, now.wound[i]) ? own : foreign) = true;
  if (own) windPitch_ = std::max(windPitch_, WindPitch(ownNow));
  if (shared < seen.wound.size()) unwindPitch_ = std::max(unwindPitch_, WindPitch(ownNow + 1));
  // Turning invalid is heard once, as it shows; so is every foreign pin wound.
  if (foreign || (now.bad && !seen.bad)) wrong_ = true;
  // The socket opens as the knob comes near; heard when a drop there would go home.
  if (now.open && !seen.open && now.ready) near_ = true;
  if (now.home && !seen.home) engine::Audio::PlayOneShot(sound::kHome);
  // Let go at its own socket without coming home: not yet.
  if (released && !now.home && rope.StartHole && rope.StartHole->Socket &&
      rope.StartHole->Socket->IsShow())
    wrong_ = true;
  seen = std::move(now);
}
