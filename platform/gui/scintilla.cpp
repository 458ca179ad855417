// The one file that talks to Scintilla: the gadget, its notification trampoline,
// and one small function per message. Debug builds check SCI_GETSTATUS after
// every message and name the caller.
#include "gui_private.h"

#include "platform/gui/scintilla.h"

#include <ScintillaWidget.h>

#include <cstdio>

namespace pl::gui {

namespace {

// Hosts the editor widget as a gadget and turns typed calls into Scintilla messages.
// ScintillaGadget creates the widget and hands a ScintillaExtra with the callbacks to the gadget
// record, where the GTK handlers find it again through the widget. In the other direction, the
// functions in pl::sci take a gadget number and pass through Send, which looks the widget up on
// each call. A gadget must therefore be registered before any message can reach it. Text crosses
// as raw pointers that have to stay valid only for the duration of the synchronous call.
struct ScintillaExtra : GadgetExtra {
  ScintillaCallback callback;
  ScintillaPressHandler pressHandler;
  bool isPressConnected = false;
};

// The press in the component's own coordinates, whichever of its windows got it.
gboolean OnPress(GtkWidget* widget, GdkEventButton* event, gpointer) {
  GadgetRecord* gadget = GadgetOfWidget(widget);
  auto* extra = gadget ? gadget->As<ScintillaExtra>() : nullptr;
  // GTK delivers double and triple clicks through the same signal with other event types, so only
  // the plain press gets through to the handler.
  if (!extra || !extra->pressHandler || event->type != GDK_BUTTON_PRESS) return FALSE;
  int originX = 0, originY = 0;
  // The event's own x and y are relative to the GDK window that was hit, which may be a child
  // window. Root coordinates minus the widget's origin give the same answer for all of them.
  gdk_window_get_origin(gtk_widget_get_window(widget), &originX, &originY);
  // A widget without its own window reports its parent's, so its offset inside that window must be
  // added. With a parent origin of 500, an allocation x of 30 and a press at root x 540, the
  // handler gets 10.
  if (!gtk_widget_get_has_window(widget)) {
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    originX += allocation.x, originY += allocation.y;
  }
  // Starts as false so that a handler that throws before returning does not count as having taken
  // the press.
  bool isTaken = false;
  int x = int(event->x_root) - originX, y = int(event->y_root) - originY;
  Guarded([&] { isTaken = extra->pressHandler(gadget->number, int(event->button), x, y); });
  // TRUE ends the signal emission, so Scintilla's own press handling does not run.
  return isTaken;
}

// Runs inside the message or event that caused the notification, so the notification and the text
// it points to are valid only until the callback returns. A callback that edits the text can cause
// further notifications before it returns.
void OnNotify(GtkWidget* widget, gint, SCNotification* notification, gpointer) {
  GadgetRecord* gadget = GadgetOfWidget(widget);
  if (!gadget || !notification) return;
  auto* extra = gadget->As<ScintillaExtra>();
  if (extra && extra->callback) Guarded([&] { extra->callback(gadget->number, *notification); });
}

// The kind is checked before the cast, so the number of another sort of gadget yields nullptr just
// as an unknown number does.
ScintillaObject* EditorOf(int gadget) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  return record && record->kind == GadgetKind::Scintilla ? SCINTILLA(record->inner) : nullptr;
}

// Adapter for the operations table. It hides the function of the same name in pl::sci, hence the
// qualified call, which goes back through the gadget number.
bool SetText(GadgetRecord& gadget, const std::string& text) {
  sci::SetText(gadget.number, text);
  return true;
}

bool GetText(GadgetRecord& gadget, std::string& text) {
  text = sci::GetText(gadget.number);
  return true;
}

}  // namespace

// Only the text operations are supplied; the null entries mark what this kind does not implement.
const KindOperations ScintillaOperations{SetText, GetText, nullptr, nullptr, nullptr, nullptr};

}  // namespace pl::gui

