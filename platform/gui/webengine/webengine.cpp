// The web engine module on WebKitGTK: bound names are script message handlers;
// the host's page script posts to them.
#include <webkit2/webkit2.h>

#include "platform/gui/webengine.h"

namespace {

// Wraps WebKitGTK views in the table of functions that the program calls, and keeps the program's
// own callbacks here. The entry function sets this pointer, which must happen before a page can
// post. An address asked for stays on its view until its load commits or fails, so that a stuck
// web process can be ended and the address loaded again. Messages from pages arrive in
// OnNamedMessage and go on to Host->Message.
const WebEngineHost* Host = nullptr;

// The address asked for and not yet shown, kept on the view; nullptr when none.
constexpr const char* PendingUrlKey = "mallow-pending-url";

const char* PendingUrl(WebKitWebView* view) { return static_cast<const char*>(g_object_get_data(G_OBJECT(view), PendingUrlKey)); }
void SetPendingUrl(WebKitWebView* view, const char* url) {
  // The view owns the copy and frees it when it is replaced or the view ends, so a pointer from
  // PendingUrl lasts only until the next change.
  g_object_set_data_full(G_OBJECT(view), PendingUrlKey, url ? g_strdup(url) : nullptr, g_free);
}

// A page whose script never yields holds its web process: nothing else loads
// there. WebKit reports such a process unresponsive a few seconds after it was
// asked to load; it is ended then and the address asked for loads in a new one.
void OnResponsiveChanged(WebKitWebView* view, GParamSpec*, gpointer) {
  // Also runs when a process answers again. A busy page is left alone while no address is waiting.
  if (!PendingUrl(view) || webkit_web_view_get_is_web_process_responsive(view)) return;
  // Copied first, because ending the process may lead to a handler that clears the pending address
  // and frees it.
  gchar* url = g_strdup(PendingUrl(view));
  webkit_web_view_terminate_web_process(view);
  webkit_web_view_load_uri(view, url);
  g_free(url);
}

void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  // From the commit on the new page has replaced the old one, so there is nothing left to retry.
  if (event == WEBKIT_LOAD_COMMITTED) SetPendingUrl(view, nullptr);
}

void OnLoadFailed(WebKitWebView* view, WebKitLoadEvent, gchar*, GError*, gpointer) { SetPendingUrl(view, nullptr); }

// Made for each binding and owned by its signal connection; view is a plain pointer, not a
// reference.
struct BoundName {
  WebKitWebView* view;
  gchar* name;
  bool postsText;
};

void OnNamedMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  auto* bound = static_cast<BoundName*>(data);
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (bound->postsText && !jsc_value_is_string(value)) return;
  // A text binding passes the string as it is, so x arrives as x; otherwise it would arrive as "x"
  // with its quotes.
  gchar* json = bound->postsText ? jsc_value_to_string(value) : jsc_value_to_json(value, 0);
  const char* uri = webkit_web_view_get_uri(bound->view);
  // The strings are valid only during the call; the receiver must copy what it keeps.
  Host->Message(GTK_WIDGET(bound->view), bound->name, json ? json : "null", uri ? uri : "");
  g_free(json);
}

GtkWidget* NewView() {
  GtkWidget* view = webkit_web_view_new();
  g_signal_connect(view, "notify::is-web-process-responsive", G_CALLBACK(OnResponsiveChanged), nullptr);
  g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), nullptr);
  g_signal_connect(view, "load-failed", G_CALLBACK(OnLoadFailed), nullptr);
  return view;
}

void LoadUrl(GtkWidget* widget, const char* url) {
  WebKitWebView* view = WEBKIT_WEB_VIEW(widget);
  // The property is already false here, so no change would be notified and OnResponsiveChanged
  // would not step in.
  if (!webkit_web_view_get_is_web_process_responsive(view)) webkit_web_view_terminate_web_process(view);
  SetPendingUrl(view, url);
  webkit_web_view_load_uri(view, url);
}

void EndPage(GtkWidget* widget) {
  // Cleared first, so that ending the page cannot bring the waiting address back.
  SetPendingUrl(WEBKIT_WEB_VIEW(widget), nullptr);
  webkit_web_view_terminate_web_process(WEBKIT_WEB_VIEW(widget));
}

void LoadHtml(GtkWidget* view, const char* html, const char* baseUrl) {
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), html, baseUrl);
}

void Bind(GtkWidget* widget, const char* name, const char* script, bool postsText) {
  WebKitWebView* view = WEBKIT_WEB_VIEW(widget);
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
  webkit_user_content_manager_register_script_message_handler(manager, name);
  // The detail after the colons limits the handler to messages posted to this name.
  gchar* signal = g_strconcat("script-message-received::", name, nullptr);
  g_signal_connect_data(manager, signal, G_CALLBACK(OnNamedMessage), new BoundName{view, g_strdup(name), postsText},
                        [](gpointer data, GClosure*) {
                          auto* bound = static_cast<BoundName*>(data);
                          g_free(bound->name);
                          delete bound;
                        },
                        GConnectFlags(0));
  g_free(signal);
  // The script receives postMessage as a parameter; for the name log it calls
  // window.webkit.messageHandlers.log.postMessage(m). The name goes in unescaped, so it must be a
  // JavaScript identifier. The newline keeps a comment ending the script from swallowing the
  // closing brace.
  gchar* wrapped = g_strconcat("(function (postMessage) {\n", script, "\n})(function (m) { window.webkit.messageHandlers.",
                                name, ".postMessage(m); });", nullptr);
  WebKitUserScript* user = webkit_user_script_new(wrapped, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                  WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  g_free(wrapped);
  webkit_user_content_manager_add_script(manager, user);
  // The manager holds its own reference.
  webkit_user_script_unref(user);
}

void Evaluate(GtkWidget* view, const char* script) {
  // -1 means the script is null-terminated; without a callback its result and errors are dropped.
  webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view), script, -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

const char* Url(GtkWidget* view) { return webkit_web_view_get_uri(WEBKIT_WEB_VIEW(view)); }
bool IsLoading(GtkWidget* view) { return webkit_web_view_is_loading(WEBKIT_WEB_VIEW(view)); }

// Filled by position, so the order must follow WebEngine. LoadUrl and Evaluate have the same
// signature: swapped, they would still compile.
const WebEngine Engine{NewView, LoadUrl, EndPage, LoadHtml, Bind, Evaluate, Url, IsLoading};

}  // namespace

extern "C" __attribute__((visibility("default"))) const WebEngine* MallowWebEngine(const WebEngineHost* host) {
  // The pointer is stored, not the table, so the host's table must outlive the views.
  Host = host;
  return &Engine;
}
