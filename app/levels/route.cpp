#include "app/levels/route.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "rope/board_builder.h"

namespace levels {

using engine::Vec2;

namespace {

constexpr float kPi = 3.14159265f;
// How far the finger keeps the knob's centre from walls and pin bodies.
constexpr float kMargin = 0.2f;
// How far past a piece's edge a finger goes to pass it on a chosen side.
constexpr float kBeside = 0.35f;
// A piece this close to a straight finger line is one the leg may pass either way.
constexpr float kNear = 0.45f;
// Degrees between the finger's points on a circle round a pin.
constexpr float kArcStep = 20.0f;
// How far round past the first touch the finger goes before the rope counts as caught.
constexpr float kCatch = 25.0f;

Vec2 Left(Vec2 d) {
  return {-d.y, d.x};
}
Vec2 Unit(Vec2 v) {
  const float l = v.Length();
  return l > 1e-6f ? v / l : Vec2{1, 0};
}
Vec2 Polar(float deg) {
  const float a = deg * kPi / 180.0f;
  return {std::cos(a), std::sin(a)};
}
float AngleOf(Vec2 v) {
  return std::atan2(v.y, v.x) * 180.0f / kPi;
}
// Degrees from `from` to `to` going `way` round, 0..360.
float Around(float fromDeg, float toDeg, Way way) {
  float d = std::fmod((toDeg - fromDeg) * static_cast<float>(way), 360.0f);
  if (d < 0) d += 360.0f;
  return d;
}
float PointSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = ab.SqrLength();
  const float t = len2 > 0 ? std::clamp(Vec2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return Vec2::Distance(p, a + ab * t);
}

// The tangent from circle 1 to circle 2 (a radius of 0 is a point), each passed `way` round
// (+1: the circle on the rope's left). The rope leaves circle 1 at *p1 and reaches 2 at *p2.
void Tangent(Vec2 c1, float r1, Way s1, Vec2 c2, float r2, Way s2, Vec2* p1, Vec2* p2) {
  const Vec2 d = c2 - c1;
  const float len = d.Length();
  const float k = static_cast<float>(s2) * r2 - static_cast<float>(s1) * r1;
  float a = std::atan2(d.y, d.x);
  if (len > std::fabs(k)) a -= std::asin(k / len);
  const Vec2 dir{std::cos(a), std::sin(a)};
  *p1 = c1 - Left(dir) * (static_cast<float>(s1) * r1);
  *p2 = c2 - Left(dir) * (static_cast<float>(s2) * r2);
}

Vec2 CentreOf(const Shape& s) {
  if (s.outline.empty()) return s.center;
  Vec2 c{0, 0};
  for (Vec2 p : s.outline) c += p;
  return c / static_cast<float>(s.outline.size());
}

}  // namespace

Planner::Planner(const board::BoardData& b) : lo_(b.groundMin), hi_(b.groundMax) {
  for (size_t i = 0; i < b.walls.size(); ++i) {
    const std::string name = "wall " + std::to_string(i + 1);
    const Shape s =
        b.walls[i].isBox ? BoxShape(name, b.walls[i].box) : LineShape(name, b.walls[i].segments);
    solids_.push_back(s);
    pieces_.push_back({name, s});
  }
  for (const auto& o : b.obstacles) {
    const std::string name = "obstacle " + o.id;
    pieces_.push_back({name, o.isCircle ? CircleShape(name, o.circle.center, o.circle.radius)
                                        : BoxShape(name, o.box)});
  }
  auto addPin = [&](const board::PinDef& p) {
    const Shape s = CircleShape("pin " + p.id, p.at, p.radius * board::kPinBodyScale);
    solids_.push_back(s);
    pieces_.push_back({s.what, s});
  };
  for (const auto& h : b.holes)
    for (const auto& p : h.pins) addPin(p);
  for (const auto& p : b.pins) addPin(p);

  // The corners a finger path bends at: every solid blown up by the margin.
  const float out = kMargin * 1.1f;
  for (const Shape& s : solids_) {
    std::vector<Vec2> around;
    if (s.outline.empty()) {
      const float r = (s.radius + out) / std::cos(kPi / 8);
      for (int i = 0; i < 8; ++i) around.push_back(s.center + Polar(22.5f + 45.0f * i) * r);
    } else if (s.closed) {
      const size_t n = s.outline.size();
      for (size_t i = 0; i < n; ++i) {
        const Vec2 p = s.outline[i], prev = s.outline[(i + n - 1) % n],
                   next = s.outline[(i + 1) % n];
        // Outward normals of the two edges that meet here (the outline runs counter-clockwise).
        const Vec2 n1 = -Left(Unit(p - prev)), n2 = -Left(Unit(next - p));
        around.push_back(p + (n1 + n2) * out);
      }
    } else {
      for (Vec2 p : s.outline)
        for (int i = 0; i < 8; ++i) around.push_back(p + Polar(22.5f + 45.0f * i) * (out * 1.42f));
    }
    for (Vec2 p : around)
      if (p.x > lo_.x + 0.05f && p.x < hi_.x - 0.05f && p.y > lo_.y + 0.05f &&
          p.y < hi_.y - 0.05f && Clearance(p) >= kMargin)
        nodes_.push_back(p);
  }
}

float Planner::Clearance(Vec2 p) const {
  float best = std::numeric_limits<float>::max();
  const Shape dot = CircleShape("", p, 0);
  for (const Shape& s : solids_) best = std::min(best, Gap(dot, s));
  return best;
}

bool Planner::Clear(Vec2 a, Vec2 b) const {
  // A point already tight against a solid may still leave it.
  const float need =
      std::clamp(std::min(Clearance(a), Clearance(b)) - 0.01f, 0.02f, kMargin * 0.9f);
  const Shape line = LineShape("", {a, b});
  for (const Shape& s : solids_)
    if (Gap(line, s) < need) return false;
  return true;
}

std::optional<std::vector<Vec2>> Planner::Route(Vec2 from, Vec2 to) const {
  if (Clear(from, to)) return std::vector<Vec2>{to};
  // A* over the blown-up corners; edges are tested when a node is expanded.
  std::vector<Vec2> pts = nodes_;
  const size_t start = pts.size(), goal = start + 1;
  pts.push_back(from);
  pts.push_back(to);
  const float inf = std::numeric_limits<float>::max();
  std::vector<float> cost(pts.size(), inf);
  std::vector<size_t> back(pts.size(), start);
  std::vector<bool> done(pts.size(), false);
  using Item = std::pair<float, size_t>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  cost[start] = 0;
  open.push({Vec2::Distance(from, to), start});
  while (!open.empty()) {
    const size_t at = open.top().second;
    open.pop();
    if (done[at]) continue;
    done[at] = true;
    if (at == goal) break;
    for (size_t n = 0; n < pts.size(); ++n) {
      if (done[n] || n == at) continue;
      const float c = cost[at] + Vec2::Distance(pts[at], pts[n]);
      if (c >= cost[n] || !Clear(pts[at], pts[n])) continue;
      cost[n] = c;
      back[n] = at;
      open.push({c + Vec2::Distance(pts[n], to), n});
    }
  }
  if (!done[goal]) return std::nullopt;
  std::vector<Vec2> path;
  for (size_t n = goal; n != start; n = back[n]) path.push_back(pts[n]);
  std::reverse(path.begin(), path.end());
  return path;
}

std::vector<Vec2> Planner::Free(Vec2 from, Vec2 to, const std::vector<Vec2>& via) const {
  std::vector<Vec2> path;
  Vec2 at = from;
  std::vector<Vec2> stops = via;
  stops.push_back(to);
  for (Vec2 stop : stops) {
    auto leg = Route(at, stop);
    if (!leg) return {};
    path.insert(path.end(), leg->begin(), leg->end());
    at = stop;
  }
  return path;
}

std::vector<int> Planner::Near(Vec2 from, Vec2 to, int limit) const {
  std::vector<std::pair<float, int>> near;
  const Shape line = LineShape("", {from, to});
  for (size_t i = 0; i < pieces_.size(); ++i) {
    const float g = Gap(line, pieces_[i].shape);
    if (g < kNear) near.push_back({g, static_cast<int>(i)});
  }
  std::sort(near.begin(), near.end());
  std::vector<int> out;
  for (size_t i = 0; i < near.size() && static_cast<int>(i) < limit; ++i)
    out.push_back(near[i].second);
  return out;
}

Vec2 Planner::Beside(int p, int side, Vec2 from, Vec2 to) const {
  const Shape& s = pieces_[p].shape;
  const Vec2 n = Left(Unit(to - from)) * static_cast<float>(side);
  const Vec2 c = CentreOf(s);
  float extent = s.radius;
  for (Vec2 q : s.outline) extent = std::max(extent, Vec2::Dot(q - c, n));
  return c + n * (extent + kBeside);
}

float Planner::Orbit(const board::PinDef& pin) const {
  const float body = pin.radius * board::kPinBodyScale;
  float best = body + 0.25f;
  int bestFree = -1;
  for (float gap : {0.25f, 0.17f, 0.35f, 0.12f}) {
    const float r = body + gap;
    int free = 0;
    for (int i = 0; i < 36; ++i) {
      const Vec2 p = pin.at + Polar(10.0f * i) * r;
      const bool onGround =
          p.x > lo_.x + 0.05f && p.x < hi_.x - 0.05f && p.y > lo_.y + 0.05f && p.y < hi_.y - 0.05f;
      if (onGround && Clearance(p) >= std::min(0.08f, gap * 0.9f)) ++free;
    }
    if (free == 36) return r;
    if (free > bestFree) {
      bestFree = free;
      best = r;
    }
  }
  return best;
}

std::vector<Vec2> Planner::Arc(const board::PinDef& pin, float radius, float fromDeg,
                               float sweepDeg) const {
  std::vector<Vec2> pts;
  const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweepDeg) / kArcStep)));
  for (int i = 1; i <= steps; ++i)
    pts.push_back(pin.at + Polar(fromDeg + sweepDeg * static_cast<float>(i) / steps) * radius);
  return pts;
}

