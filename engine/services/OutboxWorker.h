#pragma once
// The outbox's background thread: checkpoints the WAL off the game's thread and, with an
// endpoint, uploads unsent events and marks them sent, through a connection of its own.
// The browser build has no thread: there Poll, called every frame, does the same work a step at a
// time and the uploads go through the browser's fetch, answered between frames.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/Analytics.h"
#include "engine/services/HttpClient.h"

namespace engine {

class OutboxWorker {
 public:
  struct Message {
    bool error = false;
    std::string text;
  };

  OutboxWorker(std::string file, std::string endpoint, UploadSettings settings, std::int64_t keepSent);
  ~OutboxWorker();
  OutboxWorker(const OutboxWorker&) = delete;
  OutboxWorker& operator=(const OutboxWorker&) = delete;

  void SetEndpoint(std::string url);
  void SetSettings(const UploadSettings& settings, std::int64_t keepSent);
  // New events are in the outbox.
  void NotifyEvents();
  void RequestCheckpoint();
  // Rows marked sent since the last call.
  std::int64_t TakeMarkedSent();
  std::vector<Message> TakeMessages();
  UploadStats stats() const;
  // Cuts off a request in flight and joins the thread; idempotent.
  void Stop();
  // The game's thread, once a frame: the browser build's worker does its next step here; the
  // threaded one needs nothing.
  void Poll();

 private:
  void Run();
  void Say(bool error, std::string text);

  const std::string file_;
  HttpClient http_;
  mutable std::mutex mu_;
  std::condition_variable cv_;
  std::string endpoint_;
  UploadSettings settings_;
  std::int64_t keepSent_;
  bool stop_ = false;
  bool eventsArrived_ = true;
  bool checkpointWanted_ = false;
  bool endpointChanged_ = false;
  std::int64_t markedSent_ = 0;
  UploadStats stats_;
  std::vector<Message> messages_;
  std::thread thread_;
  struct Steps;  // the browser build's state between its steps
  std::unique_ptr<Steps> steps_;
};

}  // namespace engine
