// The web view on WebKitGTK: bound functions are script message handlers plus a
// user script, injected at document start, that defines window.<name> to post
// to them.
#include "gui_private.h"

#include "platform/gui/webview.h"

#include <webkit2/webkit2.h>

#include <algorithm>
#include <cctype>
#include <deque>

namespace pl::gui {

namespace {

struct WebViewExtra : GadgetExtra {
  std::map<std::string, WebViewCallback> callbacks;   // by bound name
  std::map<std::string, WebViewBatchCallback> batchCallbacks;
  std::string pendingUrl;  // asked for and not yet shown; empty when none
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

WebKitWebView* ViewOf(int gadget) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  return record && record->kind == GadgetKind::WebView ? WEBKIT_WEB_VIEW(record->inner) : nullptr;
}

WebViewExtra* ExtraOf(WebKitWebView* view) {
  GadgetRecord* gadget = GadgetOfWidget(GTK_WIDGET(view));
  return gadget ? gadget->As<WebViewExtra>() : nullptr;
}

// A page whose script never yields holds its web process: nothing else loads
// there. WebKit reports such a process unresponsive a few seconds after it was
// asked to load; it is ended then and the address asked for loads in a new one.
void OnResponsiveChanged(WebKitWebView* view, GParamSpec*, gpointer) {
  WebViewExtra* extra = ExtraOf(view);
  if (!extra || extra->pendingUrl.empty() || webkit_web_view_get_is_web_process_responsive(view)) return;
  std::string url = extra->pendingUrl;
  webkit_web_view_terminate_web_process(view);
  webkit_web_view_load_uri(view, url.c_str());
}

void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  if (WebViewExtra* extra = ExtraOf(view)) extra->pendingUrl.clear();
}

void OnLoadFailed(WebKitWebView* view, WebKitLoadEvent, gchar*, GError*, gpointer) {
  if (WebViewExtra* extra = ExtraOf(view)) extra->pendingUrl.clear();
}

struct BoundName {
  GtkWidget* view;
  std::string name;
  bool isBatched;  // the page posts its calls as one JSON text
};

void OnNamedMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  auto* bound = static_cast<BoundName*>(data);
  GadgetRecord* gadget = GadgetOfWidget(bound->view);
  auto* extra = gadget ? gadget->As<WebViewExtra>() : nullptr;
  if (!extra) return;
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (bound->isBatched) {
    if (!jsc_value_is_string(value)) return;
    gchar* json = jsc_value_to_string(value);
    const char* uri = webkit_web_view_get_uri(WEBKIT_WEB_VIEW(bound->view));
    PendingBatches.push_back({gadget->number, bound->name, uri ? uri : "", json ? json : "[]"});
    g_free(json);
    if (!BatchDelivery) BatchDelivery = g_idle_add_full(BatchDeliveryPriority, DeliverBatch, nullptr, nullptr);
    return;
  }
  auto found = extra->callbacks.find(bound->name);
  if (found == extra->callbacks.end()) return;
  gchar* json = jsc_value_to_json(value, 0);
  std::string text = json ? json : "null";
  g_free(json);
  WebViewCallback callback = found->second;   // a callback may unbind itself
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

int WebViewGadget(int number, int x, int y, int w, int h) {
  if (!InitGui()) return -1;
  WebViewKindOperations = &WebViewOperations;
  GtkWidget* view = webkit_web_view_new();
  g_signal_connect(view, "notify::is-web-process-responsive", G_CALLBACK(OnResponsiveChanged), nullptr);
  g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), nullptr);
  g_signal_connect(view, "load-failed", G_CALLBACK(OnLoadFailed), nullptr);
  return AddGadget(GadgetKind::WebView, number, view, nullptr, x, y, w, h, 0, std::make_unique<WebViewExtra>());
}

void WebViewLoadUrl(int gadget, const std::string& url) {
  WebKitWebView* view = ViewOf(gadget);
  if (!view) return;
  if (!webkit_web_view_get_is_web_process_responsive(view)) webkit_web_view_terminate_web_process(view);
  ExtraOf(view)->pendingUrl = url;
  webkit_web_view_load_uri(view, url.c_str());
}

void WebViewEndPage(int gadget) {
  if (WebKitWebView* view = ViewOf(gadget)) {
    ExtraOf(view)->pendingUrl.clear();
    webkit_web_view_terminate_web_process(view);
  }
}

void WebViewLoadHtml(int gadget, const std::string& html, const std::string& baseUrl) {
  if (WebKitWebView* view = ViewOf(gadget)) webkit_web_view_load_html(view, html.c_str(), baseUrl.c_str());
}

namespace gui {
namespace {

constexpr int DirectCallsPerWindow = 10;

std::string DirectPoster(const std::string& name) {
  return "window." + name + " = function (o) { window.webkit.messageHandlers." + name + ".postMessage(o); return \"\"; };";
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
         "    window.webkit.messageHandlers." + name + ".postMessage(text);\n"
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

// Registers the name's message handler and page script once per name.
void Bind(int gadget, const std::string& name, const std::string& script, bool isBatched) {
  WebKitWebView* view = ViewOf(gadget);
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
  webkit_user_content_manager_register_script_message_handler(manager, name.c_str());
  g_signal_connect_data(manager, ("script-message-received::" + name).c_str(), G_CALLBACK(OnNamedMessage),
                        new BoundName{GTK_WIDGET(view), name, isBatched},
                        [](gpointer data, GClosure*) { delete static_cast<BoundName*>(data); }, GConnectFlags(0));
  WebKitUserScript* user = webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                  WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, user);
  webkit_user_script_unref(user);
}

}  // namespace
}  // namespace gui

void WebViewBind(int gadget, const std::string& name, WebViewCallback callback) {
  if (!ViewOf(gadget) || !IsIdentifier(name)) return;
  auto* extra = FindGadgetRecord(gadget)->As<WebViewExtra>();
  bool isNew = extra->callbacks.count(name) == 0 && extra->batchCallbacks.count(name) == 0;
  extra->callbacks[name] = std::move(callback);
  if (isNew) Bind(gadget, name, DirectPoster(name), false);
}

void WebViewBindBatched(int gadget, const std::string& name, int batch, WebViewBatchCallback callback) {
  if (!ViewOf(gadget) || !IsIdentifier(name)) return;
  auto* extra = FindGadgetRecord(gadget)->As<WebViewExtra>();
  bool isNew = extra->callbacks.count(name) == 0 && extra->batchCallbacks.count(name) == 0;
  extra->batchCallbacks[name] = std::move(callback);
  if (isNew) Bind(gadget, name, BatchingPoster(name, std::max(batch, 1)), true);
}

void WebViewEvaluate(int gadget, const std::string& script) {
  if (WebKitWebView* view = ViewOf(gadget)) {
    webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
}

std::string WebViewUrl(int gadget) {
  WebKitWebView* view = ViewOf(gadget);
  const char* uri = view ? webkit_web_view_get_uri(view) : nullptr;
  return uri ? uri : "";
}

bool WebViewIsLoading(int gadget) {
  WebKitWebView* view = ViewOf(gadget);
  return view && webkit_web_view_is_loading(view);
}

}  // namespace pl
