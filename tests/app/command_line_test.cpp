// The program's command line as a user meets it: --version, and every mistake a short usage
// error (status 2) named as windlass's own, whichever command it is in.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct Outcome {
  int status = -1;
  std::string output;  // stdout and stderr
};

Outcome Windlass(const std::string& args) {
  const std::string cmd = std::string("'") + WINDLASS_BIN + "' " + args + " 2>&1";
  Outcome o;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return o;
  char buf[4096];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) o.output.append(buf, n);
  const int raw = ::pclose(p);
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return o;
}

TEST(CommandLine, VersionAndUsageErrors) {
  struct Case {
    const char* args;
    int status;
    std::string starts;
  } cases[] = {
      {"--version", 0, "windlass " WINDLASS_VERSION "\n"},
      {"--no-such-option", 2, "windlass: "},
      {"--frames -1", 2, "windlass: --frames: "},
      {"--verbose --quiet", 2, "windlass: "},
      {"sim", 2, "windlass: "},
      {"sim --frames 3 script.json", 2, "windlass: "},
      {"shot --level 0 --out x.png", 2, "windlass: --level: "},
      {"levels", 2, "windlass: "},
      {"soak --passes 0", 2, "windlass: --passes: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome o = Windlass(c.args);
    EXPECT_EQ(o.status, c.status) << o.output;
    EXPECT_EQ(o.output.substr(0, c.starts.size()), c.starts) << o.output;
    // One line of reason and one of help, not a page (nor a 300-digit bound).
    EXPECT_LT(o.output.size(), 200u) << o.output;
  }
}

}  // namespace
