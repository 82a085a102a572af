// The preference store over SQLite. Values are mirrored in memory: reads never touch the
// file, and a value whose write failed stays visible for the rest of the run.
//
// One game writes a store at a time: the first holds an advisory lock on the file for its
// whole run, and a second game reads the values and keeps its own changes in memory. Only
// the keys that changed are written, so nothing written holds a stale copy of another key.
// A file is moved aside only when SQLite finds it is not a database (or not ours); a fault
// of the machine (full disk, I/O error, permissions) keeps the file as it is and play goes
// on in memory, trying the file again at the next change.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "engine/log/log.h"
#include "engine/platform/private_files.h"
#include "engine/prefs/pref_store.h"
#include "engine/prefs/regular_file_vfs.h"
#include "engine/prefs/store_lock.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kFormat = 1;                  // PRAGMA user_version of the files we write
constexpr int kApplicationId = 0x574E444C;  // "WNDL": marks the file as ours
constexpr int kBusyMs = 2000;               // longest wait for another program's SQLite lock
constexpr const char* kMemory = ":memory:";

enum Kind { kInt = 0, kFloat = 1, kString = 2 };

using Values = std::map<std::string, PrefStore::Value, std::less<>>;

std::string Timestamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

bool IsRegular(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Moves `path` to "<path>.<tag>-<timestamp>" (with a counter when taken) without ever
// replacing an existing file; its journal goes along so it cannot touch the fresh store.
std::string MoveAside(const std::string& path, const std::string& tag) {
  std::string base = path + "." + tag + "-" + Timestamp();
  std::string target = base;
  for (int n = 1;; ++n) {
    if (::link(path.c_str(), target.c_str()) == 0) {
      ::unlink(path.c_str());
      break;
    }
    if (errno != EEXIST) {  // no hard links here: fall back to a checked rename
      std::error_code ec;
      if (!fs::exists(target, ec)) {
        fs::rename(path, target, ec);
        if (ec) return {};
        break;
      }
    }
    target = base + "-" + std::to_string(n);
  }
  std::error_code ec;
  if (IsRegular(path + "-journal")) fs::rename(path + "-journal", target + "-journal", ec);
  return target;
}

// What a file in the data folder is, for a message ("a named pipe").
std::string KindOf(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return {};
  if (S_ISREG(st.st_mode)) return {};
  if (S_ISLNK(st.st_mode)) return "a symbolic link";
  if (S_ISDIR(st.st_mode)) return "a folder";
  if (S_ISFIFO(st.st_mode)) return "a named pipe";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  return "a device";
}

// The first companion of the store that SQLite may open and that is not a regular file,
// with what it is; empty when there is none.
std::string OddCompanion(const std::string& path) {
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    const std::string c = path + suffix;
    if (std::string kind = KindOf(c); !kind.empty()) return "'" + c + "' is " + kind;
  }
  return {};
}

// The cause of a failed SQLite call in a few words, the way a player would check it; `err`
// is the system's error number behind it, if any.
std::string Cause(int rc, int err) {
  const std::string sys = err ? std::string(" (") + std::strerror(err) + ")" : std::string();
  switch (rc & 0xff) {
    case SQLITE_FULL:
      return "the disk is full";
    case SQLITE_IOERR:
      return "a read or write failed" + sys;
    case SQLITE_CANTOPEN:
      return "it cannot be opened" + sys;
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return "permission denied";
    case SQLITE_READONLY:
      return "it may only be read" + sys;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "another program holds it locked";
    case SQLITE_NOMEM:
      return "out of memory";
    default:
      return sqlite3_errstr(rc);
  }
}

bool FileBroken(int rc) {
  return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT;
}

