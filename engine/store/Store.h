#pragma once
// Key/value store for the player's progress and settings, on SQLite in the data dir.
//
// Reads come from memory and see every write at once. Writes are buffered and committed in one
// transaction (CommitIfDirty once per frame, Save, the destructor), so a killed process keeps
// the last commit whole. A file that is not a store (not SQLite, someone else's database, failed
// integrity check) is moved aside with a logged line and a fresh store starts. Trouble around a
// good file (full disk, read-only file or folder, permissions, a lock, I/O errors) never moves
// or changes it: the store reads what the file holds, keeps changes in memory and writes them
// once the file can be written again, trying with a growing pause. If nothing can be opened the
// store lives in memory only.
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Engine;

enum class StoreType { Int, Float, String };

struct StoreEntry {
  std::string key;
  StoreType type;
  std::variant<int, float, std::string> value;  // index matches type
};

class Store {
 public:
  // Opens (or creates) <dir>/store.db. Never returns null.
  static std::unique_ptr<Store> Open(const std::string& dir);
  // Reads <dir>/store.db without writing, creating or moving anything (for printing): an empty
  // store when there is no file, null with *error set when the file cannot be read.
  static std::unique_ptr<Store> OpenReadOnly(const std::string& dir, std::string* error);
  // $XDG_DATA_HOME/kickabout, else $HOME/.local/share/kickabout, else ./kickabout-data.
  static std::string DefaultDataDir();

  // The store the game uses: the one in the running engine's slot. Current() may be null;
  // Active() never is: with no current store it is a detached store whose reads return the
  // caller's default and whose writes are dropped, so game code can always write
  // Store::Active().GetInt("coins"); the first time it is handed out after a store went missing it
  // logs "No store is open: saved values read as their defaults and writes are dropped". SetCurrent puts a store owned elsewhere in the slot (with no
  // engine running, it is kept for the process); Install hands the engine the store to own, so
  // it outlives every object and goes with the engine's other systems.
  static Store* Current();
  static void SetCurrent(Store* store);
  static Store& Install(Engine& engine, std::unique_ptr<Store> store);
  static Store& Active();

  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // A key holding another type reads as def.
  // Reads take a view, so a key written as a literal is not copied into a string each time.
  int GetInt(std::string_view key, int def = 0) const;
  float GetFloat(std::string_view key, float def = 0.0f) const;
  std::string GetString(std::string_view key, const std::string& def = "") const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, const std::string& value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);

  // Commits buffered writes now. A failed commit is logged and its writes stay buffered.
  void Save();
  // Called at frame end: commits only when something changed and no failed attempt asked for a
  // pause; true when a commit was written.
  bool CommitIfDirty();

  // Makes the records kept for keys new to the store up to their number again, at a moment that
  // loads things anyway (a level start), so keys first written in play take no memory.
  void KeepSpareRecords();

  // Every readable key, sorted by key.
  std::vector<StoreEntry> Entries() const;
  // The database file; empty when the store lives in memory only.
  std::string path() const;
  bool InMemory() const;
  // False while changes can only be kept in memory (a read-only or full file, or none).
  bool Writable() const;

 private:
  struct Impl;
  explicit Store(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
