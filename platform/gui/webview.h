// The web view gadget, with JavaScript-callable functions bound by name: after WebViewBind(gadget, "mallowDebug", f), a page calling
// window.mallowDebug(object) makes f receive the object as JSON text, on the GUI
// thread (WebViewBindBatched: several calls' objects as one JSON array). The
// gadget's text is its address: SetGadgetText loads one. The web engine is a
// module of its own, opened by the first WebViewGadget.
#pragma once

#include <functional>
#include <string>

namespace pl {

using WebViewCallback = std::function<void(int gadget, const std::string& json)>;

// The folder of the engine module (default: the program's, with "/" at its
// end); only the first WebViewGadget reads it.
void SetWebEngineFolder(const std::string& folder);
// -1 when the engine module cannot be opened; WebEngineError says why.
int WebViewGadget(int number, int x, int y, int w, int h);
std::string WebEngineError();
// Starts loading the engine module on another thread, for a web view made soon.
void PrepareWebEngine();
// A page whose script never yields is ended, and the address shown in a new
// web process, once the engine finds that page's process does not answer.
void WebViewLoadUrl(int gadget, const std::string& url);
// Ends the page shown and all its scripts at once; the view is empty then.
void WebViewEndPage(int gadget);
void WebViewLoadHtml(int gadget, const std::string& html, const std::string& baseUrl = "about:blank");
// Binds before the next page load; pages already shown get it on reload.
void WebViewBind(int gadget, const std::string& name, WebViewCallback callback);
// The same for a page that calls the function very often: its calls are
// gathered in the page and handed over as a JSON array of the objects, at most
// `batch` at a time, with the address of the page that made them. A batch goes
// when it is full, when its first call is 20 ms old at the next call, or when
// the page's script yields; the first ten calls of every 20 ms go at once, each
// as a batch of its own, so that a script that then never yields has shown
// them. Batches reach the callback in order, one per idle moment of the main
// loop, after the windows were drawn.
using WebViewBatchCallback = std::function<void(int gadget, const std::string& pageUrl, const std::string& json)>;
void WebViewBindBatched(int gadget, const std::string& name, int batch, WebViewBatchCallback callback);
void WebViewEvaluate(int gadget, const std::string& script);   // no result
std::string WebViewUrl(int gadget);
bool WebViewIsLoading(int gadget);

}  // namespace pl
