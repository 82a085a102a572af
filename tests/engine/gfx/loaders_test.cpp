/*
 * Checks how materials and sprites are read, first from JSON text directly and then from files
 * through the resource cache. The fixture writes small assets into a temporary folder and points
 * the asset root's environment variable there before it registers the loaders. The tests separate
 * two kinds of failure: a missing asset gives null silently, while one that exists but cannot be
 * read gives null and one logged error.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/world.h"
#include "engine/gfx/loaders.h"
#include "engine/resources/resources.h"
#include "tests/support/log_capture.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The second argument is the name used when the JSON has none, and the third is the path quoted in
// errors.
TEST(ParseMaterial, FieldsDefaultsAndErrors) {
  auto full = ParseMaterial(R"({"name": "Blue", "color": "#0000FF80", "emission": "#FF0000",
      "texture": "Tex/rope", "renderQueue": 3000, "transparent": true})",
                            "file", "Mats/Blue");
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->name, "Blue");
  EXPECT_EQ(full->color, (Color{0, 0, 1, 128 / 255.0f}));
  EXPECT_EQ(full->emission, Color::Red());
  EXPECT_EQ(full->texture, "Tex/rope");
  EXPECT_EQ(full->renderQueue, 3000);
  EXPECT_TRUE(full->transparent);

  auto bare = ParseMaterial("{}", "Plain", "Mats/Plain");
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->name, "Plain");
  EXPECT_EQ(bare->color, Color::White());
  EXPECT_EQ(bare->renderQueue, 2000);

  // Covers broken syntax, a top level that is no object, a malformed colour, and values of the
  // wrong type for a colour and a number.
  for (const char* bad : {"{not json", "[1, 2]", R"({"color": "#12"})", R"({"color": 5})",
                          R"({"renderQueue": "high"})"}) {
    testing_support::LogCapture log;
    EXPECT_EQ(ParseMaterial(bad, "x", "Mats/Bad"), nullptr) << bad;
    // Must stop the test on failure, since the next line reads element 0.
    ASSERT_EQ(log.At(LogLevel::Error).size(), 1u) << bad;
    EXPECT_NE(log.At(LogLevel::Error)[0].find("Mats/Bad"), std::string::npos);
  }
}

// Assets written to a temporary root for the test's lifetime.
class AssetLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    root_ = fs::temp_directory_path() / ("windlass-gfx-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "ColorEmission");
    fs::create_directories(root_ / "Skin");
    // Copied into a string because the pointer from getenv may not survive the setenv below.
    if (const char* old = std::getenv("WINDLASS_ASSETS")) old_ = old;
    ::setenv("WINDLASS_ASSETS", root_.c_str(), 1);
    RegisterGfxLoaders();
  }
  void TearDown() override {
    // Empty means SetUp found nothing to put back, so the variable is removed.
    if (old_.empty())
      ::unsetenv("WINDLASS_ASSETS");
    else
      ::setenv("WINDLASS_ASSETS", old_.c_str(), 1);
    fs::remove_all(root_);
  }
  void Write(const std::string& rel, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test loads it.
    std::ofstream(root_ / rel, std::ios::binary) << text;
  }
  void WritePng(const std::string& rel, int w, int h) {
    // Four bytes per pixel, all of the same value; only the picture's size matters to the tests.
    std::vector<unsigned char> px(static_cast<size_t>(w * h * 4), 200);
    ASSERT_TRUE(stbi_write_png((root_ / rel).c_str(), w, h, 4, px.data(), w * 4));
  }
  fs::path root_;
  std::string old_;
  World world_;
};

TEST_F(AssetLoading, MaterialByPathIsCachedAndMissingIsNone) {
  Write("ColorEmission/Red.json", R"({"color": "#FF0000", "emission": "#FF0000"})");
  testing_support::LogCapture log;
  MaterialRef m = Resources::Load<Material>("ColorEmission/Red");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->name, "Red") << "named after the file without a name key";
  EXPECT_EQ(m->color, Color::Red());
  // Compares the references, not the contents: the second load must return the same object, not an
  // equal one parsed again.
  EXPECT_EQ(Resources::Load<Material>("ColorEmission/Red"), m);
  EXPECT_EQ(Resources::Load<Material>("ColorEmission/Green"), nullptr);
  EXPECT_TRUE(log.At(LogLevel::Error).empty()) << "a missing material is not an error";
}

TEST_F(AssetLoading, SpriteSizeFromThePngAndOptionalSettings) {
  WritePng("Skin/Skin01.png", 3, 2);
  WritePng("Skin/Sliced.png", 64, 32);
  // Settings sit beside the picture under the same base name. At 32 pixels per unit the 64 x 32
  // picture measures 2 x 1 units; Skin01 has no such file and gets 100.
  Write("Skin/Sliced.sprite.json", R"({"pixelsPerUnit": 32, "border": [4, 5, 6, 7]})");
  Write("Skin/Broken.png", "this is no picture");

  SpriteRef s = Resources::Load<Sprite>("Skin/Skin01");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->width, 3);
  EXPECT_EQ(s->height, 2);
  EXPECT_EQ(s->texture, "Skin/Skin01");
  EXPECT_EQ(s->pixelsPerUnit, 100);

  SpriteRef sliced = Resources::Load<Sprite>("Skin/Sliced");
  ASSERT_NE(sliced, nullptr);
  EXPECT_EQ(sliced->size(), (Vec2{2, 1}));
  EXPECT_EQ(sliced->border, (SpriteBorder{4, 5, 6, 7}));

  testing_support::LogCapture log;
  EXPECT_EQ(Resources::Load<Sprite>("Skin/Missing"), nullptr);
  // Checked between the two failing loads, so the single error counted at the end can only come
  // from the broken picture.
  EXPECT_TRUE(log.At(LogLevel::Error).empty());
  EXPECT_EQ(Resources::Load<Sprite>("Skin/Broken"), nullptr);
  EXPECT_EQ(log.At(LogLevel::Error).size(), 1u);
}

}  // namespace
