#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/texture_cache.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {

// Text drawn with SDL_ttf into textures, one per string, pixel size, font and wrap width,
// kept while it is drawn. Fonts are found through fontconfig, as every desktop program finds
// them; DejaVu is the default face and the fallback.
//
// Drawing a text's glyphs needs no OpenGL, only its upload does: Prepare does the first part
// where there is no context (the scene thread, before the renderer exists), and the cache
// that Takes the prepared texts uploads each on its first Get. A cache is used by one thread
// at a time; fontconfig and the fonts it opened go with it when another cache Takes it.
class TextCache {
 public:
  TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;
  ~TextCache();

  // Loads the font libraries and has fontconfig read its configuration and caches
  // (milliseconds of start-up), so the first text drawn does not wait for them. Safe on
  // another thread before any text is drawn.
  static void StartFonts();

  // SDL_ttf started (it starts on the first text, not with the cache: the renderer's cache
  // is made on the main thread while the scene thread may be starting it for its own).
  bool ok();
  // White glyphs on transparent; an empty texture for empty text or a missing font.
  // wrapWidth 0 keeps the text on one line (explicit line breaks still break it).
  const Texture& Get(const std::string& text, int pixelSize, bool bold, const std::string& font,
                     int wrapWidth, int64_t frame);
  // Draws the text's glyphs as Get would, without uploading them (no OpenGL needed), for a
  // Get of the same text, pixel size, font and wrap width to upload.
  void Prepare(const std::string& text, int pixelSize, bool bold, const std::string& font,
               int wrapWidth);
  // Moves in another cache's fonts, font files, prepared texts and textures (textures of
  // the same OpenGL context, if it made any); what this cache has already is kept.
  void Take(TextCache& other);
  // Frees textures not drawn since `frame - keepFrames`, and the prepared texts no Get took:
  // they were prepared for the frame just drawn and missed it.
  void Collect(int64_t frame, int64_t keepFrames = 60);
  size_t size() const { return entries_.size(); }
  size_t prepared() const { return prepared_.size(); }
  // Texts whose glyphs this cache drew itself (Get or Prepare), since it was made.
  int64_t drawn() const { return drawn_; }

  // The font file for a family name ("" is DejaVu Sans), regular or bold, as fontconfig
  // matches it; without an answer from fontconfig, DejaVu Sans from Debian's font folder.
  // Answers are kept, so asking every frame costs a look-up.
  std::string FontFile(const std::string& font, bool bold);

 private:
  // A text drawn on the processor: packed RGBA rows, top row first.
  struct Pixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
  };
  std::map<std::pair<std::string, bool>, std::string> fontFiles_;
  TTF_Font* Font(const std::string& file, int pixelSize);
  // The key a text is kept under; fills `file` with its font file.
  std::string Key(const std::string& text, int pixelSize, bool bold, const std::string& font,
                  int wrapWidth, std::string* file);
  // Empty pixels for a font that does not open or a text SDL_ttf cannot draw.
  Pixels Rasterize(const std::string& text, const std::string& file, int pixelSize, int wrapWidth);
  struct Entry {
    Texture texture;
    int64_t lastUsed = 0;
  };
  bool started_ = false, ok_ = false;
  std::unordered_map<std::string, TTF_Font*> fonts_;
  std::unordered_map<std::string, Entry> entries_;
  std::unordered_map<std::string, Pixels> prepared_;
  int64_t drawn_ = 0;
  Texture empty_;
};

}  // namespace platform