class Stmt {
 public:
  Stmt(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
  ~Stmt() { sqlite3_finalize(s_); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  sqlite3_stmt* get() const { return s_; }
  int rc() const { return rc_; }
  explicit operator bool() const { return s_ != nullptr; }

 private:
  sqlite3_stmt* s_ = nullptr;
  int rc_ = SQLITE_OK;
};

// How opening a file went.
struct Opened {
  enum Kind {
    Ok,      // open for writing, values loaded
    Broken,  // SQLite says it is not a database or is corrupt, or it is not one of ours
    Newer,   // one of ours, from a newer version of the game
    Fault,   // the machine's fault, not the file's: `cause` says what
  } kind = Ok;
  std::string cause;
};

// One SQLite connection and what it read.
class Db {
 public:
  ~Db() { Close(); }
  void Close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
  }
  sqlite3* get() const { return db_; }

  // Opens `path` for writing (creating the table in an empty file) and reads every value.
  Opened OpenForWriting(const std::string& path, int maxPages, Values* values,
                        std::vector<std::string>* refused) {
    Opened o = OpenAndCheck(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (o.kind != Opened::Ok) return o;
    if (sqlite3_db_readonly(db_, "main") == 1)
      return Fault(::access(path.c_str(), W_OK) != 0 ? std::strerror(errno)
                                                     : "it may only be read");
    if (int rc = Exec("PRAGMA journal_mode=DELETE"); rc != SQLITE_OK) return FromRc(rc);
    if (int rc = Exec("PRAGMA synchronous=FULL"); rc != SQLITE_OK) return FromRc(rc);
    if (maxPages > 0) Exec(("PRAGMA max_page_count=" + std::to_string(maxPages)).c_str());
    if (!hasTables_) {
      const std::string sql =
          "BEGIN IMMEDIATE;"
          "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
          " kind INTEGER NOT NULL CHECK(kind IN (0,1,2)), value) WITHOUT ROWID;"
          "PRAGMA user_version=" +
          std::to_string(kFormat) + "; PRAGMA application_id=" + std::to_string(kApplicationId) +
          "; COMMIT;";
      if (int rc = Exec(sql.c_str()); rc != SQLITE_OK) {
        Opened failed = FromRc(rc);  // before the rollback resets the system's error number
        Exec("ROLLBACK");
        return failed;
      }
      return {};
    }
    return Load(values, refused);
  }

  // Opens `path` for reading only and reads every value. `ignoreJournal` reads the file as
  // it stands, without looking at its companions (which may not be files at all).
  Opened OpenForReading(const std::string& path, bool ignoreJournal, Values* values,
                        std::vector<std::string>* refused) {
    Opened o = ignoreJournal
                   ? OpenAndCheck(ImmutableUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI)
                   : OpenAndCheck(path, SQLITE_OPEN_READONLY);
    if (o.kind != Opened::Ok || !hasTables_) return o;
    return Load(values, refused);
  }

  // Writes the values of `keys` (deleting keys no longer in `values`), after clearing the
  // table when `clearAll`, in one transaction that is on disk when this returns. Empty, or
  // the cause of the failure.
  std::string Write(const Values& values, const std::set<std::string>& keys, bool clearAll) {
    int rc = Exec("BEGIN IMMEDIATE");
    if (rc == SQLITE_OK && clearAll) rc = Exec("DELETE FROM prefs");
    if (rc == SQLITE_OK) rc = WriteKeys(values, keys);
    if (rc == SQLITE_OK) rc = Exec("COMMIT");
    if (rc == SQLITE_OK) return {};
    std::string cause = Cause(rc, LastErrno());
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
    return cause;
  }

 private:
  Opened Fault(std::string cause) { return {Opened::Fault, std::move(cause)}; }
  Opened FromRc(int rc) {
    if (FileBroken(rc)) return {Opened::Broken, sqlite3_errstr(rc)};
    return Fault(Cause(rc, LastErrno()));
  }
  // The system's error number behind the last failure: the store file's own when it has
  // one (SQLite's later calls may have changed the global one since).
  int LastErrno() const {
    if (!db_) return 0;
    int err = 0;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_LAST_ERRNO, &err);
    return err ? err : sqlite3_system_errno(db_);
  }
  int Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
  int PragmaInt(const char* sql, int* out) {
    Stmt st(db_, sql);
    if (!st) return st.rc();
    const int rc = sqlite3_step(st.get());
    if (rc != SQLITE_ROW) return rc;
    *out = sqlite3_column_int(st.get(), 0);
    return SQLITE_OK;
  }

  // "file:///abs/path?immutable=1": SQLite then reads the file as it stands, with no lock
  // and no look at a journal.
  static std::string ImmutableUri(const std::string& path) {
    std::error_code ec;
    const std::string abs = fs::absolute(path, ec).lexically_normal().string();
    std::string uri = "file://";
    for (unsigned char c : abs.empty() ? path : abs) {
      if (std::isalnum(c) || std::strchr("/._-~", c)) {
        uri += static_cast<char>(c);
      } else {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", c);
        uri += hex;
      }
    }
    return uri + "?immutable=1";
  }

  Opened OpenAndCheck(const std::string& name, int flags) {
    Close();
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags | SQLITE_OPEN_NOFOLLOW, RegularFileVfs());
    if (rc != SQLITE_OK) return FromRc(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyMs);
    int version = 0, appId = 0, tables = 0;
    if (rc = PragmaInt("PRAGMA user_version", &version); rc != SQLITE_OK) return FromRc(rc);
    if (rc = PragmaInt("PRAGMA application_id", &appId); rc != SQLITE_OK) return FromRc(rc);
    if (appId != 0 && appId != kApplicationId) return {Opened::Broken, "another program's"};
    if (version > kFormat) return {Opened::Newer, {}};
    {
      Stmt check(db_, "PRAGMA quick_check");
      if (!check) return FromRc(check.rc());
      rc = sqlite3_step(check.get());
      if (rc != SQLITE_ROW) return FromRc(rc);
      auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
      if (!text || std::string_view(text) != "ok") return {Opened::Broken, "corrupt"};
    }
    if (rc = PragmaInt("SELECT count(*) FROM sqlite_schema", &tables); rc != SQLITE_OK)
      return FromRc(rc);
    hasTables_ = tables > 0;
    if (hasTables_ && version != kFormat) return {Opened::Broken, "another program's"};
    return {};
  }

