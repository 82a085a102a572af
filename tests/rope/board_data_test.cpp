/*
 * Checks the board parser by feeding it one good text and many edited copies of it. Each edit
 * replaces a single passage, so an outcome can be traced to that passage. Refusals are judged by
 * the message as well as by the missing result, since an edit could otherwise be refused for an
 * unrelated reason. Separate tests cover hints, numeric bounds, the total of wall points and the
 * size of the text.
 */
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
  // The first byte of #E84A5F is E8, which is 232, so red is 232 / 255, about 0.91.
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
  // Must occur in kGood; its first occurrence is the one replaced.
  const char* from;
  const char* to;
  // A path of keys and zero-based indexes into the JSON, or a line and column when the text fails
  // before there is a value to point at.
  const char* where;
  const char* fault;
};

class BoardDataRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(BoardDataRefuses, NamingFileLocationAndFault) {
  const BadCase& c = GetParam();
  std::string text = kGood;
  size_t at = text.find(c.from);
  // A row whose passage is no longer in kGood stops here; replacing at npos would throw
  // std::out_of_range instead.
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
        BadCase{"\"id\": \"red\"", "\"id\": \"r e d\"", "/holes/0/id", "letters, digits"},
        // A hint: one short line of text, or up to three of them.
        BadCase{"\"teaching\": true", "\"hint\": \"\"", "/hint", "empty hint line"},
        BadCase{"\"teaching\": true", "\"hint\": \"two\\nlines\"", "/hint", "one line"},
        BadCase{"\"teaching\": true", "\"hint\": 3", "/hint", "expected a string"},
        BadCase{"\"teaching\": true", "\"hint\": []", "/hint", "at least one line"},
        BadCase{"\"teaching\": true", "\"hint\": [\"a\", \"b\", \"c\", \"d\"]", "/hint",
                "too many entries"},
        BadCase{"\"teaching\": true", "\"hint\": [\"a\", 3]", "/hint/1", "expected a string"},
        BadCase{"\"teaching\": true",
                "\"hint\": \"This hint runs on far past what the card can hold.\"", "/hint",
                "text too long"}));

// A plain string gives a list of one line, and an array keeps its order. The longest line accepted
// here has 48 characters, while the table above refuses one of 50; likewise three lines pass and
// four do not.
TEST(BoardData, AHintIsOneLineOrAFewOfThem) {
  struct Case {
    const char* hint;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"\"Never wind a grey bolt.\"", {"Never wind a grey bolt."}},
      {"[\"Bolts: never.\", \"Blocks: never.\", \"Rails stop knobs.\"]",
       {"Bolts: never.", "Blocks: never.", "Rails stop knobs."}},
      // Exactly the longest line the card holds.
      {"\"Keep every rope off the striped blocks, always!!\"",
       {"Keep every rope off the striped blocks, always!!"}},
  };
  for (const Case& c : cases) {
    std::string text = kGood;
    // 16 is the length of the passage "teaching": true, quotes included. It is the last key, so
    // the replacement needs no comma after it.
    text.replace(text.find("\"teaching\": true"), 16, std::string("\"hint\": ") + c.hint);
    std::string err;
    auto b = board::ParseBoard(text, "hint.json", &err);
    ASSERT_TRUE(b) << c.hint << ": " << err;
    EXPECT_EQ(b->hint, c.lines);
  }
}

