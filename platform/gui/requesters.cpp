// Requesters over GTK dialogs, each run modally above the active window.
#include "gui_private.h"

#include "platform/gui/fonts.h"
#include "platform/gui/requesters.h"

#include <cstdio>

namespace pl::gui {

namespace {

GtkWindow* ActiveParent() {
  WindowRecord* active = FindWindowRecord(GetActiveWindow());
  return active ? GTK_WINDOW(active->window) : nullptr;
}

bool isEnding = false;               // the program was asked to end
std::vector<GtkWidget*> runningDialogs;   // in gtk_dialog_run, the innermost last

// A requester is over every window of the program while it runs: windows kept on
// top, or raised by their output meanwhile, never hide the question that blocks them.
int Run(GtkWidget* dialog) {
  if (isEnding) return GTK_RESPONSE_DELETE_EVENT;
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  runningDialogs.push_back(dialog);
  int response = gtk_dialog_run(GTK_DIALOG(dialog));
  std::erase(runningDialogs, dialog);
  return response;
}

// "Name|*.a;*.b|..." into filters, in order.
std::vector<GtkFileFilter*> AddFilters(GtkFileChooser* chooser, const std::string& patterns, int patternIndex) {
  std::vector<GtkFileFilter*> filters;
  std::vector<std::string> parts = SplitText(patterns, '|');
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, parts[i].c_str());
    for (const std::string& pattern : SplitText(parts[i + 1], ';')) gtk_file_filter_add_pattern(filter, pattern.c_str());
    gtk_file_chooser_add_filter(chooser, filter);
    filters.push_back(filter);
  }
  if (patternIndex >= 0 && size_t(patternIndex) < filters.size()) gtk_file_chooser_set_filter(chooser, filters[size_t(patternIndex)]);
  return filters;
}

int ChosenFilter(GtkFileChooser* chooser, const std::vector<GtkFileFilter*>& filters) {
  GtkFileFilter* chosen = gtk_file_chooser_get_filter(chooser);
  for (size_t i = 0; i < filters.size(); ++i) {
    if (filters[i] == chosen) return int(i);
  }
  return -1;
}

void SetInitial(GtkFileChooser* chooser, const std::string& initialFile, bool saving) {
  if (initialFile.empty()) return;
  if (g_file_test(initialFile.c_str(), G_FILE_TEST_IS_DIR)) {
    gtk_file_chooser_set_current_folder(chooser, initialFile.c_str());
    return;
  }
  gchar* folder = g_path_get_dirname(initialFile.c_str());
  gchar* name = g_path_get_basename(initialFile.c_str());
  if (g_file_test(folder, G_FILE_TEST_IS_DIR)) gtk_file_chooser_set_current_folder(chooser, folder);
  if (saving) gtk_file_chooser_set_current_name(chooser, name);
  else if (g_file_test(initialFile.c_str(), G_FILE_TEST_EXISTS)) gtk_file_chooser_set_filename(chooser, initialFile.c_str());
  g_free(folder);
  g_free(name);
}

// The box's kind: the one asked for, else information for a plain message and
// a question when the user has to choose.
GtkMessageType MessageType(int flags) {
  if (flags & MessageError) return GTK_MESSAGE_ERROR;
  if (flags & MessageWarning) return GTK_MESSAGE_WARNING;
  if (flags & MessageQuestion) return GTK_MESSAGE_QUESTION;
  if (flags & MessageInfo) return GTK_MESSAGE_INFO;
  return (flags & 0xF) == MessageOk ? GTK_MESSAGE_INFO : GTK_MESSAGE_QUESTION;
}

// The kind's icon beside the text; message dialogs stopped showing it themselves.
void AddMessageIcon(GtkWidget* dialog, int flags) {
  const char* names[] = {"dialog-information", "dialog-warning", "dialog-question", "dialog-error"};
  GtkWidget* icon = gtk_image_new_from_icon_name(names[MessageType(flags)], GTK_ICON_SIZE_DIALOG);
  gtk_widget_set_valign(icon, GTK_ALIGN_START);
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(dialog), icon);
  G_GNUC_END_IGNORE_DEPRECATIONS
  gtk_widget_show(icon);
}

