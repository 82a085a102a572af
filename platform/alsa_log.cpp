/*
 * Turns each message reported by ALSA's library into one line of source place, text and error, and
 * hands it to the debug log.
 */
#include "platform/alsa_log.h"

#ifndef __EMSCRIPTEN__
#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/log/log.h"
#endif

namespace platform {

#ifndef __EMSCRIPTEN__
namespace {

void ToLog(const char* file, int line, const char* function, int err, const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  // A message over 511 characters is cut there, still null-terminated.
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  std::string where = std::string(file ? file : "?") + ":" + std::to_string(line);
  if (function) where += " " + std::string(function);
  std::string message = "ALSA: " + where + ": " + text;
  // An err of 0 means no error code came with the message.
  if (err) message += std::string(" (") + snd_strerror(err) + ")";
  engine::Log::Debug(message);
}

}  // namespace
#endif

void RouteAlsaMessagesToLog() {
#ifndef __EMSCRIPTEN__
  snd_lib_error_set_handler(&ToLog);
#endif
}

}  // namespace platform
