/*
 * Turns the JSON text of a board into a BoardData, or into one message naming the file, the place
 * and the fault. ParseBoard checks the size, parses the text and hands the root to Read, which
 * walks it through Reader cursors that pair a JSON value with its path. The first broken rule
 * throws a Fault that carries this path up to ParseBoard, so a caller never gets a half-read
 * board. Holes are read before the solution, whose steps must name one of them.
 */
#include "rope/board_data.h"

#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

namespace board {

using engine::Color;
using engine::Vec2;
using Json = nlohmann::json;

namespace {

// Thrown inside the parser only; ParseBoard turns it into the message.
struct Fault : std::runtime_error {
  std::string where;
  Fault(std::string w, const std::string& what) : std::runtime_error(what), where(std::move(w)) {}
};

// A JSON value with the path that led to it: Key("holes"), At(0), Key("color") gives
// "/holes/0/color". The value is held by reference, so the document must outlive the Readers made
// from it.
class Reader {
 public:
  Reader(const Json& j, std::string where) : j_(j), where_(std::move(where)) {}

  const Json& json() const { return j_; }
  const std::string& where() const { return where_; }
  [[noreturn]] void Fail(const std::string& what) const {
    throw Fault(where_.empty() ? "/" : where_, what);
  }

  Reader Key(const char* key) const {
    if (!j_.is_object()) Fail("expected an object");
    auto it = j_.find(key);
    if (it == j_.end()) Fail(std::string("missing key \"") + key + "\"");
    return Reader(*it, where_ + "/" + key);
  }
  // False for a value that is no object, so callers run ExpectObject first; otherwise a wrong type
  // would pass as a missing key. A key holding null counts as present and fails in its typed read.
  bool Has(const char* key) const { return j_.is_object() && j_.contains(key); }
  // Checks neither type nor bound: callers take the count from Array, or test the size as Point
  // does, before indexing.
  Reader At(size_t i) const { return Reader(j_[i], where_ + "/" + std::to_string(i)); }

  void ExpectObject() const {
    if (!j_.is_object()) Fail("expected an object");
  }
  size_t Array(size_t maxSize) const {
    if (!j_.is_array()) Fail("expected an array");
    if (j_.size() > maxSize) Fail("too many entries (at most " + std::to_string(maxSize) + ")");
    return j_.size();
  }
  // The bounds are the documented decimals as doubles, compared with the file's number
  // as read: a float bound such as 0.05f lies above 0.05 and would refuse the minimum itself.
  float Number(double lo, double hi) const {
    if (!j_.is_number()) Fail("expected a number");
    double v = j_.get<double>();
    if (!std::isfinite(v)) Fail("number is not finite");
    if (v < lo || v > hi) Fail("number out of range [" + Num(lo) + ", " + Num(hi) + "]");
    return static_cast<float>(v);
  }
  Vec2 Point() const {
    if (!j_.is_array() || j_.size() != 2) Fail("expected a point [x, y]");
    return {At(0).Number(-Limits::kMaxCoord, Limits::kMaxCoord),
            At(1).Number(-Limits::kMaxCoord, Limits::kMaxCoord)};
  }
  std::string Text(size_t maxLen = 64) const {
    if (!j_.is_string()) Fail("expected a string");
    auto s = j_.get<std::string>();
    if (s.size() > maxLen) Fail("text too long");
    return s;
  }
  std::string Id() const {
    std::string s = Text(32);
    if (s.empty()) Fail("empty id");
    // isalnum is undefined for most negative values, which a plain char can hold for bytes above
    // 127, hence the cast.
    for (char c : s)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'))
        Fail("id may hold only letters, digits, '_' and '-'");
    return s;
  }
  Color Colour() const {
    auto c = Color::FromHtml(Text(16));
    if (!c) Fail("expected a colour \"#RRGGBB\"");
    return *c;
  }
  bool Bool() const {
    if (!j_.is_boolean()) Fail("expected true or false");
    return j_.get<bool>();
  }

