// The preference store over SQLite. Values are mirrored in memory: reads never touch the
// file, and a value whose write failed stays visible for the rest of the run.
#include <sqlite3.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "engine/log/log.h"
#include "engine/prefs/pref_store.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kFormat = 1;                  // PRAGMA user_version of the files we write
constexpr int kApplicationId = 0x574E444C;  // "WNDL": marks the file as ours
constexpr const char* kMemory = ":memory:";

enum Kind { kInt = 0, kFloat = 1, kString = 2 };

std::string Timestamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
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
  if (fs::exists(path + "-journal", ec)) fs::rename(path + "-journal", target + "-journal", ec);
  return target;
}

class Stmt {
 public:
  Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
  ~Stmt() { sqlite3_finalize(s_); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  sqlite3_stmt* get() const { return s_; }
  explicit operator bool() const { return s_ != nullptr; }

 private:
  sqlite3_stmt* s_ = nullptr;
};

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

int PragmaInt(sqlite3* db, const char* sql, bool* ok) {
  Stmt st(db, sql);
  if (!st || sqlite3_step(st.get()) != SQLITE_ROW) {
    *ok = false;
    return 0;
  }
  return sqlite3_column_int(st.get(), 0);
}

class SqlitePrefStore final : public PrefStore {
 public:
  ~SqlitePrefStore() override {
    if (db_ && !synced()) Flush();  // a last try for changes a failed write left behind
    sqlite3_close(db_);
  }

  // Opens `path`; on a broken file moves it aside and retries once with a fresh one.
  static std::unique_ptr<SqlitePrefStore> Create(const std::string& path, int maxPages) {
    auto store = std::unique_ptr<SqlitePrefStore>(new SqlitePrefStore());
    store->maxPages_ = maxPages;
    if (path == kMemory) {
      if (store->OpenDb(kMemory) != Outcome::Ok) return nullptr;
      return store;
    }
    std::error_code ec;
    fs::path dir = fs::path(path).parent_path();
    if (!dir.empty()) fs::create_directories(dir, ec);
    std::error_code dirEc;
    if (fs::is_directory(path, dirEc)) {
      Log::Warning("Preferences: '" + path + "' is a folder; keeping preferences in memory only");
      return Create(kMemory, maxPages);
    }
    if (ec || (!dir.empty() && ::access(dir.c_str(), W_OK | X_OK) != 0)) {
      // A store already there still holds the player's progress: read it, write nothing.
      if (!ec && ::access(path.c_str(), F_OK) == 0) {
        if (store->OpenDb(path, /*readOnly=*/true) == Outcome::ReadOnly)
          return InMemory(std::move(store), path, maxPages);
        Log::Warning("Preferences: folder '" + dir.string() + "' cannot be written and '" + path +
                     "' is not a readable store; left it as it is and keeping preferences in "
                     "memory only");
        return Create(kMemory, maxPages);
      }
      Log::Warning("Preferences: folder '" + dir.string() +
                   "' cannot be created or written; keeping preferences in memory only");
      return Create(kMemory, maxPages);
    }
    switch (store->OpenDb(path)) {
      case Outcome::Ok:
        return store;
      case Outcome::ReadOnly:
        return InMemory(std::move(store), path, maxPages);
      case Outcome::Unreadable:
      case Outcome::Newer: {
        bool newer = store->outcome_ == Outcome::Newer;
        store.reset();
        std::string aside = MoveAside(path, newer ? "newer" : "corrupt");
        auto fresh = std::unique_ptr<SqlitePrefStore>(new SqlitePrefStore());
        fresh->maxPages_ = maxPages;
        if (aside.empty() || fresh->OpenDb(path) != Outcome::Ok) {
          Log::Error("Preferences: '" + path + "' is not a readable store and could not be " +
                     "moved aside; keeping preferences in memory only");
          return Create(kMemory, maxPages);
        }
        Log::Error(
            std::string("Preferences: '") + path + "' " +
            (newer ? "was written by a newer version of the game" : "is not a readable store") +
            "; kept it as '" + aside + "' and started a fresh store at '" + path + "'");
        return fresh;
      }
    }
    return nullptr;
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
  std::string path() const override { return path_; }
  bool synced() const override { return pending_.empty() && !clearAll_; }

 private:
  enum class Outcome { Ok, ReadOnly, Unreadable, Newer };
  SqlitePrefStore() = default;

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

  Outcome Result(Outcome o) {
    outcome_ = o;
    return o;
  }

  // The values read from a store that cannot be written, in a store kept in memory.
  static std::unique_ptr<SqlitePrefStore> InMemory(std::unique_ptr<SqlitePrefStore> store,
                                                   const std::string& path, int maxPages) {
    auto values = std::move(store->values_);
    store.reset();
    Log::Warning("Preferences: '" + path +
                 "' cannot be written; keeping preferences in memory only");
    auto mem = Create(kMemory, maxPages);
    if (mem) {
      mem->values_ = std::move(values);
      for (auto& [k, v] : mem->values_) mem->pending_.insert(k);
      mem->Flush();
    }
    return mem;
  }

  // With `readOnly` the file is only read (its values loaded) and ReadOnly is the success.
  Outcome OpenDb(const std::string& path, bool readOnly = false) {
    path_ = path;
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      // A file we may not even read counts as unwritable: move nothing, lose nothing.
      return Result(::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), R_OK) != 0
                        ? Outcome::ReadOnly
                        : Outcome::Unreadable);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    bool ok = true;
    int version = PragmaInt(db_, "PRAGMA user_version", &ok);
    int appId = PragmaInt(db_, "PRAGMA application_id", &ok);
    if (!ok) return Result(Outcome::Unreadable);  // not a database at all
    if (appId != 0 && appId != kApplicationId) return Result(Outcome::Unreadable);
    if (version > kFormat) return Result(Outcome::Newer);
    {
      Stmt check(db_, "PRAGMA quick_check");
      if (!check || sqlite3_step(check.get()) != SQLITE_ROW) return Result(Outcome::Unreadable);
      auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
      if (!text || std::string_view(text) != "ok") return Result(Outcome::Unreadable);
    }
    bool hasTables = PragmaInt(db_, "SELECT count(*) FROM sqlite_schema", &ok) > 0;
    if (!ok) return Result(Outcome::Unreadable);
    if (hasTables && version != kFormat) return Result(Outcome::Unreadable);  // someone else's
    if (readOnly) {
      if (hasTables && !LoadAll()) return Result(Outcome::Unreadable);
      return Result(Outcome::ReadOnly);
    }
    if (!Exec(db_, "PRAGMA journal_mode=DELETE") || !Exec(db_, "PRAGMA synchronous=FULL"))
      return Result(Outcome::Unreadable);
    if (maxPages_ > 0) {
      std::string sql = "PRAGMA max_page_count=" + std::to_string(maxPages_);
      Exec(db_, sql.c_str());
    }
    if (!hasTables) {
      std::string sql =
          "BEGIN IMMEDIATE;"
          "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
          " kind INTEGER NOT NULL CHECK(kind IN (0,1,2)), value) WITHOUT ROWID;"
          "PRAGMA user_version=" +
          std::to_string(kFormat) + "; PRAGMA application_id=" + std::to_string(kApplicationId) +
          "; COMMIT;";
      bool created = Exec(db_, sql.c_str());
      if (!created) {
        Exec(db_, "ROLLBACK");
        return Result(sqlite3_db_readonly(db_, "main") == 1 ? Outcome::ReadOnly
                                                            : Outcome::Unreadable);
      }
      return Result(Outcome::Ok);
    }
    if (!LoadAll()) return Result(Outcome::Unreadable);
    if (sqlite3_db_readonly(db_, "main") == 1) return Result(Outcome::ReadOnly);
    return Result(Outcome::Ok);
  }