namespace pl {

using namespace gui;

int ScintillaGadget(int number, int x, int y, int w, int h, ScintillaCallback callback) {
  // GTK has to be initialised before scintilla_new creates a widget.
  if (!InitGui()) return -1;
  GtkWidget* editor = scintilla_new();
  auto extra = std::make_unique<ScintillaExtra>();
  extra->callback = std::move(callback);
  // Both callbacks get their state from the gadget record, not from the user data pointer, which
  // is why that is null.
  g_signal_connect(editor, SCINTILLA_NOTIFY, G_CALLBACK(OnNotify), nullptr);
  int result = AddGadget(GadgetKind::Scintilla, number, editor, nullptr, x, y, w, h, 0, std::move(extra));
  // Send finds the editor by its registered number, so this must follow AddGadget and use the
  // number it returned. From here on, positions are byte offsets into UTF-8 text.
  if (result != -1) sci::SetCodePageUtf8(result);
  return result;
}

void SetScintillaPressHandler(int gadget, ScintillaPressHandler handler) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  auto* extra = record && record->kind == GadgetKind::Scintilla ? record->As<ScintillaExtra>() : nullptr;
  if (!extra) return;
  // The signal is connected once, on first use. Later calls only swap the function; a second
  // connection would run the handler twice for each press that it declines.
  if (!extra->isPressConnected) {
    gtk_widget_add_events(record->inner, GDK_BUTTON_PRESS_MASK);
    g_signal_connect(record->inner, "button-press-event", G_CALLBACK(OnPress), nullptr);
    extra->isPressConnected = true;
  }
  // An empty handler leaves the signal connected, and OnPress then returns FALSE and lets the
  // press through.
  extra->pressHandler = std::move(handler);
}

}  // namespace pl

namespace pl::sci {

namespace {

// For messages that read up to a NUL, so text with an embedded NUL ends there. The default caller
// is evaluated where SendString is called, and passing it on keeps Send from recording the line
// below instead.
intptr_t SendString(int gadget, unsigned message, uintptr_t wParam, const std::string& text,
                    std::source_location caller = std::source_location::current()) {
  return Send(gadget, message, wParam, reinterpret_cast<intptr_t>(text.c_str()), caller);
}

// Messages that fill a buffer: asked for the length first, then for the text.
std::string ReceiveString(int gadget, unsigned message, uintptr_t wParam, intptr_t length) {
  if (length <= 0) return "";
  std::string text(size_t(length) + 1, '\0');
  Send(gadget, message, wParam, reinterpret_cast<intptr_t>(text.data()));
  text.resize(size_t(length));
  return text;
}

// Swaps the red and blue bytes, because Scintilla stores colours as 0xBBGGRR: 0x336699 becomes
// 0x996633. Applying it twice restores the colour, so it serves for both setting and reading. Bits
// above the low 24 are dropped.
int Bgr(int color) { return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF); }

}  // namespace

// An unknown gadget gives 0, so the getters built on this return 0, false or an empty string for
// it. A 0 alone does not prove that the gadget exists.
intptr_t Send(int gadget, unsigned message, uintptr_t wParam, intptr_t lParam, std::source_location caller) {
  ScintillaObject* editor = gui::EditorOf(gadget);
  if (!editor) return 0;
  intptr_t result = scintilla_send_message(editor, message, wParam, lParam);
#ifndef NDEBUG
  // Asks the widget directly, since going through Send would check the status of the status query.
  // The result was saved first and is not affected.
  if (intptr_t status = scintilla_send_message(editor, SCI_GETSTATUS, 0, 0); status != SC_STATUS_OK) {
    std::fprintf(stderr, "Scintilla status %ld after message %u (%s line %u)\n", long(status), message,
                 caller.file_name(), unsigned(caller.line()));
    // Scintilla keeps the status until it is reset; without this, one error would be reported
    // again after each later message.
    scintilla_send_message(editor, SCI_SETSTATUS, SC_STATUS_OK, 0);
  }
#else
  (void)caller;
#endif
  return result;
}

