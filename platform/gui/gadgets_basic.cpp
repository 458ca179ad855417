// The simple gadget kinds: buttons, check boxes, options, texts, strings, the
// multi-line editor, images, progress bars, track bars, scroll bars, hyperlinks
// and the shortcut field; with their text and state.
#include "gui_private.h"

#include <cctype>

namespace pl::gui {

namespace {

// Only progress bars carry this. A GtkProgressBar knows just a fraction, so the range has to be
// kept beside it, while track bars and scroll bars keep theirs in their GtkAdjustment.
struct RangeExtra : GadgetExtra {
  int minimum = 0, maximum = 100;
};

// Holds the shortcut as a number because the entry shows only its readable name. OnShortcutKey and
// SetState change the number and the shown name together.
struct ShortcutExtra : GadgetExtra {
  int shortcut = 0;
};

// Belongs to image gadgets, since a GtkImage keeps the pixbuf but not the image number. Image
// buttons store their number on the widget under "pl-image" instead. -1 means no image.
struct ImageExtra : GadgetExtra {
  int image = -1;
};

// Serves plain buttons through "clicked" and toggle buttons through "toggled", so both report a
// left click. A widget without a gadget record raises nothing.
void OnClicked(GtkWidget* widget, gpointer) {
  if (GadgetRecord* gadget = GadgetOfWidget(widget)) RaiseGadgetEvent(*gadget, GadgetLeftClick);
}

void OnChanged(GtkWidget* widget, gpointer) {
  if (GadgetRecord* gadget = GadgetOfWidget(widget)) RaiseGadgetEvent(*gadget, GadgetChange);
}

// Marking another option of a group makes GTK emit "toggled" twice, once for the option that loses
// the mark and once for the one that gains it. The test on the active state leaves one Change
// event.
void OnToggled(GtkToggleButton* button, gpointer) {
  GadgetRecord* gadget = GadgetOfWidget(GTK_WIDGET(button));
  // An option losing its mark is not news; the one gaining it is.
  if (gadget && (gadget->kind != GadgetKind::Option || gtk_toggle_button_get_active(button))) {
    RaiseGadgetEvent(*gadget, GadgetChange);
  }
}

// A three-state box cycles unchecked, checked, in-between when clicked.
void OnThreeStateClicked(GtkToggleButton* button, gpointer) {
  // GTK has already flipped the active flag when this handler runs, so the tests below see the
  // state after the click. Checked arrives as inactive and becomes in-between; in-between, which
  // is kept as active plus inconsistent, also arrives as inactive and only loses the inconsistent
  // mark, leaving it unchecked.
  GadgetRecord* gadget = GadgetOfWidget(GTK_WIDGET(button));
  if (!gadget || gadget->isUpdating) return;   // SetGadgetState sets exactly what it is given
  if (!gtk_toggle_button_get_inconsistent(button) && !gtk_toggle_button_get_active(button)) {
    // Setting the active flag from code emits "clicked" again. Without the block this handler
    // would run a second time inside itself.
    g_signal_handlers_block_by_func(button, reinterpret_cast<gpointer>(OnThreeStateClicked), nullptr);
    gtk_toggle_button_set_active(button, TRUE);
    gtk_toggle_button_set_inconsistent(button, TRUE);
    g_signal_handlers_unblock_by_func(button, reinterpret_cast<gpointer>(OnThreeStateClicked), nullptr);
  } else {
    gtk_toggle_button_set_inconsistent(button, FALSE);
  }
}

// Digits-only fields drop everything else that is typed or pasted.
void OnNumericInsert(GtkEditable* editable, const gchar* text, gint length, gint*, gpointer) {
  // One character that is not a digit refuses the whole insertion: pasting "12a" adds nothing, not
  // "12". A minus sign or a decimal point is refused as well.
  for (int i = 0; i < length; ++i) {
    // The cast matters for UTF-8 text, whose bytes above 127 may be negative as char, and
    // std::isdigit is undefined for such values.
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      g_signal_stop_emission_by_name(editable, "insert-text");
      return;
    }
  }
}

// The low 16 bits of a shortcut are the GDK key value and the modifiers are bits above them.
// Control and Shift with the key F5 give "Ctrl+Shift+F5". The prefixes have a fixed order, so one
// combination has one spelling.
std::string KeyName(int shortcut) {
  if (shortcut == 0) return "";
  std::string text;
  if (shortcut & ShortcutControl) text += "Ctrl+";
  if (shortcut & ShortcutAlt) text += "Alt+";
  if (shortcut & ShortcutShift) text += "Shift+";
  // GDK returns null for a key value it has no name for, and the field then shows "?" after the
  // modifiers.
  const char* name = gdk_keyval_name(guint(shortcut & 0xFFFF));
  return text + (name ? name : "?");
}

gboolean OnShortcutKey(GtkWidget* widget, GdkEventKey* key, gpointer) {
  GadgetRecord* gadget = GadgetOfWidget(widget);
  if (!gadget) return FALSE;
  // Ctrl, Alt or Shift pressed alone is swallowed without changing the shortcut. The combination
  // is taken when the key that completes it arrives with the modifiers in its state.
  if (key->is_modifier) return TRUE;
  // The number and the text are both stored before the event is raised, so a handler that asks for
  // the state or the text gets the new combination.
  gadget->As<ShortcutExtra>()->shortcut = ShortcutFromKey(key);
  gtk_entry_set_text(GTK_ENTRY(widget), KeyName(gadget->As<ShortcutExtra>()->shortcut).c_str());
  RaiseGadgetEvent(*gadget, GadgetChange);
  return TRUE;   // the field takes every key, Tab and Return too
}

// Used by hyperlinks and image gadgets alike. GDK sends a double click as two ordinary presses
// plus a GDK_2BUTTON_PRESS, and the type test keeps that extra one from raising a third event.
// Returning FALSE lets the press travel on to other handlers.
gboolean OnLinkPress(GtkWidget* widget, GdkEventButton* button, gpointer) {
  GadgetRecord* gadget = GadgetOfWidget(widget);
  if (gadget && button->button == 1 && button->type == GDK_BUTTON_PRESS) RaiseGadgetEvent(*gadget, GadgetLeftClick);
  return FALSE;
}

// A cursor is set on a GdkWindow, which a widget does not have before it is realized, so this
// cannot be done when the gadget is created.
void OnLinkRealize(GtkWidget* widget, gpointer) {
  GdkCursor* hand = gdk_cursor_new_for_display(gtk_widget_get_display(widget), GDK_HAND2);
  gdk_window_set_cursor(gtk_widget_get_window(widget), hand);
  // The window holds its own reference to the cursor, so the one made here is released.
  g_object_unref(hand);
}

// Scales and scroll bars are both GtkRange widgets. For other kinds the result is null, which
// SetAttribute and GetAttribute use to tell that the gadget has no range.
GtkAdjustment* AdjustmentOf(GadgetRecord& gadget) {
  if (GTK_IS_RANGE(gadget.inner)) return gtk_range_get_adjustment(GTK_RANGE(gadget.inner));
  return nullptr;
}

GtkWidget* EditorView(GadgetRecord& gadget) { return gadget.inner; }

// The result tells whether this kind has a text that can be set here, not whether the text
// changed. The six functions of BasicOperations share this convention: false means the kind or
// request is not handled here.
bool SetText(GadgetRecord& gadget, const std::string& text) {
  switch (gadget.kind) {
    case GadgetKind::ButtonImage:  // a label beside the picture; "" leaves the picture alone
      gtk_button_set_label(GTK_BUTTON(gadget.inner), text.empty() ? nullptr : ToMnemonic(text).c_str());
      gtk_button_set_use_underline(GTK_BUTTON(gadget.inner), TRUE);
      return true;
    case GadgetKind::Button: case GadgetKind::CheckBox: case GadgetKind::Option:
      gtk_button_set_label(GTK_BUTTON(gadget.inner), ToMnemonic(text).c_str());
      gtk_button_set_use_underline(GTK_BUTTON(gadget.inner), TRUE);
      return true;
    case GadgetKind::Text:
      gtk_label_set_text(GTK_LABEL(gadget.inner), text.c_str());
      return true;
    case GadgetKind::HyperLink: {
      // The label is set as markup to get the underline, so characters such as < and & must be
      // escaped first: "a < b" becomes "a &lt; b" and is shown as typed.
      gchar* escaped = g_markup_escape_text(text.c_str(), -1);
      gtk_label_set_markup(GTK_LABEL(gadget.inner), (std::string("<u>") + escaped + "</u>").c_str());
      g_free(escaped);
      // The text without markup is kept on the label, where GetText reads it back. The label owns
      // the copy, and g_free runs on it when it is replaced or the label is destroyed.
      g_object_set_data_full(G_OBJECT(gadget.inner), "pl-text", g_strdup(text.c_str()), g_free);
      return true;
    }
    case GadgetKind::String:
      gtk_entry_set_text(GTK_ENTRY(gadget.inner), text.c_str());
      return true;
    case GadgetKind::Editor:
      // The length is in bytes, as GTK expects for UTF-8, not in characters.
      gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(EditorView(gadget))), text.c_str(), int(text.size()));
      return true;
    default:
      return false;
  }
}

