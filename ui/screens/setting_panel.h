#pragma once

namespace engine {
class Animator;
}

// The open and close logic the main screen and the stand-alone settings menu share. The
// panel is closed or closing when `close` is set; `animing` locks it against clicks until
// the running animation reports its end.
namespace setting_panel {

inline constexpr const char* kOpen = "Open";
inline constexpr const char* kClose = "Close";

// Shut at once (the last frame of "Close") and unlocked.
void Close(engine::Animator* anim, bool& close, bool& animing);
// Toggles open and shut; ignored while an animation runs.
void Click(engine::Animator* anim, bool& close, bool& animing);

}  // namespace setting_panel