std::vector<Vec2> Planner::Approach(Vec2 finger, Vec2 anchor, const Turn& t,
                                    const std::vector<Pass>& passes) const {
  const board::PinDef& pin = *t.pin;
  const float orbit = Orbit(pin);
  Vec2 entry, unused;
  const Vec2 toPin = pin.at - anchor;
  if (toPin.Length() > orbit)
    Tangent(anchor, 0, t.way, pin.at, orbit, t.way, &unused, &entry);
  else
    entry = pin.at - Left(Unit(toPin)) * (static_cast<float>(t.way) * orbit);

  std::vector<Vec2> via;
  for (const Pass& p : passes) via.push_back(Beside(p.piece, p.side, finger, entry));
  // A finger that crosses the line from the anchor through the pin beyond the pin would sweep
  // the rope onto it from the wrong side: cross that line short of the pin instead.
  const Vec2 last = via.empty() ? finger : via.back();
  const Vec2 u = Unit(toPin), n = Left(u);
  const float sl = Vec2::Cross(u, last - anchor), se = Vec2::Cross(u, entry - anchor);
  if ((sl > 0) != (se > 0) && std::fabs(sl - se) > 1e-6f) {
    const float t0 = sl / (sl - se);
    const Vec2 cross = last + (entry - last) * t0;
    const float along = Vec2::Dot(cross - anchor, u);
    const float nearEdge = toPin.Length() - pin.radius * board::kPinBodyScale - 0.1f;
    if (along > nearEdge) {
      const float at = std::max(0.15f, toPin.Length() - orbit - 0.25f);
      via.push_back(anchor + u * at + n * (se > 0 ? 0.1f : -0.1f));
    }
  }
  std::vector<Vec2> path = Free(finger, entry, via);
  if (path.empty()) return path;

  // Round the pin until the run from the anchor has surely struck it.
  const float from = AngleOf(entry - pin.at);
  const float body = pin.radius * board::kPinBodyScale;
  float sweep = 180.0f;
  for (float d = 0; d <= 180.0f; d += 3.0f) {
    const Vec2 k = pin.at + Polar(from + d * t.way) * orbit;
    if (PointSegment(pin.at, anchor, k) < body - 0.03f) {
      sweep = std::min(180.0f, d + kCatch);
      break;
    }
  }
  const std::vector<Vec2> arc = Arc(pin, orbit, from, sweep * t.way);
  path.insert(path.end(), arc.begin(), arc.end());
  return path;
}

