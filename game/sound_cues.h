#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/listeners.h"
#include "framework/notification.h"
#include "game/held_rope_watch.h"

class Pin;
class Rope3D;
class Stage;
class SuccScreen;
class FailScreen;
class PausedScreen;

// The game's sound effects, by the names of their files (assets/Sound/<name>.wav, made by
// tools/sound_effects.py).
namespace sound {
inline constexpr const char* kTap = "tap";        // any button
inline constexpr const char* kPick = "pick";      // a knob taken up
inline constexpr const char* kWind = "wind";      // an own pin wound (pitched, see WindPitch)
inline constexpr const char* kUnwind = "unwind";  // a pin let go
inline constexpr const char* kWrong = "wrong";    // a rope turning invalid, a drop not home
inline constexpr const char* kHome = "home";      // a rope home on its socket
inline constexpr const char* kNear = "near";      // the socket opening for a rope ready to go home
inline constexpr const char* kCoin = "coin";      // the coins changing
inline constexpr const char* kWin = "win";        // the success popup
inline constexpr const char* kLose = "lose";      // the fail popup
inline constexpr const char* kSkin = "skin";      // a skin won or taken
// The music loops (assets/Sound/Music/<name>.wav).
inline constexpr const char* kHallMusic = "hall";    // the main screen
inline constexpr const char* kBoardMusic = "board";  // a board in play and its popups
}  // namespace sound

// Plays the sound effects of play. It watches what play already shows rather than being
// called from it, so no rule of the game changes for it: after each frame's updates it
// compares the board with the frame before (a knob taken up, pins wound and let go, a rope
// turning invalid, a socket opening for a rope ready to go home, a rope home, a drop on the
// socket that is not), notices the success and fail popups, a new skin and the coins
// changing, and hears every button click through the world's ButtonClicks, and the taps that
// close the pause popup and the main screen, which are no buttons. It also names
// the music for the screen: the main screen's loop or the board's. Sits on the controller's
// object. At master volume 0 (sound off) no effect is asked for.
class SoundCues : public engine::Component {
 public:
  // The pitch of the wind that brings the rope's own wound pins to `ownPins` (1 for the
  // first): one step up the major pentatonic scale for each, from the sound's own note.
  static float WindPitch(int ownPins);

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  // One rope as the last frame left it.
  struct Seen {
    engine::Ptr<Rope3D> rope;
    std::vector<const Pin*> wound;  // its windings' pins, hole to knob
    bool bad = false;               // foreign pin, obstacle or crossing
    bool home = false;
    bool open = false;   // its socket shown
    bool ready = false;  // every own pin wound, nothing wrong: a drop now goes home
  };
  void Watch(Stage* stage);
  void Compare(Seen& seen, bool released);
  static Seen Look(Rope3D* rope);

  bool live_ = false;  // false on a duplicate controller's object, which is going
  engine::ListenerId clickListener_;
  GGame::HandlerId skinHandler_;
  GGame::HandlerId coinHandler_;
  // The values last heard, so a repeated notification of the same value stays quiet.
  int skin_ = 0;
  int coins_ = 0;
  engine::Ptr<Stage> stage_;
  std::vector<Seen> ropes_;
  HeldRopeWatch held_;
  engine::Ptr<SuccScreen> succ_;
  engine::Ptr<FailScreen> fail_;
  engine::Ptr<PausedScreen> paused_;
  bool hall_ = false;  // the main screen showed at the last frame
  // What this frame asks for, at most once each: one frame's changes on several ropes (a
  // crossing flags both) make one sound.
  float windPitch_ = 0;
  float unwindPitch_ = 0;
  bool wrong_ = false;
  bool near_ = false;
};
