// The open sources' link to their editors: the one file of the sources that reaches
// the editor subsystem (ide/editor/editor.h).
#include "sources_private.h"

#include "opensources.h"

#include "editor/editor.h"
#include "platform/gui/scintilla.h"
#include "shell/shell.h"

namespace source_editor {

void Connect() {
  EditorEvents.ModifiedChanged = [](SourceFile& source) { ShowModifiedState(source); };
  EditorEvents.OpenSource = [](const std::string& fileName) { return OpenSourceFile(fileName, true) != 0; };
  EditorEvents.ActivateSource = [](SourceFile& source) { ChangeActiveSource(&source); };
  EditorEvents.OpenIncludeFileAtCursor = OpenIncludeFileAtCursor;
}

int Create(SourceFile& source) { return CreateSourceEditor(source); }

void Free(SourceFile& source) {
  if (ShownSource() == &source) ShowSourceEditor(nullptr);
  FreeSourceEditor(source);
}

std::string Text(const SourceFile& source) { return source.Editor > 0 ? GetSourceText(source) : ""; }

void Load(SourceFile& source, std::string_view text) { SetSourceText(source, text); }

void ApplyCodePage(SourceFile& source) { ApplySourceEncoding(source); }

bool IsModified(const SourceFile& source) { return source.Editor > 0 && IsSourceTextModified(source); }

void SetSavePoint(SourceFile& source) {
  if (source.Editor > 0) SetSourceSavePoint(source);
}

EditorFacts Facts(const SourceFile& source) { return ReadSourceEditorFacts(source); }

void RestoreView(SourceFile& source, const SettingsValues& values, bool isReload) {
  if (Prefs.Folding.EnableFolding && !values.SettingsFolding.empty()) RestoreFoldingState(source, values.SettingsFolding);
  if ((isReload || Prefs.Global.MemorizeMarkers) && !values.SettingsMarkers.empty())
    RestoreLineMarkers(source, values.SettingsMarkers);
  if (!isReload && !Prefs.Global.MemorizeCursor) {
    GotoSourcePosition(source, 1, 1);
    return;
  }
  int cursor = std::max(values.SettingsCursorPosition, values.SettingsFirstLine);
  int column = isReload && values.SettingsCursorColumn > 1 ? values.SettingsCursorColumn : 1;
  GotoSourcePosition(source, cursor + 1, column);
  if (cursor > 0) pl::sci::SetFirstVisibleLine(source.Editor, values.SettingsFirstLine);
}

void MoveCaretToEnd(SourceFile& source) {
  intptr_t end = pl::sci::GetLength(source.Editor);
  pl::sci::SetSelection(source.Editor, end, end);
  UpdateSourceCursorStatus(source);
}

void Show(SourceFile* source) {
  ShowSourceEditor(source);
  if (source) FocusSourceEditor(*source);
}

void Focus(SourceFile& source) {
  if (source.Editor > 0) FocusSourceEditor(source);
}

void SourceTypeChanged(SourceFile& source) { RefreshEditorForSourceType(source); }

}  // namespace source_editor
