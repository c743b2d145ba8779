#include "engine/services/Analytics.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"
#include "engine/services/HttpClient.h"
#include "engine/services/Outbox.h"
#include "engine/services/OutboxJson.h"
#include "engine/services/OutboxWorker.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// The uploader holds the write lock for one small update at a time; a frame waits at most this.
constexpr int kBusyTimeoutMs = 100;
// WAL pages after which the worker is asked to copy the WAL back (SQLite's own default).
constexpr int kCheckpointPages = 1000;

struct State {
  RecentEvents recent{Analytics::kRecentLimit};
  // Not yet in the outbox: logged before Open, or a write failed. Oldest first.
  std::deque<Outbox::NewEvent> pending;
  Outbox::NewEvent row;  // the row being written, its buffers kept for the next
  std::unique_ptr<Outbox> outbox;
  std::unique_ptr<OutboxWorker> worker;
  AnalyticsLimits limits;
  UploadSettings upload;
  std::string endpoint;
  // The worker's marks are subtracted only when EnforceUnsentCap runs, so between events this can
  // be higher than the real number.
  std::int64_t unsent = 0;  // rows with sent = 0, kept in step with the worker's marks
  bool dropWarned = false;
  // Set by the first failed write and cleared in Record once a single new event is written, or by
  // Open.
  bool writeFailing = false;
  // While the outbox cannot be opened (locked, read-only, full disk): where to try again, and when.
  std::string retryDir;
  std::chrono::steady_clock::time_point nextOpenTry{};
  // Zero means that no opening has failed since Open was called, so the next pause is the shortest
  // one.
  std::chrono::milliseconds openRetryDelay{0};
  std::optional<std::chrono::steady_clock::time_point> lastFailureLine;
  // Whether the present run of failures was logged; the recovery line appears only if it was, so
  // the two lines come in pairs.
  bool failureSaid = false;
  // An engine that ends with analytics still open closes it: the worker stops and what is held
  // in memory goes into the outbox.
  ~State();
};

constexpr std::chrono::seconds kRepeatFailureAfter{60};

// Opening again after trouble waits a pause that doubles up to a minute.
constexpr std::chrono::milliseconds kFirstOpenRetry{1000};
constexpr std::chrono::milliseconds kLongestOpenRetry{60000};

State& S() { return CurrentSystem<State>(); }

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Worker messages are collected and logged here, on the caller's thread: after a recorded event,
// from Poll and while closing.
void ForwardWorkerMessages() {
  State& s = S();
  if (!s.worker) return;
  for (auto& m : s.worker->TakeMessages()) {
    if (m.error) {
      Log::Error(m.text);
    } else {
      Log::Info(m.text);
    }
  }
}

// Callers may pass a raw difference: zero or less means nothing was dropped.
void WarnDropped(std::int64_t dropped) {
  State& s = S();
  if (dropped <= 0 || s.dropWarned) return;
  s.dropWarned = true;
  Log::Error("analytics: more than " + std::to_string(s.limits.maxUnsent) +
             " events wait to be sent; dropping the oldest (this is said once per run)");
}

// Takes a copy, because Record passes State::row and goes on using its buffers. At least one event
// is kept even with a limit of 0. With a limit of 3 and 3 held, the fourth makes over 1 and the
// oldest goes.
void HoldInMemory(Outbox::NewEvent ev) {
  State& s = S();
  s.pending.push_back(std::move(ev));
  std::int64_t over = static_cast<std::int64_t>(s.pending.size()) - std::max<std::int64_t>(1, s.limits.maxUnsent);
  for (std::int64_t i = 0; i < over; ++i) s.pending.pop_front();
  WarnDropped(over);
}

