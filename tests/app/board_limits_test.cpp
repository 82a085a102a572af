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
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

json Point(double x, double y) {
  return json::array({x, y});
}

// Every count and size of docs/boards.md at its top at once: 16 holes with 64 pins of radius
// 5, 256 walls (254 boxes 1000 units wide, 4096 polyline points), 256 obstacles of the
// largest size, a 200 x 200 ground. The board fuzz target starts from the same file.
json LargestBoard() {
  std::ifstream in(WINDLASS_SOURCE_DIR "/fuzz/corpus/board/largest.json");
  return json::parse(in);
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
    // The sanitizers' shadow memory takes terabytes of addresses: no such limit there.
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
  // Under the sanitizers every block carries red zones and freed ones wait in quarantine, so
  // the resident size says little; the board fuzz target counts the heap itself there.
  if (kSanitized) return;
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
