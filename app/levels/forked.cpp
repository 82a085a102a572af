/*
 * Runs work in forked children and brings results back through pipes and exit statuses. ForkEach
 * gives each child the write end of a pipe, gathers its output with poll and splits it into lines.
 * Branch forks once more, waits, and hands back only an exit status. A Branch called inside a
 * ForkEach task inherits that task's pipe, so a Lines object still works there.
 */
#include "app/levels/forked.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>

namespace levels {

void Lines::Write(const std::string& line) const {
  std::string text = line + "\n";
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    // A pipe may accept only part of the text, so the loop moves on by what was taken until
    // nothing is left.
    const ssize_t n = ::write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    left -= static_cast<size_t>(n);
  }
}

namespace {

// Nothing buffered may be copied into a child, or it would be printed twice.
void FlushAll() {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
}

}  // namespace

int Branch(const std::function<int()>& branch) {
  FlushAll();
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // Nothing may unwind out of the child into the parent's code that it is a copy of.
    int status = 1;
    try {
      status = branch();
    } catch (...) {
    }
    ::_exit(status);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  // An exit status carries eight bits, so a branch result outside 0 to 255 does not arrive whole:
  // 256 reads as 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::vector<std::string>> ForkEach(int count, int jobs,
                                               const std::function<void(int, const Lines&)>& task) {
  struct Running {
    int task;
    pid_t pid;
    int fd;
    std::string partial;
  };
  std::vector<std::vector<std::string>> out(count);
  std::vector<Running> running;
  int next = 0;
  auto finish = [&](Running& r) {
    // The pipe has ended, so text left without a newline is the task's last line and goes in ahead
    // of any "!died".
    if (!r.partial.empty()) out[r.task].push_back(r.partial);
    int status = 0;
    while (::waitpid(r.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out[r.task].push_back("!died");
    ::close(r.fd);
  };
  while (next < count || !running.empty()) {
    while (next < count && static_cast<int>(running.size()) < std::max(1, jobs)) {
      int fds[2];
      FlushAll();
      if (::pipe(fds) != 0) {
        out[next++].push_back("!died");
        continue;
      }
      const pid_t pid = ::fork();
      if (pid == 0) {
        ::close(fds[0]);
        // Only this task's own pipe stays open for writing in the child's whole family.
        for (const Running& r : running) ::close(r.fd);
        int status = 0;
        try {
          task(next, Lines(fds[1]));
        } catch (...) {
          status = 1;
        }
        ::_exit(status);
      }
      ::close(fds[1]);
      if (pid < 0) {
        ::close(fds[0]);
        out[next++].push_back("!died");
        continue;
      }
      running.push_back({next++, pid, fds[0], {}});
    }
    std::vector<pollfd> polls;
    for (const Running& r : running) polls.push_back({r.fd, POLLIN, 0});
    if (::poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) break;
    // Walks backwards because finished entries are erased: removing entry i shifts only later
    // ones, so polls[i] and running[i] still match for those to come.
    for (size_t i = polls.size(); i-- > 0;) {
      if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Running& r = running[i];
      char buf[65536];
      const ssize_t n = ::read(r.fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        r.partial.append(buf, static_cast<size_t>(n));
        size_t at;
        while ((at = r.partial.find('\n')) != std::string::npos) {
          out[r.task].push_back(r.partial.substr(0, at));
          r.partial.erase(0, at + 1);
        }
        // One read per poll, as another could block. The end of the pipe shows up in a later round
        // as a read of 0.
        continue;
      }
      finish(r);
      running.erase(running.begin() + static_cast<long>(i));
    }
  }
  return out;
}

}  // namespace levels