// One line when writing starts to fail, and on a disk that fails and recovers by turns at most
// one a minute.
void ReportWriteFailure(State& s, const std::string& error) {
  if (s.writeFailing) return;
  s.writeFailing = true;
  const auto now = std::chrono::steady_clock::now();
  // A failure logged at 0 s, a recovery and a new failure at 20 s: the second is silent, and
  // failureSaid = false silences its recovery too.
  if (s.lastFailureLine && now - *s.lastFailureLine < kRepeatFailureAfter) {
    s.failureSaid = false;
    return;
  }
  s.lastFailureLine = now;
  s.failureSaid = true;
  Log::Error("analytics: writing to " + s.outbox->path() + " failed (" + error +
             "); keeping events in memory and trying again with the next one");
}

// Writes the held events in one transaction; false leaves them held.
bool FlushPending(State& s) {
  // With nothing held this succeeds without touching the outbox; otherwise the outbox must be
  // open.
  if (s.pending.empty()) return true;
  // Append needs contiguous rows, which a deque does not give. Copying also leaves the held events
  // intact if the write fails.
  std::vector<Outbox::NewEvent> batch(s.pending.begin(), s.pending.end());
  std::string err;
  if (!s.outbox->Append(batch.data(), batch.size(), nullptr, &err)) {
    ReportWriteFailure(s, err);
    return false;
  }
  s.unsent += static_cast<std::int64_t>(batch.size());
  s.pending.clear();
  return true;
}
bool FlushPending() { return FlushPending(S()); }

// Order matters: the WAL listener holds a raw pointer to the worker, so it goes first. The flush
// is given this object directly instead of looking up the current engine's state during teardown.
State::~State() {
  if (outbox) outbox->SetWalListener({});
  worker.reset();
  if (outbox) FlushPending(*this);
}

void EnforceUnsentCap() {
  State& s = S();
  // Rows already uploaded must leave the count first, or they would push out events still waiting.
  // With a limit of 100, a count of 105 and 10 newly marked, 95 remain and nothing is dropped;
  // without this step 5 would be.
  if (s.worker) s.unsent -= s.worker->TakeMarkedSent();
  std::int64_t over = s.unsent - std::max<std::int64_t>(1, s.limits.maxUnsent);
  if (over <= 0) return;
  std::string err;
  std::int64_t dropped = s.outbox->DropOldestUnsent(over, &err);
  // On failure the count stays as it is, so the next recorded event tries the drop again.
  if (dropped < 0) {
    Log::Error("analytics: dropping old events from " + s.outbox->path() + " failed: " + err);
    return;
  }
  s.unsent -= dropped;
  WarnDropped(dropped);
}

// Needs an open outbox. The worker gets the file's path, not this connection, plus the endpoint
// and settings stored so far.
std::unique_ptr<OutboxWorker> StartWorker() {
  State& s = S();
  auto worker = std::make_unique<OutboxWorker>(s.outbox->path(), s.endpoint, s.upload, s.limits.maxSent);
  OutboxWorker* w = worker.get();
  // The captured pointer stays valid when the unique_ptr is moved to State, but not after the
  // worker is destroyed; whoever destroys it must detach the listener first.
  s.outbox->SetWalListener([w](int pages) {
    if (pages >= kCheckpointPages) w->RequestCheckpoint();
  });
  return worker;
}

// Turns stored JSON back into text pairs in their written order. Strings come out without quotes,
// other values as JSON text: 5 becomes "5", true becomes "true". Text that is not a JSON object
// gives an empty list.
std::vector<std::pair<std::string, std::string>> ParseParams(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> out;
  nlohmann::ordered_json j;
  if (!ParseJson(text, j, nullptr) || !j.is_object()) return out;
  for (auto& [k, v] : j.items()) out.emplace_back(k, v.is_string() ? v.get<std::string>() : v.dump());
  return out;
}

