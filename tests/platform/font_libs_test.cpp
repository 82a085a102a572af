#include "platform/font_libs.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/log_capture.h"

namespace {

using platform::FontLibs;

// Each library is used whole or not at all: a half-filled table would crash on the first
// missing call instead of drawing no text.
TEST(FontLibs, EachLibraryLoadsWholeOrNotAtAllWithItsErrorLogged) {
  struct Case {
    const char* ttf;
    const char* fontconfig;
    bool ttfLoads;
    bool fontconfigLoads;
    std::string error;  // a part of the error logged; empty: none
  } cases[] = {
      {FontLibs::kTtfLibrary, FontLibs::kFontconfigLibrary, true, true, ""},
      {"libwindlass-no-such.so.0", FontLibs::kFontconfigLibrary, false, true,
       "Text: cannot load libwindlass-no-such.so.0"},
      {FontLibs::kTtfLibrary, "libwindlass-no-such.so.0", true, false,
       "Text: cannot load libwindlass-no-such.so.0"},
      // Libraries that open but hold none of the functions.
      {"libm.so.6", FontLibs::kFontconfigLibrary, false, true,
       "Text: libm.so.6 has no TTF_WasInit, so it is not used"},
      {FontLibs::kTtfLibrary, "libm.so.6", true, false,
       "Text: libm.so.6 has no FcInit, so it is not used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ttf) + " + " + c.fontconfig);
    testing_support::LogCapture log;
    const FontLibs f = FontLibs::Load(c.ttf, c.fontconfig);
    const FontLibs::Ttf& t = f.ttf;
    const FontLibs::Fontconfig& fc = f.fc;
    for (bool set : {t.TTF_WasInit != nullptr, t.TTF_Init != nullptr, t.TTF_OpenFont != nullptr,
                     t.TTF_CloseFont != nullptr, t.TTF_RenderUTF8_Blended_Wrapped != nullptr})
      EXPECT_EQ(set, c.ttfLoads);
    for (bool set : {fc.FcInit != nullptr, fc.FcPatternCreate != nullptr,
                     fc.FcPatternAddString != nullptr, fc.FcPatternAddInteger != nullptr,
                     fc.FcPatternAddBool != nullptr, fc.FcConfigSubstitute != nullptr,
                     fc.FcDefaultSubstitute != nullptr, fc.FcFontMatch != nullptr,
                     fc.FcPatternGetString != nullptr, fc.FcPatternDestroy != nullptr})
      EXPECT_EQ(set, c.fontconfigLoads);
    const auto errors = log.At(engine::LogLevel::Error);
    if (c.error.empty()) {
      EXPECT_TRUE(errors.empty()) << errors.front();
    } else {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
    // What was found is the library's own code, not a stand-in.
    if (c.ttfLoads) {
      EXPECT_GE(t.TTF_WasInit(), 0);
    }
    if (c.fontconfigLoads) {
      EXPECT_TRUE(fc.FcInit());
    }
  }
}

}  // namespace
