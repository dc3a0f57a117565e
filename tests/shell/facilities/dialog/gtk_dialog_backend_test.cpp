// Real GTK dialogs; skipped where no display can be opened (run under xvfb-run to see them).
#include "shell/gtk/dialogs/gtk_dialog_backend.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <filesystem>

#include "shell/gtk/dialogs/parent_window.hpp"

using namespace vyr::shell;

namespace {

// Runs whatever the main loop has ready and returns without waiting, so timers and replies still
// to come are not covered.
void settle() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

// The chooser checks a typed name asynchronously before it answers.
template <class Done>
void settle_until(Done done) {
  // Waits at most 500 rounds of 10 ms, about five seconds, and then returns without reporting a
  // failure, so callers check the result themselves.
  for (int round = 0; round < 500 && !done(); ++round) {
    settle();
    g_usleep(10000);
  }
}

// Returns null when no visible window matches, and the last match in GTK's list when several do,
// so a dialog left over from an earlier step could be taken for the new one.
template <class Predicate>
GtkWindow* find_toplevel(Predicate matches) {
  GList* toplevels = gtk_window_list_toplevels();
  GtkWindow* found = nullptr;
  for (GList* item = toplevels; item != nullptr; item = item->next) {
    if (gtk_widget_get_visible(GTK_WIDGET(item->data)) && matches(GTK_WIDGET(item->data))) found = GTK_WINDOW(item->data);
  }
  // Only the list belongs to the caller; the windows in it stay GTK's.
  g_list_free(toplevels);
  return found;
}

// A key press and release as the window system delivers them to the window.
void press_key(GtkWindow* window, guint keyval) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count);
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    // The event owns a reference to its window, which gdk_event_free drops, so one is taken here.
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(window))));
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    // A keyval that the current layout cannot produce yields no entries, and the hardware code is
    // then 0.
    event->key.hardware_keycode = count > 0 ? static_cast<guint16>(keys[0].keycode) : 0;
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
  g_free(keys);
}

// Given two windows of the program, `main` and `window-w1`.
class GtkDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here leaves windows_ empty, so TearDown has nothing to destroy.
    if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no display";
    for (const char* label : {"main", "window-w1"}) {
      GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
      // The label stored on the window is what ties the name passed to the backend to this window.
      // The copy is freed along with the window's data.
      g_object_set_data_full(G_OBJECT(window), kWindowLabelDataKey, g_strdup(label), g_free);
      gtk_widget_show(window);
      windows_.push_back(window);
    }
    settle();
  }
  void TearDown() override {
    for (GtkWidget* window : windows_) gtk_widget_destroy(window);
    settle();
  }

  // In creation order: index 0 is main and index 1 is window-w1, which the parent checks rely on.
  std::vector<GtkWidget*> windows_;
  GtkDialogBackend backend_;
};

TEST_F(GtkDialogs, AskShowsTheQuestionOnTheCallingWindowWithTheLabelsAsWritten) {
  // Empty means not answered yet, which a plain bool could not tell from a no. The callback writes
  // to this local by reference, so the dialog has to be answered before the test ends.
  std::optional<bool> answer;
  backend_.ask("window-w1", AskRequest{"Relaunch now?", "Update Ready", MessageKind::info, "Re_launch", "Later"},
               [&](bool yes) { answer = yes; });
  settle();

  GtkWindow* box = find_toplevel([](GtkWidget* w) { return GTK_IS_MESSAGE_DIALOG(w); });
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(gtk_window_get_transient_for(box), GTK_WINDOW(windows_[1]));
  EXPECT_TRUE(gtk_window_get_modal(box));
  EXPECT_STREQ(gtk_window_get_title(box), "Update Ready");
  GtkWidget* yes = gtk_dialog_get_widget_for_response(GTK_DIALOG(box), GTK_RESPONSE_YES);
  GtkWidget* no = gtk_dialog_get_widget_for_response(GTK_DIALOG(box), GTK_RESPONSE_NO);
  EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(yes)), "Re__launch") << "an underscore is shown, not taken as a mnemonic";
  EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(no)), "Later");

  // Emits the response signal directly, with no pointer or key event involved.
  gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_YES);
  settle();
  EXPECT_EQ(answer, true);
  EXPECT_EQ(find_toplevel([](GtkWidget* w) { return GTK_IS_MESSAGE_DIALOG(w); }), nullptr);
}