 private:
  // Trims the six decimals of std::to_string for messages: 0.05 gives "0.050000" and then "0.05";
  // 500 gives "500.000000", "500." and then "500". The decimal point stops the trimming, so the
  // zeros of a whole number survive.
  static std::string Num(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  const Json& j_;
  std::string where_;
};

Box ReadBox(const Reader& r) {
  r.ExpectObject();
  Box b;
  b.center = r.Key("center").Point();
  Reader size = r.Key("size");
  Vec2 s = size.Point();
  // Point allows zero and negative numbers, which are fine as coordinates but not as extents, so
  // the sign is tested here and blamed on "size".
  if (s.x <= 0 || s.y <= 0) size.Fail("a box needs a positive width and height");
  b.size = s;
  if (r.Has("angle")) b.angle = r.Key("angle").Number(-360, 360);
  return b;
}

Circle ReadCircle(const Reader& r) {
  r.ExpectObject();
  Circle c;
  c.center = r.Key("center").Point();
  c.radius = r.Key("radius").Number(0.01, Limits::kMaxRadius);
  return c;
}

PinDef ReadPin(const Reader& r) {
  r.ExpectObject();
  PinDef p;
  p.id = r.Key("id").Id();
  p.at = r.Key("at").Point();
  if (r.Has("radius")) p.radius = r.Key("radius").Number(0.05, 5);
  return p;
}

// Blames the later of two pieces sharing an id: insert reports false when the set already holds
// it.
void ClaimId(std::set<std::string>& ids, const Reader& r, const std::string& id) {
  if (!ids.insert(id).second) r.Fail("duplicate id \"" + id + "\"");
}

// A list of pins (a hole's own or the board's) into `out`, each id claimed; how many, for
// the limit on one board.
size_t ReadPins(const Reader& pins, std::set<std::string>& ids, std::vector<PinDef>& out) {
  // Caps this one list; Read tests the sum over all lists. 16 holes and the board itself can thus
  // bring in 17 * 64 = 1088 pins before a board is refused.
  const size_t n = pins.Array(Limits::kMaxPins);
  for (size_t k = 0; k < n; ++k) {
    PinDef p = ReadPin(pins.At(k));
    ClaimId(ids, pins.At(k), p.id);
    out.push_back(std::move(p));
  }
  return n;
}

BoardData Read(const Json& root) {
  Reader r(root, "");
  r.ExpectObject();
  BoardData b;
  Reader fmt = r.Key("format");
  if (fmt.Text() != kFormat) fmt.Fail(std::string("unknown format (expected \"") + kFormat + "\")");
  b.name = r.Key("name").Text(80);

  Reader ground = r.Key("ground");
  ground.ExpectObject();
  b.groundMin = ground.Key("min").Point();
  b.groundMax = ground.Key("max").Point();
  if (b.groundMax.x <= b.groundMin.x || b.groundMax.y <= b.groundMin.y)
    ground.Fail("ground max must lie above and right of min");
  // Coordinates run from -1000 to 1000, so a side could be 2000 long without this test; the check
  // above has made both differences positive.
  if (b.groundMax.x - b.groundMin.x > Limits::kMaxGroundSide ||
      b.groundMax.y - b.groundMin.y > Limits::kMaxGroundSide)
    ground.Fail("ground too large (each side at most " +
                std::to_string(int(Limits::kMaxGroundSide)) + " units)");

  // One set for obstacles, holes and both kinds of pins, so an id is unique across them: a pin may
  // not reuse a hole's id. Walls carry none.
  std::set<std::string> ids;
  if (r.Has("walls")) {
    Reader walls = r.Key("walls");
    size_t n = walls.Array(Limits::kMaxPieces);
    size_t points = 0;
    for (size_t i = 0; i < n; ++i) {
      Reader w = walls.At(i);
      w.ExpectObject();
      Wall wall;
      // With both keys present the box wins and the segments go unread.
      if (w.Has("box")) {
        wall.box = ReadBox(w.Key("box"));
      } else if (w.Has("segments")) {
        wall.isBox = false;
        Reader segs = w.Key("segments");
        size_t m = segs.Array(Limits::kMaxPathPoints);
        if (m < 2) segs.Fail("a wall polyline needs at least 2 points");
        // Adds the count before reading the points, so the total over all walls is bounded: after
        // a polyline of 3000 points, one of 2000 makes 5000 and fails at its own "segments".
        if ((points += m) > Limits::kMaxWallPoints)
          segs.Fail("too many wall points on one board (at most " +
                    std::to_string(Limits::kMaxWallPoints) + ")");
        for (size_t k = 0; k < m; ++k) wall.segments.push_back(segs.At(k).Point());
      } else {
        w.Fail("a wall needs \"box\" or \"segments\"");
      }
      b.walls.push_back(std::move(wall));
    }
  }

  if (r.Has("obstacles")) {
    Reader obs = r.Key("obstacles");
    size_t n = obs.Array(Limits::kMaxPieces);
    for (size_t i = 0; i < n; ++i) {
      Reader o = obs.At(i);
      o.ExpectObject();
      ObstacleDef d;
      d.id = o.Key("id").Id();
      ClaimId(ids, o, d.id);
      if (o.Has("box")) {
        d.box = ReadBox(o.Key("box"));
      } else if (o.Has("circle")) {
        d.isCircle = true;
        d.circle = ReadCircle(o.Key("circle"));
      } else {
        o.Fail("an obstacle needs \"box\" or \"circle\"");
      }
      b.obstacles.push_back(std::move(d));
    }
  }

  Reader holes = r.Key("holes");
  size_t nh = holes.Array(Limits::kMaxHoles);
  if (nh == 0) holes.Fail("a board needs at least one hole");
  size_t pinCount = 0;
  for (size_t i = 0; i < nh; ++i) {
    Reader h = holes.At(i);
    h.ExpectObject();
    HoleDef d;
    d.id = h.Key("id").Id();
    ClaimId(ids, h, d.id);
    d.color = h.Key("color").Colour();
    d.start = h.Key("start").Point();
    d.knob = h.Key("knob").Point();
    d.socket = h.Key("socket").Point();
    if (h.Has("pins")) pinCount += ReadPins(h.Key("pins"), ids, d.pins);
    if (h.Has("initOffset")) d.initOffset = h.Key("initOffset").Point();
    if (h.Has("moveSpeed")) d.moveSpeed = h.Key("moveSpeed").Number(0.1, 100);
    if (h.Has("knobRadius")) d.knobRadius = h.Key("knobRadius").Number(0.05, 2);
    if (h.Has("tubeRadius")) d.tubeRadius = h.Key("tubeRadius").Number(0.01, 1);
    b.holes.push_back(std::move(d));
  }

  if (r.Has("pins")) pinCount += ReadPins(r.Key("pins"), ids, b.pins);
  // Tested once the board's own list is counted too: 64 pins in all pass, 65 fail.
  if (pinCount > Limits::kMaxPins) r.Fail("too many pins on one board");

  if (r.Has("solution")) {
    Reader sol = r.Key("solution");
    size_t n = sol.Array(Limits::kMaxPieces);
    for (size_t i = 0; i < n; ++i) {
      Reader s = sol.At(i);
      s.ExpectObject();
      SolutionStep step;
      Reader hole = s.Key("hole");
      step.hole = hole.Id();
      // Searches the holes read above, so this block has to stay below them. The fault points at
      // the step's "hole" key, not at the whole step.
      if (!b.FindHole(step.hole)) hole.Fail("unknown hole \"" + step.hole + "\"");
      Reader path = s.Key("path");
      size_t m = path.Array(Limits::kMaxPathPoints);
      if (m == 0) path.Fail("a solution path needs at least one point");
      for (size_t k = 0; k < m; ++k) step.path.push_back(path.At(k).Point());
      b.solution.push_back(std::move(step));
    }
  }

  if (r.Has("camera")) {
    Reader cam = r.Key("camera");
    cam.ExpectObject();
    CameraDef c;
    c.center = cam.Key("center").Point();
    c.height = cam.Key("height").Number(1, 500);
    // CameraDef starts at 0 degrees, so the default for a file without "fov" has to be given here.
    c.fov = cam.Has("fov") ? cam.Key("fov").Number(10, 120) : 40.0f;
    b.camera = c;
  }
  if (r.Has("teaching")) b.teaching = r.Key("teaching").Bool();
  if (r.Has("hint")) {
    // One line of text, or a list of them.
    auto line = [](const Reader& l) {
      std::string s = l.Text(Limits::kMaxHintLength);
      if (s.empty()) l.Fail("an empty hint line");
      // Unsigned, so that the bytes of UTF-8 letters, 0x80 and up, don't turn negative and fall
      // under 0x20. Tabs and line breaks are refused.
      for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) l.Fail("a hint line is one line of text");
      return s;
    };
    Reader hint = r.Key("hint");
    if (hint.json().is_array()) {
      const size_t n = hint.Array(Limits::kMaxHintLines);
      if (n == 0) hint.Fail("a hint needs at least one line");
      for (size_t k = 0; k < n; ++k) b.hint.push_back(line(hint.At(k)));
    } else {
      b.hint.push_back(line(hint));
    }
  }
  return b;
}

// "line L, column C" of a byte offset, both counted from 1; "/" when there is none.
std::string LineColumn(std::string_view text, size_t offset) {
  if (offset == std::string_view::npos || offset > text.size()) return "/";
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

// Points into `holes`, so the result must not be kept once that vector grows or the board is gone;
// null for an unknown id.
const HoleDef* BoardData::FindHole(std::string_view id) const {
  for (auto& h : holes)
    if (h.id == id) return &h;
  return nullptr;
}

std::optional<BoardData> ParseBoard(std::string_view text, std::string_view file,
                                    std::string* error) {
  auto fail = [&](const std::string& where, const std::string& what) -> std::optional<BoardData> {
    if (error) *error = std::string(file) + ": " + where + ": " + what;
    return std::nullopt;
  };
  // Comes before parsing, so that the input bounds the size of the JSON tree; exactly 1048576
  // bytes still pass.
  if (text.size() > Limits::kMaxBytes) return fail("/", "file too large");
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::parse_error& e) {
    // The parser's text reads "[json.exception...] parse error at line L, column C: why".
    const std::string what = e.what();
    const size_t at = what.find("line ");
    const size_t why = at == std::string::npos ? at : what.find(": ", at);
    if (why == std::string::npos) return fail("byte " + std::to_string(e.byte), "bad JSON");
    return fail(what.substr(at, why - at), "bad JSON: " + what.substr(why + 2));
  } catch (const Json::out_of_range& e) {
    // A number beyond a double, such as 1e999: the parser names the literal, not its place.
    const std::string what = e.what();
    // The literal is taken from between single quotes; without them it stays empty and the place
    // falls back to "/". This handler has to precede the one for Json::exception, its base class,
    // which would otherwise catch the error first.
    const size_t q = what.find('\'');
    const std::string literal =
        q == std::string::npos ? "" : what.substr(q + 1, what.find('\'', q + 1) - q - 1);
    return fail(LineColumn(text, literal.empty() ? std::string_view::npos : text.find(literal)),
                "number is not finite (" + literal + ")");
  } catch (const Json::exception& e) {
    return fail("/", std::string("bad JSON: ") + e.what());
  }
  try {
    return Read(root);
  } catch (const Fault& f) {
    return fail(f.where, f.what());
  } catch (const Json::exception& e) {
    return fail("/", e.what());
  }
}

}  // namespace board
