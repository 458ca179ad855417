// The templates tool: a tree of code snippets in directories, kept in the
// templates file; a double click or the popup inserts the selected template at
// the caret, lined up with it. Code and comment are edited in the template window.
#include "commands.h"
#include "dialoglayout.h"
#include "dialogwindows.h"
#include "editor/editor.h"
#include "mainmenu.h"
#include "paneltools_private.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/menus.h"
#include "platform/gui/requesters.h"
#include "platform/gui/scintilla.h"
#include "platform/gui/windows.h"
#include "platform/system/files.h"
#include "preferences.h"
#include "scanner/sourcetext.h"
#include "shell.h"
#include "sources/sources.h"
#include "tools/data/paneldata.h"

namespace {

constexpr int TemplatesPopupMenu = 5;
constexpr int TemplateImage = 58, DirectoryImage = 59;
constexpr int Buttons[] = {GADGET_Template_Add,       GADGET_Template_Edit, GADGET_Template_Remove, GADGET_Template_AddDir,
                           GADGET_Template_RemoveDir, GADGET_Template_Up,   GADGET_Template_Down};
constexpr int ButtonImages[] = {53, 54, 55, 56, 57, 60, 61};
constexpr const char* ButtonTips[] = {"New", "Edit", "Delete", "NewDir", "DeleteDir", "Up", "Down"};

struct TemplatesSettings {
  DialogWindowPosition Window{100, 200, 500, 400, 0};
  int32_t Splitter = 80, Selection = -1, FirstVisible = 0, AskDelete = 1;
};
TemplatesSettings Kept;
std::vector<CodeTemplate> Templates;   // in tree order; tree item n is entry n
DialogWindow* EditWindow = nullptr;    // the template window while open
int EditedEntry = -1;                  // the entry it edits
int DragIndex = -1;                    // the entry being dragged in the tree
PanelTool* ShownTool = nullptr;        // the tool while its gadgets exist
// The templates file holds something else than templates: it is not written over
// until the user changes the templates.
bool IsFileUnreadable = false;

int Selected() {
  int item = pl::IsGadget(GADGET_Template_Tree) ? pl::GetGadgetState(GADGET_Template_Tree) : -1;
  return item >= 0 && size_t(item) < Templates.size() ? item : -1;
}

void ReportSaveError(const std::string& error) {
  ShowMessageRequester("Mallowscript", LanguagePattern("Templates", "SaveError", "%filename%", TemplatesFileName) + "\n" + error, 0);
}

void SaveTemplates() {
  IsFileUnreadable = false;
  if (std::string error = SaveTemplatesFile(TemplatesFileName, Templates); !error.empty()) ReportSaveError(error);
}

void LoadTemplatesFile() {
  std::optional<std::string> text = pl::ReadFileBytes(TemplatesFileName);
  IsFileUnreadable = text && !text->empty() && !ReadTemplatesText(*text, Templates);
  if (IsFileUnreadable)
    ShowMessageRequester("Mallowscript", LanguagePattern("Templates", "ReadError", "%filename%", TemplatesFileName), 0);
}

void RememberTreeState() {
  if (!pl::IsGadget(GADGET_Template_Tree)) return;
  Kept.Selection = pl::GetGadgetState(GADGET_Template_Tree);
  // A tree not on screen shows no row: the last known one stays.
  if (int first = pl::GetGadgetAttribute(GADGET_Template_Tree, pl::ItemFirstVisible); first >= 0) Kept.FirstVisible = first;
  for (size_t i = 0; i < Templates.size() && int(i) < pl::CountGadgetItems(GADGET_Template_Tree); i++)
    if (Templates[i].IsDirectory) Templates[i].Expanded = (pl::GetGadgetItemState(GADGET_Template_Tree, int(i)) & pl::ItemExpanded) != 0;
}

void UpdateButtons() {
  bool editing = EditWindow != nullptr;
  for (int gadget : Buttons) pl::DisableGadget(gadget, editing);
  pl::DisableGadget(GADGET_Template_Tree, editing);
  if (editing) return;
  int item = Selected();
  bool isTemplate = item >= 0 && !Templates[size_t(item)].IsDirectory, isDirectory = item >= 0 && !isTemplate;
  bool canUp = PreviousTemplateSibling(Templates, item) >= 0, canDown = NextTemplateSibling(Templates, item) >= 0;
  for (auto [gadget, menuItem, enabled] : std::initializer_list<std::tuple<int, int, bool>>{
           {GADGET_Template_Edit, 773, isTemplate}, {GADGET_Template_Remove, 774, isTemplate},
           {GADGET_Template_RemoveDir, 776, isDirectory}, {GADGET_Template_Up, 778, canUp},
           {GADGET_Template_Down, 779, canDown}, {-1, 771, isTemplate}, {-1, 777, item >= 0}}) {
    if (gadget != -1) pl::DisableGadget(gadget, !enabled);
    if (pl::IsMenu(TemplatesPopupMenu)) pl::DisableMenuItem(TemplatesPopupMenu, menuItem, !enabled);
  }
  pl::SetGadgetText(GADGET_Template_Comment, isTemplate ? UnescapeTemplateText(Templates[size_t(item)].Comment, "\n") : "");
}

void FillTree() {
  pl::ClearGadgetItems(GADGET_Template_Tree);
  int depth = 0;
  for (const CodeTemplate& entry : Templates) {
    depth = std::min(depth, entry.Level);
    pl::AddGadgetItem(GADGET_Template_Tree, -1, entry.Name, entry.IsDirectory ? DirectoryImage : TemplateImage, depth);
    if (entry.IsDirectory) depth++;
  }
  if (Kept.Selection >= 0 && size_t(Kept.Selection) < Templates.size()) pl::SetGadgetState(GADGET_Template_Tree, Kept.Selection);
  for (size_t i = 0; i < Templates.size(); i++)
    if (Templates[i].IsDirectory && Templates[i].Expanded) pl::SetGadgetItemState(GADGET_Template_Tree, int(i), pl::ItemExpanded);
  if (Kept.FirstVisible >= 0 && size_t(Kept.FirstVisible) < Templates.size())
    pl::SetGadgetAttribute(GADGET_Template_Tree, pl::ItemFirstVisible, Kept.FirstVisible);
  UpdateButtons();
}

void CreatePopup() {
  if (pl::IsMenu(TemplatesPopupMenu)) pl::FreeMenu(TemplatesPopupMenu);
  pl::CreatePopupMenu(TemplatesPopupMenu, Prefs.Global.EnableMenuIcons != 0);
  auto item = [](int number, const char* key) { pl::MenuItem(number, Language("Templates", key)); };
  item(771, "MenuUse");
  pl::MenuBar();
  item(772, "MenuNew"), item(773, "MenuEdit"), item(774, "MenuDelete");
  pl::MenuBar();
  item(775, "MenuNewDir"), item(776, "MenuDeleteDir");
  pl::MenuBar();
  item(777, "MenuRename");
  pl::MenuBar();
  item(778, "MenuUp"), item(779, "MenuDown");
}

void SetupEditor(int gadget, bool wrap) {
  pl::sci::SetCodePageUtf8(gadget);
  pl::sci::UsePopup(gadget, true);
  pl::sci::SetMarginWidth(gadget, 0, 0);
  pl::sci::SetMarginWidth(gadget, 1, 0);
  pl::sci::StyleSetFont(gadget, 32, Prefs.Editor.EditorFontName, Prefs.Editor.EditorFontSize);
  pl::sci::StyleClearAll(gadget);
  if (wrap) pl::sci::SetWrapMode(gadget, 1);
}

void OpenEditWindow(int entry) {
  if (EditWindow || entry < 0 || size_t(entry) >= Templates.size()) return;
  if (!(EditWindow = OpenDialogWindow("template", WINDOW_Main, &Kept.Window))) return;
  EditedEntry = entry;
  EnsureWindowOnScreen(WINDOW_Template);
  SetupEditor(GADGET_Template_Editor, false);
  SetupEditor(GADGET_Template_SetComment, true);
  pl::sci::SetText(GADGET_Template_Editor, UnescapeTemplateText(Templates[size_t(entry)].Code, "\n"));
  pl::sci::SetText(GADGET_Template_SetComment, UnescapeTemplateText(Templates[size_t(entry)].Comment, "\n"));
  UpdateButtons();
  pl::HideWindow(WINDOW_Template, false);
  pl::SetActiveGadget(GADGET_Template_Editor);
}

void CloseEditWindow() {
  if (!EditWindow) return;
  EditWindow->DialogWindowClose(Prefs.Global.MemorizeWindow ? &Kept.Window : nullptr);
  EditWindow = nullptr;
  EditedEntry = -1;
  if (!pl::IsGadget(GADGET_Template_Tree)) return;
  UpdateButtons();
  if (ShownTool && IsInOwnWindow(*ShownTool)) pl::SetActiveWindow(int(ShownTool->ToolWindow));
  pl::SetActiveGadget(GADGET_Template_Tree);
}

int64_t EditWindowEvents(const WindowEvent& event) {
  if (!EditWindow) return 0;
  if (event.Kind == WindowEventKind::CloseWindow) CloseEditWindow();
  else if (event.Kind == WindowEventKind::SizeWindow) EditWindow->DialogWindowOnResize();
  else if ((event.Kind == WindowEventKind::Gadget && event.Gadget == GADGET_Template_Cancel) ||
           (event.Kind == WindowEventKind::Menu && event.MenuItem == GADGET_Template_Cancel))  // Escape
    CloseEditWindow();
  else if (event.Kind == WindowEventKind::Gadget && event.Gadget == GADGET_Template_Save && size_t(EditedEntry) < Templates.size()) {
    CodeTemplate& entry = Templates[size_t(EditedEntry)];
    entry.Code = EscapeTemplateText(pl::sci::GetText(GADGET_Template_Editor));
    entry.Comment = EscapeTemplateText(pl::sci::GetText(GADGET_Template_SetComment));
    CloseEditWindow();
    SaveTemplates();
  }
  return 0;
}

std::optional<std::string> AskName(bool isDirectory, const std::string& current, bool withColon) {
  std::string prompt = Language("Templates", isDirectory ? "EnterDirName" : "EnterName") + (withColon ? ":" : "");
  return pl::InputRequester(Language("Templates", "Title"), prompt, current);
}

void NewEntry(bool isDirectory) {
  std::optional<std::string> name = AskName(isDirectory, "", true);
  if (!name || name->empty()) return;
  RememberTreeState();
  int index = 0, level = 0;
  NewTemplatePlace(Templates, Selected(), index, level);
  Templates.insert(Templates.begin() + index, CodeTemplate{*name, isDirectory ? 1 : 0, level, 0, "", ""});
  Kept.Selection = index;
  FillTree();
  if (!isDirectory) OpenEditWindow(index);
  else SaveTemplates();
}

void RemoveEntry(bool directory) {
  int item = Selected();
  if (item < 0 || Templates[size_t(item)].IsDirectory != (directory ? 1 : 0)) return;
  size_t end = TemplateSubtreeEnd(Templates, size_t(item));
  if (!directory && Kept.AskDelete && ShowMessageRequester("Mallowscript", Language("Templates", "DeleteQuestion"), 1) != 6) return;
  if (directory && end > size_t(item) + 1 &&
      ShowMessageRequester("Mallowscript", Language("Templates", "DeleteNonEmpty"), 1) != 6)
    return;
  RememberTreeState();
  Templates.erase(Templates.begin() + item, Templates.begin() + long(directory ? end : size_t(item) + 1));
  Kept.Selection = std::min(item, int(Templates.size()) - 1);
  FillTree();
  SaveTemplates();
}

void MoveSelected(bool down) {
  int item = Selected();
  int sibling = down ? NextTemplateSibling(Templates, item) : PreviousTemplateSibling(Templates, item);
  if (sibling < 0) return;
  RememberTreeState();
  Kept.Selection = MoveTemplateElement(Templates, item, sibling, down ? 2 : 1);
  FillTree();
  SaveTemplates();
}

void InsertSelected() {
  int item = Selected();
  SourceFile* source = ActiveEditableSource();
  if (item < 0 || Templates[size_t(item)].IsDirectory || !source) return;
  int editor = int(source->Editor);
  intptr_t caret = pl::sci::GetSelectionStart(editor), lineStart = pl::sci::PositionFromLine(editor, pl::sci::LineFromPosition(editor, caret));
  std::string before = DecodeSourceBytes(pl::sci::GetTextRange(editor, lineStart, caret), source->IsUtf8 != 0);
  InsertIntoActiveSource(IndentedTemplateCode(Templates[size_t(item)].Code, before));
  FocusActiveEditor();
}

void Events(PanelTool& tool, int gadget) {
  if (IsFocusChangeEvent()) return;
  switch (gadget) {
    case GADGET_Template_Add: NewEntry(false); break;
    case GADGET_Template_AddDir: NewEntry(true); break;
    case GADGET_Template_Edit:
      if (int item = Selected(); item >= 0 && !Templates[size_t(item)].IsDirectory) OpenEditWindow(item);
      break;
    case GADGET_Template_Remove: RemoveEntry(false); break;
    case GADGET_Template_RemoveDir: RemoveEntry(true); break;
    case GADGET_Template_Rename:
      if (int item = Selected(); item >= 0) {
        std::optional<std::string> name = AskName(Templates[size_t(item)].IsDirectory != 0, Templates[size_t(item)].Name, false);
        if (name && !name->empty()) {
          Templates[size_t(item)].Name = *name;
          pl::SetGadgetItemText(GADGET_Template_Tree, item, *name);
          SaveTemplates();
        }
      }
      break;
    case GADGET_Template_Use: InsertSelected(); break;
    case GADGET_Template_Up: MoveSelected(false); break;
    case GADGET_Template_Down: MoveSelected(true); break;
    case GADGET_Template_Tree:
      if (PanelToolEventType == pl::GadgetDragStart && Selected() >= 0) {
        DragIndex = Selected();
        pl::DragPrivate(GADGET_Template_Tree, 1);
      } else if (PanelToolEventType == pl::GadgetLeftDoubleClick) {
        InsertSelected();
      } else if (PanelToolEventType == pl::GadgetRightClick) {
        UpdateButtons();
        pl::DisplayPopupMenu(TemplatesPopupMenu, IsInOwnWindow(tool) ? int(tool.ToolWindow) : WINDOW_Main);
      } else {
        UpdateButtons();
      }
      break;
  }
}

void Create(PanelTool& tool) {
  for (size_t i = 0; i < std::size(Buttons); i++) ToolImageButton(Buttons[i], ButtonImages[i], Language("Templates", ButtonTips[i]));
  pl::TreeGadget(GADGET_Template_Tree, 0, 0, 10, 10);
  pl::EditorGadget(GADGET_Template_Comment, 0, 0, 10, 10, pl::EditorReadOnly | pl::EditorWordWrap);
  CreatePopup();
  FillTree();
  ApplyToolsPanelStyle(tool, GADGET_Template_Tree);
  pl::EnablePrivateDrop(GADGET_Template_Tree, 1);
  ShownTool = &tool;
}

void Destroy(PanelTool&) {
  RememberTreeState();
  ShownTool = nullptr;
}

void Resize(PanelTool& tool, int width, int height) {
  int w = 0, h = 0;
  pl::GadgetRequiredSize(GADGET_Template_Add, w, h);
  int buttonCount = int(std::size(Buttons));
  for (int i = 0; i < buttonCount; i++) pl::ResizeGadget(Buttons[i], 5 + i * (w + 8), 5, w, h);
  FitToolWindow(tool, buttonCount * (w + 8) + 2, 0);  // the whole button row, 5 pixels either side
  if (IsInOwnWindow(tool)) {
    pl::ResizeGadget(GADGET_Template_Tree, 5, h + 10, width - 10, height - h - 80);
    pl::ResizeGadget(GADGET_Template_Comment, 5, height - 65, width - 10, 60);
  } else {
    pl::ResizeGadget(GADGET_Template_Tree, 0, h + 10, width, height - h - 80);
    pl::ResizeGadget(GADGET_Template_Comment, 0, height - 65, width, 65);
  }
}

void PreferenceLoad(PanelTool&, const pl::PreferenceReader& file) {
  pl::PreferenceReader reader = ToolGroup(file, "Templates");
  TemplatesSettings d;
  Kept.Window = {reader.ReadInteger("WindowX", d.Window.X), reader.ReadInteger("WindowY", d.Window.Y),
                     reader.ReadInteger("WindowWidth", d.Window.Width), reader.ReadInteger("WindowHeight", d.Window.Height), 0};
  Kept.Splitter = reader.ReadInteger("Splitter", d.Splitter);
  Kept.Selection = reader.ReadInteger("Selection", d.Selection);
  Kept.FirstVisible = reader.ReadInteger("FirstVisible", d.FirstVisible);
  Kept.AskDelete = reader.ReadInteger("AskDelete", d.AskDelete);
  LoadTemplatesFile();
}

void PreferenceSave(PanelTool&, pl::PreferenceWriter& writer) {
  RememberTreeState();
  writer.WriteComment("");
  writer.WriteGroup("Templates");
  for (auto [key, value] : std::initializer_list<std::pair<const char*, int32_t>>{
           {"WindowX", Kept.Window.X}, {"WindowY", Kept.Window.Y}, {"WindowWidth", Kept.Window.Width},
           {"WindowHeight", Kept.Window.Height}, {"Splitter", Kept.Splitter}, {"Selection", Kept.Selection},
           {"FirstVisible", Kept.FirstVisible}, {"AskDelete", Kept.AskDelete}})
    writer.WriteInteger(key, value);
  if (!IsFileUnreadable) SaveTemplates();
}

}  // namespace