std::vector<Vec2> Planner::Depart(Vec2 finger, const Turn& t, Vec2 previous,
                                  const std::optional<Turn>& next, Vec2 socket,
                                  const std::vector<Pass>& passes) const {
  const board::PinDef& pin = *t.pin;
  const float orbit = Orbit(pin);
  Vec2 leave, unused, entry;
  if (next)
    Tangent(pin.at, pin.radius, t.way, next->pin->at, next->pin->radius, next->way, &leave,
            &unused);
  else
    Tangent(pin.at, pin.radius, t.way, socket, 0, kCcw, &leave, &unused);
  Tangent(previous, 0, t.way, pin.at, orbit, t.way, &unused, &entry);
  if ((pin.at - previous).Length() <= orbit)
    entry = pin.at - Left(Unit(pin.at - previous)) * (static_cast<float>(t.way) * orbit);

  // The rope touches the pin where the tangent from `previous` meets its own circle, a little
  // after the knob came alongside on the larger circle: the finger's way round is that lead
  // plus the rope's wrap, each taken apart so that a wrap of nearly a whole turn stays one.
  Vec2 arrive;
  Tangent(previous, 0, t.way, pin.at, pin.radius, t.way, &unused, &arrive);
  const float entryDeg = AngleOf(entry - pin.at), atDeg = AngleOf(finger - pin.at);
  const float arriveDeg = AngleOf(arrive - pin.at), exitDeg = AngleOf(leave - pin.at);
  float lead = Around(entryDeg, arriveDeg, t.way);
  if (lead > 180.0f) lead -= 360.0f;
  const float total = lead + Around(arriveDeg, exitDeg, t.way);
  const float done = Around(entryDeg, atDeg, t.way);
  std::vector<Vec2> path;
  Vec2 exit = finger;
  // Past the exit already (a pin the rope only grazes): the rope pulls back onto it.
  if (total > done) {
    path = Arc(pin, orbit, atDeg, (total - done) * t.way);
    exit = path.back();
  }
  if (next) return path;
  std::vector<Vec2> via;
  for (const Pass& p : passes) via.push_back(Beside(p.piece, p.side, exit, socket));
  const std::vector<Vec2> rest = Free(exit, socket, via);
  if (rest.empty()) return {};
  path.insert(path.end(), rest.begin(), rest.end());
  return path;
}