void SetText(int gadget, const std::string& text) { SendString(gadget, SCI_SETTEXT, 0, text); }
// The count passed is one more than the document length to allow for the terminator: a document of
// 5 bytes asks for 6.
std::string GetText(int gadget) { return ReceiveString(gadget, SCI_GETTEXT, size_t(GetLength(gadget)) + 1, GetLength(gadget)); }
intptr_t GetLength(int gadget) { return Send(gadget, SCI_GETLENGTH); }

std::string GetTextRange(int gadget, intptr_t start, intptr_t end) {
  // The end is clamped to the document. With 10 bytes, start 7 and end 20 give 3 bytes. A reversed
  // range gives 0, and so does an end of -1 with a valid start, so -1 does not mean the document's
  // end here.
  intptr_t length = std::max<intptr_t>(0, std::min(end, GetLength(gadget)) - start);
  // A negative start has to be refused separately: -2 to 5 would otherwise count as 7 bytes.
  if (start < 0 || length == 0) return "";
  // SCI_GETTEXTRANGE writes a NUL after the text, so the buffer needs one extra byte, which is
  // removed again below.
  std::string text(size_t(length) + 1, '\0');
  Sci_TextRange range{{Sci_PositionCR(start), Sci_PositionCR(start + length)}, text.data()};
  Send(gadget, SCI_GETTEXTRANGE, 0, reinterpret_cast<intptr_t>(&range));
  text.resize(size_t(length));
  return text;
}

// The length is passed along, so embedded NULs are kept. Neither the selection nor the scroll
// position follows the new text.
void AppendText(int gadget, const std::string& text) {
  Send(gadget, SCI_APPENDTEXT, text.size(), reinterpret_cast<intptr_t>(text.data()));
}

// A position of -1 inserts at the caret.
void InsertText(int gadget, intptr_t position, const std::string& text) { SendString(gadget, SCI_INSERTTEXT, uintptr_t(position), text); }
// Takes a length, unlike GetTextRange, which takes an end position.
void DeleteRange(int gadget, intptr_t start, intptr_t length) { Send(gadget, SCI_DELETERANGE, uintptr_t(start), length); }
void ClearAll(int gadget) { Send(gadget, SCI_CLEARALL); }
// Returns one byte, not a whole character: in UTF-8 an accented letter spans two or more
// positions. Positions outside the document give 0.
int GetCharAt(int gadget, intptr_t position) { return int(Send(gadget, SCI_GETCHARAT, uintptr_t(position))); }
void SetCodePageUtf8(int gadget) { Send(gadget, SCI_SETCODEPAGE, SC_CP_UTF8); }

intptr_t GetLineCount(int gadget) { return Send(gadget, SCI_GETLINECOUNT); }
intptr_t LineFromPosition(int gadget, intptr_t position) { return Send(gadget, SCI_LINEFROMPOSITION, uintptr_t(position)); }
intptr_t PositionFromLine(int gadget, intptr_t line) { return Send(gadget, SCI_POSITIONFROMLINE, uintptr_t(line)); }
// The position before the line end characters, so they are not part of the range from
// PositionFromLine to here.
intptr_t GetLineEndPosition(int gadget, intptr_t line) { return Send(gadget, SCI_GETLINEENDPOSITION, uintptr_t(line)); }

// SCI_GETLINE writes no terminator, so the length has to come from SCI_LINELENGTH, which counts
// the line end characters.
std::string GetLine(int gadget, intptr_t line) {
  return ReceiveString(gadget, SCI_GETLINE, uintptr_t(line), Send(gadget, SCI_LINELENGTH, uintptr_t(line)));
}

