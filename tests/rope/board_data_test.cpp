#include "rope/board_data.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* kGood = R"({
  "format": "windlass-board/1", "name": "Two pins",
  "ground": {"min": [-3, -5], "max": [3, 5]},
  "walls": [ {"box": {"center": [0, 4], "size": [2, 0.2], "angle": 15}},
             {"segments": [[-3, -5], [3, -5]]} ],
  "obstacles": [ {"id": "o1", "circle": {"center": [1, 1], "radius": 0.4}} ],
  "holes": [ {"id": "red", "color": "#E84A5F", "start": [-2, -4], "knob": [-2, -3.5],
              "socket": [2, 3], "pins": [ {"id": "r1", "at": [0, 0], "radius": 0.3} ],
              "moveSpeed": 9 } ],
  "pins": [ {"id": "d1", "at": [1, -2]} ],
  "solution": [ {"hole": "red", "path": [[0, -1], [1, 0], [2, 3]]} ],
  "teaching": true
})";

TEST(BoardData, ReadsEveryKeyOfAGoodBoard) {
  std::string err;
  auto b = board::ParseBoard(kGood, "good.json", &err);
  ASSERT_TRUE(b) << err;
  EXPECT_EQ(b->name, "Two pins");
  ASSERT_EQ(b->walls.size(), 2u);
  EXPECT_TRUE(b->walls[0].isBox);
  EXPECT_FLOAT_EQ(b->walls[0].box.angle, 15);
  EXPECT_FALSE(b->walls[1].isBox);
  ASSERT_EQ(b->obstacles.size(), 1u);
  EXPECT_TRUE(b->obstacles[0].isCircle);
  ASSERT_EQ(b->holes.size(), 1u);
  const auto& h = b->holes[0];
  EXPECT_NEAR(h.color.r, 0xE8 / 255.0, 1e-6);
  EXPECT_FLOAT_EQ(h.pins[0].radius, 0.3f);
  EXPECT_FLOAT_EQ(h.moveSpeed, 9);
  EXPECT_FLOAT_EQ(b->pins[0].radius, 0.35f);  // default
  EXPECT_EQ(b->solution[0].path.size(), 3u);
  EXPECT_TRUE(b->teaching);
}

// Each row breaks the good board in one place; the message must name the file, the JSON
// location and the fault.
struct BadCase {
  const char* from;
  const char* to;
  const char* where;
  const char* fault;
};

class BoardDataRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(BoardDataRefuses, NamingFileLocationAndFault) {
  const BadCase& c = GetParam();
  std::string text = kGood;
  size_t at = text.find(c.from);
  ASSERT_NE(at, std::string::npos) << c.from;
  text.replace(at, std::string(c.from).size(), c.to);
  std::string err;
  auto b = board::ParseBoard(text, "Stage/07.json", &err);
  EXPECT_FALSE(b);
  EXPECT_NE(err.find("Stage/07.json: "), std::string::npos) << err;
  EXPECT_NE(err.find(c.where), std::string::npos) << err;
  EXPECT_NE(err.find(c.fault), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BoardDataRefuses,
    ::testing::Values(
        BadCase{"\"format\": \"windlass-board/1\"", "\"format\": \"other/2\"", "/format",
                "unknown format"},
        BadCase{"\"name\": \"Two pins\",", "", "/", "missing key \"name\""},
        BadCase{"\"radius\": 0.3", "\"radius\": \"big\"", "/holes/0/pins/0/radius",
                "expected a number"},
        BadCase{"\"radius\": 0.3", "\"radius\": -1", "/holes/0/pins/0/radius", "out of range"},
        BadCase{"[0, 0]", "[0, 1e999]", "line 8, column 66", "not finite (1e999)"},
        BadCase{"[0, 0]", "[0, NaN]", "line 8, column 66", "bad JSON: syntax error"},
        BadCase{"\"hole\": \"red\"", "\"hole\": \"blue\"", "/solution/0/hole",
                "unknown hole \"blue\""},
        BadCase{"{\"id\": \"d1\"", "{\"id\": \"r1\"", "/pins/0", "duplicate id \"r1\""},
        BadCase{"\"color\": \"#E84A5F\"", "\"color\": \"red\"", "/holes/0/color",
                "expected a colour"},
        BadCase{"[-2, -4]", "[-2, 5000]", "/holes/0/start/1", "out of range"},
        BadCase{"[[-3, -5], [3, -5]]", "[[-3, -5]]", "/walls/1/segments", "at least 2"},
        BadCase{"\"size\": [2, 0.2]", "\"size\": [2, 0]", "/walls/0/box/size", "positive"},
        BadCase{"{", "[", "line 2, column 11", "bad JSON: syntax error"},
        BadCase{"\"max\": [3, 5]", "\"max\": [-4, 5]", "/ground", "ground max"},
        BadCase{"\"id\": \"red\"", "\"id\": \"r e d\"", "/holes/0/id", "letters, digits"}));

TEST(BoardData, RefusesOversizedFiles) {
  std::string text(board::Limits::kMaxBytes + 1, ' ');
  std::string err;
  EXPECT_FALSE(board::ParseBoard(text, "big.json", &err));
  EXPECT_NE(err.find("too large"), std::string::npos);
}

}  // namespace