bool GetText(GadgetRecord& gadget, std::string& text) {
  switch (gadget.kind) {
    case GadgetKind::Button: case GadgetKind::ButtonImage: case GadgetKind::CheckBox: case GadgetKind::Option: {
      // GTK gives a null label for a button that has none, such as an image button whose text was
      // set to "", and std::string must not be built from null.
      const char* label = gtk_button_get_label(GTK_BUTTON(gadget.inner));
      text = label ? label : "";
      return true;
    }
    case GadgetKind::Text:
      text = gtk_label_get_text(GTK_LABEL(gadget.inner));
      return true;
    case GadgetKind::HyperLink: {
      auto* stored = static_cast<const char*>(g_object_get_data(G_OBJECT(gadget.inner), "pl-text"));
      text = stored ? stored : "";
      return true;
    }
    case GadgetKind::String: case GadgetKind::Shortcut:
      text = gtk_entry_get_text(GTK_ENTRY(gadget.inner));
      return true;
    case GadgetKind::Editor: {
      GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(EditorView(gadget)));
      GtkTextIter start, end;
      gtk_text_buffer_get_bounds(buffer, &start, &end);
      // TRUE includes text hidden by tags. The returned string is a fresh copy, which has to be
      // freed here.
      gchar* all = gtk_text_buffer_get_text(buffer, &start, &end, TRUE);
      text = all;
      g_free(all);
      return true;
    }
    default:
      return false;
  }
}

