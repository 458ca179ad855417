// Form tabs in the running IDE: New Form and opening a form file give a source
// tab whose design view is the designer container (the gadget kind chooser
// beside the canvas and its scroll bars), shared by every form tab and created
// with the first one; the code view is the tab's own editor. Also the canvas's
// events, the designer's popups and commands, and saving a form's file.
#include "ide/formdesigner/designergui.h"

#include "editor/editor.h"
#include "ide/formcode/formcode.h"
#include "ide/formdesigner/canvas.h"
#include "ide/formdesigner/designerpanel.h"
#include "ide/formdesigner/editing.h"
#include "ide/formdesigner/formdialogs.h"
#include "ide/formdesigner/propertygrid.h"
#include "platform/gui/drawing.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/menus.h"
#include "shell/catalog.h"
#include "shell/commands.h"
#include "shell/dispatcher.h"
#include "shell/services.h"
#include "shell/shell.h"
#include "preferences/preferencesettings.h"
#include "shell/windownumbers.h"
#include "sources/opensources.h"

namespace {

constexpr int ChooserWidth = 160, ScrollBarSize = 18;
constexpr int PopupGadget = 96, PopupToolbarAdd = 103, PopupToolbar = 104, PopupToolbarItem = 105;
constexpr int PopupStatusAdd = 106, PopupStatusBar = 107, PopupStatusField = 108, PopupMenuBar = 109;
constexpr int PopupMenuEntry = 110, PopupEmpty = 101;
constexpr int PopupRemoveColor = 99, PopupRemoveFont = 100, PopupRemoveEventFile = 102;
constexpr int PopupListIcon = 111, PopupItemsGadget = 112;

bool designerCreated = false;
int chooser = -1;          // the gadget kind chooser, a list whose items carry kind numbers
int tabBarHeight = 0;      // what the source area's layout last gave
int64_t popupTarget = -1;  // index of the bar element a popup was opened on
std::function<void(int)> editorLayout;   // the editor's own layout of the source area

FormWindow* ActiveForm() {
  return ActiveSource && ActiveSource->FormWindow ? static_cast<FormWindow*>(ActiveSource->FormWindow) : nullptr;
}

std::string FormText(const std::string& key) { return Language("Form", key); }

// The chooser's entry of the current tool is the chosen one.
void ShowCurrentTool() {
  for (int item = 0; item < pl::CountGadgetItems(chooser); ++item)
    if (pl::GetGadgetItemData(chooser, item) == FormCurrentTool && pl::GetGadgetState(chooser) != item)
      pl::SetGadgetState(chooser, item);
}

// The kinds in the chooser: a rectangle selection, every gadget kind but the
// custom one, the splitter (drawn after its two gadgets are chosen), then the bars.
void FillChooser() {
  pl::ClearGadgetItems(chooser);
  auto add = [](const std::string& text, int64_t kind) {
    int item = pl::AddGadgetItem(chooser, -1, text);
    pl::SetGadgetItemData(chooser, item, intptr_t(kind));
  };
  add(FormText("Cursor"), -1);
  for (const FormGadgetKind& kind : FormGadgetKinds())
    if ((kind.type >= FormKindButton && kind.type <= FormKindCanvas) || kind.type == FormKindSplitter)
      add(std::string(kind.name), kind.type);
  add(FormText("Toolbar"), FormKindToolBar);
  add(FormText("Statusbar"), FormKindStatusBar);
  add(FormText("Menu"), FormKindMenu);
  ShowCurrentTool();
}

// The popups' texts: catalog keys of the group "Form", or the fixed English
// texts of the bar commands.
void CreatePopups() {
  auto popup = [](int number, std::initializer_list<std::pair<int, std::string>> items) {
    pl::CreatePopupMenu(number);
    for (const auto& [item, text] : items)
      item == 0 ? pl::MenuBar() : pl::MenuItem(item, item >= 135 ? text : FormText(text));
  };
  popup(PopupGadget, {{125, "Delete"}, {0, ""}, {20, "Cut"}, {21, "Copy"}, {22, "Paste"}, {50, "Duplicate"}, {0, ""},
                      {130, "AlignLeft"}, {131, "AlignTop"}, {132, "AlignWidth"}, {133, "AlignHeight"}});
  popup(PopupListIcon, {{125, "Delete"}, {0, ""}, {20, "Cut"}, {21, "Copy"}, {22, "Paste"}, {50, "Duplicate"}, {0, ""},
                        {124, "EditItems"}, {134, "EditColumns"}, {0, ""}, {130, "AlignLeft"}, {131, "AlignTop"},
                        {132, "AlignWidth"}, {133, "AlignHeight"}});
  popup(PopupItemsGadget, {{125, "Delete"}, {0, ""}, {20, "Cut"}, {21, "Copy"}, {22, "Paste"}, {50, "Duplicate"}, {0, ""},
                           {124, "EditItems"}, {0, ""}, {130, "AlignLeft"}, {131, "AlignTop"}, {132, "AlignWidth"},
                           {133, "AlignHeight"}});
  popup(PopupEmpty, {{22, "Paste"}, {27, "SelectAll"}});
  popup(PopupToolbarAdd, {{135, "Add Button"}, {136, "Add Toggle Button"}, {137, "Add Separator"}});
  popup(PopupToolbar, {{138, "Delete Toolbar"}});
  popup(PopupToolbarItem, {{139, "Delete Item"}});
  popup(PopupStatusAdd, {{140, "Add Image"}, {141, "Add Label"}, {142, "Add ProgressBar"}});
  popup(PopupStatusBar, {{143, "Delete StatusBar"}});
  popup(PopupStatusField, {{144, "Delete Item"}});
  popup(PopupMenuBar, {{147, "Delete Menu"}});
  popup(PopupMenuEntry, {{148, "Delete Item"}});
  popup(PopupRemoveColor, {{127, "RemoveColour"}});
  popup(PopupRemoveFont, {{128, "RemoveFont"}});
  popup(PopupRemoveEventFile, {{129, "Remove"}});
}

void Redraw() {
  GridRedrawPending();
  if (!FormCanvasDirty) return;
  FormCanvasDirty = false;
  FormDrawWindow();
}

// A canvas scroll bar shows while the drawn window is larger than the canvas
// that way; it scrolls from 0 to the extent less the canvas (the platform's
// maximum is the last start of a page). The window's offset follows the bar;
// it goes back to 0 when the bar goes, since the window then fits the canvas.
void UpdateScrollBar(int bar, int64_t extent, int page, int64_t* offset) {
  bool needed = extent > page;
  pl::HideGadget(bar, !needed);
  if (!offset) return;
  if (!needed) {
    *offset = 0;
    return;
  }
  pl::SetGadgetAttribute(bar, pl::AttributePageLength, page);
  pl::SetGadgetAttribute(bar, pl::AttributeMaximum, int(extent - page));
  pl::SetGadgetState(bar, int(*offset));
  *offset = pl::GetGadgetState(bar);
}

// The bars at the canvas's right and bottom edges (placed again on resize).
void UpdateScrollBars(bool resize) {
  if (!designerCreated) return;
  FormWindow* window = ActiveForm();
  int x = pl::GadgetX(GADGET_Form_Canvas), y = pl::GadgetY(GADGET_Form_Canvas);
  int width = pl::GadgetWidth(GADGET_Form_Canvas), height = pl::GadgetHeight(GADGET_Form_Canvas);
  if (resize) {
    pl::ResizeGadget(GADGET_Form_ScrollH, x, y + height, width, ScrollBarSize);
    pl::ResizeGadget(GADGET_Form_ScrollV, x + width, y, ScrollBarSize, height);
  }
  int64_t extentWidth = 0, extentHeight = 0;
  if (window) FormScrollExtent(*window, extentWidth, extentHeight);
  UpdateScrollBar(GADGET_Form_ScrollH, extentWidth, width, window ? &window->scrollx : nullptr);
  UpdateScrollBar(GADGET_Form_ScrollV, extentHeight, height, window ? &window->scrolly : nullptr);
}

// The designer container under the tab row, the chooser at its left, the
// canvas filling the rest less the scroll bars' room.
void LayoutDesigner() {
  if (!designerCreated) return;
  int width = std::max(pl::GadgetWidth(GADGET_SourceContainer), 1);
  int height = std::max(pl::GadgetHeight(GADGET_SourceContainer) - tabBarHeight, 1);
  pl::ResizeGadget(GADGET_Form, 0, tabBarHeight, width, height);
  pl::ResizeGadget(chooser, 0, 0, ChooserWidth, height);
  int canvasWidth = std::max(width - ChooserWidth - ScrollBarSize - PropertyPanelWidth, 1);
  int canvasHeight = std::max(height - ScrollBarSize, 1);
  LayoutPropertyPanel(ChooserWidth + canvasWidth + ScrollBarSize, height);
  pl::ResizeGadget(GADGET_Form_Canvas, ChooserWidth, 0, canvasWidth, canvasHeight);
  FormResizeCanvasImage(canvasWidth, canvasHeight);
  FormUpdateScrollBars(true);
  Redraw();
}

void ShowPopup(int menu) { pl::DisplayPopupMenu(menu, WINDOW_Main); }

// A right click: the bar element under the pointer, else the selection decides.
void CanvasPopup(int64_t x, int64_t y) {
  FormWindow* window = ActiveForm();
  if (!window) return;
  ObjectPopupEntry = -1;
  popupTarget = -1;
  if (FormToolbarHeight && window->toolbaraddy <= y && y <= window->toolbaraddy + 16) {
    for (size_t i = 0; i < window->toolbar.size(); ++i)
      if (window->toolbar[i].x1 <= x && x <= window->toolbar[i].x2) popupTarget = int64_t(i);
    return ShowPopup(popupTarget >= 0 ? PopupToolbarItem : PopupToolbar);
  }
  if (FormStatusBarHeight && window->statusbaraddy <= y && y <= window->statusbaraddy + FormStatusBarHeight) {
    for (size_t i = 0; i < window->statusbar.size(); ++i)
      if (window->statusbar[i].x1 <= x && x <= window->statusbar[i].x2) popupTarget = int64_t(i);
    return ShowPopup(popupTarget >= 0 ? PopupStatusField : PopupStatusBar);
  }
  for (size_t i = 0; i < window->menus.size(); ++i) {
    const FormMenu& m = window->menus[i];
    if ((m.x2 | m.y2) != 0 && m.x1 <= x && x <= m.x2 && m.y1 <= y && y <= m.y2) {
      popupTarget = int64_t(i);
      return ShowPopup(PopupMenuEntry);
    }
  }
  if (FormMenuHeight && window->menuaddy <= y && y <= window->menuaddy + FormMenuHeight) return ShowPopup(PopupMenuBar);
  auto selected = std::find_if(window->gadgets.begin(), window->gadgets.end(), [](const FormGadget& g) { return g.selected; });
  if (selected == window->gadgets.end()) return ShowPopup(PopupEmpty);
  ShowPopup(selected->type == FormKindListIcon ? PopupListIcon : FormHasEditableItems(selected->type) ? PopupItemsGadget : PopupGadget);
}

void CanvasEvent(const pl::Event& event) {
  FormWindow* window = ActiveForm();
  if (!window || window->codeview) return;
  switch (event.type) {
    case pl::GadgetLeftButtonDown:
      pl::SetActiveGadget(GADGET_Form_Canvas);
      FormCanvasPress(event.x, event.y, event.modifiers);
      break;
    case pl::GadgetMouseMove: FormCanvasMove(event.x, event.y); break;
    case pl::GadgetLeftButtonUp: FormCanvasRelease(event.x, event.y); break;
    case pl::GadgetRightButtonUp: CanvasPopup(event.x, event.y); break;
    case pl::GadgetKeyDown: FormCanvasKeyDown(event.key, event.modifiers); break;
    // The canvas takes a new size after the layout drew it: drawn again at that size.
    case pl::GadgetResize: FormCanvasDirty = true; break;
    case pl::GadgetMouseWheel:
      if (!pl::IsGadgetHidden(GADGET_Form_ScrollV)) {
        pl::SetGadgetState(GADGET_Form_ScrollV, pl::GetGadgetState(GADGET_Form_ScrollV) - 10 * event.wheel);
        window->scrolly = pl::GetGadgetState(GADGET_Form_ScrollV);
        FormCanvasDirty = true;
      }
      break;
    default: return;
  }
  static const pl::CursorShape shapes[] = {pl::CursorDefault, pl::CursorCross, pl::CursorDefault, pl::CursorHand,
                                           pl::CursorDefault, pl::CursorDefault, pl::CursorDefault, pl::CursorLeftRight,
                                           pl::CursorUpDown, pl::CursorMove, pl::CursorMove};
  pl::SetGadgetAttribute(GADGET_Form_Canvas, pl::CanvasCursor, shapes[std::clamp(FormCanvasCursor, 0, 10)]);
  if (event.type == pl::GadgetLeftButtonUp) ShowCurrentTool();   // drawing a splitter sets the tool back
  Redraw();
}

void ScrollBarEvent(const pl::Event& event) {
  FormWindow* window = ActiveForm();
  if (!window) return;
  if (event.gadget == GADGET_Form_ScrollH) window->scrollx = pl::GetGadgetState(GADGET_Form_ScrollH);
  else window->scrolly = pl::GetGadgetState(GADGET_Form_ScrollV);
  FormCanvasDirty = true;
  Redraw();
}

// The splitter's two gadgets are chosen in the splitter dialog before it is drawn.
void ChooserEvent(const pl::Event&) {
  int item = pl::GetGadgetState(chooser);
  if (item < 0 || pl::GetGadgetItemData(chooser, item) == FormCurrentTool) return;
  FormCurrentTool = int64_t(pl::GetGadgetItemData(chooser, item));
  if (FormCurrentTool == FormKindSplitter) OpenSplitterDialog();
}

// The group "Form" of the preferences: skin measures and fonts, the grid, and
// the #TQ_Any and caption settings of new objects.
void TakeFormPreferences() {
  FormSetCanvasPreferences(Prefs.Form.FormSkin, Prefs.Form.FormSkinVersion, Prefs.Form.Grid != 0, Prefs.Form.GridSize);
  FormPreferences.variable = Prefs.Form.Variable != 0;
  FormPreferences.variableCaption = Prefs.Form.VariableCaption != 0;
}

// After a preferences change: an open design view follows at once. Before the
// first form tab there is nothing to follow; that tab takes the settings.
void ApplyFormPreferences() {
  if (!designerCreated) return;
  TakeFormPreferences();
  FormUpdateScrollBars(false);
  Redraw();
}

void CreateDesigner() {
  if (designerCreated) return;
  designerCreated = true;
  TakeFormPreferences();
  FormCreateCanvasPictures();
  CreatePopups();
  pl::OpenGadgetList(GADGET_SourceContainer);
  pl::ContainerGadget(GADGET_Form, 0, 0, 0, 0);
  chooser = pl::ListViewGadget(-1, 0, 0, ChooserWidth, 100);
  pl::CanvasGadget(GADGET_Form_Canvas, ChooserWidth, 0, 30, 30, pl::CanvasKeyboard);
  pl::ScrollBarGadget(GADGET_Form_ScrollH, ChooserWidth, 30, 50, 20, 0, 600, 600, false);
  pl::ScrollBarGadget(GADGET_Form_ScrollV, ChooserWidth + 30, 0, 20, 50, 0, 400, 400, true);
  CreatePropertyPanel(WINDOW_Main);
  pl::CloseGadgetList();
  pl::CloseGadgetList();
  pl::HideGadget(GADGET_Form, true);
  FormCanvasGadget = GADGET_Form_Canvas;
  FormScrollBarsHook = UpdateScrollBars;
  FillChooser();
  // Choosing the tool scrolled the list while it was still short: Cursor and Button went out of view.
  pl::SetGadgetAttribute(chooser, pl::TreeScrollY, 0);
  pl::BindGadgetEvent(GADGET_Form_Canvas, CanvasEvent);
  pl::BindGadgetEvent(GADGET_Form_ScrollH, ScrollBarEvent, pl::GadgetChange);
  pl::BindGadgetEvent(GADGET_Form_ScrollV, ScrollBarEvent, pl::GadgetChange);
  pl::BindGadgetEvent(chooser, ChooserEvent, pl::GadgetChange);
  FormModifiedHook = [](bool modified) {
    if (ActiveForm()) UpdateSourceModifiedState(modified ? 1 : 0);
  };
  FormPopupHook = ShowPopup;
  FormRequesters.showPopup = ShowPopup;
  // Keys of the group "Form", or "Group/Key" for another group.
  FormCanvasText = [](const std::string& key, const std::string& builtin) {
    size_t slash = key.find('/');
    std::string text = slash == std::string::npos ? FormText(key) : Language(key.substr(0, slash), key.substr(slash + 1));
    return text.empty() || text.starts_with("#####") ? builtin : text;
  };
  FormCanvasMessage = [](const std::string& text) { ShowMessageRequester("Mallowscript", text, 0); };
}

// Design view: the designer container shown and the editor hidden; code view:
// the other way round. Other sources hide the designer.
void ShowActiveSource() {
  if (!designerCreated) return;
  FormWindow* window = ActiveForm();
  FormActiveWindow = window;
  bool design = window && !window->codeview;
  pl::HideGadget(GADGET_Form, !design);
  if (design) {
    ShowSourceEditor(nullptr);
  } else if (window) {   // the tab switch showed no editor for a form tab
    ShowSourceEditor(ActiveSource);
    FocusSourceEditor(*ActiveSource);
  }
  // The tree lists the form shown, never the last one (whose gadgets it points into).
  RefreshFormObjectList(design ? window : nullptr);
  if (design) {
    PropertyGridShowWindow(*window);
    LayoutDesigner();
  } else {
    PropertyGridReset();
  }
}

void FormSourceClosed(void* form) {
  FormWindow* window = static_cast<FormWindow*>(form);
  if (FormActiveWindow == window) PropertyGridReset(), CloseDesignerDialogs(), FormActiveWindow = nullptr;
  FormCloseWindow(*window);
}

bool WriteFormFile(void* form, const std::string& fileName, std::string& error) {
  FormWindow& window = *static_cast<FormWindow*>(form);
  // The code view's edits are taken into the form before the form is written.
  if (window.codeview && ActiveSource && ActiveSource->FormWindow == form) {
    FormParseResult parsed = ParseFormCodeText(window, GetSourceText(*ActiveSource));
    if (!parsed.ok) return error = parsed.error, false;
  }
  return SaveFormFile(window, fileName, ActiveSource ? ActiveSource->IsUtf8 : 1, &error);
}

void RemoveToolbarItem(FormWindow& window, int64_t index, bool all) {
  FormRecordListUndo(true, window, FormUndoList::Toolbar, 0);
  if (all) window.toolbar.clear(), window.toolbarpresent = false;
  else if (index >= 0 && size_t(index) < window.toolbar.size()) window.toolbar.erase(window.toolbar.begin() + index);
  FormRecordListUndo(false, window, FormUndoList::Toolbar, 1);
}

void RemoveStatusField(FormWindow& window, int64_t index, bool all) {
  FormRecordListUndo(true, window, FormUndoList::StatusBar, 0);
  if (all) window.statusbar.clear(), window.statusbarpresent = false;
  else if (index >= 0 && size_t(index) < window.statusbar.size()) window.statusbar.erase(window.statusbar.begin() + index);
  FormRecordListUndo(false, window, FormUndoList::StatusBar, 1);
}

// The designer's own menu items (popups and the main menu's 49 and 50).
void DesignerMenuCommand(int item) {
  FormWindow* window = ActiveForm();
  if (!window) return;
  bool changed = true;
  switch (item) {
    case 49: return FormSwitchView();
    case 50: FormDuplicateGadget(); changed = false; break;
    case 125:
      if (ObjectPopupEntry >= 0) ObjectListCommand(item);
      else FormDeleteSelection(), PropertyGridShowWindow(*window);
      break;
    case 126: ObjectListCommand(item); changed = false; break;
    case 130: FormAlignSelection(FormAlignment::Left); changed = false; break;
    case 131: FormAlignSelection(FormAlignment::Top); changed = false; break;
    case 132: FormAlignSelection(FormAlignment::Width); changed = false; break;
    case 133: FormAlignSelection(FormAlignment::Height); changed = false; break;
    case 124: return FormEditGadgetItems();
    case 134: return FormEditGadgetColumns();
    case 127: case 128: case 129: PropertyGridPopupCommand(item); changed = false; break;
    case 135: case 136: case 137:
      FormAddToolbarItem(FormToolbarAddition(item - 135));
      PropertyGridShowToolbarItem(int64_t(window->toolbar.size()) - 1);
      changed = false;
      break;
    case 138: case 139: RemoveToolbarItem(*window, popupTarget, item == 138); PropertyGridShowWindow(*window); break;
    case 140: case 141: case 142:
      FormAddStatusField(FormStatusAddition(item - 140));
      PropertyGridShowStatusBarField(int64_t(window->statusbar.size()) - 1);
      changed = false;
      break;
    case 143: case 144: RemoveStatusField(*window, popupTarget, item == 143); PropertyGridShowWindow(*window); break;
    case 147:
      FormRecordListUndo(true, *window, FormUndoList::Menu, 0);
      window->menus.clear(), window->menupresent = false;
      FormRecordListUndo(false, *window, FormUndoList::Menu, 1);
      PropertyGridShowWindow(*window);
      break;
    case 148:
      FormRemoveMenuEntry(size_t(std::max<int64_t>(popupTarget, 0)));
      PropertyGridShowWindow(*window);
      changed = false;
      break;
    default: return;
  }
  if (changed) {
    FormRemoveUnusedImages(*window);
    FormSetModified(true);
  }
  FormCanvasDirty = true;
  Redraw();
}

void DesignerEvent(const WindowEvent& event) {
  if (ActiveForm() && !ActiveForm()->codeview) PropertyGridHandleEvents();
  HandleDesignerDialogEvents();
  if (event.Kind == WindowEventKind::Menu) DesignerMenuCommand(event.MenuItem);
  Redraw();
}

}  // namespace

