/*
 * Tests the preference store kept in an SQLite file, mostly by closing it and opening the same
 * path again, so that the checks see what reached the disk. Values stay readable from the running
 * store even when a write fails; synced() then turns false and a later change carries the pending
 * values along. A damaged file is set aside and replaced, while a file in use, a link or an
 * unwritable folder is left as it is. Such trouble at opening is logged, so those tests create
 * their LogCapture before the open under test.
 */
#include "engine/prefs/pref_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/world.h"
#include "tests/engine/services/temp_dir.h"
#include "tests/support/log_capture.h"

using namespace engine;
using services_test::TempDir;
using testing_support::LogCapture;
namespace fs = std::filesystem;

namespace {

// Lists files set aside from prefs.db under one tag, "corrupt" or "newer" in these tests.
// Directory order is unspecified, so callers rely on the number of entries, or on the entry when
// there is just one.
std::vector<std::string> AsideFiles(const TempDir& dir, const std::string& tag) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(dir.path()))
    if (e.path().filename().string().starts_with("prefs.db." + tag + "-"))
      out.push_back(e.path().string());
  return out;
}

// Reads in binary mode so that files can be compared byte for byte. A file that cannot be opened
// gives an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PrefStore, ValuesSurviveReopenWithTheirKinds) {
  TempDir dir;
  std::string path = dir / "prefs.db";
  {
    auto s = PrefStore::Open(path);
    s->SetInt("LevelNum", 7);
    s->SetInt("Negative", -2147483647 - 1);
    s->SetFloat("Volume", 0.3f);
    s->SetString("UnlockedSkin", "1|2|3");
    // Key and value both hold quote characters that would end an SQL literal if they were pasted
    // into the statement text.
    s->SetString("Quote'; DROP TABLE prefs; --", "it's \"fine\"");
    // Explicit lengths keep the bytes after the NUL: 7 for the key, 3 for the value.
    s->SetString(std::string("nul\0key", 7), std::string("a\0b", 3));
    s->SetInt("Gone", 1);
    s->DeleteKey("Gone");
    s->SetString("Kind", "text");
    s->SetInt("Kind", 4);  // a key holds one kind at a time
  }
  auto s = PrefStore::Open(path);
  EXPECT_EQ(s->path(), path);
  EXPECT_EQ(s->GetInt("LevelNum"), 7);
  EXPECT_EQ(s->GetInt("Negative"), -2147483647 - 1);
  EXPECT_FLOAT_EQ(s->GetFloat("Volume"), 0.3f);
  EXPECT_EQ(s->GetString("UnlockedSkin"), "1|2|3");
  EXPECT_EQ(s->GetString("Quote'; DROP TABLE prefs; --"), "it's \"fine\"");
  EXPECT_EQ(s->GetString(std::string("nul\0key", 7)), std::string("a\0b", 3));
  EXPECT_FALSE(s->HasKey("Gone"));
  EXPECT_EQ(s->GetInt("Kind"), 4);
  EXPECT_EQ(s->GetString("Kind", "def"), "def");
  auto all = s->All();
  // Eight keys were written, Kind twice over, and Gone was deleted, which leaves seven.
  ASSERT_EQ(all.size(), 7u);
  EXPECT_TRUE(
      std::is_sorted(all.begin(), all.end(), [](auto& a, auto& b) { return a.first < b.first; }));
  s->DeleteAll();
  EXPECT_TRUE(s->All().empty());
  // Opened while `s` is still alive, so the deletion must already be in the file and not wait for
  // the store to close.
  EXPECT_TRUE(PrefStore::Open(path)->All().empty());
}