  // Every row into `values`. A row whose value does not fit its kind (a number beyond a
  // 32-bit int or a float, text where a number belongs) counts as absent, named in
  // `refused`: it is never narrowed into some other number.
  Opened Load(Values* values, std::vector<std::string>* refused) {
    Stmt st(db_, "SELECT key, kind, value FROM prefs");
    if (!st) return FromRc(st.rc());
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
      sqlite3_stmt* s = st.get();
      auto* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
      const int type = sqlite3_column_type(s, 2);
      bool ok = false;
      switch (sqlite3_column_int(s, 1)) {
        case kInt:
          if (type == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(s, 2);
            ok = v >= INT_MIN && v <= INT_MAX;
            if (ok) (*values)[key] = static_cast<int>(v);
          }
          break;
        case kFloat:
          if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
            const double v = sqlite3_column_double(s, 2);
            ok = std::isfinite(v) && std::fabs(v) <= FLT_MAX;
            if (ok) (*values)[key] = static_cast<float>(v);
          }
          break;
        case kString:
          if (type == SQLITE_TEXT) {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
            (*values)[key] =
                std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(s, 2)));
            ok = true;
          }
          break;
      }
      if (!ok) refused->push_back(key);
    }
    if (rc != SQLITE_DONE) return FromRc(rc);
    return {};
  }

  int WriteKeys(const Values& values, const std::set<std::string>& keys) {
    Stmt put(db_, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)");
    if (!put) return put.rc();
    Stmt del(db_, "DELETE FROM prefs WHERE key = ?1");
    if (!del) return del.rc();
    for (const std::string& key : keys) {
      auto it = values.find(key);
      sqlite3_stmt* s = it == values.end() ? del.get() : put.get();
      sqlite3_reset(s);
      sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (it != values.end()) {
        const PrefStore::Value& v = it->second;
        sqlite3_bind_int(s, 2, static_cast<int>(v.index()));
        if (auto* i = std::get_if<int>(&v))
          sqlite3_bind_int(s, 3, *i);
        else if (auto* f = std::get_if<float>(&v))
          sqlite3_bind_double(s, 3, *f);
        else {
          const auto& str = std::get<std::string>(v);
          sqlite3_bind_text(s, 3, str.data(), static_cast<int>(str.size()), SQLITE_STATIC);
        }
      }
      if (int rc = sqlite3_step(s); rc != SQLITE_DONE) return rc;
    }
    return SQLITE_OK;
  }

  sqlite3* db_ = nullptr;
  bool hasTables_ = false;
};

