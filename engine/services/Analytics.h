#pragma once
// The analytics service the game reports to: named events with text parameters.
//
// Every event goes into a durable outbox (<data dir>/outbox.db, SQLite in WAL mode): LogEvent
// commits it before returning, so an event handed over survives a killed process. Until Open
// is called events wait in memory and are written, in order, when it is. A corrupt or locked
// outbox is moved aside with one error line and a fresh one starts; if no file can be used at
// all, events stay in memory for the run. The game never sees an error.
//
// With an endpoint set, a background thread uploads unsent events in batches (a JSON array
// POSTed to the URL) through its own connection to the outbox, marks them sent only on a 2xx
// answer and retries failures with exponential backoff and jitter. Delivery is at least once:
// a batch cut off by a quit or a kill before its answer is sent again on the next run; every
// event carries its install id and seq so a receiver can drop the repeats.
//
// Call everything from the main thread. The uploader's log lines are handed to the engine log
// by Poll (the log is not thread-safe), which the app calls once per frame.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/services/RecentEvents.h"

namespace engine {

// One row of the outbox as printed or read back.
struct AnalyticsRecord {
  std::int64_t seq = 0;
  std::string name;
  std::vector<std::pair<std::string, std::string>> parameters;
  std::int64_t timeMs = 0;  // wall clock, milliseconds since 1970 UTC
  bool sent = false;
};

struct AnalyticsLimits {
  std::int64_t maxSent = 1000;     // sent events kept (the oldest are pruned)
  std::int64_t maxUnsent = 50000;  // unsent events kept; beyond it the oldest are dropped
};

struct UploadSettings {
  int batchSize = 100;
  double flushIntervalSeconds = 2.0;  // a part batch waits this long after the last upload
  double requestTimeoutSeconds = 15.0;
  double connectTimeoutSeconds = 5.0;
  double backoffInitialSeconds = 1.0;  // first retry delay; doubles per failure, with jitter
  double backoffMaxSeconds = 300.0;
};

struct UploadStats {
  std::int64_t attempts = 0;        // POSTs finished (any outcome but a cancel)
  std::int64_t batchesSent = 0;     // 2xx answers
  std::int64_t eventsSent = 0;      // rows marked sent
  std::int64_t failedAttempts = 0;  // non-2xx, transport errors, outbox errors
  long lastStatus = 0;              // HTTP status of the latest answer (0: none)
};

class Analytics {
 public:
  // Opens (creating when needed) <dataDir>/outbox.db and writes the events logged so far.
  // Closes an outbox opened earlier. False when the events can only be kept in memory.
  static bool Open(const std::string& dataDir);
  // Stops the uploader (cutting off a request in flight), writes what is still in memory and
  // closes the file. Logging after Close keeps events in memory until the next Open.
  static void Close();
  static bool IsOpen();
  // The open outbox file; empty when none.
  static std::string OutboxPath();
  // This install's id (32 hex digits, made once per outbox); empty when no outbox is open.
  static std::string InstallId();

  // Returns the event's seq in the outbox once it is committed there, or 0 when it is held in
  // memory (no outbox open yet, or the write failed; it is written with the next one).
  static std::int64_t LogEvent(std::string_view name, std::vector<std::pair<std::string, std::string>> parameters);
  // The same from views of the caller's texts: the event's copies go into buffers kept from the
  // events before it, so an event logged in the middle of play allocates nothing once they have
  // grown.
  using ParameterView = std::pair<std::string_view, std::string_view>;
  static std::int64_t LogEvent(std::string_view name, std::initializer_list<ParameterView> parameters);
  // Events for the attribution service go into the same outbox as their own kind: their names
  // carry this prefix ("attribution:ad_revenue"), so printing and uploading keep them apart.
  static constexpr const char* kAttributionPrefix = "attribution:";
  static std::int64_t LogAttribution(std::string_view name, std::vector<std::pair<std::string, std::string>> parameters);
  static std::int64_t LogAttribution(std::string_view name, std::initializer_list<ParameterView> parameters);
  // The latest events of this run, oldest first (bounded, so a long run does not grow without end).
  static const RecentEvents& Recent();
  static std::size_t CountOf(const std::string& name);
  // Start of a run: forgets Recent() and the events still held in memory (not yet written);
  // the outbox file is left alone.
  static void Clear();
  // Enough for a long session of play; each entry keeps its buffers, so the ring is made whole at start.
  static constexpr std::size_t kRecentLimit = 1024;

  // Take effect at once (limits are applied at the next event and the next Open).
  static void SetLimits(const AnalyticsLimits& limits);
  static AnalyticsLimits Limits();

  // Uploads to this http:// or https:// URL; empty stops uploading. Another scheme is refused
  // with an error line and returns false.
  static bool SetEndpoint(const std::string& url);
  static std::string Endpoint();
  static void SetUploadSettings(const UploadSettings& settings);
  static UploadSettings GetUploadSettings();
  static UploadStats GetUploadStats();
  // Hands the uploader's log lines to the engine log; call once per frame.
  static void Poll();

  // Every event in <dataDir>/outbox.db, oldest first: one JSON object a line,
  // {"seq":1,"name":"...","parameters":{...},"time":"2024-05-01T12:00:00.123Z","sent":false}.
  // Reads without changing the file; a missing outbox gives no lines, an unreadable one an
  // error line and no lines.
  static std::vector<std::string> OutboxLines(const std::string& dataDir);
  // The same for printing: false with *error set when the outbox exists but cannot be read.
  static bool ReadOutboxLines(const std::string& dataDir, std::vector<std::string>* lines, std::string* error);
  static std::vector<AnalyticsRecord> ReadOutbox(const std::string& dataDir);
};

}  // namespace engine
