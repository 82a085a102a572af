/*
 * Checks which font file a TextCache picks for a family name and a bold flag: exact files for the
 * DejaVu cases, any existing file for unmatched names.
 */
#include "platform/text_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

std::string FileName(const std::string& path) {
  // Drops the directories, which differ between systems, so only the last path component is
  // compared.
  return std::filesystem::path(path).filename().string();
}

TEST(TextCache, FontsComeFromFontconfigWithDejaVuAsTheDefault) {
  platform::TextCache cache;
  ASSERT_TRUE(cache.ok());
  struct Case {
    std::string font;
    bool bold;
    std::string file;  // empty: any font file there is
  } cases[] = {
      {"", false, "DejaVuSans.ttf"},
      {"", true, "DejaVuSans-Bold.ttf"},
      {"DejaVu Sans Mono", false, "DejaVuSansMono.ttf"},
      // A name is matched as a family, never opened as a path.
      {"../../../etc/passwd", false, ""},
      {"No Such Family", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font + (c.bold ? " bold" : ""));
    const std::string file = cache.FontFile(c.font, c.bold);
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
    EXPECT_EQ(file.find("passwd"), std::string::npos);
    // Which substitute an unmatched family gets depends on the installed fonts, so those rows skip
    // the name comparison.
    if (!c.file.empty()) {
      EXPECT_EQ(FileName(file), c.file);
    }
    EXPECT_EQ(cache.FontFile(c.font, c.bold), file) << "asked twice, answered alike";
  }
}

}  // namespace