void FormShowCurrentTool() {
  if (designerCreated) ShowCurrentTool();
}

void NewFormTab(const std::string& fileName) {
  CreateDesigner();
  FormWindow& window = FormNewWindow();
  window.file = fileName;
  window.flags = FormConstantValue("#TQ_Window_SystemMenu");
  NewFormSource(fileName, &window);
  FormCanvasDirty = true;
  ShowActiveSource();
}

int LoadFormFile(const std::string& fileName) {
  NewFormTab(fileName);
  FormWindow* window = ActiveForm();
  FormParseResult parsed = ParseFormFile(*window, fileName);
  if (!parsed.ok) {
    ShowMessageRequester("Mallowscript", parsed.error, 0);
    CloseSource(ActiveSource);
    return 0;
  }
  ActiveSource->IsUtf8 = parsed.encoding == 1 ? 1 : ActiveSource->IsUtf8;
  window->modified = false;
  UpdateSourceModifiedState(0);
  AddRecentSourceFile(fileName, false);
  FormCanvasDirty = true;
  ShowActiveSource();
  return 1;
}

void FormUpdateCodeView(bool forRun) {
  FormWindow* window = ActiveForm();
  if (!window) return;
  if (forRun && window->codeview) {
    FormParseResult parsed = ParseFormCodeText(*window, GetSourceText(*ActiveSource));
    if (!parsed.ok) ShowMessageRequester("Mallowscript", parsed.error, 0);
  }
  bool modified = IsSourceModified(ActiveSource);
  SetSourceText(*ActiveSource, GenerateFormCode(*window, true, forRun));
  // The code view mirrors the form: it changes the form's modified state only by edits.
  UpdateSourceModifiedState(modified ? 1 : 0);
}

