// Message boxes of the running IDE under a display, for each of the three
// button sets: an icon beside the text and buttons of their natural width at
// the end of the row (not stretched over the box's width).
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "mainwindow.h"
#include "platform/gui/events.h"
#include "platform/gui/requesters.h"
#include "platform/system/environment.h"
#include "shell.h"
#include "testing/gui_test_support.h"

namespace {

// Puts up real message boxes and measures them from a timer that fires while the call showing the
// box is still blocked. InspectAndAnswer has to be called first; its callback fills the Layout and
// then answers the box, which lets ShowMessageRequester return. CheckLayout reads the Layout only
// after that. The timer reaches the Layout through a pointer, so it must stay alive until its box
// has been answered.
struct Layout {
  bool Seen = false, HasIcon = false;
  int BoxWidth = 0;
  std::vector<GtkAllocation> Buttons;  // in the box's coordinates, left to right
};

void CollectButtons(GtkWidget* widget, GtkWidget* box, std::vector<GtkAllocation>& buttons) {
  if (GTK_IS_BUTTON(widget) && gtk_widget_get_visible(widget)) {
    GtkAllocation a;
    gtk_widget_get_allocation(widget, &a);
    int x = 0, y = 0;
    // An allocation's position is not relative to the box, so only its size is used and the
    // position is translated.
    gtk_widget_translate_coordinates(widget, box, 0, 0, &x, &y);
    buttons.push_back({x, y, a.width, a.height});
    return;
  }
  if (!GTK_IS_CONTAINER(widget)) return;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* child = children; child; child = child->next) CollectButtons(GTK_WIDGET(child->data), box, buttons);
  // The list belongs to the caller, the widgets in it do not.
  g_list_free(children);
}

// Looks at the message box once it is on screen, then answers it with Answer.
void InspectAndAnswer(Layout& layout, int answer) {
  struct Pending {
    Layout* Found;
    int Answer;
  };
  // The timer fires after this function has returned, so Pending lives on the heap and is freed on
  // the one path that ends the timer.
  g_timeout_add(100, [](gpointer data) -> gboolean {
    auto* pending = static_cast<Pending*>(data);
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* box = nullptr;
    for (GList* item = windows; item && !box; item = item->next)
      if (GTK_IS_MESSAGE_DIALOG(item->data) && gtk_widget_get_mapped(GTK_WIDGET(item->data))) box = GTK_WIDGET(item->data);
    g_list_free(windows);
    // No box on screen yet: the timer stays and looks again 100 ms later.
    if (!box) return G_SOURCE_CONTINUE;
    Layout& layout = *pending->Found;
    layout.Seen = true;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GtkWidget* icon = gtk_message_dialog_get_image(GTK_MESSAGE_DIALOG(box));
    GtkWidget* row = gtk_dialog_get_action_area(GTK_DIALOG(box));
    G_GNUC_END_IGNORE_DEPRECATIONS
    layout.HasIcon = icon && gtk_widget_get_mapped(icon) && gtk_widget_get_allocated_width(icon) > 16;
    layout.BoxWidth = gtk_widget_get_allocated_width(box);
    CollectButtons(row, box, layout.Buttons);
    // CheckLayout compares neighbours, so the order must be that on screen, not that of the
    // container.
    std::sort(layout.Buttons.begin(), layout.Buttons.end(), [](auto& a, auto& b) { return a.x < b.x; });
    // The answer comes last, because the box may be gone once it has one.
    gtk_dialog_response(GTK_DIALOG(box), pending->Answer);
    delete pending;
    return G_SOURCE_REMOVE;
  }, new Pending{&layout, answer});
}

void CheckLayout(const Layout& layout, size_t buttons, const std::string& what) {
  ASSERT_TRUE(layout.Seen) << what;
  EXPECT_TRUE(layout.HasIcon) << what;
  // Also guards front() and back() below, which need at least one button.
  ASSERT_EQ(layout.Buttons.size(), buttons) << what;
  for (const GtkAllocation& button : layout.Buttons) {
    // In a box 300 wide the limit is 120, in one 600 wide it is 200.
    EXPECT_LT(button.width, std::max(120, layout.BoxWidth / 3)) << what << ": a button stretched over the row";
    EXPECT_EQ(button.y, layout.Buttons.front().y) << what << ": buttons on one row";
  }
  for (size_t i = 1; i < layout.Buttons.size(); i++) {
    const GtkAllocation &before = layout.Buttons[i - 1], &next = layout.Buttons[i];
    EXPECT_LT(next.x - (before.x + before.width), 20) << what << ": buttons side by side";
  }
  const GtkAllocation& last = layout.Buttons.back();
  // In a box 400 wide the last button must reach at least 370.
  EXPECT_GE(last.x + last.width, layout.BoxWidth - 30) << what << ": the buttons end the row";
  EXPECT_GT(layout.Buttons.front().x, 40) << what << ": the row starts empty";
}

TEST(MessageBoxesInTheIde, IconAndButtonsOfNaturalWidthAtTheEndOfTheRow) {
  std::string home = NewHomeFolder("messagebox");
  ConnectGui();
  EXPECT_TRUE(RunIdeScenario({"-p", home + "session.prefs"}, [&] {
    struct Case {
      int Flags, Answer;
      size_t Buttons;
      const char* What;
    };
    for (Case c : {Case{pl::MessageOk, pl::ResultOk, 1, "OK"}, Case{pl::MessageYesNo, pl::ResultNo, 2, "Yes/No"},
                   Case{pl::MessageYesNoCancel, pl::ResultCancel, 3, "Yes/No/Cancel"}}) {
      // A new Layout for each box, as CollectButtons only appends.
      Layout layout;
      InspectAndAnswer(layout, c.Answer);
      EXPECT_EQ(ShowMessageRequester("Mallowscript", "The file you specified already exists!", c.Flags), c.Answer);
      CheckLayout(layout, c.Buttons, c.What);
    }
  }));
  std::filesystem::remove_all(home);
}

}  // namespace