// Counts a tab as the columns it spans, so the result can exceed the number of characters before
// the position.
intptr_t GetColumn(int gadget, intptr_t position) { return Send(gadget, SCI_GETCOLUMN, uintptr_t(position)); }
intptr_t GetCurrentPos(int gadget) { return Send(gadget, SCI_GETCURRENTPOS); }
// Leaves the anchor where it is, which selects the text in between, and does not scroll. GotoPos
// drops the selection and scrolls the caret into view.
void SetCurrentPos(int gadget, intptr_t position) { Send(gadget, SCI_SETCURRENTPOS, uintptr_t(position)); }
void GotoPos(int gadget, intptr_t position) { Send(gadget, SCI_GOTOPOS, uintptr_t(position)); }
void GotoLine(int gadget, intptr_t line) { Send(gadget, SCI_GOTOLINE, uintptr_t(line)); }
// Counts display lines, so folded and wrapped lines make it differ from a document line number.
intptr_t GetFirstVisibleLine(int gadget) { return Send(gadget, SCI_GETFIRSTVISIBLELINE); }
void SetFirstVisibleLine(int gadget, intptr_t line) { Send(gadget, SCI_SETFIRSTVISIBLELINE, uintptr_t(line)); }
intptr_t LinesOnScreen(int gadget) { return Send(gadget, SCI_LINESONSCREEN); }
void EnsureVisible(int gadget, intptr_t line) { Send(gadget, SCI_ENSUREVISIBLE, uintptr_t(line)); }
void ScrollCaret(int gadget) { Send(gadget, SCI_SCROLLCARET); }

// A negative caret means the end of the document, and a negative anchor means no selection. The
// caret is scrolled into view.
void SetSelection(int gadget, intptr_t anchor, intptr_t caret) { Send(gadget, SCI_SETSEL, uintptr_t(anchor), caret); }
intptr_t GetSelectionStart(int gadget) { return Send(gadget, SCI_GETSELECTIONSTART); }
intptr_t GetSelectionEnd(int gadget) { return Send(gadget, SCI_GETSELECTIONEND); }
// The first message has no buffer and only returns the length; the second one fills the buffer.
std::string GetSelectedText(int gadget) { return ReceiveString(gadget, SCI_GETSELTEXT, 0, Send(gadget, SCI_GETSELTEXT)); }
void ReplaceSelection(int gadget, const std::string& text) { SendString(gadget, SCI_REPLACESEL, 0, text); }
void SelectAll(int gadget) { Send(gadget, SCI_SELECTALL); }
void Cut(int gadget) { Send(gadget, SCI_CUT); }
void Copy(int gadget) { Send(gadget, SCI_COPY); }
void Paste(int gadget) { Send(gadget, SCI_PASTE); }

void Undo(int gadget) { Send(gadget, SCI_UNDO); }
void Redo(int gadget) { Send(gadget, SCI_REDO); }
bool CanUndo(int gadget) { return Send(gadget, SCI_CANUNDO) != 0; }
bool CanRedo(int gadget) { return Send(gadget, SCI_CANREDO) != 0; }
// Also makes the current text the save point, so IsModified is false afterwards.
void EmptyUndoBuffer(int gadget) { Send(gadget, SCI_EMPTYUNDOBUFFER); }
// Groups the edits up to the matching EndUndoAction into one undo step. Pairs may nest, and each
// begin needs its end.
void BeginUndoAction(int gadget) { Send(gadget, SCI_BEGINUNDOACTION); }
void EndUndoAction(int gadget) { Send(gadget, SCI_ENDUNDOACTION); }
bool IsModified(int gadget) { return Send(gadget, SCI_GETMODIFY) != 0; }
void SetSavePoint(int gadget) { Send(gadget, SCI_SETSAVEPOINT); }
// Blocks edits made through these functions as well as typing, so it must be switched off before
// the program changes the text.
void SetReadOnly(int gadget, bool readOnly) { Send(gadget, SCI_SETREADONLY, readOnly); }
bool GetReadOnly(int gadget) { return Send(gadget, SCI_GETREADONLY) != 0; }

// A start greater than the end makes SearchInTarget search backwards.
void SetTargetRange(int gadget, intptr_t start, intptr_t end) { Send(gadget, SCI_SETTARGETRANGE, uintptr_t(start), end); }
void SetSearchFlags(int gadget, int flags) { Send(gadget, SCI_SETSEARCHFLAGS, uintptr_t(flags)); }

// A match moves the target onto the text found, where GetTargetStart and GetTargetEnd read it. The
// range must be set again before searching for the next match.
intptr_t SearchInTarget(int gadget, const std::string& text) {
  return Send(gadget, SCI_SEARCHINTARGET, text.size(), reinterpret_cast<intptr_t>(text.data()));
}