void FormSwitchView() {
  FormWindow* window = ActiveForm();
  if (!window) return;
  if (!window->codeview) {
    FormUpdateCodeView(false);
    window->codeview = true;
    pl::HideGadget(GADGET_Form, true);
    ShowSourceEditor(ActiveSource);
    FocusSourceEditor(*ActiveSource);
  } else {
    FormParseResult parsed = ParseFormCodeText(*window, GetSourceText(*ActiveSource));
    if (!parsed.ok) {
      ShowMessageRequester("Mallowscript", parsed.error, 0);
      return;   // the code stays in view so that it can be mended
    }
    if (IsSourceModified(ActiveSource)) window->modified = true;
    window->codeview = false;
    for (FormGadget& g : window->gadgets) g.selected = false;
    RefreshFormObjectList(window);
    ShowActiveSource();
  }
  UpdateSourceMenuStates();   // the editor's commands follow the view
  CallService(Dispatch.ResizeMainWindow);
}

void ConnectFormDesigner() {
  Commands.NewFormFile = [] { NewFormTab(""); };
  Commands.IsFormDesignViewActive = [] { return ActiveForm() && !ActiveForm()->codeview; };
  Commands.FormUndo = [] { FormUndo(), PropertyGridRefresh(), Redraw(); };
  Commands.FormRedo = [] { FormRedo(), PropertyGridRefresh(), Redraw(); };
  // While a grid cell is being edited, the Edit menu works on its text.
  Commands.FormDesignerCut = [] {
    if (!FormGridEditCommand(FormEditedGrid(), FormGridCut)) FormCutSelection(), PropertyGridRefresh(), Redraw();
  };
  Commands.FormDesignerCopy = [] {
    if (!FormGridEditCommand(FormEditedGrid(), FormGridCopy)) FormCopySelection();
  };
  Commands.FormDesignerPaste = [] {
    if (!FormGridEditCommand(FormEditedGrid(), FormGridPaste)) FormPasteGadgets(), PropertyGridRefresh(), Redraw();
  };
  Commands.FormDesignerSelectAll = [] {
    if (!FormGridEditCommand(FormEditedGrid(), FormGridSelectAll)) FormSelectAll(), Redraw();
  };
  Commands.FormUpdateCodeView = [] { FormUpdateCodeView(true); };
  Commands.OpenImageManager = OpenImageManager;
  Dispatch.FormDesignerEvent = DesignerEvent;
  ConnectDesignerDialogs();
  // Image manager edits mark the form modified in either view; an open code view is written again.
  FormImagesEdited = [] {
    FormWindow* window = ActiveForm();
    if (!window) return;
    FormSetModified(true);
    if (window->codeview) FormUpdateCodeView(false), PropertyGridReset();
    else PropertyGridRefresh();
    FormCanvasDirty = true;
  };
  Services.LoadFormFile = LoadFormFile;
  Services.WriteFormFile = WriteFormFile;
  Services.ActiveSourceShown = ShowActiveSource;
  Services.FormSourceClosed = FormSourceClosed;
  Services.FormApplySkinMetrics = ApplyFormPreferences;
  editorLayout = Services.LayoutActiveSource;
  Services.LayoutActiveSource = [](int height) {
    tabBarHeight = height;
    if (editorLayout) editorLayout(height);
    if (ActiveForm() && !ActiveForm()->codeview) LayoutDesigner();
  };
}