// Buttons of their natural width at the end of the row, as in other dialogs,
// instead of stretched over the whole width.
void ArrangeMessageButtons(GtkWidget* dialog) {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GtkWidget* area = gtk_dialog_get_action_area(GTK_DIALOG(dialog));
  G_GNUC_END_IGNORE_DEPRECATIONS
  if (!GTK_IS_BUTTON_BOX(area)) return;
  gtk_button_box_set_layout(GTK_BUTTON_BOX(area), GTK_BUTTONBOX_END);
  gtk_box_set_spacing(GTK_BOX(area), 6);
  gtk_container_set_border_width(GTK_CONTAINER(area), 6);
  gtk_style_context_remove_class(gtk_widget_get_style_context(dialog), "message-dialog");
}

GtkWidget* NewChooser(const std::string& title, GtkFileChooserAction action, const char* acceptLabel) {
  return gtk_file_chooser_dialog_new(title.c_str(), ActiveParent(), action, "_Cancel", GTK_RESPONSE_CANCEL,
                                     acceptLabel, GTK_RESPONSE_ACCEPT, nullptr);
}

}  // namespace

void AnswerRequestersAsClosed() {
  isEnding = true;
  for (GtkWidget* dialog : std::vector<GtkWidget*>(runningDialogs))
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_DELETE_EVENT);
}

bool IsEnding() { return isEnding; }

}  // namespace pl::gui

namespace pl {

using namespace gui;

int MessageRequester(const std::string& title, const std::string& text, int flags) {
  int buttons = flags & 0xF;
  if (!InitGui() || IsEnding()) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    return buttons == MessageOk ? ResultOk : buttons == MessageYesNo ? ResultNo : ResultCancel;
  }
  GtkWidget* dialog = gtk_message_dialog_new(ActiveParent(), GTK_DIALOG_MODAL, MessageType(flags), GTK_BUTTONS_NONE, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  AddMessageIcon(dialog, flags);
  if (buttons == MessageOk) {
    gtk_dialog_add_button(GTK_DIALOG(dialog), "_OK", ResultOk);
  } else {
    if (buttons == MessageYesNoCancel) gtk_dialog_add_button(GTK_DIALOG(dialog), "_Cancel", ResultCancel);
    gtk_dialog_add_button(GTK_DIALOG(dialog), "_No", ResultNo);
    gtk_dialog_add_button(GTK_DIALOG(dialog), "_Yes", ResultYes);
  }
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), buttons == MessageOk ? ResultOk : ResultYes);
  ArrangeMessageButtons(dialog);
  int response = Run(dialog);
  gtk_widget_destroy(dialog);
  if (response == ResultOk || response == ResultYes || response == ResultNo || response == ResultCancel) return response;
  return buttons == MessageOk ? ResultOk : buttons == MessageYesNo ? ResultNo : ResultCancel;   // closed by the frame
}

std::vector<std::string> OpenFileRequester(const std::string& title, const std::string& initialFile,
                                           const std::string& patterns, int patternIndex, bool multiple,
                                           int* chosenPattern) {
  std::vector<std::string> files;
  if (!InitGui()) return files;
  GtkWidget* dialog = NewChooser(title, GTK_FILE_CHOOSER_ACTION_OPEN, "_Open");
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_select_multiple(chooser, multiple);
  std::vector<GtkFileFilter*> filters = AddFilters(chooser, patterns, patternIndex);
  SetInitial(chooser, initialFile, false);
  if (Run(dialog) == GTK_RESPONSE_ACCEPT) {
    GSList* names = gtk_file_chooser_get_filenames(chooser);
    for (GSList* name = names; name; name = name->next) files.push_back(static_cast<char*>(name->data));
    g_slist_free_full(names, g_free);
  }
  if (chosenPattern) *chosenPattern = ChosenFilter(chooser, filters);
  gtk_widget_destroy(dialog);
  return files;
}

