#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vec.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine
class Stage;

// Keeps the board clear of what covers the screen's edges. Along the bottom: the banner strip
// while a banner is up. Along the top: the HUD's bar and buttons, and on a board that brings a
// hint, the card it shows under them (for the whole board, so the board never moves under the
// player when the card fades). The camera on this object frames its view between the two (the
// scene's ground still shows beneath them), as little smaller as the plate's rim needs to clear
// the HUD. A change that comes while a knob is held waits until it is let go. On the main
// camera's object.
class BoardRoom : public engine::Component {
 public:
  // Designer values, set when the scene is composed.
  std::vector<engine::Ptr<engine::RectTransform>> TopPieces;  // the HUD along the top edge
  engine::Ptr<engine::RectTransform> HintCard;
  float Gap = 16;  // canvas units between the lowest of them and the rim

  // The share of the screen's height the top inset needs for the plate's rim to stand below
  // `bandPixels` from the top (0 when it already does), the bottom inset being set.
  static float TopInsetFor(engine::Camera& cam, engine::Vec3 rimLeft, engine::Vec3 rimRight,
                           float bandPixels);

 protected:
  void LateUpdate() override;

 private:
  // The top edge of the current board's rim, its two ends in world space; false without a plate.
  bool RimTop(engine::Vec3* left, engine::Vec3* right);
  // Pixels from the top of the screen down to the lowest HUD piece (and card), plus the gap.
  float TopBand(bool hint) const;

  // What the top inset was last worked out from: the same again gives the same inset.
  struct Inputs {
    int width = 0, height = 0;
    float bottomInset = 0, band = 0, fieldOfView = 0;
    engine::Vec3 camera, left, right;
    bool operator==(const Inputs&) const = default;
  };
  Inputs last_;
  float topInset_ = 0;
  engine::Ptr<Stage> rimOf_;
  bool hasRim_ = false;
  engine::Vec3 rimLeft_, rimRight_;
};
