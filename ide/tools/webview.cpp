// The web view tool: the address field, the open-in-browser button and the web
// view in which the compiled program runs. The web engine is opened only when
// the first address is shown, so that a start-up with the tool in the panel
// does not pay for it; the page's window.mallowDebug goes to the debugger bridge.
#include <algorithm>

#include "build/buildcore.h"
#include "commands.h"
#include "debugger/debugger.h"
#include "mainwindow.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/requesters.h"
#include "platform/gui/webview.h"
#include "platform/gui/windows.h"
#include "shell.h"
#include "tools/tools.h"
#include "paneltools_private.h"

int WebViewToolActive = 0;

namespace {

constexpr int OpenBrowserImage = 123;  // the icon theme's "WebView:OpenBrowser"
constexpr int RowTop = 4, RowHeight = 25, ButtonWidth = 25;
constexpr int ViewTop = RowTop + RowHeight + 4;

int ViewHolder = 0;  // container that receives the web view when it is made

// A program may print in a tight loop: its calls come in batches.
constexpr int DebugCallBatch = 1000;

void BindDebugger(int view) {
  pl::WebViewBindBatched(view, "mallowDebug", DebugCallBatch, [](int, const std::string& pageUrl, const std::string& calls) {
    WebViewDebuggerMessages(pageUrl, calls);
  });
}

// Without the web engine, addresses go to the browser; the user is told once why.
void TellWebViewUnavailable() {
  static bool isTold = false;
  if (isTold) return;
  isTold = true;
  ShowMessageRequester("Mallowscript", LanguagePattern("ToolsPanel", "WebViewUnavailable", "%error%", pl::WebEngineError()),
                       pl::MessageWarning);
}

void FindWebEngine() {
  if (!InstallationDirectory.empty()) pl::SetWebEngineFolder(InstallationDirectory + "compilers/");
}

// False when the web engine cannot be opened.
bool EnsureWebView() {
  if (pl::IsGadget(GADGET_WebView_WebView)) return true;
  if (!pl::IsGadget(ViewHolder)) return false;
  FindWebEngine();
  pl::OpenGadgetList(ViewHolder);
  int view = pl::WebViewGadget(GADGET_WebView_WebView, 0, 0, std::max(pl::GadgetWidth(ViewHolder), 1),
                               std::max(pl::GadgetHeight(ViewHolder), 1));
  pl::CloseGadgetList();
  if (view < 0) {
    TellWebViewUnavailable();
    return false;
  }
  BindDebugger(GADGET_WebView_WebView);
  return true;
}

void WebViewCreate(PanelTool&) {
  pl::StringGadget(GADGET_WebView_Url, 4, RowTop, 10, RowHeight, "", pl::StringReadOnly);
  pl::ButtonImageGadget(GADGET_WebView_OpenBrowser, 0, RowTop, ButtonWidth, RowHeight, OpenBrowserImage);
  ViewHolder = pl::ContainerGadget(-1, 0, ViewTop, 10, 10);
  pl::CloseGadgetList();
  WebViewToolActive = 1;
}

void WebViewDestroy(PanelTool&) {
  WebViewToolActive = 0;
  ViewHolder = 0;
  SetDebuggedProgramOrigin("");
}

// The address row is as high, and the button as wide, as the desktop's theme needs
// at least; the web view takes the rest below the row.
void WebViewResize(PanelTool&, int Width, int Height) {
  int fieldWidth = 0, fieldHeight = 0, buttonWidth = 0, buttonHeight = 0;
  pl::GadgetRequiredSize(GADGET_WebView_Url, fieldWidth, fieldHeight);
  pl::GadgetRequiredSize(GADGET_WebView_OpenBrowser, buttonWidth, buttonHeight);
  buttonWidth = std::max(buttonWidth, ButtonWidth);
  int rowHeight = std::max({RowHeight, fieldHeight, buttonHeight});
  pl::ResizeGadget(GADGET_WebView_Url, pl::Ignore, pl::Ignore, std::max(Width - buttonWidth - 10, 1), rowHeight);
  pl::ResizeGadget(GADGET_WebView_OpenBrowser, Width - buttonWidth - 2, pl::Ignore, buttonWidth, rowHeight);
  int viewTop = RowTop + rowHeight + 4, viewHeight = std::max(Height - viewTop, 1);
  pl::ResizeGadget(ViewHolder, 0, viewTop, std::max(Width, 1), viewHeight);
  if (pl::IsGadget(GADGET_WebView_WebView)) pl::ResizeGadget(GADGET_WebView_WebView, 0, 0, std::max(Width, 1), viewHeight);
}

void WebViewEvents(PanelTool&, int Gadget) {
  if (Gadget == GADGET_WebView_OpenBrowser) OpenInBrowser(pl::GetGadgetText(GADGET_WebView_Url));
}

}  // namespace

