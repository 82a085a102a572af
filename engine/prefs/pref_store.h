#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The persistent key/value preferences: the game's only saved state. Every write is
// committed durably before the call returns. A key holds one kind of value at a time.
class PrefStore {
 public:
  using Value = std::variant<int, float, std::string>;

  // Opens (or creates, 0600, in folders made 0700) the store at `path`; ":memory:" keeps it
  // in memory. The file is locked for this store's life: a second store on it (another
  // game) reads its values and keeps its own changes in memory. A file SQLite finds is not
  // a database or is corrupt (or another program's, or a newer version's) is moved aside
  // and a fresh one used. Any other fault (full disk, I/O error, permission, a companion
  // -journal/-wal/-shm that is not a file, a symbolic link) leaves the file as it is: the
  // values are read when they can be and play goes on in memory, the file tried again at
  // each change where that can help. Every case is logged with its cause.
  static std::unique_ptr<PrefStore> Open(const std::string& path);
  // As Open, with the file limited to `maxPages` pages of the store's page size (4096 bytes);
  // a write that would grow it further fails as on a full disk. Tests use it.
  static std::unique_ptr<PrefStore> Open(const std::string& path, int maxPages);
  // The default location: $XDG_DATA_HOME/windlass/prefs.db, else ~/.local/share/windlass/.
  static std::string DefaultPath();
  virtual ~PrefStore() = default;

  // Reads give `def` when the key is absent or holds another kind of value.
  virtual int GetInt(std::string_view key, int def = 0) const = 0;
  virtual float GetFloat(std::string_view key, float def = 0) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view def = {}) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Every key with its value, sorted by key (for dumps and tools).
  virtual std::vector<std::pair<std::string, Value>> All() const = 0;
  // Where the values live now (":memory:" after a fallback).
  virtual std::string path() const = 0;
  // False while some change has not reached the file (the last write failed); such values
  // stay readable in this run and are written again with the next change.
  virtual bool synced() const = 0;
};

// The world's store (a Service); the game reaches it as Prefs::Store().
class Prefs {
 public:
  // The current world's store; opened in memory on first use unless Use() gave one.
  static PrefStore& Store();
  static void Use(std::unique_ptr<PrefStore> store);
};

}  // namespace engine