TEST_F(GtkDialogs, EnterPressesTheQuestionsDefaultAnswerAndEscapeAnswersNo) {
  struct Case {
    bool default_yes;
    guint key;
    bool answered;
  };
  // Return follows the default button, while Escape gives no even when yes is the default.
  const std::vector<Case> cases{
      {true, GDK_KEY_Return, true},
      {true, GDK_KEY_Escape, false},
      {false, GDK_KEY_Return, false},
      {false, GDK_KEY_Escape, false},
  };
  for (const Case& c : cases) {
    AskRequest request{"Unsaved changes will be lost.", "VYR Studio", MessageKind::warning, "Discard", "Keep"};
    request.default_yes = c.default_yes;
    std::optional<bool> answer;
    backend_.ask("main", request, [&](bool yes) { answer = yes; });
    settle();
    GtkWindow* box = find_toplevel([](GtkWidget* w) { return GTK_IS_MESSAGE_DIALOG(w); });
    ASSERT_NE(box, nullptr);
    GtkWidget* expected = gtk_dialog_get_widget_for_response(GTK_DIALOG(box), c.default_yes ? GTK_RESPONSE_YES : GTK_RESPONSE_NO);
    EXPECT_EQ(gtk_window_get_focus(box), expected) << "the default button has the focus";
    press_key(box, c.key);
    settle_until([&] { return answer.has_value(); });
    EXPECT_EQ(answer, c.answered) << "default yes: " << c.default_yes << ", key " << gdk_keyval_name(c.key);
    // If the key had no effect, the box is closed here, so that the next round does not find it
    // and its callback does not outlive this round's answer.
    if (!answer) gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_DELETE_EVENT);
    settle();
  }
}

TEST_F(GtkDialogs, ClosingAQuestionAnswersNoAndAMessageResolves) {
  std::optional<bool> answer;
  backend_.ask("main", AskRequest{"Relaunch now?", "Update Ready", MessageKind::info, "Relaunch", "Later"},
               [&](bool yes) { answer = yes; });
  settle();
  GtkWindow* box = find_toplevel([](GtkWidget* w) { return GTK_IS_MESSAGE_DIALOG(w); });
  ASSERT_NE(box, nullptr);
  // This is the response GTK itself gives when the user closes a dialog through the window
  // manager.
  gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_DELETE_EVENT);
  settle();
  EXPECT_EQ(answer, false);

  bool closed = false;
  backend_.message("main", MessageRequest{"Failed to check for updates:\n\nno network", "Update Error", MessageKind::error, ""},
                   [&] { closed = true; });
  settle();
  box = find_toplevel([](GtkWidget* w) { return GTK_IS_MESSAGE_DIALOG(w); });
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(gtk_window_get_transient_for(box), GTK_WINDOW(windows_[0]));
  // Starts at a value the test does not expect, so the check passes only if the property was
  // really read.
  GtkMessageType type = GTK_MESSAGE_OTHER;
  g_object_get(box, "message-type", &type, nullptr);
  EXPECT_EQ(type, GTK_MESSAGE_ERROR);
  gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
  settle();
  EXPECT_TRUE(closed);
}

TEST_F(GtkDialogs, SaveStartsInTheDocumentsFolderWithTheDefaultNameAndAnswersTheChosenPath) {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("vyr-gtk-save-" + std::to_string(::getpid()));
  std::filesystem::path documents = folder / "home" / "Documents";
  std::filesystem::create_directories(documents);
  std::filesystem::create_directories(folder / "work");
  // Started from another folder: the chooser must not start in the working folder.
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder / "work");
  GtkDialogBackend backend([&] { return UserFolders{documents, folder / "home"}; });
  // The starting text separates three states: no answer yet, an empty optional for a cancelled
  // chooser, and a path.
  std::optional<std::string> chosen = "unanswered";
  SaveDialogRequest request{"Save Diagram As", {{"VYR Studio", {"vyr"}}, {"BPMN", {"bpmn"}}}, "diagram.vyr"};
  backend.save("main", request, [&](std::optional<std::string> path) { chosen = path; });
  settle();
  // Restored before the checks that can end the test early, so later tests do not inherit this
  // working folder.
  std::filesystem::current_path(previous);

  GtkWindow* chooser = find_toplevel([](GtkWidget* w) { return GTK_IS_FILE_CHOOSER_DIALOG(w); });
  if (chooser == nullptr) GTEST_SKIP() << "the desktop portal shows the chooser out of process";
  EXPECT_EQ(gtk_window_get_transient_for(chooser), GTK_WINDOW(windows_[0]));
  EXPECT_STREQ(gtk_window_get_title(chooser), "Save Diagram As");
  gchar* name = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(chooser));
  EXPECT_STREQ(name, "diagram.vyr");
  g_free(name);
  gchar* start = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(chooser));
  EXPECT_STREQ(start, documents.c_str());
  g_free(start);
  GSList* filters = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(chooser));
  EXPECT_EQ(g_slist_length(filters), 2u);
  // Frees the list alone, because the filters belong to the chooser.
  g_slist_free(filters);

  // Moving to another folder keeps the suggested name, so the answer should join the two: the new
  // folder plus diagram.vyr.
  gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), folder.c_str());
  settle();
  gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
  // An empty optional also differs from the starting text, so a cancelled chooser ends the wait at
  // once and fails the comparison below.
  settle_until([&] { return chosen != "unanswered"; });
  EXPECT_EQ(chosen, (folder / "diagram.vyr").string());
  std::filesystem::remove_all(folder);
}

}  // namespace