std::string SaveFileRequester(const std::string& title, const std::string& initialFile,
                              const std::string& patterns, int patternIndex, int* chosenPattern) {
  if (!InitGui()) return "";
  GtkWidget* dialog = NewChooser(title, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save");
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  std::vector<GtkFileFilter*> filters = AddFilters(chooser, patterns, patternIndex);
  SetInitial(chooser, initialFile, true);
  std::string file;
  if (Run(dialog) == GTK_RESPONSE_ACCEPT) {
    gchar* name = gtk_file_chooser_get_filename(chooser);
    file = name ? name : "";
    g_free(name);
  }
  if (chosenPattern) *chosenPattern = ChosenFilter(chooser, filters);
  gtk_widget_destroy(dialog);
  return file;
}

std::string PathRequester(const std::string& title, const std::string& initialPath) {
  if (!InitGui()) return "";
  GtkWidget* dialog = NewChooser(title, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Select");
  if (!initialPath.empty()) gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), initialPath.c_str());
  std::string path;
  if (Run(dialog) == GTK_RESPONSE_ACCEPT) {
    gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
    path = name ? name : "";
    g_free(name);
    if (!path.empty() && path.back() != '/') path += '/';
  }
  gtk_widget_destroy(dialog);
  return path;
}

int ColorRequester(int color) {
  if (!InitGui()) return -1;
  GtkWidget* dialog = gtk_color_chooser_dialog_new(nullptr, ActiveParent());
  GdkRGBA initial = ToRgba(color);
  gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(dialog), &initial);
  int result = -1;
  if (Run(dialog) == GTK_RESPONSE_OK) {
    GdkRGBA chosen;
    gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(dialog), &chosen);
    auto channel = [](double value) { return int(value * 255 + 0.5) & 0xFF; };
    result = (channel(chosen.red) << 16) | (channel(chosen.green) << 8) | channel(chosen.blue);
  }
  gtk_widget_destroy(dialog);
  return result;
}

std::optional<FontChoice> FontRequester(const FontChoice& initial) {
  if (!InitGui()) return std::nullopt;
  GtkWidget* dialog = gtk_font_chooser_dialog_new(nullptr, ActiveParent());
  std::string description = initial.name + ((initial.style & FontBold) ? " Bold" : "") +
                            ((initial.style & FontItalic) ? " Italic" : "") + " " + std::to_string(initial.size);
  gtk_font_chooser_set_font(GTK_FONT_CHOOSER(dialog), description.c_str());
  std::optional<FontChoice> result;
  if (Run(dialog) == GTK_RESPONSE_OK) {
    PangoFontDescription* chosen = gtk_font_chooser_get_font_desc(GTK_FONT_CHOOSER(dialog));
    FontChoice choice;
    choice.name = pango_font_description_get_family(chosen) ? pango_font_description_get_family(chosen) : "";
    choice.size = pango_font_description_get_size(chosen) / PANGO_SCALE;
    choice.style = (pango_font_description_get_weight(chosen) >= PANGO_WEIGHT_BOLD ? FontBold : 0) |
                   (pango_font_description_get_style(chosen) == PANGO_STYLE_ITALIC ? FontItalic : 0);
    pango_font_description_free(chosen);
    result = choice;
  }
  gtk_widget_destroy(dialog);
  return result;
}

std::optional<std::string> InputRequester(const std::string& title, const std::string& message,
                                          const std::string& initial, bool password) {
  if (!InitGui()) return std::nullopt;
  GtkWidget* dialog = gtk_dialog_new_with_buttons(title.c_str(), ActiveParent(), GTK_DIALOG_MODAL, "_Cancel",
                                                  GTK_RESPONSE_CANCEL, "_OK", GTK_RESPONSE_OK, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  GtkWidget* area = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
  gtk_container_set_border_width(GTK_CONTAINER(area), 8);
  GtkWidget* label = gtk_label_new(message.c_str());
  gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
  GtkWidget* entry = gtk_entry_new();
  gtk_entry_set_text(GTK_ENTRY(entry), initial.c_str());
  gtk_entry_set_visibility(GTK_ENTRY(entry), !password);
  gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
  gtk_box_pack_start(GTK_BOX(area), label, FALSE, FALSE, 4);
  gtk_box_pack_start(GTK_BOX(area), entry, FALSE, FALSE, 4);
  gtk_widget_show_all(area);
  std::optional<std::string> result;
  if (Run(dialog) == GTK_RESPONSE_OK) result = std::string(gtk_entry_get_text(GTK_ENTRY(entry)));
  gtk_widget_destroy(dialog);
  return result;
}

}  // namespace pl