bool SetState(GadgetRecord& gadget, int state) {
  switch (gadget.kind) {
    case GadgetKind::Button: case GadgetKind::ButtonImage: case GadgetKind::Option:
      // A plain button has no state. The request is then accepted without effect, and GetState
      // reports 0.
      if (GTK_IS_TOGGLE_BUTTON(gadget.inner)) gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(gadget.inner), state != 0);
      return true;
    case GadgetKind::CheckBox:
      // In-between is stored as inconsistent and active together, the same pair a click on a
      // three-state box produces, so the click cycle continues correctly from a state set by code.
      gtk_toggle_button_set_inconsistent(GTK_TOGGLE_BUTTON(gadget.inner), state == StateInbetween);
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(gadget.inner), state != StateUnchecked);
      return true;
    case GadgetKind::ProgressBar: {
      auto* range = gadget.As<RangeExtra>();
      // The span is at least 1, so an empty range does not divide by zero. With a range of 0 to
      // 200, state 50 gives 0.25, and states outside the range are clamped to an empty or a full
      // bar.
      int span = std::max(1, range->maximum - range->minimum);
      gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(gadget.inner),
                                    std::clamp(double(state - range->minimum) / span, 0.0, 1.0));
      // The state is kept as given, not clamped. With a range of 0 to 100, setting 150 fills the
      // bar and GetState still returns 150.
      g_object_set_data(G_OBJECT(gadget.inner), "pl-value", GINT_TO_POINTER(state));
      return true;
    }
    case GadgetKind::TrackBar: case GadgetKind::ScrollBar:
      // GTK clamps the value between the lower bound and the upper bound minus the page size, so
      // GetState can return something other than what was asked for.
      gtk_adjustment_set_value(AdjustmentOf(gadget), state);
      return true;
    case GadgetKind::Image:
      gadget.As<ImageExtra>()->image = state;
      gtk_image_set_from_pixbuf(GTK_IMAGE(gadget.inner), ImagePixbuf(state));
      return true;
    case GadgetKind::Shortcut:
      // Number and name are set side by side, as in OnShortcutKey. State 0 leaves the field empty.
      // No Change event comes from here, because a shortcut field has no "changed" handler.
      gadget.As<ShortcutExtra>()->shortcut = state;
      gtk_entry_set_text(GTK_ENTRY(gadget.inner), KeyName(state).c_str());
      return true;
    default:
      return false;
  }
}

