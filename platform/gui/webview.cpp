// The web view on WebKitGTK: bound functions are script message handlers plus a
// user script, injected at document start, that defines window.<name> to post
// to them.
#include "gui_private.h"

#include "platform/gui/webview.h"

#include <webkit2/webkit2.h>

#include <cctype>

namespace pl::gui {

namespace {

struct WebViewExtra : GadgetExtra {
  std::map<std::string, WebViewCallback> callbacks;   // by bound name
};

WebKitWebView* ViewOf(int gadget) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  return record && record->kind == GadgetKind::WebView ? WEBKIT_WEB_VIEW(record->inner) : nullptr;
}

struct BoundName {
  GtkWidget* view;
  std::string name;
};

void OnNamedMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  auto* bound = static_cast<BoundName*>(data);
  GadgetRecord* gadget = GadgetOfWidget(bound->view);
  auto* extra = gadget ? gadget->As<WebViewExtra>() : nullptr;
  if (!extra) return;
  auto found = extra->callbacks.find(bound->name);
  if (found == extra->callbacks.end()) return;
  gchar* json = jsc_value_to_json(webkit_javascript_result_get_js_value(result), 0);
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
  return AddGadget(GadgetKind::WebView, number, view, nullptr, x, y, w, h, 0, std::make_unique<WebViewExtra>());
}

void WebViewLoadUrl(int gadget, const std::string& url) {
  if (WebKitWebView* view = ViewOf(gadget)) webkit_web_view_load_uri(view, url.c_str());
}

void WebViewLoadHtml(int gadget, const std::string& html, const std::string& baseUrl) {
  if (WebKitWebView* view = ViewOf(gadget)) webkit_web_view_load_html(view, html.c_str(), baseUrl.c_str());
}

void WebViewBind(int gadget, const std::string& name, WebViewCallback callback) {
  WebKitWebView* view = ViewOf(gadget);
  if (!view || !IsIdentifier(name)) return;
  auto* extra = FindGadgetRecord(gadget)->As<WebViewExtra>();
  bool isNew = extra->callbacks.count(name) == 0;
  extra->callbacks[name] = std::move(callback);
  if (!isNew) return;
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
  webkit_user_content_manager_register_script_message_handler(manager, name.c_str());
  g_signal_connect_data(manager, ("script-message-received::" + name).c_str(), G_CALLBACK(OnNamedMessage),
                        new BoundName{GTK_WIDGET(view), name},
                        [](gpointer data, GClosure*) { delete static_cast<BoundName*>(data); }, GConnectFlags(0));
  std::string script = "window." + name + " = function (o) { window.webkit.messageHandlers." + name +
                       ".postMessage(o); return \"\"; };";
  WebKitUserScript* user = webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                  WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, user);
  webkit_user_script_unref(user);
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
