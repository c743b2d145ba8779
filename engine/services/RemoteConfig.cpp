/*
 * Fetches a JSON object of named values, checks it against the keys and types the game declared,
 * and keeps the accepted values in memory and in a cache file. Fetch puts a Worker in the shared
 * State; its answer waits there until Poll or Shutdown calls Complete on the main thread. Complete
 * passes a good body to ApplyBody, where Merge reads it value by value before the cache is
 * rewritten. LoadCache sends the cached text through the same Merge, so cached and fetched values
 * obey the same rules. Configure has to come before SetKnownKeys, which reads the cache from the
 * configured folder.
 */
#include "engine/services/RemoteConfig.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/json/ContentFile.h"
#include "engine/json/JsonWriter.h"
#include "engine/services/HttpClient.h"
#include "engine/store/Store.h"

namespace engine {
namespace {

constexpr const char* kFilePrefix = "file://";

// The wording goes to JsonNode::Fail as the description of what was expected.
const char* TypeName(RemoteValueType t) {
  switch (t) {
    case RemoteValueType::Number: return "a number";
    case RemoteValueType::String: return "a string";
    case RemoteValueType::Boolean: return "true or false";
    case RemoteValueType::Json: return "a JSON object or array, or its text";
  }
  return "a value";
}

// What the worker hands back to the main thread.
struct Answer {
  std::string body;
  std::string error;
  double seconds = 0;
  bool cancelled = false;
  // Zero means not throttled. Complete tests this before error, so a throttled answer needs no
  // error text.
  std::int64_t throttledUntilMs = 0;  // set: no request was made
};

// One fetch from start to continuation. A throttled fetch uses the same struct with no thread and
// a null http, so both kinds end through Poll and Complete.
struct Worker {
  // A fetch still under way when the process ends is cut off, never left running.
  ~Worker() {
    // Cancel comes before join; the other way round, the join could last as long as the request's
    // time-out.
    if (http) http->Cancel();
    if (thread.joinable()) thread.join();
  }
  std::thread thread;
  std::shared_ptr<HttpClient> http;
  // Guards finished and answer between the fetch thread and Poll. Both are written under one lock,
  // so whoever sees finished set also sees the whole answer.
  std::mutex mutex;
  bool finished = false;
  Answer answer;
  std::function<void(const RemoteFetchResult&)> done;
};

struct State {
  std::string url;
  std::string dataDir;
  RemoteConfigSettings settings;
  // Templates for reading: Merge copies an entry to get the key and its expected type.
  std::vector<RemoteValue> known;
  std::vector<RemoteValue> values;
  RemoteFetchResult last;
  // Non-null from Fetch until Complete takes it, even when the answer is already in; during that
  // time another Fetch is refused.
  std::unique_ptr<Worker> worker;
};

// The running engine's remote config (or, with none running, the process's).
State& S() { return CurrentSystem<State>(); }

std::int64_t NowMs() { return DateTime::Now().micros / 1000; }

Answer ReadLocalFile(const std::string& path, std::size_t maxBytes) {
  Answer a;
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    a.error = "cannot read " + path + " (" + ec.message() + ")";
    return a;
  }
  // The size is checked before reading, so an oversized file is never loaded. A file of exactly
  // maxBytes passes.
  if (size > maxBytes) {
    a.error = "answer longer than " + std::to_string(maxBytes) + " bytes";
    return a;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) {
    a.error = "cannot read " + path;
    return a;
  }
  a.body = text.str();
  return a;
}

Answer FromResponse(HttpResponse r) {
  Answer a;
  // Cancellation is tested first so that it is kept apart from ordinary errors. Status counts only
  // when the transfer itself worked: 204 passes with whatever body it has, 304 becomes "HTTP 304".
  if (r.cancelled) {
    a.error = "cancelled";
    a.cancelled = true;
  } else if (!r.error.empty())
    a.error = r.error;
  else if (r.status < 200 || r.status >= 300)
    a.error = "HTTP " + std::to_string(r.status);
  else
    a.body = std::move(r.body);
  return a;
}

Answer FetchBlocking(HttpClient& http, const std::string& url, const RemoteConfigSettings& st) {
  // A steady clock keeps the duration right when the wall clock is changed. Failed fetches are
  // timed too.
  auto started = std::chrono::steady_clock::now();
  Answer a;
  if (url.rfind(kFilePrefix, 0) == 0) {
    a = ReadLocalFile(url.substr(std::char_traits<char>::length(kFilePrefix)), st.maxBytes);
  } else {
    a = FromResponse(http.Get(url, st.timeoutSeconds, st.connectTimeoutSeconds, st.maxBytes));
  }
  a.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return a;
}

const RemoteValue* Known(const std::string& key) {
  for (const RemoteValue& k : S().known)
    if (k.key == key) return &k;  // names match exactly: "Device" is not "Device_Settings"
  return nullptr;
}

// Reads one value of the answer by the type its key expects; reports and gives false otherwise.
bool ReadValue(const std::string& sourceName, const JsonNode& node, RemoteValue& out) {
  // The caller has already set out.type. A good value returns from inside its case; a break leads
  // to the shared type error below the switch.
  switch (out.type) {
    case RemoteValueType::Number:
      if (!node.IsNumber()) break;
      out.number = node.AsFloat();
      // Floats lose digits past 2^24; the text keeps the exact number.
      if (std::string t = node.Text(); !t.empty()) {
        // For 16777217 a float gives 16777216, and stod on the text brings back 16777217. When
        // stod throws, as it does for 1e999, the AsFloat value stays and must still pass the
        // finite check.
        try {
          out.number = std::stod(t);
        } catch (const std::exception&) {
        }
      }
      if (!std::isfinite(out.number)) break;
      return true;
    case RemoteValueType::String:
      if (!node.IsString()) break;
      out.text = node.AsString();
      return true;
    case RemoteValueType::Boolean:
      if (!node.IsBool()) break;
      out.boolean = node.AsBool();
      return true;
    case RemoteValueType::Json:
      if (node.IsObject() || node.IsArray()) {
        out.text = node.Text();
        return true;
      }
      if (node.IsString()) {
        // JSON sent as its text must be JSON all the same (a parse error is one line).
        if (!ContentFile::FromText(sourceName + " " + node.path(), node.AsString())) return false;
        // The text is stored as it was sent; parsing only validates it. Cached Json values come
        // back through this branch, since CacheText writes them as strings.
        out.text = node.AsString();
        return true;
      }
      break;
  }
  node.Fail(TypeName(out.type));
  return false;
}

// Replaces the entry with the same key or appends a new one, so a key is not added twice.
void SetValue(std::vector<RemoteValue>& values, const RemoteValue& v) {
  for (RemoteValue& have : values)
    if (have.key == v.key) {
      have = v;
      return;
    }
  values.push_back(v);
}

// In known-key order, so every reader sees the same order.
void SortByKnown(std::vector<RemoteValue>& values) {
  // Known keys A, B, C with values C, A give A, C. A value whose key is not known is dropped here.
  std::vector<RemoteValue> sorted;
  for (const RemoteValue& k : S().known)
    for (const RemoteValue& v : values)
      if (v.key == k.key) sorted.push_back(v);
  values = std::move(sorted);
}

// Parses body and merges its good values into values; false when it is no JSON object.
bool Merge(const std::string& sourceName, const std::string& body, std::vector<RemoteValue>& values) {
  auto file = ContentFile::FromText(sourceName, body);  // a parse error is logged there
  if (!file) return false;
  JsonNode root = file->root();
  if (!root.IsObject()) {
    root.Fail("a JSON object of named values");
    return false;
  }
  for (const std::string& key : root.Keys()) {
    JsonNode node = root[key];
    const RemoteValue* known = Known(key);
    if (!known) {
      node.Fail("a value the game knows (no such key)");
      continue;
    }
    // Reading into a copy means a rejected value leaves the one already in values untouched.
    RemoteValue v = *known;
    if (ReadValue(sourceName, node, v)) SetValue(values, v);
  }
  SortByKnown(values);
  return true;
}

// The forms written here must be ones ReadValue accepts for the same type. The type itself is not
// saved, so a key whose declared type changes can have its cached value rejected at the next load.
std::string CacheText(const std::vector<RemoteValue>& values) {
  JsonWriter out = JsonWriter::Object();
  for (const RemoteValue& v : values) {
    switch (v.type) {
      case RemoteValueType::Number: out.Set(v.key, v.number); break;
      case RemoteValueType::Boolean: out.Set(v.key, v.boolean); break;
      case RemoteValueType::String:
      case RemoteValueType::Json: out.Set(v.key, v.text); break;
    }
  }
  return out.Dump(2);
}

// Written beside and renamed over, so a kill mid-write keeps the old cache whole.
void WriteCache(const std::vector<RemoteValue>& values) {
  // With no data folder there is no cache; CachePath would otherwise point at the file system
  // root.
  if (S().dataDir.empty()) return;
  const std::string path = RemoteConfig::CachePath();
  const std::string temp = path + ".tmp";
  std::error_code ec;
  std::filesystem::create_directories(S().dataDir, ec);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << CacheText(values);
    // Closing flushes the buffer, so the test below also catches a write that fails only at the
    // end, before the rename can replace the old cache.
    out.close();
    if (!out) {
      Log::Error("remote config: cannot write the cache " + temp);
      std::filesystem::remove(temp, ec);
      return;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    Log::Error("remote config: cannot replace the cache " + path + " (" + ec.message() + ")");
    std::filesystem::remove(temp, ec);
  }
}

void LoadCache() {
  // Cleared first, so a missing or unparsable cache leaves no values from an earlier key set.
  S().values.clear();
  if (S().dataDir.empty()) return;
  const std::string path = RemoteConfig::CachePath();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<RemoteValue> values;
  if (Merge(path, text.str(), values)) S().values = std::move(values);
}

// Does nothing when there is no thread or it was joined before, which lets Shutdown and then
// Complete both call it.
void Finish(Worker& w) {
  if (w.thread.joinable()) w.thread.join();
}

// The end of the throttle when a fetch at nowMs would come too soon after the last one. A last
// fetch stored in the future (the clock was set back) does not hold fetches off.
std::optional<std::int64_t> ThrottledUntilMs(std::int64_t nowMs) {
  const double interval = S().settings.minimumFetchIntervalSeconds;
  if (interval <= 0) return std::nullopt;
  const std::string stored = Store::Active().GetString(RemoteConfig::kLastFetchKey, "");
  if (stored.empty()) return std::nullopt;
  std::optional<DateTime> last = DateTime::Parse(stored);
  if (!last) {
    Log::Error(std::string("remote config: stored ") + RemoteConfig::kLastFetchKey + " '" + stored +
               "' is not a time; not throttled");
    return std::nullopt;
  }
  const std::int64_t lastMs = last->micros / 1000;
  // With an interval of 60 s and a last fetch at 1000000 ms, the throttle ends at 1060000: a fetch
  // at 1059999 is held off, one at 1060000 goes through.
  const std::int64_t until = lastMs + static_cast<std::int64_t>(interval * 1000.0);
  if (nowMs < lastMs || nowMs >= until) return std::nullopt;
  return until;
}

// Ends the fetch under way (its thread finished): records the outcome and runs the continuation.
void Complete() {
  State& s = S();
  // Taken out of the state before the continuation runs, so done may start the next Fetch.
  std::unique_ptr<Worker> w = std::move(s.worker);
  // Once the thread is joined, nothing else writes the answer and it can be read without the lock.
  Finish(*w);
  Answer& a = w->answer;
  RemoteFetchResult result;
  result.seconds = a.seconds;
  result.fetchTimeMs = NowMs();
  if (a.cancelled) {
    // Cut off at quit: the service never heard the end of it.
    result.status = RemoteFetchStatus::Pending;
    result.end = RemoteFetchEnd::Canceled;
    result.error = a.error;
    Log::Info("remote config: the fetch from " + HttpClient::Redacted(s.url) + " was cut off");
    // Only end changes here; the Pending status stored by Fetch stays.
    s.last.end = RemoteFetchEnd::Canceled;
    if (w->done) w->done(result);
    return;
  }
  if (a.throttledUntilMs) {
    result.status = RemoteFetchStatus::Failure;
    result.reason = RemoteFetchFailure::Throttled;
    result.end = RemoteFetchEnd::Faulted;
    result.error = "throttled";
    result.throttledEndTimeMs = a.throttledUntilMs;
  } else if (!a.error.empty()) {
    Log::Error("remote config: " + HttpClient::Redacted(s.url) + ": " + a.error);
    result.status = RemoteFetchStatus::Failure;
    result.reason = RemoteFetchFailure::Error;
    result.end = RemoteFetchEnd::Faulted;
    result.error = a.error;
  } else if (RemoteConfig::ApplyBody("remote config " + HttpClient::Redacted(s.url), a.body)) {
    // Success means the body was a JSON object, even if some of its keys were skipped.
    result.status = RemoteFetchStatus::Success;
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.1f", a.seconds * 1000.0);
    Log::Info("remote config: " + std::to_string(a.body.size()) + " bytes from " + HttpClient::Redacted(s.url) + " in " + ms + " ms");
  } else {
    result.status = RemoteFetchStatus::Failure;
    result.reason = RemoteFetchFailure::Error;
    result.end = RemoteFetchEnd::Faulted;
    result.error = "not a JSON object";
  }
  // Stored before done runs, so LastFetch called inside the continuation already gives this
  // result.
  s.last = result;
  if (w->done) w->done(result);
}

}  // namespace