bool GetState(GadgetRecord& gadget, int& state) {
  switch (gadget.kind) {
    case GadgetKind::Button: case GadgetKind::ButtonImage: case GadgetKind::Option:
      state = GTK_IS_TOGGLE_BUTTON(gadget.inner) && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(gadget.inner));
      return true;
    case GadgetKind::CheckBox: {
      GtkToggleButton* box = GTK_TOGGLE_BUTTON(gadget.inner);
      // Inconsistent has to be tested first, because an in-between box is active as well and would
      // otherwise read as checked.
      state = gtk_toggle_button_get_inconsistent(box) ? StateInbetween
            : gtk_toggle_button_get_active(box) ? StateChecked : StateUnchecked;
      return true;
    }
    case GadgetKind::ProgressBar:
      // Reads 0 until a state has been set, since the widget has no stored value before that.
      state = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(gadget.inner), "pl-value"));
      return true;
    case GadgetKind::TrackBar: case GadgetKind::ScrollBar:
      // The adjustment works in doubles and the cast cuts the fraction, so a scroll bar dragged to
      // 12.8 reports 12.
      state = int(gtk_adjustment_get_value(AdjustmentOf(gadget)));
      return true;
    case GadgetKind::Image:
      state = gadget.As<ImageExtra>()->image;
      return true;
    case GadgetKind::Shortcut:
      state = gadget.As<ShortcutExtra>()->shortcut;
      return true;
    default:
      return false;
  }
}

bool SetAttribute(GadgetRecord& gadget, int attribute, int value) {
  if (attribute == GadgetImage && gadget.kind == GadgetKind::ButtonImage) {
    gtk_button_set_image(GTK_BUTTON(gadget.inner), gtk_image_new_from_pixbuf(ImagePixbuf(value)));
    // Stored plus one, because missing object data reads as null, that is 0. Image 0 is stored as
    // 1, and a button with nothing stored reads back as -1 in GetAttribute.
    g_object_set_data(G_OBJECT(gadget.inner), "pl-image", GINT_TO_POINTER(value + 1));
    return true;
  }
  if (attribute == GadgetImage && gadget.kind == GadgetKind::Image) return SetState(gadget, value);
  if (gadget.kind == GadgetKind::ProgressBar) {
    auto* range = gadget.As<RangeExtra>();
    (attribute == AttributeMinimum ? range->minimum : range->maximum) = value;
    return true;
  }
  GtkAdjustment* adjustment = AdjustmentOf(gadget);
  if (!adjustment) return false;
  if (attribute == AttributeMinimum) gtk_adjustment_set_lower(adjustment, value);
  if (attribute == AttributeMaximum) {
    // A scroll bar's maximum is the last position a page can start at plus the page.
    double page = gtk_adjustment_get_page_size(adjustment);
    // With maximum 100 and page length 10 the upper bound becomes 110, and GTK stops the value at
    // 110 - 10 = 100. The page in force at this moment is used, so set the page length before the
    // maximum when both change.
    gtk_adjustment_set_upper(adjustment, value + (gadget.kind == GadgetKind::ScrollBar ? page : 0));
  }
  if (attribute == AttributePageLength) gtk_adjustment_set_page_size(adjustment, value);
  return true;
}

