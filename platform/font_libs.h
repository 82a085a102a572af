#pragma once
#include <SDL2/SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

namespace platform {

// The SDL_ttf and fontconfig functions the game calls. On the desktop both libraries (and
// with them FreeType, HarfBuzz, GLib and the rest, a dozen libraries) are opened with dlopen
// when text is first needed, as SDL opens its optional libraries, so the dynamic loader does
// not load and relocate them before `main` while the window waits. The browser build links
// them and fills the table directly.
struct FontLibs {
  struct Ttf {
    decltype(&::TTF_WasInit) TTF_WasInit = nullptr;
    decltype(&::TTF_Init) TTF_Init = nullptr;
    decltype(&::TTF_OpenFont) TTF_OpenFont = nullptr;
    decltype(&::TTF_CloseFont) TTF_CloseFont = nullptr;
    decltype(&::TTF_RenderUTF8_Blended_Wrapped) TTF_RenderUTF8_Blended_Wrapped = nullptr;
  };
#ifndef __EMSCRIPTEN__
  struct Fontconfig {
    decltype(&::FcInit) FcInit = nullptr;
    decltype(&::FcPatternCreate) FcPatternCreate = nullptr;
    decltype(&::FcPatternAddString) FcPatternAddString = nullptr;
    decltype(&::FcPatternAddInteger) FcPatternAddInteger = nullptr;
    decltype(&::FcPatternAddBool) FcPatternAddBool = nullptr;
    decltype(&::FcConfigSubstitute) FcConfigSubstitute = nullptr;
    decltype(&::FcDefaultSubstitute) FcDefaultSubstitute = nullptr;
    decltype(&::FcFontMatch) FcFontMatch = nullptr;
    decltype(&::FcPatternGetString) FcPatternGetString = nullptr;
    decltype(&::FcPatternDestroy) FcPatternDestroy = nullptr;
  };
#endif
  // Each set whole, or left all null when its library is missing.
  Ttf ttf;
#ifndef __EMSCRIPTEN__
  Fontconfig fc;
#endif

  // The libraries the desktop game opens: dependencies of its package all the same.
  static constexpr const char* kTtfLibrary = "libSDL2_ttf-2.0.so.0";
  static constexpr const char* kFontconfigLibrary = "libfontconfig.so.1";

  // Opens the two libraries by these names and looks up every function. A library that will
  // not open, or lacks a function, is logged as an error and its entries stay null (text then
  // draws nothing; fonts fall back to DejaVu's usual files).
  static FontLibs Load(const char* ttfLibrary, const char* fontconfigLibrary);
  // The process's own, loaded by the first caller on any thread (the others wait for it).
  static const FontLibs& Get();
};

}  // namespace platform