intptr_t GetTargetStart(int gadget) { return Send(gadget, SCI_GETTARGETSTART); }
intptr_t GetTargetEnd(int gadget) { return Send(gadget, SCI_GETTARGETEND); }

// The target then covers the new text, so a replace loop can continue from GetTargetEnd even when
// the lengths differ.
void ReplaceTarget(int gadget, const std::string& text) {
  Send(gadget, SCI_REPLACETARGET, text.size(), reinterpret_cast<intptr_t>(text.data()));
}

void StyleSetFont(int gadget, int style, const std::string& name, int size) {
  SendString(gadget, SCI_STYLESETFONT, uintptr_t(style), name);
  Send(gadget, SCI_STYLESETSIZE, uintptr_t(style), size);
}

void StyleSetFore(int gadget, int style, int color) { Send(gadget, SCI_STYLESETFORE, uintptr_t(style), Bgr(color)); }
void StyleSetBack(int gadget, int style, int color) { Send(gadget, SCI_STYLESETBACK, uintptr_t(style), Bgr(color)); }
void StyleSetBold(int gadget, int style, bool bold) { Send(gadget, SCI_STYLESETBOLD, uintptr_t(style), bold); }
void StyleSetItalic(int gadget, int style, bool italic) { Send(gadget, SCI_STYLESETITALIC, uintptr_t(style), italic); }
// Copies the default style over all the others. Set up STYLE_DEFAULT first, call this, and then
// set the individual styles, or their settings are lost.
void StyleClearAll(int gadget) { Send(gadget, SCI_STYLECLEARALL); }
void StartStyling(int gadget, intptr_t position) { Send(gadget, SCI_STARTSTYLING, uintptr_t(position)); }
// Styles from the position set by StartStyling and moves it on by the length: after a start at 10
// and a length of 4, the next call begins at 14.
void SetStyling(int gadget, intptr_t length, int style) { Send(gadget, SCI_SETSTYLING, uintptr_t(length), style); }
int StyleGetFore(int gadget, int style) { return Bgr(int(Send(gadget, SCI_STYLEGETFORE, uintptr_t(style)))); }
int StyleGetSize(int gadget, int style) { return int(Send(gadget, SCI_STYLEGETSIZE, uintptr_t(style))); }
int GetStyleAt(int gadget, intptr_t position) { return int(Send(gadget, SCI_GETSTYLEAT, uintptr_t(position))); }
void SetCaretFore(int gadget, int color) { Send(gadget, SCI_SETCARETFORE, uintptr_t(Bgr(color))); }
// The 1 switches the custom colour on; with 0 Scintilla would ignore the colour given.
void SetSelectionBack(int gadget, int color) { Send(gadget, SCI_SETSELBACK, 1, Bgr(color)); }

void SetCaretLineBack(int gadget, int color, bool visible) {
  Send(gadget, SCI_SETCARETLINEBACK, uintptr_t(Bgr(color)));
  Send(gadget, SCI_SETCARETLINEVISIBLE, visible);
}

void SetTabWidth(int gadget, int width) { Send(gadget, SCI_SETTABWIDTH, uintptr_t(width)); }
void SetUseTabs(int gadget, bool useTabs) { Send(gadget, SCI_SETUSETABS, useTabs); }
void SetIndent(int gadget, int width) { Send(gadget, SCI_SETINDENT, uintptr_t(width)); }
intptr_t GetLineIndentation(int gadget, intptr_t line) { return Send(gadget, SCI_GETLINEINDENTATION, uintptr_t(line)); }
void SetLineIndentation(int gadget, intptr_t line, intptr_t indentation) { Send(gadget, SCI_SETLINEINDENTATION, uintptr_t(line), indentation); }
void SetEolMode(int gadget, int mode) { Send(gadget, SCI_SETEOLMODE, uintptr_t(mode)); }
int GetEolMode(int gadget) { return int(Send(gadget, SCI_GETEOLMODE)); }
// Rewrites the line ends already in the text, whereas SetEolMode only decides what newly typed
// lines get.
void ConvertEols(int gadget, int mode) { Send(gadget, SCI_CONVERTEOLS, uintptr_t(mode)); }
void SetWrapMode(int gadget, int mode) { Send(gadget, SCI_SETWRAPMODE, uintptr_t(mode)); }
void SetZoom(int gadget, int zoom) { Send(gadget, SCI_SETZOOM, uintptr_t(zoom)); }
int GetZoom(int gadget) { return int(Send(gadget, SCI_GETZOOM)); }