bool GetAttribute(GadgetRecord& gadget, int attribute, int& value) {
  if (attribute == GadgetImage && gadget.kind == GadgetKind::ButtonImage) {
    value = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(gadget.inner), "pl-image")) - 1;
    return true;
  }
  if (attribute == GadgetImage && gadget.kind == GadgetKind::Image) return GetState(gadget, value);
  if (gadget.kind == GadgetKind::ProgressBar) {
    auto* range = gadget.As<RangeExtra>();
    value = attribute == AttributeMinimum ? range->minimum : range->maximum;
    return true;
  }
  GtkAdjustment* adjustment = AdjustmentOf(gadget);
  if (!adjustment) return false;
  double page = gtk_adjustment_get_page_size(adjustment);
  if (attribute == AttributeMinimum) value = int(gtk_adjustment_get_lower(adjustment));
  // Takes off the page that SetAttribute added, so an upper bound of 110 with a page of 10 reads
  // as 100. A track bar's upper bound is its maximum as it stands.
  if (attribute == AttributeMaximum) value = int(gtk_adjustment_get_upper(adjustment) - (gadget.kind == GadgetKind::ScrollBar ? page : 0));
  if (attribute == AttributePageLength) value = int(page);
  return true;
}

GtkWidget* NewButton(const std::string& text, int flags) {
  GtkWidget* button = (flags & ButtonToggle) ? gtk_toggle_button_new_with_mnemonic(ToMnemonic(text).c_str())
                                             : gtk_button_new_with_mnemonic(ToMnemonic(text).c_str());
  // A toggle button is connected to "toggled", which comes after its state has flipped, so the
  // state read for the event is the new one.
  g_signal_connect(button, (flags & ButtonToggle) ? "toggled" : "clicked", G_CALLBACK(OnClicked), nullptr);
  return button;
}

// The child must be able to scroll by itself, as a text view can; GTK puts any other widget into a
// viewport of its own.
GtkWidget* NewScrolled(GtkWidget* child, bool border) {
  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), border ? GTK_SHADOW_IN : GTK_SHADOW_NONE);
  gtk_container_add(GTK_CONTAINER(scrolled), child);
  return scrolled;
}

}  // namespace

// The entries are matched by position, and the setter and getter of a pair have the same signature
// except for const or reference parameters, so keep the order text, state, attribute, each with
// its setter first.
const KindOperations BasicOperations{SetText, GetText, SetState, GetState, SetAttribute, GetAttribute};

// Makes the helper, which is local to the unnamed namespace, usable from outside it.
GtkWidget* NewScrolledWindow(GtkWidget* child, bool border) { return NewScrolled(child, border); }

}  // namespace pl::gui

