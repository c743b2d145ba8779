// The game in a web page: the options come from the page's query string, the data folder lives on
// the browser's IndexedDB, and the browser's frame loop drives the frames. The page around it
// (tools/web/shell.html) shows the loading bar, the notices and the messages.
#include <emscripten.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"
#include "app/QueryOptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/json/JsonWriter.h"
#include "engine/render/Camera.h"
#include "engine/services/AdService.h"
#include "engine/ui/Button.h"
#include "engine/store/Store.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/PopUpsHandler.h"

namespace {

constexpr const char* kDataDir = "/data";
constexpr const char* kContentDir = "/content";

// The page's query string ("?seed=3&autoplay=1"), as typed in the address.
EM_JS(char*, ka_page_query, (), {
  var q = (typeof window !== "undefined" && window.location) ? window.location.search : "";
  var n = lengthBytesUTF8(q) + 1;
  var p = _malloc(n);
  stringToUTF8(q, p, n);
  return p;
});

// A setting of the host's page (window.kaConfig), empty when not given.
EM_JS(char*, ka_page_config, (const char* keyText), {
  var c = (typeof window !== "undefined" && window.kaConfig) || {};
  var v = c[UTF8ToString(keyText)];
  v = typeof v === "string" ? v : "";
  var n = lengthBytesUTF8(v) + 1;
  var p = _malloc(n);
  stringToUTF8(v, p, n);
  return p;
});

std::string PageConfig(const char* key) {
  char* v = ka_page_config(key);
  std::string text = v;
  std::free(v);
  return text;
}

// Mounts IndexedDB at the data folder and reads what it holds, then calls ka_storage_ready. When
// IndexedDB is missing or fails (private mode, blocked storage, quota), the folder stays in memory,
// the page shows one notice, and nothing is ever written back: what is saved stays as it was.
EM_JS(void, ka_mount_data, (const char* dirText), {
  var dir = UTF8ToString(dirText);
  var state = { persistent: false, syncing: false, again: false, noticed: false, saves: 0 };
  Module["kaStorage"] = state;
  function notice(text) {
    if (state.noticed) return;
    state.noticed = true;
    if (Module["kaNotice"]) Module["kaNotice"](text);
  }
  function ready(persistent, why) {
    state.persistent = persistent;
    if (!persistent) {
      console.warn("storage: " + why + "; progress is kept in memory only");
      notice("Your progress cannot be saved in this browser (" + why + "). You can play, but it is lost when the page closes.");
    }
    _ka_storage_ready(persistent ? 1 : 0);
  }
  try { FS.mkdir(dir); } catch (e) {}
  var idb = null;
  try { idb = window.indexedDB; } catch (e) { idb = null; }
  if (!idb) { ready(false, "IndexedDB is not available"); return; }
  try { FS.mount(IDBFS, {}, dir); } catch (e) { ready(false, "IndexedDB cannot be used"); return; }
  FS.syncfs(true, function(err) {
    if (err) {
      // A half-read folder is worse than an empty one: start afresh in memory.
      try { FS.unmount(dir); } catch (e) {}
      ready(false, "IndexedDB failed: " + (err.message || err.name || err));
      return;
    }
    ready(true, "");
  });
  Module["kaSaveData"] = function() {
    if (!state.persistent) return;
    if (state.syncing) { state.again = true; return; }
    state.syncing = true;
    FS.syncfs(false, function(err) {
      state.syncing = false;
      if (err) {
        console.warn("storage: saving to IndexedDB failed: " + (err.message || err.name || err));
        notice("Your progress could not be saved (browser storage is full or blocked). Play goes on; the last saved progress is kept.");
      } else {
        state.saves++;
      }
      if (state.again) { state.again = false; Module["kaSaveData"](); }
    });
  };
  document.addEventListener("visibilitychange", function() {
    if (document.visibilityState === "hidden") Module["kaSaveData"]();
  });
  window.addEventListener("pagehide", function() { Module["kaSaveData"](); });
});

EM_JS(void, ka_save_data, (), {
  if (Module["kaSaveData"]) Module["kaSaveData"]();
});

EM_JS(void, ka_page_event, (const char* nameText, int value), {
  var f = Module["kaPageEvent"];
  if (f) f(UTF8ToString(nameText), value);
});

enum class Stage { WaitingForStorage, Running, Ended };

struct Page {
  app::Options options;
  std::unique_ptr<app::App> game;
  Stage stage = Stage::WaitingForStorage;
  bool storageReady = false;
  std::string dataStamp;  // what the data folder looked like at the last save
  std::string json;       // the last answer of a ka_ query, kept for the caller to read
};
Page* g_page = nullptr;

// The files of the data folder by name, size and time: it changes whenever something commits.
std::string DataStamp() {
  namespace fs = std::filesystem;
  std::string stamp;
  std::error_code ec;
  for (fs::directory_iterator it(kDataDir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e;
    stamp += it->path().filename().string() + ":" + std::to_string(it->file_size(e)) + ":" +
             std::to_string(static_cast<long long>(it->last_write_time(e).time_since_epoch().count())) + ";";
  }
  return stamp;
}

void SaveIfChanged(Page& p) {
  std::string stamp = DataStamp();
  if (stamp == p.dataStamp) return;
  p.dataStamp = std::move(stamp);
  ka_save_data();
}

void End(Page& p, int code) {
  p.stage = Stage::Ended;
  if (p.game) p.game->Shutdown();
  SaveIfChanged(p);
  emscripten_cancel_main_loop();
  ka_page_event("ended", code);
}

void Step(Page& p);

void Tick() {
  Page& p = *g_page;
  // An exception must not unwind into the browser's loop, which would stop the frames unsaid.
  try {
    Step(p);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("The game stopped: ") + e.what());
    ka_page_event("failed", 1);
    End(p, 1);
  }
}

void Step(Page& p) {
  switch (p.stage) {
    case Stage::WaitingForStorage:
      if (!p.storageReady) return;
      p.game = std::make_unique<app::App>(p.options);
      if (!p.game->Start()) {
        engine::Log::Error("The game could not start");
        ka_page_event("failed", 2);
        End(p, 2);
        return;
      }
      if (p.game->options().headless) {
        // The window (the canvas's WebGL 2 context) did not come up: nothing could be drawn.
        ka_page_event("no-webgl2", 0);
        End(p, 2);
        return;
      }
      p.stage = Stage::Running;
      p.dataStamp = DataStamp();
      // The canvas takes the size the page gives it (the window's, in device pixels).
      ka_page_event("started", 0);
      return;
    case Stage::Running:
      p.game->Frame();
      if (p.game->engine().frameCount() == 1) ka_page_event("first-frame", 0);
      SaveIfChanged(p);
      if (p.game->Finished()) End(p, p.game->exitCode().value_or(0));
      return;
    case Stage::Ended:
      return;
  }
}

}  // namespace