void SetMarginType(int gadget, int margin, int type) { Send(gadget, SCI_SETMARGINTYPEN, uintptr_t(margin), type); }
void SetMarginWidth(int gadget, int margin, int width) { Send(gadget, SCI_SETMARGINWIDTHN, uintptr_t(margin), width); }
// Bit n admits marker n, so markers 2 and 3 need the mask 12.
void SetMarginMask(int gadget, int margin, int mask) { Send(gadget, SCI_SETMARGINMASKN, uintptr_t(margin), mask); }
void SetMarginSensitive(int gadget, int margin, bool sensitive) { Send(gadget, SCI_SETMARGINSENSITIVEN, uintptr_t(margin), sensitive); }
intptr_t TextWidth(int gadget, int style, const std::string& text) { return SendString(gadget, SCI_TEXTWIDTH, uintptr_t(style), text); }
void MarkerDefine(int gadget, int marker, int symbol) { Send(gadget, SCI_MARKERDEFINE, uintptr_t(marker), symbol); }
void MarkerSetFore(int gadget, int marker, int color) { Send(gadget, SCI_MARKERSETFORE, uintptr_t(marker), Bgr(color)); }
void MarkerSetBack(int gadget, int marker, int color) { Send(gadget, SCI_MARKERSETBACK, uintptr_t(marker), Bgr(color)); }
// Returns a handle for this one marker, or -1 on failure. MarkerDelete takes the marker number,
// not this handle.
int MarkerAdd(int gadget, intptr_t line, int marker) { return int(Send(gadget, SCI_MARKERADD, uintptr_t(line), marker)); }
void MarkerDelete(int gadget, intptr_t line, int marker) { Send(gadget, SCI_MARKERDELETE, uintptr_t(line), marker); }
// A marker of -1 removes the markers of every number.
void MarkerDeleteAll(int gadget, int marker) { Send(gadget, SCI_MARKERDELETEALL, uintptr_t(marker)); }
int MarkerGet(int gadget, intptr_t line) { return int(Send(gadget, SCI_MARKERGET, uintptr_t(line))); }
// The search includes fromLine itself, so continue from the line found plus one. Returns -1 when
// no later line matches the mask.
intptr_t MarkerNext(int gadget, intptr_t fromLine, int mask) { return Send(gadget, SCI_MARKERNEXT, uintptr_t(fromLine), mask); }
void SetFoldLevel(int gadget, intptr_t line, int level) { Send(gadget, SCI_SETFOLDLEVEL, uintptr_t(line), level); }
int GetFoldLevel(int gadget, intptr_t line) { return int(Send(gadget, SCI_GETFOLDLEVEL, uintptr_t(line))); }
void ToggleFold(int gadget, intptr_t line) { Send(gadget, SCI_TOGGLEFOLD, uintptr_t(line)); }
bool GetFoldExpanded(int gadget, intptr_t line) { return Send(gadget, SCI_GETFOLDEXPANDED, uintptr_t(line)) != 0; }

