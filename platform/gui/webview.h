// The web view gadget (WebKitGTK), with JavaScript-callable functions bound by
// name: after WebViewBind(gadget, "mallowDebug", f), a page calling
// window.mallowDebug(object) makes f receive the object as JSON text, on the GUI
// thread. The gadget's text is its address: SetGadgetText loads one.
#pragma once

#include <functional>
#include <string>

namespace pl {

using WebViewCallback = std::function<void(int gadget, const std::string& json)>;

int WebViewGadget(int number, int x, int y, int w, int h);
void WebViewLoadUrl(int gadget, const std::string& url);
void WebViewLoadHtml(int gadget, const std::string& html, const std::string& baseUrl = "about:blank");
// Binds before the next page load; pages already shown get it on reload.
void WebViewBind(int gadget, const std::string& name, WebViewCallback callback);
void WebViewEvaluate(int gadget, const std::string& script);   // no result
std::string WebViewUrl(int gadget);
bool WebViewIsLoading(int gadget);

}  // namespace pl