// Every row of the outbox in dataDir, oldest first, read without touching it; a missing file
// reads as empty, an unreadable one is logged and reads as empty.
bool ReadOutboxRows(const std::string& dataDir, std::vector<OutboxEvent>* rows, std::string* error) {
  fs::path file = fs::path(dataDir) / Outbox::kFileName;
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link counts as present and goes on to the
  // open instead of passing for an empty outbox.
  if (!fs::exists(fs::symlink_status(file, ec))) return true;
  std::string err;
  auto db = Outbox::OpenReadOnly(file.string(), &err);
  if (!db || !db->Read(false, 0, -1, rows, &err)) {
    *error = db ? "reading " + file.string() + " failed: " + err : err;
    // A read can fail part way; clearing keeps a partial list from reaching the caller.
    rows->clear();
    return false;
  }
  return true;
}

// Logs the error, so its callers get an empty list for both a missing and an unreadable file;
// ReadOutboxLines uses the other overload to tell them apart.
std::vector<OutboxEvent> ReadOutboxRows(const std::string& dataDir) {
  std::vector<OutboxEvent> rows;
  std::string error;
  if (!ReadOutboxRows(dataDir, &rows, &error)) Log::Error("analytics: " + error);
  return rows;
}

}  // namespace

namespace {

// Takes a freshly opened outbox into use: the held events go in, the worker starts.
void Attach(std::unique_ptr<Outbox> outbox) {
  State& s = S();
  s.outbox = std::move(outbox);
  s.retryDir.clear();
  std::string err;
  // Counted before the flush, which adds its own rows: 40 on disk and 3 held give 43. Counting
  // afterwards would include those 3 twice. A negative result is taken as zero.
  s.unsent = std::max<std::int64_t>(0, s.outbox->CountUnsent(&err));
  if (s.outbox->PruneSent(s.limits.maxSent, &err) < 0) {
    Log::Error("analytics: pruning sent events of " + s.outbox->path() + " failed: " + err);
  }
  // If this fails the events stay held, and the next recorded event tries again.
  FlushPending();
  EnforceUnsentCap();
  // Started last, so that pruning, flushing and capping are done before the worker begins on the
  // file.
  s.worker = StartWorker();
}

void ScheduleOpenRetry(const std::string& dataDir) {
  State& s = S();
  // RetryOpen passes retryDir itself, so it must not be cleared before this assignment.
  s.retryDir = dataDir;
  // The pauses run 1, 2, 4, 8, 16, 32 and then 60 seconds, since 64 is cut to the maximum.
  s.openRetryDelay = s.openRetryDelay.count() == 0 ? kFirstOpenRetry : std::min(s.openRetryDelay * 2, kLongestOpenRetry);
  s.nextOpenTry = std::chrono::steady_clock::now() + s.openRetryDelay;
}

// The outbox that could not be opened is tried again now and then; its trouble was said once.
void RetryOpen() {
  State& s = S();
  // Runs only when an event is recorded; there is no timer, so without events a due retry waits.
  if (s.outbox || s.retryDir.empty() || std::chrono::steady_clock::now() < s.nextOpenTry) return;
  std::string notice, error;
  auto outbox = Outbox::OpenForWriting(s.retryDir, kBusyTimeoutMs, &notice, &error);
  if (!outbox) {
    ScheduleOpenRetry(s.retryDir);
    return;
  }
  if (!notice.empty()) Log::Error("analytics: " + notice);
  Log::Info("analytics: " + outbox->path() + " can be written again; writing the events kept in memory");
  Attach(std::move(outbox));
}

}  // namespace

// False does not stop logging: events are held in memory. Those logged before a successful call
// are written by Attach.
bool Analytics::Open(const std::string& dataDir) {
  Close();
  State& s = S();
  s.dropWarned = false;
  s.writeFailing = false;
  s.openRetryDelay = std::chrono::milliseconds{0};
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  // An error is ignored when the directory is there anyway.
  if (ec && !fs::is_directory(dataDir)) {
    Log::Error("analytics: cannot create data dir " + dataDir + ": " + ec.message() +
               "; events are kept in memory this run");
    // No retry is scheduled on this path, and Close has cleared retryDir, so only another Open can
    // bring the outbox back.
    return false;
  }
  std::string notice, error;
  auto outbox = Outbox::OpenForWriting(dataDir, kBusyTimeoutMs, &notice, &error);
  if (!notice.empty()) Log::Error("analytics: " + notice);
  if (!outbox) {
    Log::Error("analytics: " + error + "; the file is left as it is and events are kept in memory until it can be written");
    ScheduleOpenRetry(dataDir);
    return false;
  }
  Attach(std::move(outbox));
  return true;
}

