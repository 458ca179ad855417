// Jump to the definition of the procedure called under the cursor: in the
// active source, a file of the open project (opened when needed) or another open
// source. A call inside a module, or of a module's public procedure through
// UseModule or "Module::", leads to the module's implementation part.
#include <Scintilla.h>

#include "editor_private.h"
#include "textrules.h"
#include "platform/gui/scintilla.h"
#include "sources/sources.h"

namespace {

const std::string ImplementationKey = "IMPL::";

// A scan to look in, and how to make its source the active one.
struct SearchPlace {
  SourceScanData* Scan;
  std::string FileName;     // a project file to open, or ""
  SourceFile* Source;       // an open source to activate, or null (the active one)
};

std::vector<SearchPlace> PlacesToSearch(EditorRecord& editor, const ScanWorkspace& workspace) {
  std::vector<SearchPlace> places;
  if (&editor.Source != ProjectSource) places.push_back({&editor.ScanData, "", nullptr});
  const ScanSource* active = workspace.ActiveSource;
  if (workspace.ProjectItems && active && active->InProject)
    for (ProjectFileScan* file : workspace.ProjectFiles) {
      SourceScanData* scan = file->Source ? (file->Source == active ? nullptr : file->Source->ScanData) : file->ScanData;
      if (scan && scan->IndexValid) places.push_back({scan, file->FileName, nullptr});
    }
  if (workspace.AllFileItems)
    for (const auto& source : SourceList) {
      ScanSource* scan = ScanSourceOf(*source);
      if (!scan || scan == active || source.get() == ProjectSource || !scan->ScanData->IndexValid ||
          (workspace.ProjectItems && scan->InProject))
        continue;
      places.push_back({scan->ScanData, "", source.get()});
    }
  return places;
}

void ShowDefinition(EditorRecord& editor, int headerLine) {
  GotoEditorLine(editor, headerLine + 1, -5);
  pl::sci::EnsureVisible(editor.Gadget, headerLine + 1);
}

}  // namespace

bool JumpToProcedureDefinition(EditorRecord& editor) {
  if (!editor.Source.IsCode) return false;
  UpdateCursorStatus(editor);
  BuildModuleNameIndex(editor.ScanData, &editor.Scan);
  int line = editor.Source.CurrentLine - 1;
  ScanItem* call = FindItemAtColumn(editor.ScanData, line, editor.Source.CursorColumn - 1);
  if (!call || call->Kind != ItemCall) return false;
  std::string name = call->Name;
  std::vector<std::string> candidates, keys;
  if (!call->ModulePrefix().empty()) {
    candidates.push_back(call->ModulePrefix());
  } else {
    int moduleLine = line;
    ScanItem* module = call;
    bool inside = FindEnclosingModule(editor.ScanData, moduleLine, module, candidates);
    keys.push_back(inside ? ImplementationKey + module->Name : "");
  }
  ScanWorkspace workspace = EditorScanWorkspace();
  std::vector<SearchPlace> places = PlacesToSearch(editor, workspace);
  for (const std::string& module : candidates)
    for (const SearchPlace& place : places)
      if (FindModuleItem(*place.Scan, name, SlotDeclare, module)) {
        keys.push_back(ImplementationKey + module);
        break;
      }
  for (const std::string& key : keys)
    for (const SearchPlace& place : places) {
      IndexedItem header = FindModuleItem(*place.Scan, name, SlotProcedure, key);
      if (!header) continue;
      int headerLine = header.Line;
      if (place.Scan == &editor.ScanData) {
        if (headerLine + 1 == editor.Source.CurrentLine) return false;
        ShowDefinition(editor, headerLine);
        return true;
      }
      if (!place.FileName.empty()) {
        if (!EditorEvents.OpenSource || !EditorEvents.OpenSource(place.FileName) || !ShownEditor()) return false;
      } else if (EditorEvents.ActivateSource) {
        EditorEvents.ActivateSource(*place.Source);
      }
      if (EditorRecord* shown = ShownEditor()) ShowDefinition(*shown, headerLine);
      return true;
    }
  return false;
}

// A double click: on an include keyword it opens the file; with Ctrl held it
// jumps to the definition of the call under the cursor.
void OnEditorDoubleClick(EditorRecord& editor, int modifiers) {
  ForgetPendingEndKeyword();
  UpdateCaretPosition(editor);
  std::string line = editor.Text.LineBytes(editor.Source.CurrentLine - 1);
  std::string word = ExtractWordAt(line, editor.Source.CursorColumn - 1);
  for (char& c : word) c = char(LowerAscii((unsigned char)c));
  if (word == "includefile" || word == "xincludefile" || word == "includebinary") {
    if (EditorEvents.OpenIncludeFileAtCursor) EditorEvents.OpenIncludeFileAtCursor();
  }
  else if (modifiers & SCMOD_CTRL) JumpToProcedureDefinition(editor);
}
