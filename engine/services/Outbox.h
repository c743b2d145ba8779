#pragma once
// One SQLite connection to the analytics outbox (<data dir>/outbox.db): the durable queue of
// events waiting to be uploaded, plus the newest ones already sent.
//
// The game holds the writing connection (events are appended in small transactions that are
// committed before Append returns); the uploader holds a second connection of its own, which
// WAL lets it read and mark rows with while the game writes. Every call reports failure through
// its return value and an error text; nothing here logs, so it can run on any thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct OutboxEvent {
  std::int64_t seq = 0;  // strictly increasing, never reused in one file
  std::string name;
  std::string params;  // a JSON object as text
  std::int64_t timeMs = 0;  // wall clock, milliseconds since 1970 UTC
  std::string installId;
  bool sent = false;
};

class Outbox {
 public:
  static constexpr const char* kFileName = "outbox.db";

  struct NewEvent {
    std::string name;
    std::string params;
    std::int64_t timeMs = 0;
  };

  // The game's connection to <dir>/outbox.db, created when missing. A file that is corrupt or
  // not an outbox is moved aside under a timestamped name (with its -wal and -shm) and a fresh
  // outbox starts; *notice then holds the one line to log. A good file in trouble (locked,
  // read-only, a full disk, I/O errors) is never moved: null, and *error says why.
  static std::unique_ptr<Outbox> OpenForWriting(const std::string& dir, int busyTimeoutMs, std::string* notice,
                                                std::string* error);
  // A further read-write connection to an outbox the game has opened; creates and checks nothing.
  static std::unique_ptr<Outbox> OpenPeer(const std::string& file, int busyTimeoutMs, std::string* error);
  // Read only, for printing; null when the file is missing or is not an outbox.
  static std::unique_ptr<Outbox> OpenReadOnly(const std::string& file, std::string* error);

  ~Outbox();
  Outbox(const Outbox&) = delete;
  Outbox& operator=(const Outbox&) = delete;

  const std::string& path() const;
  // Made once per outbox file from a real random source; 32 hex digits.
  const std::string& installId() const;

  // Appends in one transaction, committed before returning; seqs gets one value per event.
  // On failure nothing is written.
  bool Append(const NewEvent* events, std::size_t count, std::int64_t* seqs, std::string* error);
  // Oldest first, seq > afterSeq, at most limit rows (limit < 0: all).
  bool Read(bool unsentOnly, std::int64_t afterSeq, int limit, std::vector<OutboxEvent>* out, std::string* error);
  // Marks every row with first <= seq <= last as sent; *changed gets how many rows that was.
  bool MarkSent(std::int64_t first, std::int64_t last, std::int64_t* changed, std::string* error);
  // Deletes the oldest sent rows beyond the newest keep; returns how many (-1 on failure).
  std::int64_t PruneSent(std::int64_t keep, std::string* error);
  // Deletes the count oldest unsent rows; returns how many (-1 on failure).
  std::int64_t DropOldestUnsent(std::int64_t count, std::string* error);
  std::int64_t CountUnsent(std::string* error);
  // Copies the WAL into the database without waiting for anyone (PASSIVE).
  bool Checkpoint(std::string* error);
  // Called after each commit on this connection with the WAL size in pages. Setting it turns
  // off SQLite's own checkpoint inside the commit, so whoever listens must checkpoint.
  void SetWalListener(std::function<void(int pages)> fn);

 private:
  struct Impl;
  explicit Outbox(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