void DropOnTemplatesTree(int targetItem, int dropPrivateType) {
  if (dropPrivateType != 1 || !IsTemplateDropAllowed(Templates, DragIndex, targetItem)) return;
  RememberTreeState();
  int target = targetItem < 0 || size_t(targetItem) >= Templates.size() ? int(Templates.size()) - 1 : targetItem;
  Kept.Selection = MoveTemplateElement(Templates, DragIndex, target, 3);
  FillTree();
  SaveTemplates();
}

namespace {

// One check box: ask before a template is deleted.
ToolPreferencePage TemplatesPage() {
  constexpr int AskBox = GADGET_Preferences_TemplatesAskDelete;
  ToolPreferencePage page;
  page.Settings = [] { return std::vector<int32_t>{Kept.AskDelete}; };
  page.TakeSettings = [](const std::vector<int32_t>& v) { Kept.AskDelete = v[0]; };
  page.Make = [](PanelTool& tool, const std::vector<int32_t>& v) {
    pl::CheckBoxGadget(AskBox, 0, 0, 0, 0, Language("Templates", "DeletePreference"));
    int w = WidestGadget({AskBox}), h = GadgetNaturalHeight(AskBox);
    pl::ResizeGadget(AskBox, 10, 10, w, h);
    pl::SetGadgetState(AskBox, v[0]);
    tool.PreferencePageWidth = std::max(320, w + 20), tool.PreferencePageHeight = std::max(80, h + 20);
  };
  page.Read = [] { return std::vector<int32_t>{pl::GetGadgetState(AskBox)}; };
  return page;
}

}  // namespace

void RegisterTemplatesTool() {
  PanelTool* tool = FindPanelTool("Templates");
  if (!tool) return;
  InstallPreferencePage(*tool, TemplatesPage());
  tool->Methods.Create = Create;
  tool->Methods.Destroy = Destroy;
  tool->Methods.Resize = Resize;
  tool->Methods.Events = Events;
  tool->Methods.PreferenceLoad = PreferenceLoad;
  tool->Methods.PreferenceSave = PreferenceSave;
  SetWindowHandler(WINDOW_Template, EditWindowEvents);
  Commands.TemplatesToolEvent = [](int gadget) {
    if (ShownTool) Events(*ShownTool, gadget);
  };
}
