// Requesters are modal: each test answers the dialog from a timer, the way a
// user would, and checks what the requester returns.
#include "gui_test_support.h"

#include "platform/gui/requesters.h"

#include <gtk/gtk.h>

#include <functional>

namespace pl {
namespace {

// Answers the first visible dialog once it is up.
void AnswerSoon(std::function<void(GtkDialog*)> answer) {
  // The copy lives on the heap because the timer fires after AnswerSoon has returned; the raw
  // pointer is all the timer holds, so the callback must delete it.
  auto* pending = new std::function<void(GtkDialog*)>(std::move(answer));
  // Has to be queued before the requester is called, since that call blocks until its dialog is
  // answered.
  g_timeout_add(100, [](gpointer data) -> gboolean {
    auto* respond = static_cast<std::function<void(GtkDialog*)>*>(data);
    GList* windows = gtk_window_list_toplevels();
    GtkDialog* dialog = nullptr;
    for (GList* item = windows; item && !dialog; item = item->next) {
      // A dialog that exists but is not mapped yet is passed over, so the answer reaches one
      // already on screen.
      if (GTK_IS_DIALOG(item->data) && gtk_widget_get_mapped(GTK_WIDGET(item->data))) dialog = GTK_DIALOG(item->data);
    }
    g_list_free(windows);
    // No dialog yet: the answer is kept and the search runs again in 100 ms.
    if (!dialog) return G_SOURCE_CONTINUE;
    (*respond)(dialog);
    delete respond;
    return G_SOURCE_REMOVE;
  }, pending);
}

// Searches depth first and returns the first entry, the widget itself included, or nullptr when
// the tree holds none.
GtkWidget* FindEntry(GtkWidget* widget) {
  if (GTK_IS_ENTRY(widget)) return widget;
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  GtkWidget* found = nullptr;
  for (GList* child = children; child && !found; child = child->next) found = FindEntry(GTK_WIDGET(child->data));
  // The list belongs to the caller, the widgets in it do not.
  g_list_free(children);
  return found;
}

using RequesterTest = testing::GuiTest;

TEST_F(RequesterTest, MessageBoxesReturnThePressedButton) {
  AnswerSoon([](GtkDialog* dialog) { gtk_dialog_response(dialog, ResultYes); });
  EXPECT_EQ(MessageRequester("Mallowscript", "Really close the project?", MessageYesNo), ResultYes);
  AnswerSoon([](GtkDialog* dialog) { gtk_dialog_response(dialog, ResultCancel); });
  EXPECT_EQ(MessageRequester("Mallowscript", "Save?", MessageYesNoCancel | MessageQuestion), ResultCancel);
  // Stands for closing the window by its frame: no button is pressed, yet the requester must map
  // it to ResultNo.
  AnswerSoon([](GtkDialog* dialog) { gtk_dialog_response(dialog, GTK_RESPONSE_DELETE_EVENT); });
  EXPECT_EQ(MessageRequester("Error", "Closed by the frame", MessageYesNo), ResultNo) << "closing is the safe answer";
}

TEST_F(RequesterTest, InputRequesterGivesTheTextOrNothing) {
  AnswerSoon([](GtkDialog* dialog) {
    // Replaces the initial "old" instead of adding to it.
    gtk_entry_set_text(GTK_ENTRY(FindEntry(GTK_WIDGET(dialog))), "new name");
    gtk_dialog_response(dialog, GTK_RESPONSE_OK);
  });
  EXPECT_EQ(InputRequester("Rename", "New name:", "old"), std::optional<std::string>("new name"));
  AnswerSoon([](GtkDialog* dialog) { gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL); });
  // A cancel gives nullopt, not "old", so it can be told from a confirmed text.
  EXPECT_EQ(InputRequester("Rename", "New name:", "old"), std::nullopt);
}

TEST_F(RequesterTest, CancelledChoosersReturnNothing) {
  AnswerSoon([](GtkDialog* dialog) { gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL); });
  // Differs from the preselected 1, so the check below proves that a cancelled requester writes it
  // too.
  int chosen = 99;
  EXPECT_TRUE(OpenFileRequester("Open", "/tmp/", "Sources|*.mw;*.mwi|All|*", 1, true, &chosen).empty());
  EXPECT_EQ(chosen, 1) << "the preselected pattern";
  AnswerSoon([](GtkDialog* dialog) { gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL); });
  // A cancel gives -1, which no 0xRRGGBB value equals; confirming unchanged must give the starting
  // colour back exactly.
  EXPECT_EQ(ColorRequester(0x336699), -1);
  AnswerSoon([](GtkDialog* dialog) { gtk_dialog_response(dialog, GTK_RESPONSE_OK); });
  EXPECT_EQ(ColorRequester(0x336699), 0x336699);
}

}  // namespace
}  // namespace pl
