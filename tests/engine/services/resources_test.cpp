/*
 * Exercises path checking, file reading and typed loading against a scratch assets root. The
 * fixture redirects the root through an environment variable, tests write files into that folder,
 * and Resources then finds them by a path relative to it. Typed loads go through loaders
 * registered by type and path prefix, and what they return is cached per world. The loading test
 * registers its own loaders and has to unregister them before its locals go away.
 */
#include "engine/resources/resources.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "tests/engine/services/temp_dir.h"
#include "tests/support/log_capture.h"

using namespace engine;
using services_test::TempDir;
using testing_support::LogCapture;

namespace {

// Points the assets root at a scratch folder for one test.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = getenv("WINDLASS_ASSETS");
    // Copied before setenv, which may invalidate the pointer from getenv. An unset variable is
    // kept apart from an empty one so that TearDown can restore either.
    saved_ = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("WINDLASS_ASSETS", assets_.path().c_str(), 1);
  }
  void TearDown() override {
    if (saved_)
      setenv("WINDLASS_ASSETS", saved_->c_str(), 1);
    else
      unsetenv("WINDLASS_ASSETS");
  }
  TempDir assets_;
  World world_;
  std::optional<std::string> saved_;
};

TEST(ResourcePaths, AcceptedAndRefused) {
  // A name that merely contains dots passes, while a segment equal to . or .. is refused. The
  // explicit length 7 keeps the zero byte inside the string; without it the case would test plain
  // Sta.
  struct Case {
    std::string path;
    bool accepted;
  } cases[] = {
      {"Stages/Stage1", true},
      {"a", true},
      {"Materials/Rope Red", true},
      {"a/..b/c..", true},
      {".hidden/x", true},
      {"", false},
      {"/etc/passwd", false},
      {"../secret", false},
      {"Stages/../../etc", false},
      {"Stages/..", false},
      {"./Stages", false},
      {"Stages/./x", false},
      {"Stages//x", false},
      {"Stages/", false},
      {"Stages\\x", false},
      {"..\\x", false},
      {std::string("Sta\0ges", 7), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    LogCapture log;
    EXPECT_EQ(Resources::CheckPath(c.path), c.accepted);
    EXPECT_EQ(log.At(LogLevel::Error).size(), c.accepted ? 0u : 1u);
  }
}

TEST_F(ResourcesTest, ReadsFilesUnderTheRootOnly) {
  assets_.Write("Boards/one.json", "{\"n\":1}");
  EXPECT_EQ(Platform::AssetsRoot(), assets_.path());
  EXPECT_EQ(Resources::FullPath("Boards/one", ".json"), assets_.path() + "/Boards/one.json");
  EXPECT_EQ(Resources::ReadText("Boards/one", ".json"), "{\"n\":1}");
  EXPECT_TRUE(Resources::Exists("Boards/one", ".json"));
  EXPECT_FALSE(Resources::Exists("Boards/one"));
  EXPECT_FALSE(Resources::Exists("Boards"));  // a folder is not a resource
  EXPECT_EQ(Resources::ReadText("Boards/two", ".json"), std::nullopt);

  LogCapture log;
  EXPECT_EQ(Resources::ReadText("Boards/../Boards/one", ".json"), std::nullopt);
  // A bad extension is refused too, although the path before it is fine.
  EXPECT_EQ(Resources::ReadText("Boards/one", "/../x"), std::nullopt);
  EXPECT_FALSE(Resources::Exists(assets_.path() + "/Boards/one", ".json"));
  EXPECT_EQ(log.At(LogLevel::Error).size(), 3u);
}

struct Text {
  std::string body;
  std::string loader;
};

// Counts every attempt, even one that finds no file, and tags the result with the loader's name so
// a test can tell which registration was chosen.
std::shared_ptr<Text> LoadWith(const std::string& path, const std::string& name, int* calls) {
  ++*calls;
  auto body = Resources::ReadText(path, ".txt");
  return body ? std::make_shared<Text>(Text{*body, name}) : nullptr;
}

TEST_F(ResourcesTest, TypedLoadingPicksTheLongestPrefixAndCachesPerWorld) {
  assets_.Write("Sprites/knob.txt", "knob");
  assets_.Write("Sprites/UI/button.txt", "button");
  assets_.Write("other.txt", "other");
  int calls = 0;
  Resources::Register<Text>("", [&](const std::string& p) { return LoadWith(p, "any", &calls); });
  Resources::Register<Text>("Sprites/",
                            [&](const std::string& p) { return LoadWith(p, "sprite", &calls); });
  Resources::Register<Text>("Sprites/UI/",
                            [&](const std::string& p) { return LoadWith(p, "ui", &calls); });

  struct Case {
    const char* path;
    const char* loader;
  } cases[] = {{"other", "any"}, {"Sprites/knob", "sprite"}, {"Sprites/UI/button", "ui"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto t = Resources::Load<Text>(c.path);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->loader, c.loader);
  }
  EXPECT_EQ(calls, 3);
  auto first = Resources::Load<Text>("Sprites/knob");
  EXPECT_EQ(Resources::Load<Text>("Sprites/knob"), first);
  EXPECT_EQ(calls, 3);

  EXPECT_EQ(Resources::Load<Text>("Sprites/missing"), nullptr);  // a missing resource is none
  // The miss was not cached, so writing the file is enough for the next load to find it.
  assets_.Write("Sprites/missing.txt", "late");
  EXPECT_NE(Resources::Load<Text>("Sprites/missing"), nullptr);

  {
    LogCapture log;
    // Both refusals below happen before a loader runs, so the count stays put.
    int before = calls;
    EXPECT_EQ(Resources::Load<Text>("../other"), nullptr);
    EXPECT_EQ(Resources::Load<int>("other"), nullptr);  // no loader for that type
    EXPECT_EQ(calls, before);
    EXPECT_EQ(log.At(LogLevel::Error).size(), 2u);
  }
  {
    World next;  // another world loads afresh
    EXPECT_NE(Resources::Load<Text>("Sprites/knob"), first);
  }
  Resources::ClearCache();
  // Holding first keeps the old object alive, so a different pointer really means a second load.
  EXPECT_NE(Resources::Load<Text>("Sprites/knob"), first);
  // The loaders refer to the local call counter and must not outlive it.
  for (const char* p : {"", "Sprites/", "Sprites/UI/"}) Resources::Unregister(typeid(Text), p);
}

}  // namespace