void IndicatorSetStyle(int gadget, int indicator, int style) { Send(gadget, SCI_INDICSETSTYLE, uintptr_t(indicator), style); }
void IndicatorSetFore(int gadget, int indicator, int color) { Send(gadget, SCI_INDICSETFORE, uintptr_t(indicator), Bgr(color)); }
// Selects the indicator that IndicatorFillRange and IndicatorClearRange act on, so call it before
// either.
void SetIndicatorCurrent(int gadget, int indicator) { Send(gadget, SCI_SETINDICATORCURRENT, uintptr_t(indicator)); }
void IndicatorFillRange(int gadget, intptr_t start, intptr_t length) { Send(gadget, SCI_INDICATORFILLRANGE, uintptr_t(start), length); }
void IndicatorClearRange(int gadget, intptr_t start, intptr_t length) { Send(gadget, SCI_INDICATORCLEARRANGE, uintptr_t(start), length); }
// The typed length says how much of the word already stands before the caret; choosing an entry
// replaces that part.
void AutoCompleteShow(int gadget, intptr_t typedLength, const std::string& words) { SendString(gadget, SCI_AUTOCSHOW, uintptr_t(typedLength), words); }
void AutoCompleteCancel(int gadget) { Send(gadget, SCI_AUTOCCANCEL); }
bool AutoCompleteActive(int gadget) { return Send(gadget, SCI_AUTOCACTIVE) != 0; }
void CallTipShow(int gadget, intptr_t position, const std::string& text) { SendString(gadget, SCI_CALLTIPSHOW, uintptr_t(position), text); }
void CallTipCancel(int gadget) { Send(gadget, SCI_CALLTIPCANCEL); }
void UsePopup(int gadget, bool usePopup) { Send(gadget, SCI_USEPOPUP, usePopup ? SC_POPUP_ALL : SC_POPUP_NEVER); }


void ClearCmdKey(int gadget, int keyDefinition) { Send(gadget, SCI_CLEARCMDKEY, uintptr_t(keyDefinition)); }
void AssignCmdKey(int gadget, int keyDefinition, int command) { Send(gadget, SCI_ASSIGNCMDKEY, uintptr_t(keyDefinition), command); }
void NewLine(int gadget) { Send(gadget, SCI_NEWLINE); }
void Tab(int gadget) { Send(gadget, SCI_TAB); }
void BackTab(int gadget) { Send(gadget, SCI_BACKTAB); }
void SetTabIndents(int gadget, bool tabIndents) { Send(gadget, SCI_SETTABINDENTS, tabIndents); }
void SetWordChars(int gadget, const std::string& characters) { SendString(gadget, SCI_SETWORDCHARS, 0, characters); }
void SetMouseDwellTime(int gadget, int milliseconds) { Send(gadget, SCI_SETMOUSEDWELLTIME, uintptr_t(milliseconds)); }
void SetScrollWidth(int gadget, int width) { Send(gadget, SCI_SETSCROLLWIDTH, uintptr_t(width)); }
void SetScrollWidthTracking(int gadget, bool tracking) { Send(gadget, SCI_SETSCROLLWIDTHTRACKING, tracking); }
void SetModEventMask(int gadget, int mask) { Send(gadget, SCI_SETMODEVENTMASK, uintptr_t(mask)); }
// Switching collection off should go with EmptyUndoBuffer, because older undo steps no longer
// match text changed in the meantime.
void SetUndoCollection(int gadget, bool collect) { Send(gadget, SCI_SETUNDOCOLLECTION, collect); }
void SetCodePage(int gadget, int codePage) { Send(gadget, SCI_SETCODEPAGE, uintptr_t(codePage)); }
intptr_t CountCharacters(int gadget, intptr_t start, intptr_t end) { return Send(gadget, SCI_COUNTCHARACTERS, uintptr_t(start), end); }
intptr_t GetAnchor(int gadget) { return Send(gadget, SCI_GETANCHOR); }
void SetAnchor(int gadget, intptr_t position) { Send(gadget, SCI_SETANCHOR, uintptr_t(position)); }
// Makes the caret's current x the column that moving up and down tries to keep.
void ChooseCaretX(int gadget) { Send(gadget, SCI_CHOOSECARETX); }
void LineScroll(int gadget, intptr_t columns, intptr_t lines) { Send(gadget, SCI_LINESCROLL, uintptr_t(columns), lines); }
intptr_t GetEndStyled(int gadget) { return Send(gadget, SCI_GETENDSTYLED); }

void SetSelectionFore(int gadget, int color) { Send(gadget, SCI_SETSELFORE, 1, Bgr(color)); }