void Analytics::Close() {
  State& s = S();
  // Events still held then belong to a data folder that was opened (or tried) this run.
  const bool hadFolder = s.outbox != nullptr || !s.retryDir.empty();
  s.retryDir.clear();
  // The listener points at the worker: detach it first.
  if (s.outbox) s.outbox->SetWalListener({});
  if (s.worker) {
    s.worker->Stop();
    ForwardWorkerMessages();
    s.worker.reset();
  }
  if (s.outbox) {
    FlushPending();
    s.outbox.reset();
  }
  // Events that could not be written (a full disk, an outbox that never opened) go with the run:
  // said, not dropped in silence.
  if (!s.pending.empty() && hadFolder)
    Log::Error("analytics: closing with " + std::to_string(s.pending.size()) +
               " events that could not be written to the outbox; they are lost when the game ends");
  s.unsent = 0;
}

bool Analytics::IsOpen() { return S().outbox != nullptr; }
std::string Analytics::OutboxPath() { return S().outbox ? S().outbox->path() : std::string(); }
std::string Analytics::InstallId() { return S().outbox ? S().outbox->installId() : std::string(); }

namespace {

// One event, into Recent() and then committed to the outbox before this returns.
std::int64_t Record(std::string_view prefix, std::string_view name,
                    std::span<const Analytics::ParameterView> parameters) {
  State& s = S();
  // Done before any disk work, so Recent() shows the event even when it cannot be written.
  AnalyticsEvent& recent = s.recent.Push(prefix, name, parameters.data(), parameters.size());
  recent.time = Engine::HasCurrent() ? Engine::Current().realtimeSinceStartup() : 0.0;

  Outbox::NewEvent& ev = s.row;
  ev.name.assign(recent.name);
  OutboxJson::WriteParams(ev.params, parameters);
  ev.timeMs = NowMs();

  RetryOpen();
  // Older held events must go in first. If they cannot, the new one joins the end of the queue,
  // and the 0 returned means it has no sequence number yet.
  if (!s.outbox || !FlushPending()) {
    HoldInMemory(ev);
    return 0;
  }
  std::int64_t seq = 0;
  std::string err;
  if (!s.outbox->Append(&ev, 1, &seq, &err)) {
    ReportWriteFailure(s, err);
    HoldInMemory(ev);
    return 0;
  }
  if (s.writeFailing) {
    s.writeFailing = false;
    // Silent if the failure itself was not logged.
    if (s.failureSaid) Log::Info("analytics: writing to " + s.outbox->path() + " works again");
  }
  // Counted before the cap is applied: at a limit of 100 with 100 waiting, this makes 101 and the
  // oldest is dropped, not the new one.
  ++s.unsent;
  EnforceUnsentCap();
  if (s.worker) {
    // Comes after the commit, so the worker can find the row when it looks.
    s.worker->NotifyEvents();
    ForwardWorkerMessages();
  }
  return seq;
}

// The views may refer to the strings in parameters, which must therefore outlive them; the callers
// hold theirs until Record returns.
std::vector<Analytics::ParameterView> Views(const std::vector<std::pair<std::string, std::string>>& parameters) {
  std::vector<Analytics::ParameterView> views;
  views.reserve(parameters.size());
  for (const auto& [k, v] : parameters) views.emplace_back(k, v);
  return views;
}

}  // namespace

std::int64_t Analytics::LogEvent(std::string_view name, std::vector<std::pair<std::string, std::string>> parameters) {
  return Record({}, name, Views(parameters));
}

