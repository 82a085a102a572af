/*
 * Finds which ways of winding a rope round its own pins win, by playing them in the game, and
 * which wins of different ropes can lie together. Solve sets up one session; forked plays start
 * from its state and send their results back as text lines, since their memory is their own.
 * Explore and TryTurn extend a rope turn by turn and write won and lost lines, which Gather sorts
 * into classes. Kept, PlayPairs and CountClean then work on the winners in that order, and ToJson
 * writes out the finished Solution.
 */
#include "app/levels/solve.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>

#include "app/levels/forked.h"
#include "app/sim/sim_dump.h"
#include "app/sim/sim_session.h"
#include "engine/core/game_object.h"
#include "engine/core/json_text.h"
#include "engine/core/layers.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "game/game_play.h"
#include "rope/obstacle.h"
#include "rope/rope3d.h"

namespace levels {

using engine::Vec2;
using nlohmann::json;

namespace {

// Exit statuses of a branch: the leg did what it meant to, or not.
constexpr int kDid = 0, kDidNot = 10;
// Classes of one rope kept for counting combinations with the other ropes.
constexpr size_t kMostPerRope = 48;
// Steps of the count of clean combinations before it gives a floor instead.
constexpr long kMostSteps = 2000000;
// Pieces near one leg of a finger path that the solver tries passing the other way.
constexpr int kSidesPerLeg = 2;

const char* WayName(Way w) {
  return w == kCcw ? "ccw" : "cw";
}

// Rounds to three decimals, so 1.23456 becomes 1.235. Winning finger paths pass through here and
// back through PointsOf, so the later pair plays and the whole game drag along the rounded points.
json Points(const std::vector<Vec2>& pts) {
  json a = json::array();
  for (Vec2 p : pts)
    a.push_back({std::round(static_cast<double>(p.x) * 1000) / 1000,
                 std::round(static_cast<double>(p.y) * 1000) / 1000});
  return a;
}
std::vector<Vec2> PointsOf(const json& a) {
  std::vector<Vec2> pts;
  for (const json& p : a) pts.push_back({p[0].get<float>(), p[1].get<float>()});
  return pts;
}

// The first stretch, from `from` to path[0], counts too; an empty path has length 0.
float Length(Vec2 from, const std::vector<Vec2>& path) {
  float l = 0;
  for (Vec2 p : path) {
    l += Vec2::Distance(from, p);
    from = p;
  }
  return l;
}

std::string PinId(const Pin* pin) {
  return pin ? sim::PieceId(pin->gameObject()->name(), "Pin") : "";
}

// The sense a winding goes round its pin. A winding that has not swept yet tells by the flag it
// was made with: set when the rope came onto the pin turning counter-clockwise.
Way WayOf(const PinRoll& w) {
  if (std::fabs(w.Swept()) > 1e-3f) return w.Swept() > 0 ? kCcw : kCw;
  return w.clockwise ? kCcw : kCw;
}

// The play of one rope so far, in the process that played it.
struct Walk {
  int rope = 0;
  // Points into the BoardData given to Solve, as the pins in `done` do, so the board must outlive
  // the walk.
  const board::HoleDef* hole = nullptr;
  std::vector<Turn> done;
  std::vector<int> doneIndex;  // done[i] is hole->pins[doneIndex[i]]
  std::vector<Vec2> finger;    // the finger's points so far
  Vec2 cameFrom;               // the anchor the rope came onto the last pin from
};

// `session` is a live game that a drag changes in place. Alternatives are therefore played inside
// Branch or a ForkEach task, so that one does not start from where another ended.
struct Context {
  const board::BoardData& b;
  Planner planner;
  sim::Session& session;
  int obstacleMask = 0;
};

// Before the first drag the finger is at the knob plus its offset. Gather measures a route's
// length from the same point, so the two must agree.
Vec2 FingerAt(const Walk& w) {
  return w.finger.empty() ? w.hole->knob + w.hole->initOffset : w.finger.back();
}

// Pin index and way of each turn, in order: pin 1 counter-clockwise, then pin 0 clockwise, is
// [[1,1],[0,-1]]. Gather looks classes up by this text, so KeyText must build the same form.
json Key(const Walk& w) {
  json k = json::array();
  for (size_t i = 0; i < w.done.size(); ++i) k.push_back({w.doneIndex[i], w.done[i].way});
  return k;
}

void Report(const Lines& lines, const Walk& w, bool won, const std::string& why,
            const Rope3D* rope = nullptr) {
  json l = {{"t", won ? "won" : "lost"}, {"rope", w.rope}, {"turns", Key(w)}, {"why", why}};
  // Gather reads the finger and rope path of won lines, so a win has to be reported with its rope.
  if (won && rope) {
    l["finger"] = Points(w.finger);
    std::vector<Vec2> path;
    for (const engine::Vec3& p : rope->Path()) path.push_back({p.x, p.y});
    l["ropePath"] = Points(path);
    float most = 0;
    for (const PinRoll& r : rope->PinRolls) most = std::max(most, std::fabs(r.Swept()));
    l["wrap"] = most;
  }
  lines.Write(engine::JsonText(l));
}

// Whether the rope's windings are the walk's turns; otherwise why not.
std::string Differs(const Context& c, const Rope3D& rope, const Walk& w) {
  const auto& rolls = rope.PinRolls;
  // Windings are matched with turns by position, and the first mismatch is the reason given.
  for (size_t i = 0; i < rolls.size(); ++i) {
    const std::string id = PinId(rolls[i].Pin.get());
    // One winding more than the turns asked for. With only r1 done, a further winding on own pin
    // r2 reads "catches pin r2 after r1"; on a pin that is not the rope's own it reads "winds
    // pin".
    if (i >= w.done.size()) {
      const bool own = std::any_of(w.hole->pins.begin(), w.hole->pins.end(),
                                   [&](const board::PinDef& p) { return p.id == id; });
      return (own ? "catches pin " : "winds pin ") + id +
             (w.done.empty() ? "" : " after " + w.done.back().pin->id);
    }
    if (id != w.done[i].pin->id) return "winds pin " + id + " in place of " + w.done[i].pin->id;
    if (WayOf(rolls[i]) != w.done[i].way) return "goes round pin " + id + " the other way";
  }
  // The windings there are all matched, so the first missing turn is the one at index
  // rolls.size().
  if (rolls.size() < w.done.size()) return "lets go of pin " + w.done[rolls.size()].pin->id;

  // Runs that no later move changes: from the hole to the first pin, and between pins.
  std::array<engine::RaycastHit2D, 8> hits{};
  // The run from the last winding to the knob is left out, as it still moves with the finger.
  // Explore asks the rope itself about obstacles once it is at the socket.
  for (size_t i = 0; i < rolls.size(); ++i) {
    const Vec2 from = i == 0 ? w.hole->start : rolls[i - 1].EndTangent;
    const Vec2 d = rolls[i].StartTangent - from;
    const int n = engine::Physics2D::RaycastNonAlloc(from, d, d.Length(), hits, c.obstacleMask);
    for (int k = 0; k < n; ++k) {
      // The collider sits on a child object; the Obstacle component is looked for on its parent.
      engine::GameObject* parent = hits[k].collider->gameObject()->parentObject();
      if (parent && parent->GetComponent<Obstacle>())
        return "touches obstacle " + sim::PieceId(parent->name(), "Obstacle");
    }
  }
  return "";
}

// The pieces a leg from `from` to `to` passes close to, and the ways of passing them: the
// planner's own first, then each piece or both on its other side.
struct Sides {
  // At most kSidesPerLeg pieces. A position in this list is what LostTo codes into an exit status
  // and Worth decodes, so the order must not change between them.
  std::vector<int> near;
  std::vector<std::vector<Pass>> variants;
};

Sides Variants(const Context& c, const Walk& w, Vec2 from, Vec2 to, const board::PinDef* target) {
  Sides out;
  // Asks for more than it keeps, because own pins and the target are dropped below.
  for (int p : c.planner.Near(from, to, kSidesPerLeg + 4)) {
    const std::string& id = c.planner.pieces()[p].id;
    const bool own = std::any_of(w.hole->pins.begin(), w.hole->pins.end(),
                                 [&](const board::PinDef& q) { return "pin " + q.id == id; });
    if (own || (target && id == "pin " + target->id)) continue;
    out.near.push_back(p);
    if (static_cast<int>(out.near.size()) == kSidesPerLeg) break;
  }
  // The empty list is the plain way. It must stay first: Worth and the loops that play variants
  // take index 0 to be it.
  out.variants.push_back({});
  const Vec2 dir = to - from;
  // Each bit of the mask stands for one near piece. Two pieces give masks 1, 2 and 3, the first,
  // the second and both, so four variants with the plain one.
  for (size_t mask = 1; mask < (1u << out.near.size()); ++mask) {
    std::vector<Pass> passes;
    for (size_t i = 0; i < out.near.size(); ++i) {
      if (!(mask & (1u << i))) continue;
      const Shape& s = c.planner.pieces()[out.near[i]].shape;
      const Vec2 centre = s.outline.empty() ? s.center : s.outline.front();
      // For a leg along +x, a piece whose centre lies toward +y has a positive cross product, so
      // `natural` is 1 and the pass asks for -1. A centre right on the line counts as 1. A piece
      // with an outline is judged by its first point.
      const int natural = Vec2::Cross(dir, centre - from) >= 0 ? 1 : -1;
      passes.push_back({out.near[i], -natural});
    }
    out.variants.push_back(passes);
  }
  return out;
}

// The exit status of a leg that lost: which near piece the loss names ("winds pin d1",
// "touches obstacle o2"), so that only the ways of passing that piece otherwise are tried.
int LostTo(const Context& c, const Sides& sides, const std::string& why) {
  // The first near piece gives 11, the second 12; a reason that names neither gives plain kDidNot,
  // 10.
  for (size_t i = 0; i < sides.near.size(); ++i) {
    const std::string& id = c.planner.pieces()[sides.near[i]].id;
    for (size_t at = why.find(id); at != std::string::npos; at = why.find(id, at + 1)) {
      const size_t end = at + id.size();
      // The id must end at a space or at the end of the text, or "pin d1" would be found in "winds
      // pin d10". The search goes on after such a partial match.
      if (end == why.size() || why[end] == ' ') return kDidNot + 1 + static_cast<int>(i);
    }
  }
  return kDidNot;
}

// Whether variant `v` is worth playing after the plain way lost with `status`: it must pass
// the piece the plain way lost to on its other side.
bool Worth(const Sides& sides, size_t v, int status) {
  if (v == 0) return true;
  // The loss named no near piece, so passing one on its other side is not tried.
  if (status <= kDidNot) return false;
  // Undoes LostTo's coding: 12 - 10 - 1 = 1, the second near piece. After that status, the
  // variants for the second piece and for both are played, and the one for the first piece alone
  // is skipped.
  const int piece = sides.near[status - kDidNot - 1];
  return std::any_of(sides.variants[v].begin(), sides.variants[v].end(),
                     [&](const Pass& p) { return p.piece == piece; });
}

// Explore and TryTurn call each other, one level deeper per wound pin, until no own pin is left
// and Explore plays the socket leg.
void Explore(Context& c, const Walk& w, const Lines& lines);

// Tries the next turn `t` (own pin `index`) on every variant of its leg until one does what it
// means to, then explores on from there.
void TryTurn(Context& c, const Walk& w, const Turn& t, int index, const Lines& lines) {
  // A copy, because the caller goes on to try other turns from the same `w`.
  Walk next = w;
  next.done.push_back(t);
  next.doneIndex.push_back(index);
  const Vec2 finger = FingerAt(w);
  std::vector<Vec2> depart;
  Vec2 anchor = w.hole->start;
  // With a pin already wound, the finger first has to go on round it to where the rope leaves
  // toward the new pin. That stretch is the same for all variants, so it is planned once, outside
  // the branches.
  if (!w.done.empty()) {
    const Turn& last = w.done.back();
    depart = c.planner.Depart(finger, last, w.cameFrom, t, w.hole->socket, {});
    const Planner::Taut taut = Planner::Tighten(w.hole->start, {last, t}, w.hole->socket);
    // Where the tight rope leaves the last pin toward the new one. It is the anchor for the
    // approach, and the place the rope came from when the turn after this one is planned.
    anchor = taut.leave[0];
  }
  const Vec2 from = depart.empty() ? finger : depart.back();
  next.cameFrom = anchor;
  const Sides sides = Variants(c, w, from, t.pin->at, t.pin);
  // Holds the plain way's status once variant 0 has been played; Worth chooses among the rest by
  // it.
  int plain = kDidNot;
  for (size_t v = 0; v < sides.variants.size(); ++v) {
    if (!Worth(sides, v, plain)) continue;
    const std::vector<Pass>& passes = sides.variants[v];
    // The drag and all exploring beyond it happen inside the branch, so the next variant starts
    // from the board as it was before this leg. Only the exit status comes back here; results go
    // out through `lines`.
    const int status = Branch([&] {
      // Written before the planning and the play, so Gather counts the leg even if it fails.
      lines.Write(R"({"t":"leg"})");
      std::vector<Vec2> leg = c.planner.Approach(from, anchor, t, passes);
      if (leg.empty()) {
        Report(lines, next, false, "no way for the finger to pin " + t.pin->id);
        return kDidNot;
      }
      // The way round the last pin goes in front, so the drag has no jump and `finger` records the
      // whole path.
      leg.insert(leg.begin(), depart.begin(), depart.end());
      c.session.DragThrough(leg);
      Rope3D* rope = c.session.FindRope(w.hole->id);
      Walk played = next;
      played.finger.insert(played.finger.end(), leg.begin(), leg.end());
      const std::string why = rope ? Differs(c, *rope, played) : "the rope is gone";
      if (!why.empty()) {
        Report(lines, played, false, why);
        return LostTo(c, sides, why);
      }
      Explore(c, played, lines);
      // Reaching the turn settles the variant even if everything explored after it loses; the loop
      // below then stops.
      return kDid;
    });
    if (status == kDid) return;
    if (v == 0) plain = status;
  }
}

// Every own pin not yet wound, each way round, after the walk; or, with all wound, the socket.
void Explore(Context& c, const Walk& w, const Lines& lines) {
  const auto& pins = w.hole->pins;
  if (w.done.size() < pins.size()) {
    // Three own pins give 6 first turns, 4 second and 2 third for each turn before, so up to 48
    // full routes. A turn that fails cuts off all the routes that begin with it.
    for (size_t i = 0; i < pins.size(); ++i) {
      if (std::find(w.doneIndex.begin(), w.doneIndex.end(), static_cast<int>(i)) !=
          w.doneIndex.end())
        continue;
      for (Way way : {kCcw, kCw}) TryTurn(c, w, {&pins[i], way}, static_cast<int>(i), lines);
    }
    return;
  }
  const Vec2 finger = FingerAt(w);
  const Vec2 socket = w.hole->socket;
  const Sides sides = Variants(c, w, finger, socket, nullptr);
  int plain = kDidNot;
  for (size_t v = 0; v < sides.variants.size(); ++v) {
    if (!Worth(sides, v, plain)) continue;
    const std::vector<Pass>& passes = sides.variants[v];
    const int status = Branch([&] {
      lines.Write(R"({"t":"leg"})");
      std::vector<Vec2> leg;
      // Without a wound pin there is nothing to go round: the passes become points for Free to go
      // through, and none of them for the plain way. Depart takes the passes as they are.
      if (w.done.empty()) {
        std::vector<Vec2> via;
        for (const Pass& p : passes)
          via.push_back(c.planner.Beside(p.piece, p.side, finger, socket));
        leg = c.planner.Free(finger, socket, via);
      } else {
        leg = c.planner.Depart(finger, w.done.back(), w.cameFrom, std::nullopt, socket, passes);
      }
      if (leg.empty()) {
        Report(lines, w, false, "no way for the finger to the socket");
        return kDidNot;
      }
      c.session.DragThrough(leg);
      // The knob is let go before the rope is judged, so the checks below see it as the player
      // would leave it.
      c.session.ReleaseKnob();
      Walk played = w;
      played.finger.insert(played.finger.end(), leg.begin(), leg.end());
      Rope3D* rope = c.session.FindRope(w.hole->id);
      std::string why = rope ? Differs(c, *rope, played) : "the rope is gone";
      // These tests run while `why` is still empty, which also means `rope` is not null; they must
      // stay behind the null check above. The first one to fail gives the reason.
      if (why.empty() && !rope->IsComplete()) why = "is not complete at the socket";
      if (why.empty() && !rope->IsVaild()) why = "winds a foreign pin";
      if (why.empty() && rope->HasObstacle())
        why = "touches obstacle " +
              sim::PieceId(rope->Obstacles().front()->gameObject()->name(), "Obstacle");
      Report(lines, played, why.empty(), why, rope);
      // Only a reason that names a near piece leads to another try. "is not complete at the
      // socket" names none, so the rope's route ends there as lost.
      return why.empty() ? kDid : LostTo(c, sides, why);
    });
    if (status == kDid) return;
    if (v == 0) plain = status;
  }
}

std::vector<std::vector<int>> Orders(int n) {
  std::vector<int> p(n);
  for (int i = 0; i < n; ++i) p[i] = i;
  std::vector<std::vector<int>> out;
  // Starting from the sorted order, next_permutation runs through all n! orders. With n = 0 the
  // body still runs once and gives one empty order, so a rope without pins gets its single
  // straight class.
  do out.push_back(p);
  while (std::next_permutation(p.begin(), p.end()));
  return out;
}

// The key of the first `n` turns, in the same text form as a dumped Key. ways[i] belongs to the
// i-th turn, not to pin i.
std::string KeyText(const std::vector<int>& order, const std::vector<Way>& ways, size_t n) {
  json k = json::array();
  for (size_t i = 0; i < n; ++i) k.push_back({order[i], ways[i]});
  return k.dump();
}

// Every class of every rope from the lines the explorations wrote.
void Gather(const board::BoardData& b, const std::vector<std::vector<std::string>>& out,
            Solution* s) {
  std::vector<std::map<std::string, json>> won(b.holes.size()), lost(b.holes.size());
  for (const auto& task : out)
    for (const std::string& text : task) {
      // Not JSON, so it has to be caught before the parse. The lines written by other plays are
      // still used.
      if (text == "!died") {
        s->fault = "a play of the board died";
        continue;
      }
      // With exceptions off, a broken line comes back as discarded and is skipped instead of
      // ending the solve.
      const json l = json::parse(text, nullptr, false);
      if (l.is_discarded()) continue;
      const std::string t = l.value("t", "");
      if (t == "leg") {
        ++s->legs;
        continue;
      }
      const size_t r = l.value("rope", 0);
      if (r >= b.holes.size()) continue;
      const std::string key = l["turns"].dump();
      auto& into = t == "won" ? won[r] : lost[r];
      if (t == "won" && into.count(key)) {
        // Of two wins of one class, the one with fewer finger points stays, whatever their
        // lengths.
        if (into[key]["finger"].size() <= l["finger"].size()) continue;
      } else if (into.count(key)) {
        continue;  // the first variant's reason stands for the class
      }
      into[key] = l;
    }

  for (size_t r = 0; r < b.holes.size(); ++r) {
    const board::HoleDef& h = b.holes[r];
    RopeSolution rs;
    rs.hole = h.id;
    rs.ownPins = static_cast<int>(h.pins.size());
    const int n = rs.ownPins;
    for (const std::vector<int>& order : Orders(n))
      for (int mask = 0; mask < (1 << n); ++mask) {
        RouteClass c;
        std::vector<Way> ways;
        // Bit i is the way of the i-th turn: mask 1 with two pins is clockwise, then
        // counter-clockwise.
        for (int i = 0; i < n; ++i) ways.push_back((mask >> i) & 1 ? kCw : kCcw);
        for (int i = 0; i < n; ++i) c.pins.push_back(h.pins[order[i]].id);
        c.ways = ways;
        const auto w = won[r].find(KeyText(order, ways, n));
        if (w != won[r].end()) {
          c.won = true;
          c.finger = PointsOf(w->second["finger"]);
          c.rope = PointsOf(w->second["ropePath"]);
          c.length = Length(h.knob + h.initOffset, c.finger);
          c.mostWrap = w->second.value("wrap", 0.0f);
        } else {
          c.lost = "not played";
          // Looks for the longest lost beginning of the route, from all n turns down to none. If
          // r1 counter-clockwise failed as a first turn, the classes that begin with it take its
          // reason. The empty beginning matches a fault reported before any turn was done.
          for (size_t k = n + 1; k-- > 0;) {
            const auto l = lost[r].find(KeyText(order, ways, k));
            if (l != lost[r].end()) {
              c.lost = l->second.value("why", "");
              break;
            }
          }
        }
        rs.classes.push_back(std::move(c));
      }
    s->ropes.push_back(std::move(rs));
  }
}

// Which winning classes of two ropes cross when both are laid: plays every pair.
struct Pairs {
  // crossing[i][j][a][b]: class a of rope i and class b of rope j cross (or spoil each other).
  std::map<std::pair<int, int>, std::vector<std::vector<bool>>> crossing;
};

// The pointers aim into the classes of `s`, so those vectors must not change while the result is
// in use.
std::vector<std::vector<const RouteClass*>> Kept(const Solution& s) {
  std::vector<std::vector<const RouteClass*>> kept;
  for (const RopeSolution& r : s.ropes) {
    std::vector<const RouteClass*> w;
    for (const RouteClass& c : r.classes)
      if (c.won) w.push_back(&c);
    std::sort(w.begin(), w.end(),
              [](const RouteClass* a, const RouteClass* b) { return a->length < b->length; });
    // Sorted shortest first, so the cut drops the longest.
    if (w.size() > kMostPerRope) w.resize(kMostPerRope);
    kept.push_back(std::move(w));
  }
  return kept;
}

Pairs PlayPairs(Context& c, const std::vector<std::vector<const RouteClass*>>& kept, int jobs,
                int* legs) {
  const board::BoardData& b = c.b;
  std::vector<std::pair<int, int>> tasks;  // rope i, class a
  for (size_t i = 0; i + 1 < kept.size(); ++i)
    for (size_t a = 0; a < kept[i].size(); ++a) {
      bool later = false;
      for (size_t j = i + 1; j < kept.size(); ++j) later |= !kept[j].empty();
      if (later) tasks.push_back({static_cast<int>(i), static_cast<int>(a)});
    }
  Pairs p;
  // Pairs start out as crossing. One whose play wrote no result stays that way and is kept out of
  // the clean combinations. Only keys with i < j exist.
  for (size_t i = 0; i < kept.size(); ++i)
    for (size_t j = i + 1; j < kept.size(); ++j)
      p.crossing[{i, j}] =
          std::vector<std::vector<bool>>(kept[i].size(), std::vector<bool>(kept[j].size(), true));
  const auto out = ForkEach(static_cast<int>(tasks.size()), jobs, [&](int t, const Lines& lines) {
    const auto [i, a] = tasks[t];
    // Rope i is laid once per task; each branch below adds one class of a later rope to that same
    // board. The lower index is thus laid first, as in the whole game at the end.
    c.session.PlayDrag(b.holes[i].id, kept[i][a]->finger);
    for (size_t j = i + 1; j < kept.size(); ++j)
      for (size_t k = 0; k < kept[j].size(); ++k)
        Branch([&] {
          c.session.PlayDrag(b.holes[j].id, kept[j][k]->finger);
          Rope3D* ri = c.session.FindRope(b.holes[i].id);
          Rope3D* rj = c.session.FindRope(b.holes[j].id);
          bool bad = !ri || !rj;
          if (!bad) {
            auto meets = [](const Rope3D* x, const Rope3D* y) {
              return std::any_of(x->CrossRopes.begin(), x->CrossRopes.end(),
                                 [&](const auto& r) { return r.get() == y; });
            };
            // Either rope may be the one that lists the other. Laying the second can also undo the
            // first, so both must still be complete.
            bad = meets(ri, rj) || meets(rj, ri) || !rj->IsComplete() || !ri->IsComplete();
          }
          lines.Write(json{{"j", j}, {"b", k}, {"bad", bad}}.dump());
          return 0;
        });
  });
  for (size_t t = 0; t < tasks.size(); ++t) {
    const auto [i, a] = tasks[t];
    for (const std::string& text : out[t]) {
      const json l = json::parse(text, nullptr, false);
      if (l.is_discarded()) continue;
      // A pair counts as one leg in the solution's total.
      ++*legs;
      const size_t j = l["j"], k = l["b"];
      p.crossing[{i, j}][a][k] = l["bad"].get<bool>();
    }
  }
  return p;
}

// Counts the combinations of one kept class per rope with no two crossing, and finds the
// shortest; gives up counting after kMostSteps steps.
struct Count {
  double clean = 0;
  // Set when counting stopped early; `clean` is then a floor.
  bool capped = false;
  // Below 0 until a clean combination is found.
  float best = -1;
  std::vector<int> bestPick;
};

// Goes depth first, one rope per level. pick[i] is the chosen class of rope i in `kept`, and each
// level takes its own choice off again. `steps` is shared by all levels.
void CountClean(const std::vector<std::vector<const RouteClass*>>& kept, const Pairs& p,
                std::vector<int>& pick, float length, long* steps, Count* out) {
  const size_t r = pick.size();
  if (r == kept.size()) {
    out->clean += 1;
    if (out->best < 0 || length < out->best) {
      out->best = length;
      out->bestPick = pick;
    }
    return;
  }
  for (size_t a = 0; a < kept[r].size(); ++a) {
    // The count stays above the limit once passed, so each outer level stops at its next step as
    // well.
    if (++*steps > kMostSteps) {
      out->capped = true;
      return;
    }
    bool ok = true;
    // Checks the new class against each rope already picked, so a clash cuts off all combinations
    // built on it. Here i < r, as the keys require.
    for (size_t i = 0; i < r && ok; ++i) ok = !p.crossing.at({i, r})[pick[i]][a];
    if (!ok) continue;
    pick.push_back(static_cast<int>(a));
    CountClean(kept, p, pick, length + kept[r][a]->length, steps, out);
    pick.pop_back();
  }
}

bool Won() {
  GamePlay* g = GamePlay::Instance;
  // No GamePlay instance counts as not won.
  return g && g->GameState == GameState::Result;
}

}  // namespace

std::string RouteClass::Name() const {
  if (pins.empty()) return "straight";
  std::string s;
  for (size_t i = 0; i < pins.size(); ++i) s += (i ? ", " : "") + pins[i] + " " + WayName(ways[i]);
  return s;
}

int RopeSolution::Winning() const {
  return static_cast<int>(
      std::count_if(classes.begin(), classes.end(), [](const RouteClass& c) { return c.won; }));
}

int Solution::Classes() const {
  int n = 0;
  for (const RopeSolution& r : ropes) n += static_cast<int>(r.classes.size());
  return n;
}
int Solution::Winning() const {
  int n = 0;
  for (const RopeSolution& r : ropes) n += r.Winning();
  return n;
}
bool Solution::NaiveWins() const {
  return std::any_of(naive.begin(), naive.end(), [](const Naive& n) { return n.won; });
}

// The order matters: Solve works out the way and the degrees from the position in this list, not
// from the text.
std::vector<std::string> NaiveStrategies() {
  return {"straight", "nearest, half turns ccw", "nearest, half turns cw",
          "nearest, full turns ccw", "nearest, full turns cw"};
}

Solution Solve(const std::string& file, const board::BoardData& b, const SolveOptions& options) {
  const auto t0 = std::chrono::steady_clock::now();
  Solution s;
  s.file = file;
  s.name = b.name;

  std::string error;
  const json text = {{"board", file},
                     {"prefs", {{"LevelNum", 1}, {"VibratorEnable", false}}},
                     {"steps", json::array()}};
  auto script = sim::ParseScript(engine::JsonText(text), &error);
  if (!script) {
    s.fault = error;
    return s;
  }
  script->board = file;  // as given: the text form spells bytes that are not UTF-8 as U+FFFD
  std::ostringstream dumps;
  sim::Session session(*script, dumps);
  session.Setup({});
  // The board is asked for after Setup and two frames; without one there is nothing to play and
  // the fault is returned.
  session.RunFrames(2);
  if (!session.board()) {
    s.fault = "the board could not be built";
    return s;
  }
  // Built once, before any fork, so the tasks below start with the planner and the board ready.
  Context c{b, Planner(b), session, engine::Layers::GetMask({"Obstacle"})};

  // The naive strategies, each over the whole board.
  const std::vector<std::string> names = NaiveStrategies();
  // Each strategy lays all ropes on one board, in the order of the holes, from the same fresh
  // state.
  const auto naive =
      ForkEach(static_cast<int>(names.size()), options.jobs, [&](int n, const Lines& lines) {
        try {
          for (const board::HoleDef& h : b.holes) {
            std::vector<Vec2> path{h.socket};
            // Position 3 gives (3 - 1) % 2 == 0, so counter-clockwise, and 360 degrees: "nearest,
            // full turns ccw". Position 0 keeps the straight path to the socket.
            if (n > 0)
              path = c.planner.Naive(h, (n - 1) % 2 == 0 ? kCcw : kCw, n <= 2 ? 180.0f : 360.0f);
            session.PlayDrag(h.id, path);
          }
          session.RunFrames(30);
          lines.Write(Won() ? "won" : "lost");
        } catch (const sim::StepFault& f) {
          // Any text but exactly "won" counts as lost below, as does a task that wrote nothing.
          lines.Write(std::string("lost: ") + f.what());
        }
      });
  for (size_t n = 0; n < names.size(); ++n)
    s.naive.push_back({names[n], !naive[n].empty() && naive[n].front() == "won"});
  if (options.naiveOnly) {
    s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return s;
  }

  // Every class of every rope: one task per rope and first turn.
  struct First {
    int rope, pin;
    Way way;
  };
  std::vector<First> firsts;
  for (size_t r = 0; r < b.holes.size(); ++r) {
    // A rope without pins gets one task with pin -1, which goes straight to Explore's socket leg.
    // A rope with two pins gets four tasks.
    if (b.holes[r].pins.empty()) firsts.push_back({static_cast<int>(r), -1, kCcw});
    for (size_t p = 0; p < b.holes[r].pins.size(); ++p)
      for (Way way : {kCcw, kCw}) firsts.push_back({static_cast<int>(r), static_cast<int>(p), way});
  }
  const auto found =
      ForkEach(static_cast<int>(firsts.size()), options.jobs, [&](int t, const Lines& lines) {
        const First& f = firsts[t];
        Walk w;
        w.rope = f.rope;
        w.hole = &b.holes[f.rope];
        try {
          // The knob is pressed once per task and stays held through the drags of all turns, until
          // Explore lets it go at the socket.
          session.PressKnob(w.hole->id);
          if (f.pin < 0)
            Explore(c, w, lines);
          else
            TryTurn(c, w, {&w.hole->pins[f.pin], f.way}, f.pin, lines);
        } catch (const sim::StepFault& e) {
          // `w` has no turns here, so the reason is filed under the empty key, where Gather finds
          // it for classes without a closer one.
          Report(lines, w, false, e.what());
        }
      });
  Gather(b, found, &s);

  // Combinations of one winning class per rope, and which of them leave no two ropes crossing.
  const auto kept = Kept(s);
  // The product of all winning classes, not just the kept ones. One rope without a win makes it 0,
  // and the pairs are then not played.
  s.combinations = 1;
  for (const RopeSolution& r : s.ropes) s.combinations *= r.Winning();
  bool capped = false;
  // If classes were cut from a rope, the clean count misses their combinations and is a floor too.
  for (size_t r = 0; r < kept.size(); ++r)
    capped |= kept[r].size() < static_cast<size_t>(s.ropes[r].Winning());
  if (s.combinations > 0) {
    const Pairs pairs = PlayPairs(c, kept, options.jobs, &s.legs);
    Count count;
    std::vector<int> pick;
    long steps = 0;
    CountClean(kept, pairs, pick, 0, &steps, &count);
    s.clean = count.clean;
    s.cleanCapped = count.capped || capped;
    if (count.best >= 0) {
      s.shortest = count.best;
      // bestPick counts within `kept`, which is sorted and cut; the pointer difference turns it
      // into an index into the rope's own `classes`.
      for (size_t r = 0; r < kept.size(); ++r)
        s.best.push_back(static_cast<int>(kept[r][count.bestPick[r]] - s.ropes[r].classes.data()));
      // The shortest clean combination played as one whole game.
      const auto whole = ForkEach(1, 1, [&](int, const Lines& lines) {
        bool crossed = false;
        // The pairs were tried two ropes at a time; here all the ropes lie on the board together,
        // which can still turn out differently.
        for (size_t r = 0; r < kept.size(); ++r)
          session.PlayDrag(b.holes[r].id, kept[r][count.bestPick[r]]->finger);
        session.RunFrames(30);
        for (const board::HoleDef& h : b.holes)
          if (Rope3D* rope = session.FindRope(h.id)) crossed |= rope->IsCrossOtherRope;
        lines.Write(Won() && !crossed ? "won" : "lost");
      });
      s.shortestPlayed = !whole[0].empty() && whole[0].front() == "won";
    }
  }
  s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return s;
}

json ToJson(const Solution& s) {
  json ropes = json::array();
  for (const RopeSolution& r : s.ropes) {
    json classes = json::array();
    for (const RouteClass& c : r.classes) {
      json ways = json::array();
      for (Way w : c.ways) ways.push_back(WayName(w));
      json one = {{"pins", c.pins}, {"ways", ways}, {"won", c.won}};
      if (c.won) {
        one["length"] = std::round(static_cast<double>(c.length) * 100) / 100;
        one["mostWrap"] = std::round(static_cast<double>(c.mostWrap));
        one["finger"] = Points(c.finger);
        one["rope"] = Points(c.rope);
      } else {
        one["lost"] = c.lost;
      }
      classes.push_back(one);
    }
    ropes.push_back({{"hole", r.hole},
                     {"ownPins", r.ownPins},
                     {"classes", r.classes.size()},
                     {"winning", r.Winning()},
                     {"routes", classes}});
  }
  json best = json::array();
  // `best` is empty when no clean combination was found, and the list is then empty too.
  for (size_t r = 0; r < s.best.size(); ++r)
    best.push_back({{"hole", s.ropes[r].hole},
                    {"route", s.ropes[r].classes[s.best[r]].Name()},
                    {"finger", Points(s.ropes[r].classes[s.best[r]].finger)}});
  json naive = json::array();
  for (const Naive& n : s.naive) naive.push_back({{"strategy", n.name}, {"won", n.won}});
  json j = {{"file", s.file},
            {"name", s.name},
            {"ropes", ropes},
            {"classes", s.Classes()},
            {"winning", s.Winning()},
            {"combinations", s.combinations},
            {"clean", s.clean},
            {"cleanIsFloor", s.cleanCapped},
            {"shortest", std::round(static_cast<double>(s.shortest) * 100) / 100},
            {"shortestPlayed", s.shortestPlayed},
            {"best", best},
            {"naive", naive},
            {"naiveWins", s.NaiveWins()},
            {"legs", s.legs},
            {"seconds", std::round(s.seconds * 1000) / 1000}};
  // The key is there only when something went wrong.
  if (!s.fault.empty()) j["fault"] = s.fault;
  return j;
}

}  // namespace levels