namespace pl {

using namespace gui;

int ButtonGadget(int number, int x, int y, int w, int h, const std::string& text, int flags) {
  if (!InitGui()) return -1;
  GtkWidget* button = NewButton(text, flags);
  // No inner widget is passed because the button is both the placed and the working widget. The
  // functions above reach it through gadget.inner.
  return AddGadget(GadgetKind::Button, number, button, nullptr, x, y, w, h, flags);
}

int ButtonImageGadget(int number, int x, int y, int w, int h, int image, int flags) {
  if (!InitGui()) return -1;
  GtkWidget* button = NewButton("", flags);
  // GTK's settings may hide images in buttons, and without this the button could appear blank.
  gtk_button_set_always_show_image(GTK_BUTTON(button), TRUE);
  int result = AddGadget(GadgetKind::ButtonImage, number, button, nullptr, x, y, w, h, flags);
  // The image goes in through the attribute once the gadget exists, so the picture and its stored
  // number are set in one place. It uses the returned number because the caller may have passed
  // -1.
  if (result != -1) SetGadgetAttribute(result, GadgetImage, image);
  return result;
}

int CheckBoxGadget(int number, int x, int y, int w, int h, const std::string& text, int flags) {
  if (!InitGui()) return -1;
  GtkWidget* box = gtk_check_button_new_with_mnemonic(ToMnemonic(text).c_str());
  // Right-to-left direction swaps the two parts of a check button, which puts the box to the right
  // of its text.
  if (flags & CheckBoxRight) gtk_widget_set_direction(box, GTK_TEXT_DIR_RTL);
  if (flags & CheckBoxThreeState) g_signal_connect(box, "clicked", G_CALLBACK(OnThreeStateClicked), nullptr);
  g_signal_connect(box, "toggled", G_CALLBACK(OnToggled), nullptr);
  return AddGadget(GadgetKind::CheckBox, number, box, nullptr, x, y, w, h, flags);
}

int OptionGadget(int number, int x, int y, int w, int h, const std::string& text) {
  if (!InitGui()) return -1;
  // Joins the group of the option created just before in the same list. The list
  // keeps that option's number, not its widget, which may have been freed since.
  GtkWidget* list = CurrentGadgetList();
  GtkRadioButton* previous = nullptr;
  // The list stores the option's number plus one, so a list without options reads as 0 and gives
  // -1 here. Option number 0 is stored as 1.
  int last = list ? GPOINTER_TO_INT(g_object_get_data(G_OBJECT(list), "pl-last-option")) - 1 : -1;
  // The number may meanwhile be free or belong to another gadget. Kind and parent are checked so
  // that only an option in this very list is joined; otherwise previous stays null and a new group
  // begins.
  if (GadgetRecord* record = last >= 0 ? FindGadgetRecord(last) : nullptr;
      record && record->kind == GadgetKind::Option && record->parent == list)
    previous = GTK_RADIO_BUTTON(record->inner);
  GtkWidget* option = gtk_radio_button_new_with_mnemonic_from_widget(previous, ToMnemonic(text).c_str());
  // Connected after the button has joined its group, so the changes of mark that GTK makes while
  // joining do not reach OnToggled.
  g_signal_connect(option, "toggled", G_CALLBACK(OnToggled), nullptr);
  int result = AddGadget(GadgetKind::Option, number, option, nullptr, x, y, w, h, 0);
  if (result != -1) g_object_set_data(G_OBJECT(list), "pl-last-option", GINT_TO_POINTER(result + 1));
  return result;
}

int TextGadget(int number, int x, int y, int w, int h, const std::string& text, int flags) {
  if (!InitGui()) return -1;
  GtkWidget* label = gtk_label_new(text.c_str());
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  float align = (flags & TextRight) ? 1.0f : (flags & TextCenter) ? 0.5f : 0.0f;
  // Both settings are needed: xalign places the text block within the label, while justify aligns
  // the wrapped lines with each other. TextRight wins if TextCenter is given too.
  gtk_label_set_xalign(GTK_LABEL(label), align);
  gtk_label_set_yalign(GTK_LABEL(label), 0.0f);
  gtk_label_set_justify(GTK_LABEL(label), (flags & TextRight) ? GTK_JUSTIFY_RIGHT
                                          : (flags & TextCenter) ? GTK_JUSTIFY_CENTER : GTK_JUSTIFY_LEFT);
  GtkWidget* outer = label;
  if (flags & TextBorder) {
    outer = gtk_frame_new(nullptr);
    gtk_container_add(GTK_CONTAINER(outer), label);
  }
  // With a border the frame is what gets placed, but the label stays the inner widget, so the text
  // functions work the same with or without it.
  return AddGadget(GadgetKind::Text, number, outer, label, x, y, w, h, flags);
}

int StringGadget(int number, int x, int y, int w, int h, const std::string& text, int flags) {
  if (!InitGui()) return -1;
  GtkWidget* entry = gtk_entry_new();
  gtk_entry_set_text(GTK_ENTRY(entry), text.c_str());
  gtk_entry_set_width_chars(GTK_ENTRY(entry), 1);   // the natural width must not force ours
  // Connected after the initial text is set, so that text is not filtered. Later changes pass
  // through the handler, those made by code included.
  if (flags & StringNumeric) g_signal_connect(entry, "insert-text", G_CALLBACK(OnNumericInsert), nullptr);
  if (flags & StringPassword) gtk_entry_set_visibility(GTK_ENTRY(entry), FALSE);
  if (flags & StringReadOnly) gtk_editable_set_editable(GTK_EDITABLE(entry), FALSE);
  // Connecting "changed" last keeps the initial text from raising a Change event.
  g_signal_connect(entry, "changed", G_CALLBACK(OnChanged), nullptr);
  return AddGadget(GadgetKind::String, number, entry, nullptr, x, y, w, h, flags);
}

int EditorGadget(int number, int x, int y, int w, int h, int flags) {
  if (!InitGui()) return -1;
  GtkWidget* view = gtk_text_view_new();
  gtk_text_view_set_editable(GTK_TEXT_VIEW(view), !(flags & EditorReadOnly));
  // Word wrapping also breaks inside a word that is longer than a whole line, so no sideways
  // scrolling is needed.
  gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view), (flags & EditorWordWrap) ? GTK_WRAP_WORD_CHAR : GTK_WRAP_NONE);
  // The sense is inverted: with EditorTabNavigation the Tab key moves the focus instead of
  // inserting a tab.
  gtk_text_view_set_accepts_tab(GTK_TEXT_VIEW(view), !(flags & EditorTabNavigation));
  // The buffer emits the signal, but OnChanged looks the gadget up by widget. The swapped
  // connection passes the view as its first argument.
  g_signal_connect_swapped(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), "changed", G_CALLBACK(OnChanged), view);
  return AddGadget(GadgetKind::Editor, number, NewScrolled(view, true), view, x, y, w, h, flags);
}