std::int64_t Analytics::LogEvent(std::string_view name, std::initializer_list<ParameterView> parameters) {
  // The list's backing array lives until the call ends, so it can be passed on without a copy.
  return Record({}, name, {parameters.begin(), parameters.size()});
}

std::int64_t Analytics::LogAttribution(std::string_view name,
                                       std::vector<std::pair<std::string, std::string>> parameters) {
  return Record(kAttributionPrefix, name, Views(parameters));
}

std::int64_t Analytics::LogAttribution(std::string_view name, std::initializer_list<ParameterView> parameters) {
  return Record(kAttributionPrefix, name, {parameters.begin(), parameters.size()});
}

const RecentEvents& Analytics::Recent() { return S().recent; }

// Counts only what the bounded recent list still holds, so it is not a total for the run.
std::size_t Analytics::CountOf(const std::string& name) {
  const auto& e = S().recent;
  return static_cast<std::size_t>(
      std::count_if(e.begin(), e.end(), [&](const AnalyticsEvent& ev) { return ev.name == name; }));
}

// Events not yet written to the outbox are lost here; rows already in it stay.
void Analytics::Clear() {
  S().recent.clear();
  S().pending.clear();
}

// The worker hears of maxSent at once, while a lower maxUnsent takes effect when the next event is
// recorded or held.
void Analytics::SetLimits(const AnalyticsLimits& limits) {
  State& s = S();
  s.limits = limits;
  if (s.worker) s.worker->SetSettings(s.upload, s.limits.maxSent);
}

AnalyticsLimits Analytics::Limits() { return S().limits; }

bool Analytics::SetEndpoint(const std::string& url) {
  State& s = S();
  if (!url.empty() && !HttpClient::IsSupportedUrl(url)) {
    Log::Error("analytics: endpoint \"" + HttpClient::Redacted(url) + "\" is not an http:// or https:// URL; not uploading");
    return false;
  }
  s.endpoint = url;
  if (s.worker) s.worker->SetEndpoint(url);
  return true;
}

std::string Analytics::Endpoint() { return S().endpoint; }

void Analytics::SetUploadSettings(const UploadSettings& settings) {
  State& s = S();
  s.upload = settings;
  if (s.worker) s.worker->SetSettings(s.upload, s.limits.maxSent);
}

UploadSettings Analytics::GetUploadSettings() { return S().upload; }

// Without a worker the result is a default-constructed UploadStats.
UploadStats Analytics::GetUploadStats() { return S().worker ? S().worker->stats() : UploadStats{}; }

void Analytics::Poll() {
  if (S().worker) S().worker->Poll();  // the browser build's worker works here, a step a frame
  ForwardWorkerMessages();
}

std::vector<AnalyticsRecord> Analytics::ReadOutbox(const std::string& dataDir) {
  std::vector<OutboxEvent> rows = ReadOutboxRows(dataDir);
  std::vector<AnalyticsRecord> out;
  out.reserve(rows.size());
  for (auto& r : rows) out.push_back({r.seq, r.name, ParseParams(r.params), r.timeMs, r.sent});
  return out;
}

std::vector<std::string> Analytics::OutboxLines(const std::string& dataDir) {
  std::vector<OutboxEvent> rows = ReadOutboxRows(dataDir);
  std::vector<std::string> out;
  out.reserve(rows.size());
  for (auto& r : rows) out.push_back(OutboxJson::Line(r));
  return out;
}

// On failure lines is untouched and error, which must not be null, holds the reason. On success
// rows are appended to whatever lines already contains; a missing file adds none and still returns
// true.
bool Analytics::ReadOutboxLines(const std::string& dataDir, std::vector<std::string>* lines, std::string* error) {
  std::vector<OutboxEvent> rows;
  if (!ReadOutboxRows(dataDir, &rows, error)) return false;
  lines->reserve(rows.size());
  for (auto& r : rows) lines->push_back(OutboxJson::Line(r));
  return true;
}

}  // namespace engine
