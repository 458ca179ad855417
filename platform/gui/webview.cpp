// The web view gadget over the web engine module: bound functions are page
// scripts that post to the module's message handlers. The module is opened
// with the first web view; what it posts comes back through Host.
#include "gui_private.h"

#include "platform/gui/webengine.h"
#include "platform/gui/webview.h"
#include "platform/system/environment.h"
#include "platform/system/files.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <mutex>
#include <thread>

namespace pl::gui {

namespace {

struct WebViewExtra : GadgetExtra {
  std::map<std::string, WebViewCallback> callbacks;   // by bound name
  std::map<std::string, WebViewBatchCallback> batchCallbacks;
};

// Batches the pages posted, delivered one per idle moment of the main loop:
// a page printing in a tight loop then never holds the window's drawing.
struct PendingBatch {
  int gadget;
  std::string name, pageUrl, json;
};
std::deque<PendingBatch> PendingBatches;
guint BatchDelivery = 0;  // the idle source, 0 none
constexpr int BatchDeliveryPriority = G_PRIORITY_HIGH_IDLE + 22;  // after the redraw, before lists measure new rows

gboolean DeliverBatch(gpointer) {
  if (!PendingBatches.empty()) {
    PendingBatch batch = std::move(PendingBatches.front());
    PendingBatches.pop_front();
    GadgetRecord* gadget = FindGadgetRecord(batch.gadget);
    auto* extra = gadget && gadget->kind == GadgetKind::WebView ? gadget->As<WebViewExtra>() : nullptr;
    auto found = extra ? extra->batchCallbacks.find(batch.name) : decltype(extra->batchCallbacks.end()){};
    if (extra && found != extra->batchCallbacks.end()) {
      WebViewBatchCallback callback = found->second;
      Guarded([&] { callback(batch.gadget, batch.pageUrl, batch.json); });
    }
  }
  if (!PendingBatches.empty()) return G_SOURCE_CONTINUE;
  BatchDelivery = 0;
  return G_SOURCE_REMOVE;
}

std::string EngineFolder;      // empty: the program's
std::string EngineError;       // why the module could not be opened
const WebEngine* Engine = nullptr;

void OnMessage(GtkWidget* view, const char* name, const char* json, const char* pageUrl);
const WebEngineHost Host{OnMessage};

std::string EngineModulePath() { return (EngineFolder.empty() ? GetPathPart(ProgramFile()) : EngineFolder) + WebEngineModuleName; }

// Opens the module once; nullptr (and EngineError) when it cannot be used.
const WebEngine* OpenEngine() {
  static bool isTried = false;
  if (isTried) return Engine;
  isTried = true;
  std::string path = EngineModulePath();
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  auto entry = module ? reinterpret_cast<WebEngineEntry>(dlsym(module, WebEngineEntryName)) : nullptr;
  if (entry) Engine = entry(&Host);
  if (!Engine) {
    const char* error = dlerror();
    EngineError = error ? error : path + ": no web engine in it";
  }
  return Engine;
}

GtkWidget* ViewOf(int gadget) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  return record && record->kind == GadgetKind::WebView ? record->inner : nullptr;
}

void OnMessage(GtkWidget* view, const char* name, const char* json, const char* pageUrl) {
  GadgetRecord* gadget = GadgetOfWidget(view);
  auto* extra = gadget ? gadget->As<WebViewExtra>() : nullptr;
  if (!extra) return;
  if (extra->batchCallbacks.count(name)) {
    PendingBatches.push_back({gadget->number, name, pageUrl, json});
    if (!BatchDelivery) BatchDelivery = g_idle_add_full(BatchDeliveryPriority, DeliverBatch, nullptr, nullptr);
    return;
  }
  auto found = extra->callbacks.find(name);
  if (found == extra->callbacks.end()) return;
  WebViewCallback callback = found->second;   // a callback may unbind itself
  std::string text = json;
  Guarded([&] { callback(gadget->number, text); });
}

// Only names that are JavaScript identifiers are bound: the name goes into the
// injected script.
bool IsIdentifier(const std::string& name) {
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '$') return false;
  }
  return true;
}

bool SetText(GadgetRecord& gadget, const std::string& text) {
  WebViewLoadUrl(gadget.number, text);
  return true;
}

bool GetText(GadgetRecord& gadget, std::string& text) {
  text = WebViewUrl(gadget.number);
  return true;
}

}  // namespace

const KindOperations WebViewOperations{SetText, GetText, nullptr, nullptr, nullptr, nullptr};

}  // namespace pl::gui

namespace pl {

using namespace gui;

void SetWebEngineFolder(const std::string& folder) { EngineFolder = folder; }

std::string WebEngineError() { return EngineError; }

// The module's libraries take a good part of the first page's time to load and
// relocate: done meanwhile, the first WebViewGadget finds them in place. The
// module is never closed, so the thread's handle needs no closing either.
void PrepareWebEngine() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::thread([path = EngineModulePath()] { dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }).detach();
  });
}