void ShowUrlInWebViewTool(const std::string& Url) {
  if (!WebViewToolActive) return;
  bool isMade = pl::IsGadget(GADGET_WebView_WebView);
  if (!EnsureWebView()) {
    if (!Url.empty()) OpenInBrowser(Url);
    return;
  }
  pl::SetGadgetText(GADGET_WebView_Url, Url);
  SetDebuggedProgramOrigin(Url);
  // No address: the program is killed, also one whose script never yields.
  if (Url.empty() && isMade) pl::WebViewEndPage(GADGET_WebView_WebView);
  pl::WebViewLoadUrl(GADGET_WebView_WebView, Url.empty() ? "about:blank" : Url);
  OpenPanelTool("WebView");
  pl::SetActiveGadget(GADGET_WebView_WebView);
}

void PrepareWebView() {
  if (!WebViewToolActive || pl::IsGadget(GADGET_WebView_WebView)) return;
  FindWebEngine();
  pl::PrepareWebEngine();
}

bool ShowProgramInWebView(const std::string& Url) {
  for (SourceFile* source : DebugHost->OpenSources()) ClearDebuggerLineMarkers(*source);
  if (!WebViewToolActive || !EnsureWebView()) return false;
  StartDebuggerSession(CreateWebViewDebugger());
  ShowUrlInWebViewTool(Url);
  return true;
}

std::string WebViewToolUrl() { return WebViewToolActive ? pl::GetGadgetText(GADGET_WebView_Url) : ""; }

namespace {

// The shell builds the tool records at start-up; their operations are filled in then.
void FillWebViewOperations() {
  if (PanelTool* tool = FindPanelTool("WebView")) {
    PanelToolMethods& methods = tool->Methods;
    methods.Create = WebViewCreate;
    methods.Destroy = WebViewDestroy;
    methods.Resize = WebViewResize;
    methods.Events = WebViewEvents;
    methods.PreferenceStart = methods.PreferenceApply = methods.PreferencePageCreate = methods.PreferencePageRead =
        [](PanelTool&) {};
    methods.PreferencePageEvent = [](PanelTool&, int) {};
    methods.PreferenceChanged = [](PanelTool&, int) { return 0; };
  }
}

}  // namespace

void ConnectTools() {
  auto previous = Services.CreateSubsystemTables;
  Services.CreateSubsystemTables = [previous] {
    if (previous) previous();
    FillWebViewOperations();
    RegisterPanelToolOperations();
  };
  ConnectPanelToolRefreshes();
  Dispatch.ToolsPanelAutoHideCheck = ToolsPanelAutoHideCheck;
  Dispatch.ResizeToolWindow = ResizeToolWindow;
  Commands.OpenPanelTool = OpenPanelTool;
  Commands.ShowEmptyWebView = [] { ShowUrlInWebViewTool(""); };
  DebuggerIde.ShowUrlInWebView = ShowUrlInWebViewTool;
  DebuggerIde.IsProgramShown = [] { return !WebViewToolUrl().empty(); };
}
