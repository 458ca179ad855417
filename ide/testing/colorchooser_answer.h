// Answering the toolkit's colour chooser in a GUI test, as a user would: once it
// shows, the colour it offers is noted and the colour given is chosen with OK.
#pragma once
#include <gtk/gtk.h>

// Arms a timer that answers the next colour chooser shown; Offered gets a red of -1
// until then.
inline void AnswerColorChooserWith(GdkRGBA chosen, GdkRGBA& offered) {
  struct Answer {
    GdkRGBA Chosen;
    GdkRGBA* Offered;
  };
  offered = {-1, -1, -1, -1};
  g_timeout_add(100, [](gpointer data) -> gboolean {
    auto* answer = static_cast<Answer*>(data);
    GtkWidget* dialog = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item && !dialog; item = item->next)
      if (GTK_IS_COLOR_CHOOSER_DIALOG(item->data) && gtk_widget_get_mapped(GTK_WIDGET(item->data))) dialog = GTK_WIDGET(item->data);
    g_list_free(windows);
    if (!dialog) return G_SOURCE_CONTINUE;
    gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(dialog), answer->Offered);
    gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(dialog), &answer->Chosen);
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    delete answer;
    return G_SOURCE_REMOVE;
  }, new Answer{chosen, &offered});
}