int WebViewGadget(int number, int x, int y, int w, int h) {
  if (!InitGui() || !OpenEngine()) return -1;
  WebViewKindOperations = &WebViewOperations;
  return AddGadget(GadgetKind::WebView, number, Engine->NewView(), nullptr, x, y, w, h, 0, std::make_unique<WebViewExtra>());
}

void WebViewLoadUrl(int gadget, const std::string& url) {
  if (GtkWidget* view = ViewOf(gadget)) Engine->LoadUrl(view, url.c_str());
}

void WebViewEndPage(int gadget) {
  if (GtkWidget* view = ViewOf(gadget)) Engine->EndPage(view);
}

void WebViewLoadHtml(int gadget, const std::string& html, const std::string& baseUrl) {
  if (GtkWidget* view = ViewOf(gadget)) Engine->LoadHtml(view, html.c_str(), baseUrl.c_str());
}

namespace gui {
namespace {

constexpr int DirectCallsPerWindow = 10;

// The page scripts get postMessage from the engine (see WebEngine::Bind).
std::string DirectPoster(const std::string& name) {
  return "window." + name + " = function (o) { postMessage(o); return \"\"; };";
}

// The page keeps the calls and posts them as arrays. The first few calls of
// every 20 ms go at once, one by one: a script that never yields after them
// (an endless loop) has still shown what it printed before.
std::string BatchingPoster(const std::string& name, int batch) {
  return "(function () {\n"
         "  var queue = [], first = 0, scheduled = false, windowStart = 0, inWindow = 0;\n"
         "  function post(calls) {\n"
         "    var text;\n"
         "    try { text = JSON.stringify(calls); } catch (e) {\n"  // a call's object that has no JSON goes as null
         "      text = JSON.stringify(calls.map(function (c) { try { JSON.stringify(c); return c; } catch (e) { return null; } }));\n"
         "    }\n"
         "    postMessage(text);\n"
         "  }\n"
         "  function flush() {\n"
         "    scheduled = false;\n"
         "    if (!queue.length) return;\n"
         "    var calls = queue; queue = [];\n"
         "    post(calls);\n"
         "  }\n"
         "  window." + name + " = function (o) {\n"
         "    var now = Date.now();\n"
         "    if (now - windowStart >= 20) { windowStart = now; inWindow = 0; }\n"
         "    if (!queue.length && ++inWindow <= " + std::to_string(DirectCallsPerWindow) + ") { post([o]); return \"\"; }\n"
         "    if (!queue.length) first = now;\n"
         "    queue.push(o);\n"
         "    if (queue.length >= " + std::to_string(batch) + " || now - first >= 20) flush();\n"
         "    else if (!scheduled) { scheduled = true; setTimeout(flush, 0); }\n"
         "    return \"\";\n"
         "  };\n"
         "  window.addEventListener('pagehide', flush);\n"
         "})();";
}

}  // namespace
}  // namespace gui

void WebViewBind(int gadget, const std::string& name, WebViewCallback callback) {
  if (!ViewOf(gadget) || !IsIdentifier(name)) return;
  auto* extra = FindGadgetRecord(gadget)->As<WebViewExtra>();
  bool isNew = extra->callbacks.count(name) == 0 && extra->batchCallbacks.count(name) == 0;
  extra->callbacks[name] = std::move(callback);
  if (isNew) Engine->Bind(ViewOf(gadget), name.c_str(), DirectPoster(name).c_str(), false);
}

void WebViewBindBatched(int gadget, const std::string& name, int batch, WebViewBatchCallback callback) {
  if (!ViewOf(gadget) || !IsIdentifier(name)) return;
  auto* extra = FindGadgetRecord(gadget)->As<WebViewExtra>();
  bool isNew = extra->callbacks.count(name) == 0 && extra->batchCallbacks.count(name) == 0;
  extra->batchCallbacks[name] = std::move(callback);
  if (isNew) Engine->Bind(ViewOf(gadget), name.c_str(), BatchingPoster(name, std::max(batch, 1)).c_str(), true);
}

void WebViewEvaluate(int gadget, const std::string& script) {
  if (GtkWidget* view = ViewOf(gadget)) Engine->Evaluate(view, script.c_str());
}

std::string WebViewUrl(int gadget) {
  GtkWidget* view = ViewOf(gadget);
  const char* uri = view ? Engine->Url(view) : nullptr;
  return uri ? uri : "";
}

bool WebViewIsLoading(int gadget) {
  GtkWidget* view = ViewOf(gadget);
  return view && Engine->IsLoading(view);
}

}  // namespace pl
