/*
 * Exercises the platform services through what they leave behind: counters, log lines, folders on
 * disk and the argument a launched program receives. The vibrate count belongs to the current
 * World, while the folder lookups depend on environment variables of the whole process. Tests that
 * change those variables go through ScopedEnv, and files are made under a TempDir, so one test
 * does not disturb the next.
 */
#include "engine/platform/platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/world.h"
#include "tests/engine/services/temp_dir.h"
#include "tests/support/log_capture.h"

using namespace engine;
using services_test::TempDir;
using testing_support::LogCapture;
namespace fs = std::filesystem;

namespace {

// Sets environment variables for one scope and puts the old values back.
class ScopedEnv {
 public:
  void Set(const char* name, const std::optional<std::string>& value) {
    const char* old = getenv(name);
    // The old text is copied before Apply runs, since setenv may invalidate the pointer getenv
    // returned. An unset variable is saved as nullopt, which keeps it distinct from an empty one.
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    Apply(name, value);
  }
  ~ScopedEnv() {
    // Undone in reverse, because a name may have been set several times: its first entry holds the
    // value from before the scope and has to be applied last.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) Apply(it->first, it->second);
  }

 private:
  static void Apply(const std::string& name, const std::optional<std::string>& v) {
    if (v)
      setenv(name.c_str(), v->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(Platform, VibrateCountsPerWorldAndLogsOnDesktop) {
  World w;
  LogCapture log;
  Platform::Vibrate();
  Platform::Vibrate();
  EXPECT_EQ(Platform::vibrateCount(), 2);
  EXPECT_EQ(log.At(LogLevel::Info).size(), 2u);
  // On Android the call is still counted but adds no log line, so the count goes to 3 while the
  // log stays at 2.
  w.device().os = OperatingSystem::Android;
  Platform::Vibrate();
  EXPECT_EQ(Platform::vibrateCount(), 3);
  EXPECT_EQ(log.lines().size(), 2u);
  // The newest World becomes the current one, and its count starts at zero.
  World other;
  EXPECT_EQ(Platform::vibrateCount(), 0);
}

TEST(Platform, ApplicationIdentifierHasADefault) {
  World w;
  EXPECT_EQ(Platform::ApplicationIdentifier(), "com.windlass.game");
  Platform::SetApplicationIdentifier("com.example.other");
  EXPECT_EQ(Platform::ApplicationIdentifier(), "com.example.other");
}

// A stand-in `xdg-open` on PATH records the arguments it was given, one per line.
TEST(Platform, OpenURLHandsWebAddressesToXdgOpenAsOneArgument) {
  TempDir dir;
  std::string record = dir / "args";
  dir.Write("bin/xdg-open",
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + record + "'; done\n");
  fs::permissions(dir / "bin/xdg-open", fs::perms::owner_all);
  ScopedEnv env;
  env.Set("PATH", dir / "bin");

  World w;
  LogCapture log;
  Platform::OpenURL("https://example.com/a");  // opening is off: logged only
  EXPECT_TRUE(log.Contains("https://example.com/a"));
  Platform::SetOpenURLEnabled(true);
  // Full of characters a shell would act on; the address must arrive unchanged, which shows it is
  // not pasted into a command line.
  const std::string tricky = "https://example.com/?q=$(touch%20x);id&x='1'";
  Platform::OpenURL(tricky);
  // Refused for their scheme, a space, a leading dash or a line break. Each one logs a warning.
  for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "https://a b",
                              "-https://example.com", "http://x\nrm"})
    Platform::OpenURL(refused);
  EXPECT_EQ(log.At(LogLevel::Warning).size(), 5u);
  // Every call is recorded, whether or not it led to a launch: one while opening was off, the
  // tricky one and five refused.
  EXPECT_EQ(Platform::openedURLs().size(), 7u);

  std::string got;
  // The program runs on its own after OpenURL returns, so the record is polled for up to 200 x 10
  // ms, about two seconds.
  for (int i = 0; i < 200 && got.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    std::getline(in, got);
  }
  EXPECT_EQ(got, tricky);
  // A little more time lets an unwanted second call show up before the whole record is compared.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::ifstream in(record);
  std::string all((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(all, tricky + "\n");  // exactly one call with one argument
}

TEST(Platform, UserFoldersFollowTheXdgRules) {
  TempDir dir;
  ScopedEnv env;
  World w;
  struct Case {
    std::optional<std::string> dataHome, home, pictures;
    bool makeHomePictures;
    std::string data, pics;
  } cases[] = {
      {dir / "xdg", dir / "home", std::nullopt, false, dir / "xdg/windlass", dir / "xdg/windlass"},
      {std::nullopt, dir / "home", std::nullopt, true, dir / "home/.local/share/windlass",
       dir / "home/Pictures"},
      {"relative", dir / "home2", dir / "pics", false, dir / "home2/.local/share/windlass",
       dir / "pics"},
  };
  env.Set("XDG_CONFIG_HOME", dir / "no-config");  // no user-dirs.dirs in the way
  // The order of the rows matters. The first needs a home without a Pictures folder and falls back
  // to the data folder; the second then creates that folder in the same home. The third uses
  // another home, ignores the relative XDG_DATA_HOME and takes the pictures folder from the
  // variable.
  for (auto& c : cases) {
    SCOPED_TRACE(c.data);
    env.Set("XDG_DATA_HOME", c.dataHome);
    env.Set("HOME", c.home);
    env.Set("XDG_PICTURES_DIR", c.pictures);
    if (c.makeHomePictures) fs::create_directories(*c.home + "/Pictures");
    EXPECT_EQ(Platform::UserDataDir(), c.data);
    EXPECT_TRUE(fs::is_directory(c.data));
    // The data folder is created by the call itself and must be open to its owner alone (mode
    // 0700).
    EXPECT_EQ(fs::status(c.data).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(Platform::UserPicturesDir(), c.pics);
  }
}

TEST(Platform, AssetsRootIsTheVariableElseTheSourceAssetsFolder) {
  TempDir dir;
  ScopedEnv env;
  env.Set("WINDLASS_ASSETS", dir.path());
  EXPECT_EQ(Platform::AssetsRoot(), dir.path());
  // With the variable removed, the lookup has to fall back to the folder built into the program.
  env.Set("WINDLASS_ASSETS", std::nullopt);
  std::string root = Platform::AssetsRoot();
  // The build tree compiles in the source assets folder; every board lives there.
  EXPECT_TRUE(fs::is_regular_file(root + "/Stage/01.json")) << root;
}

// Accepted values are quoted and start with "/" or "$HOME". Escaped quotes are unescaped, a
// trailing slash is dropped and the last matching line wins. Anything else, including a comment or
// an unclosed quote, gives an empty string.
TEST(Platform, UserDirsFileIsReadAsTheDesktopWritesIt) {
  const std::string home = "/home/ann";
  struct Case {
    const char* text;
    std::string want;
  } cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ann/Bilder"},
      {"XDG_PICTURES_DIR=\"/srv/pictures/\"", "/srv/pictures"},
      {"  XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", "/home/ann/My \"Pics\""},
      {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", "/home/ann/b"},
      {"# XDG_PICTURES_DIR=\"/commented\"\n", ""},
      {"XDG_PICTURES_DIR=/unquoted\n", ""},
      {"XDG_PICTURES_DIR=\"relative/pics\"\n", ""},
      {"XDG_PICTURES_DIR=\"$HOME/unclosed\n", ""},
      {"XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Platform::ParseUserDir(c.text, "PICTURES", home), c.want);
  }
}

TEST(Platform, PicturesFolderFromUserDirsComesBeforeTheEnvironment) {
  TempDir dir;
  ScopedEnv env;
  World w;
  fs::create_directories(dir / "config");
  env.Set("HOME", dir / "home");
  env.Set("XDG_CONFIG_HOME", dir / "config");
  env.Set("XDG_PICTURES_DIR", dir / "from-env");
  EXPECT_EQ(Platform::UserPicturesDir(), dir / "from-env") << "no user-dirs.dirs yet";
  // The temporary stream closes at the end of the statement, so the text is on file before the
  // next lookup. The expected folder is never created: a folder named here is returned without
  // having to exist.
  std::ofstream(dir / "config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
  EXPECT_EQ(Platform::UserPicturesDir(), dir / "home/Fotos");
}

}  // namespace