void RemoteConfig::Configure(const std::string& url, const std::string& dataDir, const RemoteConfigSettings& settings) {
  S().url = url;
  S().dataDir = dataDir;
  S().settings = settings;
}

const std::string& RemoteConfig::Url() { return S().url; }

bool RemoteConfig::IsSupportedUrl(const std::string& url) {
  return HttpClient::IsSupportedUrl(url) ||
         (url.rfind(kFilePrefix, 0) == 0 && url.size() > std::char_traits<char>::length(kFilePrefix));
}

std::string RemoteConfig::CachePath() { return S().dataDir + "/" + kCacheFileName; }

void RemoteConfig::SetKnownKeys(const std::vector<RemoteValue>& keys) {
  // The keys must be in place before the cache is loaded, because Merge looks up each name among
  // them.
  S().known = keys;
  LoadCache();
}

const std::vector<RemoteValue>& RemoteConfig::Values() { return S().values; }

bool RemoteConfig::Fetch(std::function<void(const RemoteFetchResult&)> done) {
  State& s = S();
  if (s.url.empty() || s.worker) return false;
  const std::int64_t now = DateTime::Now().micros / 1000;
  if (std::optional<std::int64_t> until = ThrottledUntilMs(now)) {
    // Answered without a request, on the next Poll, as the service would.
    auto w = std::make_unique<Worker>();
    w->done = std::move(done);
    w->finished = true;
    w->answer.throttledUntilMs = *until;
    s.last = RemoteFetchResult{};
    s.last.status = RemoteFetchStatus::Pending;
    s.worker = std::move(w);
    return true;
  }
  // Written when the fetch starts, whatever its outcome, so a failed fetch also counts towards the
  // minimum interval.
  Store::Active().SetString(kLastFetchKey, DateTime{now * 1000}.ToRoundTrip());
  auto w = std::make_unique<Worker>();
  w->http = std::make_shared<HttpClient>();  // the network library opens on its first request
  w->done = std::move(done);
  s.last = RemoteFetchResult{};
  s.last.status = RemoteFetchStatus::Pending;
  // The Worker stays at the same address when its unique_ptr moves into the state, so the thread
  // or callback can keep this pointer.
  Worker* raw = w.get();
  // Copies for the worker, so a later Configure cannot change them under a running fetch.
  const std::string url = s.url;
  const RemoteConfigSettings settings = s.settings;
#if defined(__EMSCRIPTEN__)
  // A page has one thread: the browser's fetch answers between frames and Poll takes it up (a
  // file:// source is in the page's own file system, read at once).
  if (url.rfind(kFilePrefix, 0) == 0) {
    raw->answer = FetchBlocking(*raw->http, url, settings);
    raw->finished = true;
  } else {
    const auto started = std::chrono::steady_clock::now();
    raw->http->GetAsync(url, settings.timeoutSeconds, settings.maxBytes, [raw, started](HttpResponse r) {
      raw->answer = FromResponse(std::move(r));
      raw->answer.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      raw->finished = true;
    });
  }
#else
  // The fetch runs without the lock, which is held only to hand over the answer, so Poll does not
  // block a frame for the length of a request.
  raw->thread = std::thread([raw, url, settings] {
    Answer a = FetchBlocking(*raw->http, url, settings);
    std::lock_guard lock(raw->mutex);
    raw->answer = std::move(a);
    raw->finished = true;
  });
#endif
  s.worker = std::move(w);
  return true;
}