void SetElementColour(int gadget, int element, int color, int alpha) {
  constexpr unsigned SetElementColourMessage = 2753;  // SCI_SETELEMENTCOLOUR of Scintilla 5
  // Alpha goes above the swapped colour: 0x336699 with alpha 0x80 gives 0x80996633. Working in
  // uint32_t keeps an alpha of 128 or more from shifting into a sign bit, and the mask turns 256
  // into 0.
  Send(gadget, SetElementColourMessage, uintptr_t(element), intptr_t(uint32_t(Bgr(color)) | (uint32_t(alpha & 0xFF) << 24)));
}

void SetWhitespaceFore(int gadget, int color) { Send(gadget, SCI_SETWHITESPACEFORE, 1, Bgr(color)); }
void SetViewWhitespace(int gadget, int mode) { Send(gadget, SCI_SETVIEWWS, uintptr_t(mode)); }
void SetIndentationGuides(int gadget, int mode) { Send(gadget, SCI_SETINDENTATIONGUIDES, uintptr_t(mode)); }

// Scintilla draws this margin as a pattern of two colours, so both are set alike to get an even
// surface.
void SetFoldMarginColours(int gadget, int color) {
  Send(gadget, SCI_SETFOLDMARGINCOLOUR, 1, Bgr(color));
  Send(gadget, SCI_SETFOLDMARGINHICOLOUR, 1, Bgr(color));
}

void SetFoldFlags(int gadget, int flags) { Send(gadget, SCI_SETFOLDFLAGS, uintptr_t(flags)); }
int GetMarginWidth(int gadget, int margin) { return int(Send(gadget, SCI_GETMARGINWIDTHN, uintptr_t(margin))); }
void ShowLines(int gadget, intptr_t first, intptr_t last) { Send(gadget, SCI_SHOWLINES, uintptr_t(first), last); }
bool GetLineVisible(int gadget, intptr_t line) { return Send(gadget, SCI_GETLINEVISIBLE, uintptr_t(line)) != 0; }
bool GetAllLinesVisible(int gadget) { return Send(gadget, SCI_GETALLLINESVISIBLE) != 0; }
intptr_t GetFoldParent(int gadget, intptr_t line) { return Send(gadget, SCI_GETFOLDPARENT, uintptr_t(line)); }
void IndicatorSetAlpha(int gadget, int indicator, int alpha) { Send(gadget, SCI_INDICSETALPHA, uintptr_t(indicator), alpha); }
void IndicatorSetOutlineAlpha(int gadget, int indicator, int alpha) { Send(gadget, SCI_INDICSETOUTLINEALPHA, uintptr_t(indicator), alpha); }
void IndicatorSetUnder(int gadget, int indicator, bool under) { Send(gadget, SCI_INDICSETUNDER, uintptr_t(indicator), under); }

// The text shows only in a margin whose type is a text margin.
void MarginSetText(int gadget, intptr_t line, const std::string& text) {
  Send(gadget, SCI_MARGINSETTEXT, uintptr_t(line), reinterpret_cast<intptr_t>(text.c_str()));
}
void MarginSetStyle(int gadget, intptr_t line, int style) { Send(gadget, SCI_MARGINSETSTYLE, uintptr_t(line), style); }
void MarginTextClearAll(int gadget) { Send(gadget, SCI_MARGINTEXTCLEARALL); }
// Mirror of MarkerNext: searches upwards from fromLine, that line included, and gives -1 when
// nothing matches.
intptr_t MarkerPrevious(int gadget, intptr_t fromLine, int mask) {
  return Send(gadget, SCI_MARKERPREVIOUS, uintptr_t(fromLine), mask);
}
int GetXOffset(int gadget) { return int(Send(gadget, SCI_GETXOFFSET)); }
void SetXOffset(int gadget, int offset) { Send(gadget, SCI_SETXOFFSET, uintptr_t(offset)); }
int TextHeight(int gadget, intptr_t line) { return int(Send(gadget, SCI_TEXTHEIGHT, uintptr_t(line))); }

}  // namespace pl::sci