// Called by the page.
extern "C" {

EMSCRIPTEN_KEEPALIVE void ka_storage_ready(int /*persistent*/) {
  if (g_page) g_page->storageReady = true;
}

// The whole store as one JSON object (key -> value), as `--print-store` prints it.
EMSCRIPTEN_KEEPALIVE const char* ka_store_json() {
  if (!g_page || !g_page->game) return "{}";
  engine::JsonWriter out = engine::JsonWriter::Object();
  for (const engine::StoreEntry& e : g_page->game->store().Entries()) {
    if (const int* i = std::get_if<int>(&e.value))
      out.Set(e.key, *i);
    else if (const float* f = std::get_if<float>(&e.value))
      out.Set(e.key, *f);
    else
      out.Set(e.key, std::get<std::string>(e.value));
  }
  g_page->json = out.Dump();
  return g_page->json.c_str();
}

// The run's figures (frames, frame times, levels played and passed), as `--stats` prints them.
EMSCRIPTEN_KEEPALIVE const char* ka_stats_json() {
  if (!g_page || !g_page->game) return "{}";
  g_page->json = g_page->game->StatsJson();
  return g_page->json.c_str();
}

// The registry panels open now, as a JSON array of their names.
EMSCRIPTEN_KEEPALIVE const char* ka_open_panels() {
  engine::JsonWriter out = engine::JsonWriter::Array();
  if (g_page && g_page->game)
    for (const std::string& name : g_page->game->OpenPanels()) out.Push(name);
  g_page->json = out.Dump();
  return g_page->json.c_str();
}

}  // extern "C"