class SqlitePrefStore final : public PrefStore {
 public:
  ~SqlitePrefStore() override {
    if (!synced()) Flush();  // a last try for changes a failed write left behind
  }

  static std::unique_ptr<PrefStore> Create(const std::string& path, int maxPages) {
    auto store = std::unique_ptr<SqlitePrefStore>(new SqlitePrefStore(path, maxPages));
    if (path != kMemory) store->Start();
    return store;
  }

  int GetInt(std::string_view key, int def) const override { return Get<int>(key, def); }
  float GetFloat(std::string_view key, float def) const override { return Get<float>(key, def); }
  std::string GetString(std::string_view key, std::string_view def) const override {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(def);
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(def);
  }
  void SetInt(std::string_view key, int value) override { Set(key, value); }
  void SetFloat(std::string_view key, float value) override { Set(key, value); }
  void SetString(std::string_view key, std::string_view value) override {
    Set(key, std::string(value));
  }
  bool HasKey(std::string_view key) const override { return values_.contains(key); }
  void DeleteKey(std::string_view key) override {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    pending_.insert(it->first);
    values_.erase(it);
    Flush();
  }
  void DeleteAll() override {
    values_.clear();
    pending_.clear();
    clearAll_ = true;
    Flush();
  }
  std::vector<std::pair<std::string, Value>> All() const override {
    return {values_.begin(), values_.end()};
  }
  std::string path() const override { return mode_ == Mode::File ? file_ : kMemory; }
  bool synced() const override { return mode_ == Mode::Memory || (pending_.empty() && !clearAll_); }

 private:
  enum class Mode {
    Memory,    // no file: ":memory:", or one that must be left alone for this run
    File,      // the file is open for writing and locked
    Retrying,  // the machine refused the file: the file is opened again at the next change
    Borrowed,  // another running game writes the file; this one never does
  };

  SqlitePrefStore(std::string path, int maxPages) : file_(std::move(path)), maxPages_(maxPages) {}

  template <class T>
  T Get(std::string_view key, T def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return def;
  }

  void Set(std::string_view key, Value v) {
    auto it = values_.find(key);
    // The file already holds it: a synced write of the same value would only cost a sync
    // (the profile writes its values back at every start).
    if (it != values_.end() && it->second == v && synced()) return;
    if (it == values_.end())
      it = values_.emplace(std::string(key), std::move(v)).first;
    else
      it->second = std::move(v);
    pending_.insert(it->first);
    Flush();
  }

  void Warn(const std::string& what) { Log::Warning("Preferences: " + what); }
  void MemoryOnly(const std::string& why) {
    mode_ = Mode::Memory;
    Warn(why + "; keeping preferences in memory only");
  }