const RemoteFetchResult& RemoteConfig::LastFetch() { return S().last; }

void RemoteConfig::Poll() {
  State& s = S();
  if (!s.worker) return;
  {
    // The inner scope releases the lock before Complete, which destroys the Worker and this mutex
    // with it.
    std::lock_guard lock(s.worker->mutex);
    if (!s.worker->finished) return;
  }
  Complete();
}

bool RemoteConfig::ApplyBody(const std::string& sourceName, const std::string& body) {
  // Merging into a copy keeps the values in force intact when the body is refused. Keys the answer
  // omits survive: A=1, B=2 with {"B": 3} gives A=1, B=3, and that whole set is cached.
  std::vector<RemoteValue> values = S().values;
  if (!Merge(sourceName, body, values)) return false;
  S().values = std::move(values);
  WriteCache(S().values);
  return true;
}

void RemoteConfig::Shutdown() {
  State& s = S();
  if (!s.worker) return;
  // Cancel shortens the wait for the thread. If the answer had already come, Complete applies it
  // as usual.
  if (s.worker->http) s.worker->http->Cancel();
  Finish(*s.worker);
  Complete();
}

void RemoteConfig::Reset() {
  // Runs before the clearing because Complete may still need the URL, folder and known keys, and
  // it writes last. The fetch time in the store is not erased, so the throttle outlasts a Reset.
  Shutdown();
  S().url.clear();
  S().dataDir.clear();
  S().settings = RemoteConfigSettings{};
  S().known.clear();
  S().values.clear();
  S().last = RemoteFetchResult{};
}

}  // namespace engine
