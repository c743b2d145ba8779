/*
 * Runs one background thread that loops over shared state guarded by mu_: setters on the game's
 * side change a field under the lock and wake the thread, which acts on it at the top of its loop.
 * Each round copies what it needs, releases the lock for database and network work, then takes it
 * again to record the outcome and choose how long to wait. Rows are marked sent only after the
 * server has accepted them, so a failure in between repeats a batch rather than losing it. Counts
 * and messages pile up until the game collects them.
 */
#include "engine/services/OutboxWorker.h"
#include "engine/services/HttpClient.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>

#include "engine/services/Outbox.h"
#include "engine/services/OutboxJson.h"

namespace engine {

namespace {
using SteadyTime = std::chrono::steady_clock;

// The game's thread holds the write lock only for one small insert; waiting out a long one
// costs nothing here.
constexpr int kBusyTimeoutMs = 2000;
// A safety net for a missed wake-up; new events normally wake the thread at once.
constexpr auto kIdleWait = std::chrono::seconds(5);
constexpr std::size_t kMaxMessages = 64;

// std::random_device may throw, so the clock stands in; the seed feeds nothing but the retry
// jitter.
std::uint32_t DeviceSeed() {
  try {
    return std::random_device{}();
  } catch (...) {
    return static_cast<std::uint32_t>(SteadyTime::now().time_since_epoch().count());
  }
}

SteadyTime::duration Seconds(double s) {
  return std::chrono::duration_cast<SteadyTime::duration>(std::chrono::duration<double>(std::max(0.0, s)));
}

std::string SecondsText(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f s", s);
  return buf;
}
}  // namespace

// Empty here, but it must be complete before the constructor and destructor below, because the
// unique_ptr member needs the full type to delete it. steps_ stays null in this build.
struct OutboxWorker::Steps {};

void OutboxWorker::Poll() {}

OutboxWorker::OutboxWorker(std::string file, std::string endpoint, UploadSettings settings, std::int64_t keepSent)
    : file_(std::move(file)), endpoint_(std::move(endpoint)), settings_(settings), keepSent_(keepSent) {
  // Started in the body, not the initializer list, so every member Run touches is already
  // constructed.
  thread_ = std::thread(&OutboxWorker::Run, this);
}

OutboxWorker::~OutboxWorker() { Stop(); }

void OutboxWorker::Stop() {
  {
    // Set under the lock so the thread cannot check the flag, miss the change and then sleep
    // through the notify.
    std::lock_guard lk(mu_);
    stop_ = true;
  }
  cv_.notify_all();
  http_.Cancel();
  if (thread_.joinable()) thread_.join();
}

void OutboxWorker::SetEndpoint(std::string url) {
  {
    std::lock_guard lk(mu_);
    // An unchanged URL must not set the flag, since that would cut a running backoff short.
    if (endpoint_ == url) return;
    endpoint_ = std::move(url);
    endpointChanged_ = true;
  }
  cv_.notify_all();
}

void OutboxWorker::SetSettings(const UploadSettings& settings, std::int64_t keepSent) {
  {
    std::lock_guard lk(mu_);
    settings_ = settings;
    keepSent_ = keepSent;
  }
  cv_.notify_all();
}

void OutboxWorker::NotifyEvents() {
  {
    std::lock_guard lk(mu_);
    eventsArrived_ = true;
  }
  cv_.notify_all();
}

void OutboxWorker::RequestCheckpoint() {
  {
    std::lock_guard lk(mu_);
    // Requests made before the thread gets to the first one merge into a single checkpoint.
    if (checkpointWanted_) return;
    checkpointWanted_ = true;
  }
  cv_.notify_all();
}

std::int64_t OutboxWorker::TakeMarkedSent() {
  std::lock_guard lk(mu_);
  return std::exchange(markedSent_, 0);
}

std::vector<OutboxWorker::Message> OutboxWorker::TakeMessages() {
  std::lock_guard lk(mu_);
  return std::exchange(messages_, {});
}

UploadStats OutboxWorker::stats() const {
  std::lock_guard lk(mu_);
  return stats_;
}

// Takes mu_, so it must not be called with the lock held. Once the list is full new messages are
// dropped and the older ones kept.
void OutboxWorker::Say(bool error, std::string text) {
  std::lock_guard lk(mu_);
  if (messages_.size() < kMaxMessages) messages_.push_back({error, std::move(text)});
}

void OutboxWorker::Run() {
  std::mt19937 rng(DeviceSeed());
  std::unique_ptr<Outbox> db;
  bool dbTrouble = false;  // said once until the outbox opens again
  int failures = 0;        // failed attempts in a row
  SteadyTime::time_point nextAttempt = SteadyTime::now();
  SteadyTime::time_point lastUpload{};
  bool uploaded = false;

  // Opens the connection on first need and keeps it. It may call Say, so mu_ must be released
  // first.
  auto ensureDb = [&]() -> bool {
    if (db) return true;
    std::string err;
    db = Outbox::OpenPeer(file_, kBusyTimeoutMs, &err);
    if (!db && !dbTrouble) Say(true, "analytics: the uploader " + err);
    dbTrouble = !db;
    return db != nullptr;
  };

  enum class Outcome { Idle, Wait, Sent, Failed, Cancelled };
  std::unique_lock lk(mu_);
  while (!stop_) {
    if (checkpointWanted_) {
      // Cleared before unlocking, so a request arriving during the checkpoint triggers another
      // one.
      checkpointWanted_ = false;
      lk.unlock();
      std::string err;
      if (ensureDb() && !db->Checkpoint(&err)) Say(true, "analytics: checkpoint of " + file_ + " failed: " + err);
      lk.lock();
      continue;
    }
    // Handled before the backoff check: a new endpoint is tried at once, even if the old one
    // failed while the URL was being changed.
    if (endpointChanged_) {
      endpointChanged_ = false;
      failures = 0;
      nextAttempt = SteadyTime::now();
    }
    if (endpoint_.empty()) {
      cv_.wait(lk);
      continue;
    }
    SteadyTime::time_point now = SteadyTime::now();
    if (now < nextAttempt) {
      cv_.wait_until(lk, nextAttempt);
      continue;
    }
    // Cleared before the read: an event arriving during or after it sets the flag again and ends
    // the idle wait below.
    eventsArrived_ = false;
    const std::string url = endpoint_;
    const UploadSettings s = settings_;
    const std::int64_t keep = keepSent_;
    lk.unlock();

    Outcome outcome = Outcome::Idle;
    std::string reason;
    long status = 0;
    std::int64_t changed = 0;
    SteadyTime::time_point waitUntil{};
    std::vector<OutboxEvent> batch;
    std::string err;
    const int batchSize = std::max(1, s.batchSize);
    if (!ensureDb()) {
      outcome = Outcome::Failed;
      reason = "the outbox cannot be opened";
    } else if (!db->Read(true, 0, batchSize, &batch, &err)) {
      outcome = Outcome::Failed;
      reason = "reading the outbox failed: " + err;
    } else if (batch.empty()) {
      outcome = Outcome::Idle;
    } else if (static_cast<int>(batch.size()) < batchSize && uploaded &&
               now < lastUpload + Seconds(s.flushIntervalSeconds)) {
      // Let a part batch fill up a little rather than post every event on its own.
      outcome = Outcome::Wait;
      waitUntil = lastUpload + Seconds(s.flushIntervalSeconds);
    } else {
      // The batch holds the oldest unsent rows in seq order and new events get higher numbers, so
      // marking everything from its first to its last seq cannot catch a row that was not posted.
      HttpResponse r = http_.PostJson(url, OutboxJson::UploadBody(batch), s.requestTimeoutSeconds,
                                      s.connectTimeoutSeconds);
      status = r.status;
      if (r.cancelled) {
        outcome = Outcome::Cancelled;
      } else if (!r.ok()) {
        outcome = Outcome::Failed;
        reason = r.error.empty() ? "HTTP " + std::to_string(r.status) : r.error;
      } else if (!db->MarkSent(batch.front().seq, batch.back().seq, &changed, &err)) {
        // Received but not marked: it goes again (at least once).
        outcome = Outcome::Failed;
        reason = "marking the batch sent failed: " + err;
      } else {
        outcome = Outcome::Sent;
        // A failed prune leaves the upload a success; the next one prunes again.
        if (db->PruneSent(keep, &err) < 0) Say(true, "analytics: pruning sent events failed: " + err);
      }
    }

    lk.lock();
    if (outcome != Outcome::Idle && outcome != Outcome::Wait && outcome != Outcome::Cancelled) ++stats_.attempts;
    if (status != 0) stats_.lastStatus = status;
    switch (outcome) {
      case Outcome::Cancelled:
        return;  // only Stop cancels
      case Outcome::Idle:
        cv_.wait_for(lk, kIdleWait, [&] { return stop_ || eventsArrived_ || checkpointWanted_ || endpointChanged_; });
        break;
      case Outcome::Wait:
        // New events do not end this wait; they join the batch at the next read.
        cv_.wait_until(lk, waitUntil, [&] { return stop_ || checkpointWanted_ || endpointChanged_; });
        break;
      case Outcome::Sent:
        ++stats_.batchesSent;
        stats_.eventsSent += changed;
        markedSent_ += changed;
        // Pushed directly because mu_ is held here and Say would lock it a second time.
        if (failures > 0 && messages_.size() < kMaxMessages) {
          messages_.push_back({false, "analytics: uploads to " + HttpClient::Redacted(url) + " work again after " +
                                          std::to_string(failures) + " failed attempts"});
        }
        failures = 0;
        // No wait follows, so a backlog drains at once: with a batch size of 50, 120 rows go as 50
        // and 50, and the last 20 wait for the flush interval.
        uploaded = true;
        lastUpload = SteadyTime::now();
        break;
      case Outcome::Failed: {
        ++stats_.failedAttempts;
        ++failures;
        // Doubles per failure in a row up to the maximum. With 2 s initial and 60 s maximum the
        // bases run 2, 4, 8, 16, 32, then 60; jitter then takes half to all of that, so the sixth
        // delay is 30 to 60 s. The exponent stops at 30 to keep the product bounded.
        double base = std::max(0.0, s.backoffInitialSeconds) * std::ldexp(1.0, std::min(failures - 1, 30));
        double delay = std::min(std::max(0.0, s.backoffMaxSeconds), base);
        // Jitter keeps many installs that failed together from retrying together.
        delay *= std::uniform_real_distribution<double>(0.5, 1.0)(rng);
        nextAttempt = SteadyTime::now() + Seconds(delay);
        if (failures == 1 && messages_.size() < kMaxMessages) {
          messages_.push_back({true, "analytics: upload to " + HttpClient::Redacted(url) + " failed (" + reason + "); retrying in " +
                                         SecondsText(delay) + ", then with growing delays"});
        }
        break;
      }
    }
  }
}

}  // namespace engine