void SetEditorTextLayout(int gadget, bool wordWrap, bool centred) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  if (!record || record->kind != GadgetKind::Editor) return;
  gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(record->inner), wordWrap ? GTK_WRAP_WORD_CHAR : GTK_WRAP_NONE);
  gtk_text_view_set_justification(GTK_TEXT_VIEW(record->inner), centred ? GTK_JUSTIFY_CENTER : GTK_JUSTIFY_LEFT);
}

void AppendTextViewLine(int gadget, const std::string& line) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  if (!record || record->kind != GadgetKind::Editor) return;
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(record->inner));
  GtkTextIter end;
  gtk_text_buffer_get_end_iter(buffer, &end);
  // The line feed goes before the new line, not after it: appending "a" and "b" to an empty editor
  // gives "a", then "a" LF "b", with no empty line at the end. This works on read-only editors
  // too, as that flag only stops the user.
  std::string text = gtk_text_buffer_get_char_count(buffer) > 0 ? "\n" + line : line;
  gtk_text_buffer_insert(buffer, &end, text.c_str(), int(text.size()));
}

// One mark placed at the end, scrolled to with the end a sixth from the top, and removed.
void ScrollTextViewToEnd(int gadget) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  if (!record || record->kind != GadgetKind::Editor) return;
  GtkTextView* view = GTK_TEXT_VIEW(record->inner);
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(view);
  // One mark serves every editor. A mark can be in only one buffer at a time, so it must be
  // deleted from this buffer before the next call adds it to another. The reference held here
  // keeps it alive in between.
  static GtkTextMark* endMark = gtk_text_mark_new("EndDocumentMark", FALSE);
  GtkTextIter end;
  gtk_text_buffer_get_end_iter(buffer, &end);
  gtk_text_buffer_add_mark(buffer, endMark, &end);
  gtk_text_view_scroll_to_mark(view, endMark, 0.0, TRUE, 0.0, 0.17);
  gtk_text_buffer_delete_mark(buffer, endMark);
}