Planner::Taut Planner::Tighten(Vec2 start, const std::vector<Turn>& route, Vec2 socket) {
  Taut t;
  Vec2 from = start;
  float fromR = 0;
  Way fromWay = kCcw;
  for (const Turn& turn : route) {
    Vec2 leave, arrive;
    Tangent(from, fromR, fromWay, turn.pin->at, turn.pin->radius, turn.way, &leave, &arrive);
    if (!t.arrive.empty()) t.leave.push_back(leave);
    t.arrive.push_back(arrive);
    from = turn.pin->at;
    fromR = turn.pin->radius;
    fromWay = turn.way;
  }
  if (!route.empty()) {
    Vec2 leave, unused;
    Tangent(from, fromR, fromWay, socket, 0, kCcw, &leave, &unused);
    t.leave.push_back(leave);
  }
  for (size_t i = 0; i < route.size(); ++i)
    t.wrap.push_back(Around(AngleOf(t.arrive[i] - route[i].pin->at),
                            AngleOf(t.leave[i] - route[i].pin->at), route[i].way));
  return t;
}

std::vector<Vec2> Planner::Naive(const board::HoleDef& h, Way way, float turnDegrees) const {
  std::vector<Vec2> path;
  Vec2 finger = h.knob + h.initOffset, anchor = h.start;
  std::vector<const board::PinDef*> left;
  for (const auto& p : h.pins) left.push_back(&p);
  while (!left.empty()) {
    auto nearest = std::min_element(left.begin(), left.end(), [&](auto* a, auto* b) {
      return Vec2::Distance(finger, a->at) < Vec2::Distance(finger, b->at);
    });
    const board::PinDef& pin = **nearest;
    left.erase(nearest);
    const float orbit = Orbit(pin);
    Vec2 entry, unused;
    if ((pin.at - anchor).Length() > orbit)
      Tangent(anchor, 0, way, pin.at, orbit, way, &unused, &entry);
    else
      entry = pin.at - Left(Unit(pin.at - anchor)) * (static_cast<float>(way) * orbit);
    std::vector<Vec2> leg = Free(finger, entry);
    if (leg.empty()) leg = {entry};  // a naive finger goes straight, walls or not
    path.insert(path.end(), leg.begin(), leg.end());
    const std::vector<Vec2> arc =
        Arc(pin, orbit, AngleOf(entry - pin.at), turnDegrees * static_cast<float>(way));
    path.insert(path.end(), arc.begin(), arc.end());
    finger = path.back();
    anchor = pin.at + Unit(finger - pin.at) * pin.radius;
  }
  std::vector<Vec2> last = Free(finger, h.socket);
  if (last.empty()) last = {h.socket};
  path.insert(path.end(), last.begin(), last.end());
  return path;
}

}  // namespace levels
