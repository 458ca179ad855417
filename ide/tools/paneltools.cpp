// The panel tools' place in the running IDE: their operations filled in at
// start-up, and the refreshes an edit, a tab switch or a drop sets off.
#include "dispatcher.h"
#include "editor/editor.h"
#include "paneltools_private.h"
#include "platform/gui/gadgets.h"
#include "services.h"
#include "sources/sources.h"
#include "windownumbers.h"

void RegisterPanelToolOperations() {
  RegisterCharacterTable();
  RegisterExplorer();
  RegisterProcedureBrowser();
  RegisterVariableViewer();
  RegisterIssuesTool();
  RegisterTemplatesTool();
  RegisterColorPicker();
}

namespace {

void RefreshScanTools(int browserScroll = -1) {
  UpdateProcedureBrowser(browserScroll);
  UpdateVariableViewer();
}

}  // namespace

void ConnectPanelToolRefreshes() {
  auto scanChanged = EditorEvents.ScanChanged;
  EditorEvents.ScanChanged = [scanChanged](SourceFile& source) {
    if (scanChanged) scanChanged(source);
    RefreshScanTools();
  };
  auto activeChanged = Services.ActiveSourceChanged;
  Services.ActiveSourceChanged = [activeChanged] {
    CallService(activeChanged);
    // Each source keeps the browser where the user left it.
    RememberProcedureBrowserScroll();
    RefreshScanTools(ActiveSource && ActiveSource != ProjectSource ? ActiveSource->ProcedureBrowserScroll : -1);
  };
  auto drop = Dispatch.DropOnGadget;
  Dispatch.DropOnGadget = [drop](const WindowEvent& event) {
    if (drop) drop(event);
    if (event.Gadget == GADGET_Template_Tree) DropOnTemplatesTree(pl::GetGadgetState(GADGET_Template_Tree), int(event.Value));
    else if (event.Gadget == GADGET_Explorer_Favorites) DropOnExplorerFavorites(event.Data);
  };
}
