#pragma once
#include <functional>
#include <string>
#include <vector>

// Work run in child processes forked from this one, so that each starts from this process's
// whole state (a board already built and part played) without building it again. The game
// keeps single instances in statics, so one process holds one game: parallel play means
// processes, not threads.
namespace levels {

// Where a forked task writes its findings, one line each.
class Lines {
 public:
  explicit Lines(int fd) : fd_(fd) {}
  void Write(const std::string& line) const;

 private:
  int fd_;
};

// Runs `task(i, lines)` for every i in [0, count), each in its own child process, at most
// `jobs` at once, and gives back what each wrote, one entry a line, in task order. A task
// that dies leaves a line "!died" at its end.
std::vector<std::vector<std::string>> ForkEach(int count, int jobs,
                                               const std::function<void(int, const Lines&)>& task);

// Runs `branch` in a child process and waits for it: the child's changes to the game are
// thrown away with it. Returns the child's exit status (what `branch` returned), or -1 when
// it died or could not be started. Lines written inside reach ForkEach's caller.
int Branch(const std::function<int()>& branch);

}  // namespace levels
