/*
 * Writes small images with WritePng and checks the results on disk. One test decodes the file
 * again with stb_image to compare pixels, one reads its permission bits, and one expects false for
 * input that cannot be written.
 */
#include "platform/png_writer.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <sys/stat.h>

#include <filesystem>

namespace {

TEST(WritePng, PutsTheBottomRowLastAndMakesItOpaque) {
  // 2 x 2, bottom row red then green, top row blue then white; alpha half.
  const std::vector<uint8_t> px = {255, 0, 0,   128, 0,   255, 0,   128,
                                   0,   0, 255, 128, 255, 255, 255, 128};
  const auto path = std::filesystem::temp_directory_path() / "windlass_png_writer_test.png";
  ASSERT_TRUE(platform::WritePng(path.string(), px, 2, 2));
  int w = 0, h = 0, n = 0;
  unsigned char* back = stbi_load(path.string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(w, 2);
  ASSERT_EQ(h, 2);
  // Decoded rows run from the top down, so blue and white, the second row handed in, come first
  // here. Each alpha of 128 must come back as 255, with the colours unscaled.
  const uint8_t want[16] = {0, 0, 255, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(back[i], want[i]) << i;
  stbi_image_free(back);
  std::filesystem::remove(path);
}

// Screenshots hold what a player's screen showed: theirs alone, whatever the umask.
TEST(WritePng, AnOwnerOnlyFileIsReadableByItsOwnerAlone) {
  const auto path = std::filesystem::temp_directory_path() / "windlass_png_owner_test.png";
  // A file left by an earlier run could bring its own permissions into the check.
  std::filesystem::remove(path);
  // This mask by itself lets group and others read new files, so the owner-only result has to come
  // from the writer.
  const mode_t old = ::umask(022);
  ASSERT_TRUE(platform::WritePng(path.string(), std::vector<uint8_t>(16), 2, 2, true));
  ::umask(old);
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::filesystem::remove(path);
}

TEST(WritePng, RefusesMissingPixelsAndUnwritablePaths) {
  // A 2 x 2 RGBA picture needs 16 bytes, and only three are given.
  EXPECT_FALSE(platform::WritePng("/tmp/x.png", {1, 2, 3}, 2, 2));
  EXPECT_FALSE(platform::WritePng("/nonexistent-dir/x.png", std::vector<uint8_t>(16), 2, 2));
}

}  // namespace