  // Decides at start-up where the values live, and reads them.
  void Start() {
    const std::string q = "'" + file_ + "'";
    const std::string dir = fs::path(file_).parent_path().string();
    std::string why;
    if (!MakePrivateFolders(dir, &why)) {
      MemoryOnly("folder '" + dir + "' cannot be created or written (" + why + ")");
      return;
    }
    if (std::string kind = KindOf(file_); !kind.empty()) {
      MemoryOnly(q + " is " + kind + ", not a store; left it as it is");
      return;
    }
    // A companion SQLite would open and block on (a named pipe) or follow (a link): the
    // store is read as it stands and nothing on disk is touched.
    if (std::string odd = OddCompanion(file_); !odd.empty()) {
      Db db;
      std::vector<std::string> refused;
      Opened o = db.OpenForReading(file_, /*ignoreJournal=*/true, &values_, &refused);
      WarnRefused(refused);
      MemoryOnly(
          odd + ", not a file; " +
          (o.kind == Opened::Ok ? "read " + q + " without it" : "could not read " + q + " either") +
          " and left both as they are");
      return;
    }
    const bool existed = ::access(file_.c_str(), F_OK) == 0;
    switch (lock_.Take(file_, /*create=*/!existed)) {
      case StoreLock::State::InUse: {
        Db db;
        std::vector<std::string> refused;
        Opened o = db.OpenForReading(file_, false, &values_, &refused);
        WarnRefused(refused);
        mode_ = Mode::Borrowed;
        Warn(q + " is in use by another running game; " +
             (o.kind == Opened::Ok ? "read its values and keeping"
                                   : "could not read it (" + o.cause + "); keeping") +
             " this game's changes in memory only");
        return;
      }
      case StoreLock::State::Failed:
        if (!existed) {
          Retry(("folder '" + dir + "' cannot be created or written (") + lock_.error() + ")");
          return;
        }
        // An existing file we may not open: read it as SQLite can, write nothing.
        ReadOnly(q + " cannot be opened (" + lock_.error() + ")");
        return;
      case StoreLock::State::Held:
        break;
    }
    Open();
  }

  // Opens the locked file for writing; a broken one is kept aside and a fresh one started.
  void Open() {
    const std::string q = "'" + file_ + "'";
    Opened o = OpenLocked();
    if (o.kind == Opened::Ok) return;
    if (o.kind == Opened::Fault) {
      if (lock_.created()) {
        // A first start that could not make its table: no empty store is left behind.
        db_.Close();
        lock_.Discard();
        Retry(q + " could not be created (" + o.cause + ")");
        return;
      }
      db_.Close();
      ReadOnly(q + " cannot be written (" + o.cause + ")");
      return;
    }
    const bool newer = o.kind == Opened::Newer;
    db_.Close();
    lock_.Release();
    const std::string aside = MoveAside(file_, newer ? "newer" : "corrupt");
    const std::string was =
        newer ? "was written by a newer version of the game" : "is not a readable store";
    values_.clear();
    if (aside.empty()) {
      mode_ = Mode::Memory;
      Log::Error("Preferences: " + q + " " + was +
                 " and could not be moved aside; keeping preferences in memory only");
      return;
    }
    const bool locked = lock_.Take(file_, /*create=*/true) == StoreLock::State::Held;
    Opened fresh = locked ? OpenLocked() : Opened{Opened::Fault, lock_.error()};
    if (fresh.kind != Opened::Ok) {
      db_.Close();
      lock_.Discard();
      Log::Error("Preferences: " + q + " " + was + "; kept it as '" + aside +
                 "' but could not start a fresh store (" + fresh.cause + ")");
      Retry(q + " could not be created (" + fresh.cause + ")");
      return;
    }
    Log::Error("Preferences: " + q + " " + was + "; kept it as '" + aside +
               "' and started a fresh store at " + q);
  }

  Opened OpenLocked() {
    std::vector<std::string> refused;
    Values read;
    Opened o = db_.OpenForWriting(file_, maxPages_, &read, &refused);
    if (o.kind != Opened::Ok) return o;
    values_ = std::move(read);
    WarnRefused(refused);
    mode_ = Mode::File;
    return o;
  }

