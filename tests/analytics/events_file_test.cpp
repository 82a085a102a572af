// The analytics events file under the faults a desktop meets: writes that fail for a while
// (full disk), a file that would grow without end, and other users on the machine.
#include "analytics/sdk/events_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using testing_support::LogCapture;

class EventsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "windlass-events-XXXXXX").string();
    dir_ = ::mkdtemp(tmpl.data());
    path_ = dir_ + "/data/analytics.jsonl";
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }

  std::string dir_, path_;
};

// Writes past the file size limit fail at once (EFBIG), as on a full disk, until lifted.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lim{bytes, old_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() { Lift(); }
  void Lift() { ::setrlimit(RLIMIT_FSIZE, &old_); }

 private:
  rlimit old_{};
};

TEST_F(EventsFileTest, AFailedWriteIsRetriedWithOneWarningAndTheDropsCounted) {
  sdk::EventsFile file(sdk::EventsFile::kMaxBytes, /*maxHeld=*/5);
  ASSERT_TRUE(file.Open(path_));
  file.Add("{\"seq\":1}");
  file.Flush();
  LogCapture log;
  {
    FileSizeLimit full(fs::file_size(path_));
    for (int i = 2; i <= 9; ++i) {
      file.Add("{\"seq\":" + std::to_string(i) + "}");
      file.Flush();  // fails: the file may not grow
    }
    EXPECT_TRUE(file.failing());
    EXPECT_EQ(file.held(), 5u);
    EXPECT_EQ(file.dropped(), 3u);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.At(LogLevel::Warning).size(), 1u);
    EXPECT_NE(log.lines()[0].find(path_ + " (File too large)"), std::string::npos)
        << log.lines()[0];
  }
  file.Flush();
  EXPECT_FALSE(file.failing());
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_NE(log.lines()[1].find("again; 3 events were dropped"), std::string::npos)
      << log.lines()[1];
  file.Add("{\"seq\":10}");
  file.Flush();
  EXPECT_EQ(log.lines().size(), 2u);
  // The first line, then the newest five held, then the one after: whole lines in order.
  EXPECT_EQ(Lines(path_),
            (std::vector<std::string>{"{\"seq\":1}", "{\"seq\":5}", "{\"seq\":6}", "{\"seq\":7}",
                                      "{\"seq\":8}", "{\"seq\":9}", "{\"seq\":10}"}));
}

TEST_F(EventsFileTest, AWriteCutShortIsFinishedInTheSameFile) {
  sdk::EventsFile file;
  ASSERT_TRUE(file.Open(path_));
  const std::string line(300, 'x');
  {
    FileSizeLimit full(100);  // the first write stops after 100 bytes
    file.Add(line);
    file.Flush();
    file.Flush();
    EXPECT_TRUE(file.failing());
  }
  file.Flush();
  EXPECT_EQ(Lines(path_), std::vector<std::string>{line});
}

TEST_F(EventsFileTest, TheFileIsRotatedPastItsSize) {
  sdk::EventsFile file(/*maxBytes=*/100);
  ASSERT_TRUE(file.Open(path_));
  for (int i = 0; i < 20; ++i) {
    file.Add("{\"seq\":" + std::to_string(100 + i) + ",\"pad\":\"....\"}");  // 25 bytes a line
    file.Flush();
  }
  ASSERT_TRUE(fs::exists(path_ + ".1"));
  EXPECT_FALSE(fs::exists(path_ + ".2"));
  EXPECT_LE(fs::file_size(path_), 100u);
  EXPECT_LE(fs::file_size(path_ + ".1"), 100u);
  const auto older = Lines(path_ + ".1"), newer = Lines(path_);
  ASSERT_FALSE(newer.empty());
  EXPECT_EQ(newer.back(), "{\"seq\":119,\"pad\":\"....\"}");
  EXPECT_EQ(older.size(), 4u);  // 4 lines fill 100 bytes
  EXPECT_EQ(older.back(), "{\"seq\":" + std::to_string(119 - newer.size()) + ",\"pad\":\"....\"}");
}

TEST_F(EventsFileTest, TheFileAndItsNewFolderAreTheOwnersOnly) {
  const mode_t old = ::umask(022);
  sdk::EventsFile file;
  ASSERT_TRUE(file.Open(path_));
  file.Add("{}");
  file.Flush();
  ::umask(old);
  EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(dir_ + "/data").permissions() & fs::perms::all, fs::perms::owner_all);
}

}  // namespace
