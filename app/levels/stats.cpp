/*
 * Boils one board's report down to the numbers of a difficulty table and prints them as Markdown.
 * StatsOf gathers counts from the board, windings from its played solution and the rest from the
 * route solver's result, and TableRow formats them under the columns TableHeader names. A report
 * may lack its board or its solver result, and the numbers that depend on a missing part stay
 * zero.
 */
#include "app/levels/stats.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "app/levels/difficulty.h"

namespace levels {

BoardStats StatsOf(const BoardReport& r) {
  BoardStats s;
  if (!r.board) return s;
  const board::BoardData& b = *r.board;
  s.ropes = static_cast<int>(b.holes.size());
  for (const auto& h : b.holes) s.ownPins += static_cast<int>(h.pins.size());
  s.foreignPins = static_cast<int>(b.pins.size());
  s.obstacles = static_cast<int>(b.obstacles.size());
  s.walls = static_cast<int>(b.walls.size());
  s.drags = static_cast<int>(b.solution.size());
  std::map<std::string, engine::Vec2> knobs;  // a knob played twice starts where it was left
  for (const auto& h : b.holes) knobs[h.id] = h.knob + h.initOffset;
  for (const auto& step : b.solution) {
    // A reference, so the last point of this drag is stored back as the start of the hole's next
    // one. From (0,0), a path (3,4), (3,0) adds 5 + 4 = 9.
    engine::Vec2& at = knobs[step.hole];
    for (engine::Vec2 p : step.path) {
      s.length += engine::Vec2::Distance(at, p);
      at = p;
    }
  }
  for (const RopeEnd& e : r.solved.ropes) s.windings += e.windings;
  // Without a solver result the classes, share, bits and naive wins keep their zeros, which a row
  // shows like measured ones.
  if (r.solution) {
    const Solution& found = *r.solution;
    const Difficulty d = DifficultyOf(b, found);
    s.classes = found.Classes();
    s.winning = found.Winning();
    s.clean = found.clean;
    s.share = d.share;
    s.bits = d.bits;
    s.naiveWins = static_cast<int>(std::count_if(found.naive.begin(), found.naive.end(),
                                                 [](const Naive& n) { return n.won; }));
  }
  return s;
}

std::string TableHeader() {
  // The sixteen columns must keep the order and number of the fields in TableRow's format.
  return "| Board | Name | Ropes | Own pins | Foreign pins | Obstacles | Walls | Drags | "
         "Drag length | Windings | Classes | Winning | Share | Clean | Bits | Naive |\n"
         "|---|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|\n";
}

std::string TableRow(const BoardReport& r) {
  if (!r.board) return "";
  // With no slash, find_last_of gives npos and adding 1 wraps to 0, so the whole name is kept. The
  // next line cuts at the first dot: "x/a.b.json" becomes "a".
  std::string base = r.file.substr(r.file.find_last_of('/') + 1);
  base = base.substr(0, base.find('.'));
  const BoardStats s = StatsOf(r);
  char row[256];
  std::snprintf(row, sizeof row,
                "| %s | %s | %d | %d | %d | %d | %d | %d | %.1f | %d | %d | %d | %.3f | %.0f | "
                "%.1f | %d |\n",
                base.c_str(), r.board->name.c_str(), s.ropes, s.ownPins, s.foreignPins, s.obstacles,
                s.walls, s.drags, s.length, s.windings, s.classes, s.winning, s.share, s.clean,
                s.bits, s.naiveWins);
  return row;
}

}  // namespace levels