  // The file cannot be written now: its values (when it can be read) are kept and the file
  // is tried again at the next change.
  void ReadOnly(const std::string& why) {
    Db db;
    std::vector<std::string> refused;
    Opened o = db.OpenForReading(file_, false, &values_, &refused);
    WarnRefused(refused);
    if (o.kind != Opened::Ok) {
      // Values that were never read must not be written over the file later.
      values_.clear();
      MemoryOnly(why + " and cannot be read (" + o.cause + "); left it as it is");
      return;
    }
    Retry(why);
  }

  void Retry(const std::string& why) {
    mode_ = Mode::Retrying;
    base_ = values_;
    Warn(why + "; keeping preferences in memory and trying again at the next change");
  }

  // The next change in Retrying: the file is opened again; the values on file must still
  // be the ones this run started from, or another game wrote meanwhile.
  bool Reattach() {
    const std::string q = "'" + file_ + "'";
    if (!MakePrivateFolders(fs::path(file_).parent_path().string()) || !KindOf(file_).empty() ||
        !OddCompanion(file_).empty())
      return false;
    const bool existed = ::access(file_.c_str(), F_OK) == 0;
    switch (lock_.held() ? StoreLock::State::Held : lock_.Take(file_, !existed)) {
      case StoreLock::State::InUse:
        mode_ = Mode::Borrowed;
        Warn(q + " is now in use by another running game; keeping this game's changes in " +
             "memory only");
        return false;
      case StoreLock::State::Failed:
        return false;
      case StoreLock::State::Held:
        break;
    }
    std::vector<std::string> refused;
    Values onFile;
    Opened o = db_.OpenForWriting(file_, maxPages_, &onFile, &refused);
    if (o.kind != Opened::Ok) {
      db_.Close();
      if (lock_.created()) lock_.Discard();  // keeps the lock on a file that was there
      return false;
    }
    if (onFile != base_) {
      db_.Close();
      lock_.Release();
      mode_ = Mode::Borrowed;
      Warn(q + " was changed by another game meanwhile; keeping this game's changes in memory " +
           "only");
      return false;
    }
    mode_ = Mode::File;
    base_.clear();
    return true;
  }

  void WarnRefused(const std::vector<std::string>& keys) {
    if (keys.empty()) return;
    std::string list;
    for (const auto& k : keys) list += (list.empty() ? "'" : ", '") + k + "'";
    Warn("'" + file_ + "': " + list + " held a value out of range for its kind; read as absent");
  }

  // Writes every change not yet on file in one transaction; committed (and synced) before
  // it returns. On failure the changes stay pending for the next write.
  void Flush() {
    if (mode_ == Mode::Memory) {
      pending_.clear();
      clearAll_ = false;
      return;
    }
    if (mode_ == Mode::Borrowed) return;
    const bool wasRetrying = mode_ == Mode::Retrying;
    if (wasRetrying && !Reattach()) return;
    if (std::string why = db_.Write(values_, pending_, clearAll_); !why.empty()) {
      Log::Error("Preferences: could not save to '" + file_ + "': " + why +
                 "; the change is kept in memory and saved with the next change");
      return;
    }
    pending_.clear();
    clearAll_ = false;
    if (wasRetrying) Log::Info("Preferences: saved to '" + file_ + "' again");
  }

  std::string file_;
  int maxPages_ = 0;
  Mode mode_ = Mode::Memory;
  StoreLock lock_;
  Db db_;
  Values values_;
  Values base_;                    // Retrying: the file's values this run started from
  std::set<std::string> pending_;  // keys whose file row differs from memory
  bool clearAll_ = false;          // a DeleteAll not yet on file
};

}  // namespace

std::unique_ptr<PrefStore> PrefStore::Open(const std::string& path) {
  return Open(path, 0);
}

std::unique_ptr<PrefStore> PrefStore::Open(const std::string& path, int maxPages) {
  return SqlitePrefStore::Create(path, maxPages);
}

}  // namespace engine
