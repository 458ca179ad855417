// What passes between the web view gadget and the web engine module, a shared
// object of the installation that holds WebKit. Programs do not link WebKit:
// the first web view opens the module, so a start that shows no page never
// loads the engine's libraries.
#pragma once

#include <gtk/gtk.h>

extern "C" {

// What the module calls back into, on the GUI thread.
struct WebEngineHost {
  // A message posted to a bound name: the JSON text of the object posted (for a
  // name bound as posting text, the text itself), with the page's address.
  void (*Message)(GtkWidget* view, const char* name, const char* json, const char* pageUrl);
};

struct WebEngine {
  GtkWidget* (*NewView)();
  // A page whose script never yields is ended, and the address shown in a new
  // web process, once the engine finds that page's process does not answer.
  void (*LoadUrl)(GtkWidget* view, const char* url);
  void (*EndPage)(GtkWidget* view);
  void (*LoadHtml)(GtkWidget* view, const char* html, const char* baseUrl);
  // Registers the name's message handler and the page script, injected at
  // document start, that defines window.<name>; the script calls
  // postMessage(value) to post to the handler.
  void (*Bind)(GtkWidget* view, const char* name, const char* script, bool postsText);
  void (*Evaluate)(GtkWidget* view, const char* script);
  const char* (*Url)(GtkWidget* view);   // nullptr before the first address
  bool (*IsLoading)(GtkWidget* view);
};

// The module's one exported symbol.
const WebEngine* MallowWebEngine(const WebEngineHost* host);
using WebEngineEntry = decltype(&MallowWebEngine);
constexpr const char* WebEngineEntryName = "MallowWebEngine";
constexpr const char* WebEngineModuleName = "mallowscript-webview.so";
}
