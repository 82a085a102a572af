// The build's secrets (the analytics keys, any setting named as a secret) never leave the
// process: not in a log line, a dump, an error message or the analytics events file. The
// whole game runs on a copy of the assets whose build settings carry recognisable values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/sim_child.h"

namespace {

using app_test::ReadFile;
using nlohmann::json;
namespace fs = std::filesystem;

TEST(Secrets, NoBuildSecretReachesLogsDumpsOrTheAnalyticsFile) {
  std::string tmpl = (fs::temp_directory_path() / "windlass-secrets-XXXXXX").string();
  const fs::path dir = ::mkdtemp(tmpl.data());
  const char* assets = std::getenv("WINDLASS_ASSETS");
  ASSERT_TRUE(assets && *assets);
  fs::copy(assets, dir / "assets", fs::copy_options::recursive);

  const std::string gameKey = "a1b2c3d4e5f60718293a4b5c6d7e8f90";
  const std::string secretKey = "0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c";
  json settings = json::parse(ReadFile(dir / "assets/config/build-settings.json"));
  settings["analytics"]["game_key"] = gameKey;
  settings["analytics"]["secret_key"] = secretKey;
  std::ofstream(dir / "assets/config/build-settings.json") << settings.dump(2);
  std::vector<std::string> secrets = {gameKey, secretKey};
  for (auto& [section, values] : settings.items())
    for (auto& [key, value] : values.items())
      if (key.find("secret") != std::string::npos && value.is_string() &&
          value.get<std::string>().size() >= 8)
        secrets.push_back(value.get<std::string>());

  // Start, ads on, a win, a failure and the next level: every path that logs or sends.
  json steps = json::array({{{"frames", 30}},
                            {{"dump", "start"}},
                            {{"win", true}},
                            {{"frames", 40}},
                            {{"next", true}},
                            {{"frames", 10}},
                            {{"fail", true}},
                            {{"frames", 200}},
                            {{"dump", "end"}}});
  json script = {{"remote", {{"show_ad", "1"}, {"in_startlv", "1"}, {"in_interval", "0"}}},
                 {"steps", steps}};
  std::ofstream(dir / "script.json") << script.dump();

  ::setenv("WINDLASS_ASSETS", (dir / "assets").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);  // any file the game writes lands here
  app_test::SimProcess p((dir / "script.json").string(), (dir / "data/windlass/prefs.db").string(),
                         (dir / "err.txt").string(), {},
                         {"--analytics", (dir / "data/analytics.jsonl").string()});
  std::string out;
  for (const json& d : p.Rest()) out += d.dump() + "\n";
  ASSERT_EQ(p.Wait(), 0) << ReadFile(dir / "err.txt");
  ::setenv("WINDLASS_ASSETS", assets, 1);
  ASSERT_NE(out.find("\"end\""), std::string::npos);
  ASSERT_NE(ReadFile(dir / "data/analytics.jsonl").find("progression"), std::string::npos);
  // The run did reach the analytics service with those keys (and did not refuse them).
  EXPECT_EQ(out.find("game key or secret key is missing"), std::string::npos) << out;

  std::vector<std::pair<std::string, std::string>> places = {{"dumps", out},
                                                             {"stderr", ReadFile(dir / "err.txt")}};
  for (auto& e : fs::recursive_directory_iterator(dir / "data"))
    if (e.is_regular_file()) places.emplace_back(e.path().string(), ReadFile(e.path()));
  for (const auto& [where, text] : places)
    for (const std::string& secret : secrets)
      EXPECT_EQ(text.find(secret), std::string::npos) << secret << " found in " << where;
  fs::remove_all(dir);
}

}  // namespace