namespace {
// A UI element's place on the canvas as fractions of its width and height from the top-left.
engine::JsonWriter RectOf(engine::GameObject& g) {
  auto* rt = g.GetComponent<engine::RectTransform>();
  if (!rt || !g.activeInHierarchy()) return engine::JsonWriter::Object();
  const float w = static_cast<float>(engine::Camera::pixelWidth()), h = static_cast<float>(engine::Camera::pixelHeight());
  engine::Rect r = rt->ScreenRect(engine::Camera::pixelWidth(), engine::Camera::pixelHeight());
  engine::JsonWriter out = engine::JsonWriter::Object();
  out.Set("x", r.x / w);
  out.Set("y", 1.0f - r.yMax() / h);
  out.Set("width", r.width / w);
  out.Set("height", r.height / h);
  return out;
}
}  // namespace

extern "C" {

// Where a panel's element is ({"x","y","width","height"}, see RectOf), or null when it is not
// shown. Tests press there with real touches.
EMSCRIPTEN_KEEPALIVE const char* ka_element_rect(const char* panelField, const char* path) {
  g_page->json = "null";
  game::PopUpsHandler* reg = game::PopUpsHandler::Instance.get();
  engine::Ref<engine::GameObject>* panel = reg ? reg->FieldByName(panelField) : nullptr;
  if (!panel || !*panel || !(*panel)->activeInHierarchy()) return g_page->json.c_str();
  engine::Transform* t = (*panel)->transform().Find(path);
  if (!t) t = (*panel)->transform().Find(std::string("Body/") + path);
  if (t && t->gameObject().activeInHierarchy() && t->gameObject().GetComponent<engine::RectTransform>())
    g_page->json = RectOf(t->gameObject()).Dump();
  return g_page->json.c_str();
}

// The ad layer's dialogue on screen: {"kind", "buttons": [rect...]} in choice order, or null.
EMSCRIPTEN_KEEPALIVE const char* ka_prompt() {
  g_page->json = "null";
  if (!engine::AdService::IsPromptShowing()) return g_page->json.c_str();
  engine::JsonWriter buttons = engine::JsonWriter::Array();
  for (engine::Button* b : engine::AdService::PromptButtons())
    if (b) buttons.Push(RectOf(b->gameObject()));
  engine::JsonWriter out = engine::JsonWriter::Object();
  out.Set("kind", engine::AdService::PromptKind());
  out.Set("buttons", std::move(buttons));
  g_page->json = out.Dump();
  return g_page->json.c_str();
}

}  // extern "C"

int main() {
  static Page page;
  g_page = &page;
  engine::Log::SetEcho(true);
  char* query = ka_page_query();
  app::QueryArguments q = app::QueryOptions::ToArguments(query);
  std::free(query);
  for (const std::string& key : q.ignored) engine::Log::Info("page: option '" + key + "' is not one the page takes; ignored");
  std::vector<std::string> args{"kickabout", "--data-dir", kDataDir, "--content", kContentDir};
  // The services are the host's to set, in the page, not the address's.
  if (std::string url = PageConfig("analyticsEndpoint"); !url.empty()) args.insert(args.end(), {"--analytics-endpoint", url});
  if (std::string url = PageConfig("remoteConfig"); !url.empty()) args.insert(args.end(), {"--remote-config", url});
  args.insert(args.end(), q.args.begin(), q.args.end());
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  if (auto exit = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), page.options)) {
    ka_page_event("bad-options", *exit);
    return *exit;
  }
  std::error_code ec;
  std::filesystem::create_directories(kDataDir, ec);
  ka_mount_data(kDataDir);
  // The browser calls Tick once per display frame; main returns and the page lives on.
  emscripten_set_main_loop(Tick, 0, 0);
  return 0;
}
