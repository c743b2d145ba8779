#pragma once
// Remote configuration: a JSON object of named values fetched from a URL (http://, https://,
// or file:// for a local file), with connect and total time-outs and a size limit.
//
// The game says which keys it knows and of what type (SetKnownKeys). The values in force start
// as the last good values cached in <data dir>/remote_config.json (none on a first run, so the
// game's own defaults hold); a fetch runs on a worker thread and its continuation runs on the
// main thread from Poll. A good answer updates the values in force key by key and rewrites the
// cache; a failed one (no answer, a status other than 2xx, too long, not JSON, not an object)
// changes nothing and logs one error line naming the URL. Inside a good answer, a key nobody
// knows or a value of the wrong type is one error line and is skipped; the rest applies.
//
// Fetches are throttled: a fetch asked for within the minimum interval of the last one (kept in
// the store, so it holds across runs) does not reach the server; it ends at the next Poll as a
// failure whose reason is Throttled, with the time the throttle ends. A fetch still under way at
// Shutdown is cut off and its continuation runs there, as cancelled.
//
// Call everything from the main thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class RemoteValueType { Number, String, Boolean, Json };

struct RemoteValue {
  std::string key;
  RemoteValueType type = RemoteValueType::String;
  double number = 0;
  bool boolean = false;
  std::string text;  // String: the text; Json: compact JSON text
};

struct RemoteConfigSettings {
  double connectTimeoutSeconds = 3.0;
  double timeoutSeconds = 8.0;
  std::size_t maxBytes = 256 * 1024;
  double minimumFetchIntervalSeconds = 0;  // 0: never throttled
};

// The status of the last fetch, as the service keeps it.
enum class RemoteFetchStatus { None, Pending, Success, Failure };
enum class RemoteFetchFailure { None, Error, Throttled };
// How one fetch call ended: with an answer, with an error (throttling included), or cut off.
enum class RemoteFetchEnd { Completed, Faulted, Canceled };

struct RemoteFetchResult {
  RemoteFetchStatus status = RemoteFetchStatus::None;
  RemoteFetchFailure reason = RemoteFetchFailure::None;  // with Failure
  RemoteFetchEnd end = RemoteFetchEnd::Completed;  // of the call this result answers
  std::string error;     // why it failed; empty on success
  double seconds = 0;    // how long the fetch took
  std::int64_t fetchTimeMs = 0;  // wall clock when it ended, milliseconds since 1970 UTC
  std::int64_t throttledEndTimeMs = 0;  // with Throttled: when the next fetch may reach the server
};

class RemoteConfig {
 public:
  static constexpr const char* kCacheFileName = "remote_config.json";
  // Store key of the wall-clock time (round-trip text) the last fetch went to the server.
  static constexpr const char* kLastFetchKey = "RemoteConfigLastFetch";

  // Where to fetch from and where the cache lives; an empty URL means no fetch is made.
  static void Configure(const std::string& url, const std::string& dataDir, const RemoteConfigSettings& settings);
  static const std::string& Url();
  static bool IsSupportedUrl(const std::string& url);
  static std::string CachePath();

  // The keys the game listens for; replaces the values in force with the cached ones of these
  // keys (a cache that cannot be read is one error line and is ignored).
  static void SetKnownKeys(const std::vector<RemoteValue>& keys);
  // The values in force (cached or fetched), in known-key order; a key with no value is absent.
  static const std::vector<RemoteValue>& Values();

  // Starts a fetch; done runs on the main thread from a later Poll (or from Shutdown, as
  // cancelled). False (and done never runs) when no URL is set or a fetch is already under way.
  // Within the minimum interval of the last fetch it starts no request and ends as throttled.
  static bool Fetch(std::function<void(const RemoteFetchResult&)> done);
  static const RemoteFetchResult& LastFetch();
  // Runs the continuation of a finished fetch; call once per frame.
  static void Poll();
  // Applies one answer body as a fetch would (tests, files); false when it is not an object.
  static bool ApplyBody(const std::string& sourceName, const std::string& body);

  // Cuts off a fetch under way, waits for its thread and runs its continuation: as cancelled
  // when the request was cut off, as usual when its answer had already come. The last-fetch
  // status of a cut-off fetch stays Pending.
  static void Shutdown();
  // A new run: no URL, no keys, no values, no fetch.
  static void Reset();
};

}  // namespace engine