  bool LoadAll() {
    Stmt st(db_, "SELECT key, kind, value FROM prefs");
    if (!st) return false;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
      auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
      std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st.get(), 0)));
      switch (sqlite3_column_int(st.get(), 1)) {
        case kInt:
          values_[key] = static_cast<int>(sqlite3_column_int64(st.get(), 2));
          break;
        case kFloat:
          values_[key] = static_cast<float>(sqlite3_column_double(st.get(), 2));
          break;
        case kString: {
          auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 2));
          values_[key] =
              std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st.get(), 2)));
          break;
        }
      }
    }
    return rc == SQLITE_DONE;
  }

  // Writes every change not yet on file in one transaction; committed (and synced) before
  // it returns. On failure the changes stay pending for the next write.
  void Flush() {
    if (!WriteChanges()) {
      std::string why = sqlite3_errmsg(db_);
      if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
      Log::Error("Preferences: could not save to '" + path_ + "': " + why +
                 "; the change is kept in memory and saved with the next change");
      return;
    }
    pending_.clear();
    clearAll_ = false;
  }

  bool WriteChanges() {
    if (!Exec(db_, "BEGIN IMMEDIATE")) return false;
    if (clearAll_ && !Exec(db_, "DELETE FROM prefs")) return false;
    Stmt put(db_, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)");
    Stmt del(db_, "DELETE FROM prefs WHERE key = ?1");
    if (!put || !del) return false;
    for (const std::string& key : pending_) {
      auto it = values_.find(key);
      sqlite3_stmt* s = it == values_.end() ? del.get() : put.get();
      sqlite3_reset(s);
      sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (it != values_.end()) {
        const Value& v = it->second;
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
      if (sqlite3_step(s) != SQLITE_DONE) return false;
    }
    return Exec(db_, "COMMIT");
  }

  sqlite3* db_ = nullptr;
  std::string path_;
  int maxPages_ = 0;
  Outcome outcome_ = Outcome::Ok;
  std::map<std::string, Value, std::less<>> values_;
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
