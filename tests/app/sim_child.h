#pragma once
// Runs `windlass sim` as a child process the way a player's device runs the game: a real
// process with its own limits and user, which a test may kill at any moment.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app_test {

struct SimLimits {
  std::optional<rlim_t> maxFileBytes;    // RLIMIT_FSIZE: writes past it fail (EFBIG)
  std::optional<rlim_t> maxMemoryBytes;  // RLIMIT_AS: allocations past it fail
  std::optional<uid_t> user;             // run as this user (needs root)
};

class SimProcess {
 public:
  SimProcess(const std::string& script, const std::string& prefs, const std::string& errPath,
             const SimLimits& limits = {}, const std::vector<std::string>& extraArgs = {}) {
    std::vector<std::string> args = {WINDLASS_BIN, "sim", script, "--prefs", prefs};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(fds[1], 1);
      ::close(fds[0]);
      ::close(fds[1]);
      int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      if (err >= 0) ::dup2(err, 2);
      if (limits.maxFileBytes) {
        ::signal(SIGXFSZ, SIG_IGN);  // a refused write then fails instead of killing us
        rlimit lim{*limits.maxFileBytes, *limits.maxFileBytes};
        ::setrlimit(RLIMIT_FSIZE, &lim);
      }
      if (limits.maxMemoryBytes) {
        rlimit lim{*limits.maxMemoryBytes, *limits.maxMemoryBytes};
        ::setrlimit(RLIMIT_AS, &lim);
      }
      if (limits.user && (::setgid(*limits.user) != 0 || ::setuid(*limits.user) != 0)) _exit(97);
      ::execv(WINDLASS_BIN, argv.data());
      _exit(98);
    }
    ::close(fds[1]);
    out_ = fds[0];
  }
  ~SimProcess() {
    if (pid_ > 0 && status_ < 0) {
      Kill();
    }
    if (out_ >= 0) ::close(out_);
  }
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  // A game that has not ended its output `seconds` from now is killed (SIGKILL): a test of
  // a hang then fails instead of hanging itself.
  void SetDeadline(double seconds) {
    deadline_ = std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(seconds));
  }
  bool timedOut() const { return timedOut_; }
  // The game's peak resident size, once Wait returned.
  long peakKb() const { return peakKb_; }

  // The next dump, or none at the end of the output.
  std::optional<nlohmann::json> NextDump() {
    size_t end;
    while ((end = buffer_.find('\n')) == std::string::npos) {
      if (out_ < 0 || !Fill()) break;
    }
    if (end == std::string::npos) {
      buffer_.clear();
      return std::nullopt;
    }
    std::string line = buffer_.substr(0, end);
    buffer_.erase(0, end + 1);
    if (line.empty()) return std::nullopt;
    return nlohmann::json::parse(line, nullptr, false);
  }
  // Every remaining dump, then the exit status (-1 when killed by a signal).
  std::vector<nlohmann::json> Rest() {
    std::vector<nlohmann::json> dumps;
    while (auto d = NextDump()) dumps.push_back(*d);
    return dumps;
  }
  int Wait() {
    if (status_ >= 0 || pid_ <= 0) return status_;
    int raw = 0;
    rusage usage{};
    ::wait4(pid_, &raw, 0, &usage);
    peakKb_ = usage.ru_maxrss;
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 1000 + (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
    return status_;
  }
  // SIGKILL: no handler, no destructor, no flush runs.
  int Kill() {
    ::kill(pid_, SIGKILL);
    return Wait();
  }

 private:
  // More output into the buffer; false at its end (or at the deadline, the game killed).
  bool Fill() {
    if (deadline_) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          *deadline_ - std::chrono::steady_clock::now());
      pollfd p{out_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) == 0) {
        timedOut_ = true;
        Kill();
        return false;
      }
    }
    char chunk[4096];
    const ssize_t n = ::read(out_, chunk, sizeof chunk);
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int status_ = -1;
  int out_ = -1;
  std::string buffer_;
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  bool timedOut_ = false;
  long peakKb_ = 0;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The log lines of every dump, in order.
inline std::vector<std::string> LogLines(const std::vector<nlohmann::json>& dumps) {
  std::vector<std::string> out;
  for (const auto& d : dumps)
    for (const auto& l : d["log"]) out.push_back(l.get<std::string>());
  return out;
}

}  // namespace app_test