int ImageGadget(int number, int x, int y, int w, int h, int image) {
  if (!InitGui()) return -1;
  GtkWidget* picture = gtk_image_new_from_pixbuf(ImagePixbuf(image));
  auto extra = std::make_unique<ImageExtra>();
  extra->image = image;
  // A GtkImage has no window of its own and gets no mouse presses, so the event box around it
  // receives them.
  GtkWidget* box = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(box), picture);
  g_signal_connect(box, "button-press-event", G_CALLBACK(OnLinkPress), nullptr);
  return AddGadget(GadgetKind::Image, number, box, picture, x, y, w, h, 0, std::move(extra));
}

int ProgressBarGadget(int number, int x, int y, int w, int h, int minimum, int maximum) {
  if (!InitGui()) return -1;
  auto extra = std::make_unique<RangeExtra>();
  extra->minimum = minimum, extra->maximum = maximum;
  GtkWidget* bar = gtk_progress_bar_new();
  return AddGadget(GadgetKind::ProgressBar, number, bar, nullptr, x, y, w, h, 0, std::move(extra));
}

int TrackBarGadget(int number, int x, int y, int w, int h, int minimum, int maximum) {
  if (!InitGui()) return -1;
  // GTK refuses a scale whose minimum is not below its maximum, so an empty range is widened by
  // one: 5 to 5 becomes 5 to 6.
  GtkWidget* scale = gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, minimum, std::max(minimum + 1, maximum), 1);
  gtk_scale_set_draw_value(GTK_SCALE(scale), FALSE);
  g_signal_connect(scale, "value-changed", G_CALLBACK(OnChanged), nullptr);
  return AddGadget(GadgetKind::TrackBar, number, scale, nullptr, x, y, w, h, 0);
}

int ScrollBarGadget(int number, int x, int y, int w, int h, int minimum, int maximum,
                    int pageLength, bool vertical) {
  if (!InitGui()) return -1;
  // The upper bound includes the page, as in SetAttribute: 0 to 100 with a page of 10 gives 110,
  // so the last start position is 100. The value begins at the minimum.
  GtkAdjustment* adjustment = gtk_adjustment_new(minimum, minimum, maximum + pageLength, 1, pageLength, pageLength);
  GtkWidget* bar = gtk_scrollbar_new(vertical ? GTK_ORIENTATION_VERTICAL : GTK_ORIENTATION_HORIZONTAL, adjustment);
  g_signal_connect(bar, "value-changed", G_CALLBACK(OnChanged), nullptr);
  return AddGadget(GadgetKind::ScrollBar, number, bar, nullptr, x, y, w, h, vertical ? 1 : 0);
}

int HyperLinkGadget(int number, int x, int y, int w, int h, const std::string& text, int color) {
  if (!InitGui()) return -1;
  GtkWidget* label = gtk_label_new(nullptr);
  gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
  GtkWidget* box = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(box), label);
  g_signal_connect(box, "button-press-event", G_CALLBACK(OnLinkPress), nullptr);
  g_signal_connect(box, "realize", G_CALLBACK(OnLinkRealize), nullptr);
  int result = AddGadget(GadgetKind::HyperLink, number, box, label, x, y, w, h, 0);
  if (result != -1) {
    // The label is created empty and filled here, so the escaping, the underline and the stored
    // plain text all come from SetText.
    SetGadgetText(result, text);
    SetGadgetColor(result, GadgetFrontColor, color);
  }
  return result;
}

int ShortcutGadget(int number, int x, int y, int w, int h, int shortcut) {
  if (!InitGui()) return -1;
  GtkWidget* entry = gtk_entry_new();
  gtk_entry_set_width_chars(GTK_ENTRY(entry), 1);
  // Typed characters must not enter the field as text; OnShortcutKey writes the name of the
  // combination instead. Setting the text from code still works on an entry that is not editable.
  gtk_editable_set_editable(GTK_EDITABLE(entry), FALSE);
  g_signal_connect(entry, "key-press-event", G_CALLBACK(OnShortcutKey), nullptr);
  int result = AddGadget(GadgetKind::Shortcut, number, entry, nullptr, x, y, w, h, 0, std::make_unique<ShortcutExtra>());
  // Goes through SetState, which fills in both the stored number and the shown name.
  if (result != -1) SetGadgetState(result, shortcut);
  return result;
}

}  // namespace pl
