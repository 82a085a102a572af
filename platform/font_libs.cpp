#include "platform/font_libs.h"

#include <string>

#include "engine/log/log.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace platform {

#ifdef __EMSCRIPTEN__

FontLibs FontLibs::Load(const char*, const char*) {
  FontLibs f;
  f.ttf = {&::TTF_WasInit, &::TTF_Init, &::TTF_OpenFont, &::TTF_CloseFont,
           &::TTF_RenderUTF8_Blended_Wrapped};
  return f;
}

#else

namespace {

// Opens a library and looks up functions, all or nothing: a library that will not open or
// lacks one of them is logged and not used. Never closed: the functions are used until the
// process ends.
class Library {
 public:
  explicit Library(const char* name) : name_(name), lib_(dlopen(name, RTLD_NOW | RTLD_LOCAL)) {
    if (!lib_) {
      const char* why = dlerror();
      engine::Log::Error(std::string("Text: cannot load ") + name + ": " + (why ? why : "?"));
    }
  }
  template <typename Fn>
  void Find(const char* function, Fn& slot) {
    slot = lib_ ? reinterpret_cast<Fn>(dlsym(lib_, function)) : nullptr;
    if (!slot && lib_ && missing_.empty()) missing_ = function;
  }
  // True when the library opened and had every function looked up.
  bool Complete() const {
    if (lib_ && !missing_.empty())
      engine::Log::Error(std::string("Text: ") + name_ + " has no " + missing_ +
                         ", so it is not used");
    return lib_ && missing_.empty();
  }

 private:
  const char* name_;
  void* lib_;
  std::string missing_;
};

}  // namespace

FontLibs FontLibs::Load(const char* ttfLibrary, const char* fontconfigLibrary) {
  FontLibs f;
  Library ttf(ttfLibrary);
  Ttf t;
  ttf.Find("TTF_WasInit", t.TTF_WasInit);
  ttf.Find("TTF_Init", t.TTF_Init);
  ttf.Find("TTF_OpenFont", t.TTF_OpenFont);
  ttf.Find("TTF_CloseFont", t.TTF_CloseFont);
  ttf.Find("TTF_RenderUTF8_Blended_Wrapped", t.TTF_RenderUTF8_Blended_Wrapped);
  if (ttf.Complete()) f.ttf = t;

  Library fc(fontconfigLibrary);
  Fontconfig c;
  fc.Find("FcInit", c.FcInit);
  fc.Find("FcPatternCreate", c.FcPatternCreate);
  fc.Find("FcPatternAddString", c.FcPatternAddString);
  fc.Find("FcPatternAddInteger", c.FcPatternAddInteger);
  fc.Find("FcPatternAddBool", c.FcPatternAddBool);
  fc.Find("FcConfigSubstitute", c.FcConfigSubstitute);
  fc.Find("FcDefaultSubstitute", c.FcDefaultSubstitute);
  fc.Find("FcFontMatch", c.FcFontMatch);
  fc.Find("FcPatternGetString", c.FcPatternGetString);
  fc.Find("FcPatternDestroy", c.FcPatternDestroy);
  if (fc.Complete()) f.fc = c;
  return f;
}

#endif

const FontLibs& FontLibs::Get() {
  // A function's static: the first caller loads, callers on other threads wait for it.
  static const FontLibs libs = Load(kTtfLibrary, kFontconfigLibrary);
  return libs;
}

}  // namespace platform
