#pragma once

namespace platform {

// Sends ALSA's own messages (a machine without a sound card makes it print a dozen lines
// while SDL looks for an output) to the game's log at debug level instead of stderr. SDL
// loads the same libasound, so the handler set here is the one it reports through. Does
// nothing in the browser.
void RouteAlsaMessagesToLog();

}  // namespace platform
