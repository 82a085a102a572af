#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/texture_cache.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {

// Text drawn with SDL_ttf into textures, one per string, pixel size, font and wrap width,
// kept while it is drawn. Fonts are found through fontconfig, as every desktop program finds
// them; DejaVu is the default face and the fallback.
class TextCache {
 public:
  TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;
  ~TextCache();

  // Has fontconfig read its configuration and caches (milliseconds of start-up), so the
  // first text drawn does not wait for it. Safe on another thread before any text is drawn.
  static void StartFonts();

  bool ok() const { return ok_; }
  // White glyphs on transparent; an empty texture for empty text or a missing font.
  // wrapWidth 0 keeps the text on one line (explicit line breaks still break it).
  const Texture& Get(const std::string& text, int pixelSize, bool bold, const std::string& font,
                     int wrapWidth, int64_t frame);
  // Frees textures not drawn since `frame - keepFrames`.
  void Collect(int64_t frame, int64_t keepFrames = 60);
  size_t size() const { return entries_.size(); }

  // The font file for a family name ("" is DejaVu Sans), regular or bold, as fontconfig
  // matches it; without an answer from fontconfig, DejaVu Sans from Debian's font folder.
  // Answers are kept, so asking every frame costs a look-up.
  std::string FontFile(const std::string& font, bool bold);

 private:
  std::map<std::pair<std::string, bool>, std::string> fontFiles_;
  TTF_Font* Font(const std::string& file, int pixelSize);
  struct Entry {
    Texture texture;
    int64_t lastUsed = 0;
  };
  bool ok_ = false;
  std::unordered_map<std::string, TTF_Font*> fonts_;
  std::unordered_map<std::string, Entry> entries_;
  Texture empty_;
};

}  // namespace platform
