#pragma once

// Plugs the gameplay controller and the player profile into the layers below, which ask
// through seams of their own: the board's pieces (invalid colours, the board in play, the
// level won), the vibration setting and the ad pacing's level. Called where the scene is
// built and by test fixtures; calling it again is harmless.
void RegisterGame();