// Kinds are not converted into each other: the int 5 read as a float gives the default and not
// 5.0.
TEST(PrefStore, ReadsOfAbsentOrOtherKindGiveTheDefault) {
  auto s = PrefStore::Open(":memory:");
  s->SetInt("i", 5);
  s->SetFloat("f", 1.5f);
  s->SetString("s", "x");
  struct Case {
    const char* key;
    int i;
    float f;
    const char* str;
  } cases[] = {
      {"i", 5, -1.f, "d"},
      {"f", -1, 1.5f, "d"},
      {"s", -1, -1.f, "x"},
      {"absent", -1, -1.f, "d"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(s->GetInt(c.key, -1), c.i);
    EXPECT_EQ(s->GetFloat(c.key, -1.f), c.f);
    EXPECT_EQ(s->GetString(c.key, "d"), c.str);
  }
  EXPECT_FALSE(s->HasKey("absent"));
  EXPECT_TRUE(s->HasKey("f"));
}

// A child writes key i = i, reporting each returned write through a pipe, and is killed
// mid-stream; every write it reported must be on file.
TEST(PrefStore, EveryReturnedWriteSurvivesSigkill) {
  TempDir dir;
  std::string path = dir / "prefs.db";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  // The child never leaves this loop normally. If reporting fails it uses _exit, which skips
  // destructors and so leaves the parent's TempDir alone.
  if (pid == 0) {
    close(fds[0]);
    auto s = PrefStore::Open(path);
    for (int i = 0;; ++i) {
      s->SetInt("k" + std::to_string(i), i);
      s->SetString("s" + std::to_string(i), std::string(100 + i % 300, 'x'));
      // Sent only after both writes returned, so a reported i vouches for "k" and "s" of that
      // number.
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
    }
  }
  // The parent must drop its own write end, or the draining loop below would never see the end of
  // the pipe.
  close(fds[1]);
  // Reading until 40 arrives means at least 41 rounds, 0 to 40, were finished before the kill.
  int last = -1, got = 0;
  while (last < 40 && read(fds[0], &got, sizeof got) == sizeof got) last = got;
  kill(pid, SIGKILL);
  // Writes may have returned after our last read: drain what the child reported.
  while (read(fds[0], &got, sizeof got) == sizeof got) last = got;
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // Shows that the child died from the signal and did not end through _exit(1).
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_GE(last, 40);

  LogCapture log;
  auto s = PrefStore::Open(path);
  EXPECT_EQ(s->path(), path);
  for (int i = 0; i <= last; ++i) {
    ASSERT_EQ(s->GetInt("k" + std::to_string(i), -1), i) << i;
    // The lengths vary with i, from 100 to 399, so a value stored under the wrong key would
    // usually show: i = 350 must give 150.
    ASSERT_EQ(s->GetString("s" + std::to_string(i)).size(), 100u + i % 300) << i;
  }
  // A store cut off in the middle of a write must open quietly; a leftover of the interrupted
  // write is not damage.
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(AsideFiles(dir, "corrupt").empty());
}

// One way to spoil a store file: `name` labels the test, `tag` is the word expected in the name of
// the file set aside, and `spoil` changes the closed file at the given path.
struct BrokenFile {
  const char* name;
  const char* tag;
  std::function<void(const std::string& path)> spoil;
};

class PrefStoreBrokenFile : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(PrefStoreBrokenFile, IsKeptAsideAndAFreshStoreUsed) {
  TempDir dir;
  std::string path = dir / "prefs.db";
  {
    auto s = PrefStore::Open(path);
    // About 80000 bytes of values spread the store over many pages, so cutting the file in half
    // loses real content.
    for (int i = 0; i < 400; ++i) s->SetString("key" + std::to_string(i), std::string(200, 'v'));
  }
  GetParam().spoil(path);
  // Taken after the damage, since the spoiled bytes are what must be preserved for the user.
  std::string before = ReadAll(path);

  LogCapture log;
  auto s = PrefStore::Open(path);
  ASSERT_EQ(log.lines().size(), 1u);
  ASSERT_EQ(log.At(LogLevel::Error).size(), 1u);
  auto aside = AsideFiles(dir, GetParam().tag);
  ASSERT_EQ(aside.size(), 1u);
  // The closing quote is part of the search: the name of the file set aside begins with the same
  // path, and would match without it.
  EXPECT_NE(log.lines()[0].find(path + "'"), std::string::npos) << log.lines()[0];
  EXPECT_NE(log.lines()[0].find(aside[0]), std::string::npos) << log.lines()[0];
  EXPECT_EQ(ReadAll(aside[0]), before);
  EXPECT_EQ(s->path(), path);
  EXPECT_TRUE(s->All().empty());
  s->SetInt("after", 3);
  // `s` still holds the file here, so this second store can only read it; the value was on file as
  // soon as SetInt returned.
  EXPECT_EQ(PrefStore::Open(path)->GetInt("after"), 3);

  // A second broken file in the same second must not replace the first one kept aside.
  s.reset();
  // `s` is closed by now, because an open store keeps its lock and the next one would then not own
  // the file.
  GetParam().spoil(path);
  PrefStore::Open(path);
  EXPECT_EQ(AsideFiles(dir, GetParam().tag).size(), 2u);
  EXPECT_EQ(ReadAll(aside[0]), before);
}

void Overwrite(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Four cases must count as corrupt and one as newer. The name of each case becomes part of the
// test's name, where GoogleTest allows letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefStoreBrokenFile,
    ::testing::Values(
        BrokenFile{"garbage", "corrupt",
                   [](const std::string& p) { Overwrite(p, std::string(5000, '\x5a')); }},
        BrokenFile{"truncated", "corrupt",
                   [](const std::string& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
        BrokenFile{"header_only", "corrupt", [](const std::string& p) { fs::resize_file(p, 60); }},
        BrokenFile{"other_application", "corrupt",
                   [](const std::string& p) {
                     fs::remove(p);
                     auto s = PrefStore::Open(p);
                     // The store is closed before its file is patched by hand, so nothing it holds
                     // can be written over the patch.
                     s.reset();
                     // Opening for both reading and writing keeps the existing content; an output
                     // stream alone would empty the file.
                     std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
                     f.seekp(68);  // the application id in the file header
                     f.write("ABCD", 4);
                   }},
        BrokenFile{"newer_format", "newer",
                   [](const std::string& p) {
                     std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
                     f.seekp(60);  // user_version, big-endian
                     // The length is given because the bytes begin with NULs. Read big-endian they
                     // make version 9.
                     f.write("\0\0\0\x09", 4);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrefStore, UnwritableFolderFallsBackToMemoryWithOneWarning) {
  TempDir dir;
  dir.Write("plainfile", "x");  // a folder cannot be made under a file
  LogCapture log;
  auto s = PrefStore::Open(dir / "plainfile/windlass/prefs.db");
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.At(LogLevel::Warning).size(), 1u);
  EXPECT_EQ(s->path(), ":memory:");
  s->SetInt("a", 1);
  EXPECT_EQ(s->GetInt("a"), 1);
  // A memory store chosen at opening has no file to lag behind, so it counts as synced.
  EXPECT_TRUE(s->synced());
}

TEST(PrefStore, WritingTheStoredValueAgainLeavesTheFileAlone) {
  TempDir dir;
  std::string path = dir / "prefs.db";
  // Reads the file afresh on each call while the store stays open, so a change shows as soon as
  // the setter has returned.
  auto bytes = [&] {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  auto s = PrefStore::Open(path);
  s->SetInt("LevelNum", 3);
  s->SetFloat("Volume", 0.5f);
  s->SetString("UserName", "ann");
  const std::string before = bytes();
  s->SetInt("LevelNum", 3);
  s->SetFloat("Volume", 0.5f);
  s->SetString("UserName", "ann");
  EXPECT_EQ(bytes(), before);
  // Same number, other kind: a real change.
  s->SetFloat("LevelNum", 3.0f);
  EXPECT_NE(bytes(), before);
  s.reset();
  EXPECT_FLOAT_EQ(PrefStore::Open(path)->GetFloat("LevelNum"), 3.0f);
}

TEST(PrefStore, FailingWriteKeepsTheValueAndRetriesWithTheNextChange) {
  TempDir dir;
  std::string path = dir / "prefs.db";
  // This temporary store closes at the end of the line, which frees the lock for the limited store
  // opened next.
  PrefStore::Open(path)->SetInt("before", 1);
  // With 4096-byte pages, three pages hold 12288 bytes, far fewer than the 50000 of the big value.
  auto s = PrefStore::Open(path, /*maxPages=*/3);
  LogCapture log;
  std::string big(50000, 'b');  // needs more pages than the file may have
  s->SetString("big", big);
  EXPECT_EQ(log.At(LogLevel::Error).size(), 1u);
  EXPECT_NE(log.lines().back().find("full"), std::string::npos) << log.lines().back();
  EXPECT_EQ(s->GetString("big"), big);
  EXPECT_FALSE(s->synced());
  s->SetInt("small", 2);  // fails too: the pending big value goes with it
  EXPECT_EQ(log.At(LogLevel::Error).size(), 2u);
  EXPECT_EQ(s->GetInt("small"), 2);
  // The short text replaces the pending big one in memory, so everything still waiting now fits,
  // and "small" is written along with it.
  s->SetString("big", "short now");
  EXPECT_TRUE(s->synced());
  s.reset();
  auto again = PrefStore::Open(path);
  EXPECT_EQ(again->GetString("big"), "short now");
  EXPECT_EQ(again->GetInt("small"), 2);
  EXPECT_EQ(again->GetInt("before"), 1);
}

TEST(PrefStore, DefaultPathFollowsXdgDataHome) {
  TempDir dir;
  const char* old = getenv("XDG_DATA_HOME");
  // Copied at once, because the setenv calls below may invalidate the pointer. Afterwards `old`
  // only tells whether the variable was set at all.
  std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
  EXPECT_EQ(PrefStore::DefaultPath(), dir.path() + "/windlass/prefs.db");
  EXPECT_TRUE(fs::is_directory(dir.path() + "/windlass"));
  // A relative folder is ignored and the one under HOME is used, the same rule as for the user
  // data folder.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  // Without HOME there is no known folder to expect, so that check is left out.
  std::string home = getenv("HOME") ? getenv("HOME") : "";
  if (!home.empty()) {
    EXPECT_EQ(PrefStore::DefaultPath(), home + "/.local/share/windlass/prefs.db");
  }
  if (old)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

// The lock is per open file, so two stores in one process stand for two games.
TEST(PrefStore, ASecondStoreOnTheSameFileReadsItButNeverWrites) {
  TempDir dir;
  const std::string path = dir / "prefs.db";
  auto first = PrefStore::Open(path);
  first->SetInt("LevelNum", 22);
  {
    LogCapture log;
    auto second = PrefStore::Open(path);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.At(LogLevel::Warning).size(), 1u);
    EXPECT_NE(log.lines()[0].find(path + "' is in use by another running game"), std::string::npos)
        << log.lines()[0];
    // The second store starts from what the first has on file, and from then on its changes live
    // only in its own memory.
    EXPECT_EQ(second->GetInt("LevelNum"), 22);
    second->SetInt("LevelNum", 3);  // its own, older progress: kept in its memory only
    second->SetInt("Coins", 9);
    EXPECT_EQ(second->GetInt("LevelNum"), 3);
    EXPECT_FALSE(second->synced());
    // The first store keeps its right to write while the second one is open.
    first->SetInt("Score", 5);
    EXPECT_EQ(log.lines().size(), 1u);  // one warning, however many changes
  }
  first.reset();
  LogCapture log;
  auto after = PrefStore::Open(path);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(after->GetInt("LevelNum"), 22);
  EXPECT_EQ(after->GetInt("Score"), 5);
  // Coins existed only in the second store's memory and went away with it.
  EXPECT_FALSE(after->HasKey("Coins"));
  after->SetInt("LevelNum", 23);  // the lock went with the first store
  after.reset();
  EXPECT_EQ(PrefStore::Open(path)->GetInt("LevelNum"), 23);
}

// A companion file SQLite would open that is not a file must neither be followed nor be
// taken for a broken store: the values are read as they stand and nothing is changed.
TEST(PrefStore, CompanionsThatAreNotFilesLeaveTheStoreAsItIs) {
  struct Case {
    // Added to the store's path to name the companion; `kind` is the wording the log line must use
    // for what `make` puts there.
    const char* suffix;
    const char* kind;
    std::function<void(const std::string&, const TempDir&)> make;
  } cases[] = {
      {"-journal", "a folder", [](const std::string& p, const TempDir&) { fs::create_directory(p); }},
      {"-journal", "a symbolic link",
       [](const std::string& p, const TempDir& d) {
         d.Write("elsewhere", "");
         fs::create_symlink(d / "elsewhere", p);
       }},
      {"-wal", "a folder", [](const std::string& p, const TempDir&) { fs::create_directory(p); }},
      {"-shm", "a symbolic link",
       [](const std::string& p, const TempDir& d) { fs::create_symlink(d / "missing", p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.suffix) + " as " + c.kind);
    TempDir dir;
    const std::string path = dir / "prefs.db";
    PrefStore::Open(path)->SetInt("LevelNum", 9);
    c.make(path + c.suffix, dir);
    // Only the store file itself is compared, before and after a change that must stay in memory.
    const std::string before = ReadAll(path);

    LogCapture log;
    auto s = PrefStore::Open(path);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.At(LogLevel::Warning).size(), 1u);
    EXPECT_NE(log.lines()[0].find(path + c.suffix + "' is " + c.kind), std::string::npos)
        << log.lines()[0];
    EXPECT_EQ(s->GetInt("LevelNum"), 9);
    s->SetInt("LevelNum", 10);
    EXPECT_EQ(s->GetInt("LevelNum"), 10);
    s.reset();
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_TRUE(AsideFiles(dir, "corrupt").empty());
    // symlink_status looks at the link itself, so the link to a missing target still counts as
    // present.
    EXPECT_TRUE(fs::exists(fs::symlink_status(path + c.suffix)));
  }
}

TEST(PrefStore, ASymbolicLinkAtTheStoreIsNotFollowed) {
  TempDir dir, outside;
  // SQLite accepts an empty file as an empty database, so a followed link would end with tables
  // written into this one. Its size staying 0 is the proof.
  outside.Write("notes.txt", "");
  fs::create_symlink(outside / "notes.txt", dir / "prefs.db");
  LogCapture log;
  auto s = PrefStore::Open(dir / "prefs.db");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("is a symbolic link"), std::string::npos) << log.lines()[0];
  EXPECT_EQ(s->path(), ":memory:");
  s->SetInt("LevelNum", 2);
  s.reset();
  EXPECT_EQ(fs::file_size(outside / "notes.txt"), 0u);
  EXPECT_TRUE(fs::is_symlink(dir / "prefs.db"));
}

// Rows a hand edit or another program could leave: a number the value's kind cannot hold
// is not narrowed into another one.
TEST(PrefStore, StoredValuesOutsideTheirKindReadAsAbsent) {
  TempDir dir;
  const std::string path = dir / "prefs.db";
  PrefStore::Open(path)->SetInt("Keep", 1);
  // Goes around the store and writes rows through SQLite directly, because the store's own setters
  // cannot produce such values. The second column is the kind: 0 for int, 1 for float, 2 for
  // string.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO prefs VALUES('LevelNum', 0, 4294967298),"
                         "('Low', 0, -2147483649), ('Top', 0, 2147483647),"
                         "('Volume', 1, 1e300), ('Half', 1, 0.5), ('Whole', 1, 3),"
                         "('IntText', 0, '12'), ('Blob', 2, x'41'), ('Name', 2, 'ann')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  LogCapture log;
  auto s = PrefStore::Open(path);
  // Narrowed to 32 bits, 4294967298 would turn into 2 and -2147483649 into 2147483647, both
  // believable values; 1e300 is beyond a float. The other two have the wrong SQL type. A single
  // log line has to name all five.
  for (const char* absent : {"LevelNum", "Low", "Volume", "IntText", "Blob"}) {
    SCOPED_TRACE(absent);
    EXPECT_FALSE(s->HasKey(absent));
    EXPECT_NE(log.lines().at(0).find(std::string("'") + absent + "'"), std::string::npos)
        << log.lines()[0];
  }
  EXPECT_EQ(s->GetInt("Top"), 2147483647);
  EXPECT_FLOAT_EQ(s->GetFloat("Half"), 0.5f);
  // A whole number stored as an SQL integer is still accepted for the float kind, since nothing is
  // lost.
  EXPECT_FLOAT_EQ(s->GetFloat("Whole"), 3.0f);
  EXPECT_EQ(s->GetString("Name"), "ann");
  EXPECT_EQ(log.lines().size(), 1u);
  s->SetInt("LevelNum", 1);  // the default the game then stores replaces the row
  s.reset();
  EXPECT_EQ(PrefStore::Open(path)->GetInt("LevelNum"), 1);
}

TEST(PrefStore, NewFoldersAndTheStoreAreTheOwnersOnly) {
  TempDir dir;
  // Under this mask, ordinary creation would typically give 0755 folders and 0644 files, so the
  // stricter modes can only come from the store. The mask applies to the whole process and is put
  // back right after.
  const mode_t old = ::umask(022);
  PrefStore::Open(dir / "data/windlass/prefs.db")->SetInt("LevelNum", 2);
  ::umask(old);
  auto mode = [](const std::string& p) { return fs::status(p).permissions() & fs::perms::all; };
  EXPECT_EQ(mode(dir / "data"), fs::perms::owner_all);
  EXPECT_EQ(mode(dir / "data/windlass"), fs::perms::owner_all);
  EXPECT_EQ(mode(dir / "data/windlass/prefs.db"), fs::perms::owner_read | fs::perms::owner_write);
}

// The disk is full before the first table exists: the game plays on, and the empty file it
// made is taken away again rather than left to look like a broken store.
TEST(PrefStore, AFirstStartOnAFullDiskLeavesNoFileBehind) {
  TempDir dir;
  const std::string path = dir / "prefs.db";
  LogCapture log;
  // A limit of one page stands for the full disk, as there is no room left for the table.
  auto s = PrefStore::Open(path, /*maxPages=*/1);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find(path + "' could not be created (the disk is full)"),
            std::string::npos)
      << log.lines()[0];
  // Checked while the store is still open and again after it closes: neither the failed start nor
  // the later retries may leave a file.
  EXPECT_TRUE(fs::is_empty(dir.path()));
  s->SetInt("LevelNum", 4);
  EXPECT_EQ(s->GetInt("LevelNum"), 4);
  // Unlike the memory fallback for an unwritable folder, this store still has a file to catch up
  // with, so it reports itself as behind.
  EXPECT_FALSE(s->synced());
  EXPECT_EQ(log.lines().size(), 1u);  // the retries fail quietly
  s.reset();
  EXPECT_TRUE(fs::is_empty(dir.path()));
  EXPECT_TRUE(AsideFiles(dir, "corrupt").empty());
}

TEST(Prefs, StoreBelongsToTheCurrentWorld) {
  {
    World w;
    Prefs::Store().SetInt("x", 1);
    EXPECT_EQ(Prefs::Store().path(), ":memory:");
    EXPECT_EQ(Prefs::Store().GetInt("x"), 1);
  }
  World w;
  // A new World gets a store of its own, so the value set under the earlier one is not seen.
  EXPECT_FALSE(Prefs::Store().HasKey("x"));
  auto mine = PrefStore::Open(":memory:");
  // The address is taken before the move, which leaves `mine` empty; comparing it shows that the
  // very store handed over is the one in use.
  PrefStore* raw = mine.get();
  Prefs::Use(std::move(mine));
  EXPECT_EQ(&Prefs::Store(), raw);
}

}  // namespace