// Every documented bound is accepted exactly as written and refused just past it. The
// bounds are decimals: compared as floats, 0.05f lies above 0.05 and refused the minimum.
TEST(BoardData, DocumentedBoundsAreAcceptedExactly) {
  // A key that kGood lacks, such as knobRadius, is added by replacing moveSpeed with itself plus
  // the new key. The ground rows test the side length apart from the coordinates: 800 to 1000 is
  // 200 and passes, -100 to 100.5 is 200.5 and fails, and -1000 to 1000 fails although both
  // corners are within the coordinate range. The accepted ground also lies far from the pieces, so
  // the parser does not require them to be on it.
  struct Case {
    const char* from;
    const char* to;
    bool accepted;
  } cases[] = {
      {"\"radius\": 0.3", "\"radius\": 0.05", true},
      {"\"radius\": 0.3", "\"radius\": 5", true},
      {"\"radius\": 0.3", "\"radius\": 0.0499", false},
      {"\"radius\": 0.3", "\"radius\": 5.0001", false},
      {"\"moveSpeed\": 9", "\"moveSpeed\": 0.1", true},
      {"\"moveSpeed\": 9", "\"moveSpeed\": 100", true},
      {"\"moveSpeed\": 9", "\"moveSpeed\": 0.0999", false},
      {"\"moveSpeed\": 9", "\"moveSpeed\": 9, \"knobRadius\": 0.05", true},
      {"\"moveSpeed\": 9", "\"moveSpeed\": 9, \"knobRadius\": 2", true},
      {"\"moveSpeed\": 9", "\"moveSpeed\": 9, \"knobRadius\": 0.0499", false},
      {"\"moveSpeed\": 9", "\"moveSpeed\": 9, \"tubeRadius\": 0.01", true},
      {"\"moveSpeed\": 9", "\"moveSpeed\": 9, \"tubeRadius\": 1", true},
      {"\"moveSpeed\": 9", "\"moveSpeed\": 9, \"tubeRadius\": 1.001", false},
      {"\"radius\": 0.4", "\"radius\": 0.01", true},
      {"\"radius\": 0.4", "\"radius\": 50", true},
      {"\"radius\": 0.4", "\"radius\": 0.0099", false},
      {"\"angle\": 15", "\"angle\": -360", true},
      {"\"angle\": 15", "\"angle\": 360.001", false},
      {"[1, -2]", "[-1000, 1000]", true},
      {"[1, -2]", "[-1000.001, 0]", false},
      {"\"teaching\": true", "\"camera\": {\"center\": [0, 0], \"height\": 1, \"fov\": 10}", true},
      {"\"teaching\": true", "\"camera\": {\"center\": [0, 0], \"height\": 500, \"fov\": 120}",
       true},
      {"\"teaching\": true", "\"camera\": {\"center\": [0, 0], \"height\": 0.999}", false},
      // The ground: 200 units a side at most, wherever it lies.
      {"\"min\": [-3, -5], \"max\": [3, 5]", "\"min\": [800, -100], \"max\": [1000, 100]", true},
      {"\"min\": [-3, -5], \"max\": [3, 5]", "\"min\": [-100, -3], \"max\": [100.5, 3]", false},
      {"\"min\": [-3, -5], \"max\": [3, 5]", "\"min\": [-1000, -1000], \"max\": [1000, 1000]",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    std::string text = kGood;
    const size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::string(c.from).size(), c.to);
    std::string err;
    EXPECT_EQ(board::ParseBoard(text, "bounds.json", &err).has_value(), c.accepted) << err;
    // Makes sure the bound itself caused the refusal, and not, say, a syntax error brought in by
    // the edit.
    if (!c.accepted) {
      EXPECT_TRUE(err.find("out of range") != err.npos || err.find("too large") != err.npos) << err;
    }
  }
}

// Every wall segment becomes a scene object: the points of all polylines count together.
TEST(BoardData, WallPointsAreBoundedForTheWholeBoard) {
  // This lambda has the same name as the namespace. board::ParseBoard still compiles below because
  // lookup of a name before :: ignores variables.
  auto board = [](size_t first, size_t second) {
    // Writes a polyline of n points whose x runs through 0 to 6 again and again, so coordinates
    // stay in range and neighbours differ. For n = 3 it gives [0, 0], [1, 0], [2, 0].
    auto line = [](size_t n) {
      std::string pts;
      for (size_t i = 0; i < n; ++i) pts += (i ? ", [" : "[") + std::to_string(i % 7) + ", 0]";
      return "{\"segments\": [" + pts + "]}";
    };
    std::string text = kGood;
    // One wall is replaced by two, so the box stays /walls/0 and the second polyline becomes
    // /walls/2. With 2048 + 2049 = 4097 points the total is passed there, one over 4096, though
    // neither polyline is too long by itself.
    const std::string from = "{\"segments\": [[-3, -5], [3, -5]]}";
    return text.replace(text.find(from), from.size(), line(first) + ", " + line(second));
  };
  std::string err;
  EXPECT_TRUE(board::ParseBoard(board(2048, 2048), "walls.json", &err)) << err;
  EXPECT_FALSE(board::ParseBoard(board(2048, 2049), "walls.json", &err));
  EXPECT_NE(err.find("/walls/2/segments: too many wall points on one board (at most 4096)"),
            std::string::npos)
      << err;
}

// One byte over the limit. Blanks alone are not valid JSON either, so the message has to be
// checked to show that size was the reason.
TEST(BoardData, RefusesOversizedFiles) {
  std::string text(board::Limits::kMaxBytes + 1, ' ');
  std::string err;
  EXPECT_FALSE(board::ParseBoard(text, "big.json", &err));
  EXPECT_NE(err.find("too large"), std::string::npos);
}

}  // namespace
