// The largest board the parser accepts, built by the real game under a memory limit: every
// limit of docs/boards.md at its top at once. A ground of +-1000 used to be cut into 4000 x
// 4000 cells and take about 1 GB at every reset.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/sim_child.h"

namespace {

using app_test::LogLines;
using app_test::ReadFile;
using app_test::SimLimits;
using app_test::SimProcess;
using nlohmann::json;
namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // the sanitizer's shadow memory needs terabytes of addresses
#else
constexpr bool kSanitized = false;
#endif

json Point(double x, double y) {
  return json::array({x, y});
}

// Every count and size at its documented top.
json LargestBoard() {
  json walls = json::array(), obstacles = json::array(), holes = json::array();
  for (int i = 0; i < 254; ++i)
    walls.push_back({{"box",
                      {{"center", Point(i % 16 * 6 - 45, i / 16 * 6 - 45)},
                       {"size", Point(1000, 1000)},
                       {"angle", 360}}}});
  for (int w = 0; w < 2; ++w) {
    json segments = json::array();
    for (int i = 0; i < 2048; ++i) segments.push_back(Point(i % 100 - 50, w * 10 + i / 100));
    walls.push_back({{"segments", segments}});
  }
  for (int i = 0; i < 256; ++i) {
    const json at = Point(i % 16 * 6 - 45, i / 16 * 6 - 45);
    obstacles.push_back(
        i % 2 ? json{{"id", "o" + std::to_string(i)}, {"circle", {{"center", at}, {"radius", 50}}}}
              : json{{"id", "o" + std::to_string(i)},
                     {"box", {{"center", at}, {"size", Point(1000, 1000)}}}});
  }
  for (int h = 0; h < 16; ++h) {
    json pins = json::array();
    for (int p = 0; p < 4; ++p)
      pins.push_back({{"id", "p" + std::to_string(h) + "_" + std::to_string(p)},
                      {"at", Point(h * 12 - 90, p * 12 - 20)},
                      {"radius", 5}});
    holes.push_back({{"id", "h" + std::to_string(h)},
                     {"color", "#E84A5F"},
                     {"start", Point(h * 12 - 90, -90)},
                     {"knob", Point(h * 12 - 90, -80)},
                     {"socket", Point(h * 12 - 90, 90)},
                     {"pins", pins},
                     {"moveSpeed", 100},
                     {"knobRadius", 2},
                     {"tubeRadius", 1}});
  }
  return {{"format", "windlass-board/1"},
          {"name", "Largest"},
          {"ground", {{"min", Point(-100, -100)}, {"max", Point(100, 100)}}},
          {"walls", walls},
          {"obstacles", obstacles},
          {"holes", holes},
          {"camera", {{"center", Point(0, 0)}, {"height", 500}, {"fov", 120}}}};
}

class BoardLimits : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "windlass-limits-XXXXXX").string();
    dir_ = ::mkdtemp(tmpl.data());
  }
  void TearDown() override { fs::remove_all(dir_); }

  struct Run {
    int status;
    std::vector<json> dumps;
    long peakKb;
    std::string err;
  };
  // Two resets of `board` (the start and a restart), or of board 01 without one.
  Run Play(const json& board) {
    json script = {
        {"steps", {{{"frames", 2}}, {{"next", true}}, {{"frames", 2}}, {{"dump", "b"}}}}};
    if (!board.is_null()) {
      std::ofstream(dir_ + "/board.json") << board.dump();
      script["board"] = dir_ + "/board.json";
    }
    std::ofstream(dir_ + "/script.json") << script.dump();
    SimLimits limits;
    if (!kSanitized) limits.maxMemoryBytes = 512u << 20;
    SimProcess p(dir_ + "/script.json", ":memory:", dir_ + "/err.txt", limits);
    Run r{0, p.Rest(), 0, ""};
    r.status = p.Wait();
    r.peakKb = p.peakKb();
    r.err = ReadFile(dir_ + "/err.txt");
    return r;
  }

  std::string dir_;
};

TEST_F(BoardLimits, TheLargestAcceptedBoardBuildsInUnderAHundredMegabytes) {
  const Run base = Play(nullptr);
  ASSERT_EQ(base.status, 0) << base.err;
  const Run largest = Play(LargestBoard());
  ASSERT_EQ(largest.status, 0) << largest.err;
  ASSERT_EQ(largest.dumps.size(), 1u);
  const json& d = largest.dumps[0];
  EXPECT_EQ(d["ropes"].size(), 16u) << d["log"].dump();
  EXPECT_EQ(d["obstacles"].size(), 256u);
  EXPECT_EQ(d["pins"].size(), 64u);
  const long grownMb = (largest.peakKb - base.peakKb) / 1024;
  RecordProperty("grown_mb", static_cast<int>(grownMb));
  EXPECT_LT(grownMb, 100) << "peak " << largest.peakKb << " kB against " << base.peakKb
                          << " kB for board 01";
}

TEST_F(BoardLimits, AGroundBeyondTheLimitIsRefusedBeforeAnythingIsBuilt) {
  json huge = LargestBoard();
  huge["ground"] = {{"min", Point(-1000, -1000)}, {"max", Point(1000, 1000)}};
  const Run r = Play(huge);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 1u);
  EXPECT_TRUE(r.dumps[0]["ropes"].empty());
  bool said = false;
  for (const auto& l : LogLines(r.dumps))
    said |= l.find("board.json: /ground: ground too large (each side at most 200 units)") !=
            std::string::npos;
  EXPECT_TRUE(said) << r.dumps[0]["log"].dump();
}

}  // namespace
