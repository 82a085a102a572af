/*
 * Plays scripts through the real game binary and hands a test what came back: exit status, parsed
 * dumps and stderr. A test makes a scratch folder first, because both the script and the captured
 * stderr are written there. A run then goes through the shell, reads stdout to its end, and parses
 * it as one JSON document a line. Scripts kept in a folder beside their board go the same way,
 * with the dumps then looked up by label.
 */
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

// Runs the real `windlass sim` on a script in a scratch folder of the test, as QA does.
namespace sim_process {

// A status of -1 means the command could not be started or did not exit normally; a game that ran
// to its end gives its own exit code.
struct Result {
  int status = -1;
  std::vector<nlohmann::json> dumps;
  std::string out, err;
};

// Must be made inside a running test, since the folder's name comes from the current test.
// Together with the process id, that keeps tests running side by side out of each other's files.
class ScratchDir {
 public:
  ScratchDir() {
    path_ = std::filesystem::temp_directory_path() /
            ("windlass-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::string Write(const std::string& name, const std::string& text) const {
    const std::filesystem::path p = path_ / name;
    // Lets `name` hold subfolders, such as "Stage/01.json".
    std::filesystem::create_directories(p.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the text is written out
    // before a child process opens the file.
    std::ofstream(p) << text;
    return p.string();
  }

 private:
  std::filesystem::path path_;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// `env` is prefixed to the command (e.g. "WINDLASS_ASSETS='...'"), `extra` appended.
inline Result Run(const ScratchDir& dir, const std::string& script, const std::string& extra = "",
                  const std::string& env = "") {
  const std::string path = dir.Write("script.json", script);
  const std::string errPath = (dir.path() / "err.txt").string();
  const std::string cmd =
      env + " '" + WINDLASS_BIN + "' sim '" + path + "' " + extra + " 2>'" + errPath + "'";
  Result r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  // Only after the output has been read to its end: closing earlier could cut off a game still
  // writing.
  const int raw = ::pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  size_t start = 0;
  while (start < r.out.size()) {
    const size_t end = r.out.find('\n', start);
    // With "{}\n{}\n" the lines start at 0 and 3, and the loop ends at 6. A last line without a
    // newline is still parsed; a line that is not JSON throws and fails the test.
    r.dumps.push_back(nlohmann::json::parse(r.out.substr(start, end - start)));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  r.err = ReadFile(errPath);
  return r;
}

// Runs FOLDER/NAME.json on the board of FOLDER/board.json; the dumps by label.
inline std::map<std::string, nlohmann::json> PlayFolderScript(const ScratchDir& dir,
                                                              const std::string& folder,
                                                              const std::string& name,
                                                              const std::string& extra = "") {
  nlohmann::json script = nlohmann::json::parse(ReadFile(folder + "/" + name + ".json"));
  script["board"] = folder + "/board.json";
  const Result r = Run(dir, script.dump(), extra);
  // Does not stop on a bad status: the caller still gets the dumps that were written.
  EXPECT_EQ(r.status, 0) << name << ": " << r.err;
  std::map<std::string, nlohmann::json> byLabel;
  // Of two dumps with the same label the later one stays.
  for (const nlohmann::json& d : r.dumps) byLabel[d["label"]] = d;
  return byLabel;
}

// Whether a dump's list (screens, calls) holds the item.
inline bool Has(const nlohmann::json& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace sim_process
