/*
 * Plays a script in a fresh session, step by step, and stops at the first step that cannot be
 * carried out.
 */
#include "app/sim/sim_runner.h"

#include "app/sim/sim_session.h"

namespace sim {

namespace {

const char* StepName(const sim::Step& s) {
  // Indexed by the variant's index(), so the order must match the Step alternatives: Solve is
  // alternative 6 and gives "solve".
  static const char* names[] = {"frames", "press", "drag",      "release", "dragTo",
                                "click",  "solve", "win",       "fail",    "dump",
                                "next",   "key",   "background"};
  return names[s.index()];
}

}  // namespace

int Run(const Script& script, const RunOptions& options, std::ostream& out, std::ostream& err) {
  Session session(script, out);
  session.Setup(options);
  for (size_t i = 0; i < script.steps.size(); ++i) {
    try {
      session.Do(script.steps[i]);
    } catch (const StepFault& f) {
      // Steps are counted from 1. Returning here skips End, so onEnd is not called after a fault.
      err << "step " << (i + 1) << " (" << StepName(script.steps[i]) << "): " << f.what() << "\n";
      return 2;
    }
  }
  session.End(options);
  return 0;
}

}  // namespace sim
