#include "engine/services/OutboxWorker.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>

#include "engine/services/Outbox.h"
#include "engine/services/OutboxJson.h"

// The page's form of the worker: no thread. Poll, once a frame on the game's thread, checkpoints
// when asked and, with an endpoint, posts one batch through the browser's fetch; the answer comes
// back between frames and the next Poll takes it up, with the same batching, backoff and
// messages as the threaded worker.
namespace engine {

namespace {
using SteadyTime = std::chrono::steady_clock;

// One thread: nobody else holds the outbox for long.
constexpr int kBusyTimeoutMs = 0;
// Without news the outbox is looked at again after this long.
constexpr auto kIdleWait = std::chrono::seconds(5);
constexpr std::size_t kMaxMessages = 64;

SteadyTime::duration Seconds(double s) {
  return std::chrono::duration_cast<SteadyTime::duration>(std::chrono::duration<double>(std::max(0.0, s)));
}

std::string SecondsText(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f s", s);
  return buf;
}
}  // namespace

struct OutboxWorker::Steps {
  std::mt19937 rng{static_cast<std::uint32_t>(SteadyTime::now().time_since_epoch().count())};
  std::unique_ptr<Outbox> db;
  bool dbTrouble = false;
  int failures = 0;
  SteadyTime::time_point nextAttempt = SteadyTime::now();
  SteadyTime::time_point lastUpload{};
  bool uploaded = false;
  bool inFlight = false;
  std::string url;  // of the batch in flight
  std::int64_t firstSeq = 0, lastSeq = 0;
  std::optional<HttpResponse> answer;
};

OutboxWorker::OutboxWorker(std::string file, std::string endpoint, UploadSettings settings, std::int64_t keepSent)
    : file_(std::move(file)),
      endpoint_(std::move(endpoint)),
      settings_(settings),
      keepSent_(keepSent),
      steps_(std::make_unique<Steps>()) {}

OutboxWorker::~OutboxWorker() { Stop(); }

void OutboxWorker::Stop() {
  stop_ = true;
  http_.Cancel();  // an answer still to come is dropped
}

void OutboxWorker::SetEndpoint(std::string url) {
  if (endpoint_ == url) return;
  endpoint_ = std::move(url);
  endpointChanged_ = true;
}

void OutboxWorker::SetSettings(const UploadSettings& settings, std::int64_t keepSent) {
  settings_ = settings;
  keepSent_ = keepSent;
}

void OutboxWorker::NotifyEvents() { eventsArrived_ = true; }
void OutboxWorker::RequestCheckpoint() { checkpointWanted_ = true; }
std::int64_t OutboxWorker::TakeMarkedSent() { return std::exchange(markedSent_, 0); }
std::vector<OutboxWorker::Message> OutboxWorker::TakeMessages() { return std::exchange(messages_, {}); }
UploadStats OutboxWorker::stats() const { return stats_; }

void OutboxWorker::Say(bool error, std::string text) {
  if (messages_.size() < kMaxMessages) messages_.push_back({error, std::move(text)});
}

void OutboxWorker::Poll() {
  if (stop_) return;
  Steps& st = *steps_;
  auto ensureDb = [&]() -> bool {
    if (st.db) return true;
    std::string err;
    st.db = Outbox::OpenPeer(file_, kBusyTimeoutMs, &err);
    if (!st.db && !st.dbTrouble) Say(true, "analytics: the uploader " + err);
    st.dbTrouble = !st.db;
    return st.db != nullptr;
  };
  auto failed = [&](const std::string& url, const std::string& reason) {
    ++stats_.attempts;
    ++stats_.failedAttempts;
    ++st.failures;
    const UploadSettings& s = settings_;
    double base = std::max(0.0, s.backoffInitialSeconds) * std::ldexp(1.0, std::min(st.failures - 1, 30));
    double delay = std::min(std::max(0.0, s.backoffMaxSeconds), base);
    // Jitter keeps many installs that failed together from retrying together.
    delay *= std::uniform_real_distribution<double>(0.5, 1.0)(st.rng);
    st.nextAttempt = SteadyTime::now() + Seconds(delay);
    if (st.failures == 1)
      Say(true, "analytics: upload to " + url + " failed (" + reason + "); retrying in " + SecondsText(delay) +
                    ", then with growing delays");
  };

  if (checkpointWanted_) {
    checkpointWanted_ = false;
    std::string err;
    if (ensureDb() && !st.db->Checkpoint(&err)) Say(true, "analytics: checkpoint of " + file_ + " failed: " + err);
  }
  if (endpointChanged_) {
    endpointChanged_ = false;
    st.failures = 0;
    st.nextAttempt = SteadyTime::now();
  }

  if (st.answer) {
    HttpResponse r = std::move(*st.answer);
    st.answer.reset();
    st.inFlight = false;
    if (r.status != 0) stats_.lastStatus = r.status;
    std::string err;
    std::int64_t changed = 0;
    if (!r.ok()) {
      failed(st.url, r.error.empty() ? "HTTP " + std::to_string(r.status) : r.error);
    } else if (!ensureDb() || !st.db->MarkSent(st.firstSeq, st.lastSeq, &changed, &err)) {
      // Received but not marked: it goes again (at least once).
      failed(st.url, "marking the batch sent failed: " + err);
    } else {
      ++stats_.attempts;
      ++stats_.batchesSent;
      stats_.eventsSent += changed;
      markedSent_ += changed;
      if (st.db->PruneSent(keepSent_, &err) < 0) Say(true, "analytics: pruning sent events failed: " + err);
      if (st.failures > 0)
        Say(false, "analytics: uploads to " + st.url + " work again after " + std::to_string(st.failures) +
                       " failed attempts");
      st.failures = 0;
      st.uploaded = true;
      st.lastUpload = SteadyTime::now();
      st.nextAttempt = SteadyTime::now();
      eventsArrived_ = true;  // more may wait behind a full batch
    }
  }

  const SteadyTime::time_point now = SteadyTime::now();
  if (st.inFlight || endpoint_.empty() || now < st.nextAttempt) return;
  const UploadSettings& s = settings_;
  const int batchSize = std::max(1, s.batchSize);
  std::vector<OutboxEvent> batch;
  std::string err;
  if (!ensureDb()) {
    failed(endpoint_, "the outbox cannot be opened");
    return;
  }
  if (!st.db->Read(true, 0, batchSize, &batch, &err)) {
    failed(endpoint_, "reading the outbox failed: " + err);
    return;
  }
  if (batch.empty()) {
    // Looked at again when events arrive, or after a while.
    if (!eventsArrived_) st.nextAttempt = now + kIdleWait;
    eventsArrived_ = false;
    return;
  }
  if (static_cast<int>(batch.size()) < batchSize && st.uploaded && now < st.lastUpload + Seconds(s.flushIntervalSeconds)) {
    // Let a part batch fill up a little rather than post every event on its own.
    st.nextAttempt = st.lastUpload + Seconds(s.flushIntervalSeconds);
    return;
  }
  eventsArrived_ = false;
  st.inFlight = true;
  st.url = endpoint_;
  st.firstSeq = batch.front().seq;
  st.lastSeq = batch.back().seq;
  Steps* steps = &st;  // the client drops the answer if the worker goes first
  http_.PostJsonAsync(st.url, OutboxJson::UploadBody(batch), s.requestTimeoutSeconds,
                      [steps](HttpResponse r) { steps->answer = std::move(r); });
}

}  // namespace engine
