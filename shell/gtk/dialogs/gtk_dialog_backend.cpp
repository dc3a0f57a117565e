/*
 * Turns each dialog request into a GTK 3 dialog, shows it and returns at once; the answer comes
 * later, when the dialog's response signal fires in the main loop. File choosers and message boxes
 * share this shape: build the dialog, fill it, then hand it to a runner with a callback. The
 * runner keeps the callback on the heap as the signal's data, so it lives as long as the
 * connection. Whoever reads the dialog's contents must do so inside that callback, before the
 * dialog is released.
 */
#include "gtk_dialog_backend.hpp"

#include <gtk/gtk.h>

#include <filesystem>
#include <memory>

#include "dialog_start.hpp"
#include "parent_window.hpp"
#include "shell/facilities/dialog/platform_dialog_backend.hpp"

namespace vyr::shell {
namespace {

// Labels from the page are shown as written: GTK reads "_" as a mnemonic mark.
std::string literal_label(const std::string& text) {
  // Doubling the mark makes GTK draw one: "save_as" becomes "save__as" and shows as "save_as",
  // with no letter turned into a shortcut.
  std::string escaped;
  for (char c : text) {
    if (c == '_') escaped.push_back('_');
    escaped.push_back(c);
  }
  return escaped;
}

void add_filters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  for (const FileFilter& filter : filters) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const std::string& extension : filter.extensions) {
      // Extensions come without a dot: "png" gives "*.png", while "*" stays "*" and also matches
      // files that have no extension.
      std::string pattern = extension == "*" ? "*" : "*." + extension;
      gtk_file_filter_add_pattern(gtk_filter, pattern.c_str());
    }
    gtk_file_chooser_add_filter(chooser, gtk_filter);  // the chooser takes the floating reference
  }
}

// GTK accepts a suggested name on a save chooser only. The open path may still call this, since
// open_dialog_start clears the name.
void apply_start(GtkFileChooser* chooser, const DialogStart& start) {
  if (start.folder) gtk_file_chooser_set_current_folder(chooser, start.folder->c_str());
  if (start.name) gtk_file_chooser_set_current_name(chooser, start.name->c_str());
}

// GLib returns null for a special folder that is not set up. Null and empty both become "none", so
// the save start can fall back to the next folder.
std::optional<std::filesystem::path> folder_of(const char* path) {
  if (path == nullptr || *path == '\0') return std::nullopt;
  return std::filesystem::path(path);
}

std::vector<std::string> chosen_files(GtkFileChooser* chooser) {
  std::vector<std::string> paths;
  // The list and its strings belong to the caller. Each name is copied before g_slist_free_full
  // releases the nodes and the strings together; a null list simply gives an empty vector.
  GSList* names = gtk_file_chooser_get_filenames(chooser);
  for (GSList* item = names; item != nullptr; item = item->next) {
    paths.emplace_back(static_cast<const char*>(item->data));
  }
  g_slist_free_full(names, g_free);
  return paths;
}

// Runs a native chooser without a nested loop; the answer comes from its response signal.
void run_chooser(GtkFileChooserNative* chooser, std::function<void(GtkFileChooser*, bool accepted)> done) {
  // This function returns while the dialog is still open, so the callback cannot stay on the
  // stack. The closure's destroy notifier deletes it when the signal connection goes.
  auto* holder = new std::function<void(GtkFileChooser*, bool)>(std::move(done));
  g_signal_connect_data(
      chooser, "response",
      G_CALLBACK(+[](GtkNativeDialog* dialog, gint response, gpointer data) {
        auto* callback = static_cast<std::function<void(GtkFileChooser*, bool)>*>(data);
        (*callback)(GTK_FILE_CHOOSER(dialog), response == GTK_RESPONSE_ACCEPT);
        // Drops the reference from gtk_file_chooser_native_new, which kept the chooser alive while
        // it was shown. It must follow the callback, which still reads the chosen files from the
        // dialog.
        g_object_unref(dialog);
      }),
      holder,
      +[](gpointer data, GClosure*) { delete static_cast<std::function<void(GtkFileChooser*, bool)>*>(data); },
      GConnectFlags(0));
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

GtkMessageType message_type(MessageKind kind) {
  switch (kind) {
    case MessageKind::warning: return GTK_MESSAGE_WARNING;
    case MessageKind::error: return GTK_MESSAGE_ERROR;
    // Info leaves the switch and shares the final return, which also covers a value outside the
    // enumeration.
    case MessageKind::info: break;
  }
  return GTK_MESSAGE_INFO;
}

GtkWidget* message_box(const std::string& label, const std::string& title, const std::string& text, MessageKind kind) {
  // The text goes in as an argument of "%s", never as the format itself, so a message such as
  // "100% done" is shown as it stands. GTK_BUTTONS_NONE leaves the buttons to the callers, which
  // bring their own labels.
  GtkWidget* dialog = gtk_message_dialog_new(find_parent_window(label), static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                             message_type(kind), GTK_BUTTONS_NONE, "%s", text.c_str());
  if (!title.empty()) gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  return dialog;
}

void run_message_box(GtkWidget* dialog, std::function<void(gint)> done) {
  auto* holder = new std::function<void(gint)>(std::move(done));
  g_signal_connect_data(
      dialog, "response",
      G_CALLBACK(+[](GtkDialog* box, gint response, gpointer data) {
        auto* callback = static_cast<std::function<void(gint)>*>(data);
        // The box goes before the callback runs, so an answer that opens another dialog does not
        // find this one still on screen. The callback survives this, because GLib holds the
        // closure until its invocation ends.
        gtk_widget_destroy(GTK_WIDGET(box));
        (*callback)(response);
      }),
      holder, +[](gpointer data, GClosure*) { delete static_cast<std::function<void(gint)>*>(data); },
      GConnectFlags(0));
  gtk_widget_show_all(dialog);
}

}  // namespace

UserFolders glib_user_folders() {
  return {folder_of(g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS)), folder_of(g_get_home_dir())};
}

void GtkDialogBackend::open(const std::string& window_label, const OpenDialogRequest& request, PathsAnswer answer) {
  GtkFileChooserAction action = request.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
  // A null title leaves the heading to the toolkit, and the two null labels ask for its standard
  // accept and cancel buttons.
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
      request.title.empty() ? nullptr : request.title.c_str(), find_parent_window(window_label), action, nullptr, nullptr);
  GtkFileChooser* file_chooser = GTK_FILE_CHOOSER(chooser);
  gtk_file_chooser_set_select_multiple(file_chooser, request.multiple ? TRUE : FALSE);
  gtk_file_chooser_set_local_only(file_chooser, TRUE);
  add_filters(file_chooser, request.filters);
  apply_start(file_chooser, open_dialog_start(request.default_path));
  run_chooser(chooser, [answer = std::move(answer)](GtkFileChooser* done, bool accepted) {
    if (!accepted) return answer(std::nullopt);
    auto paths = chosen_files(done);
    // An accepted chooser can still yield no local file name. That is reported like a cancel, so
    // the receiver never gets an empty list.
    if (paths.empty()) return answer(std::nullopt);
    answer(std::move(paths));
  });
}

void GtkDialogBackend::save(const std::string& window_label, const SaveDialogRequest& request, PathAnswer answer) {
  GtkFileChooserNative* chooser =
      gtk_file_chooser_native_new(request.title.empty() ? nullptr : request.title.c_str(), find_parent_window(window_label),
                                  GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
  GtkFileChooser* file_chooser = GTK_FILE_CHOOSER(chooser);
  // GTK asks about replacing an existing file itself, before it sends the accept response.
  gtk_file_chooser_set_do_overwrite_confirmation(file_chooser, TRUE);
  gtk_file_chooser_set_local_only(file_chooser, TRUE);
  add_filters(file_chooser, request.filters);
  // The folders are looked up anew for each save. With documents at /docs, the default path
  // "report.pdf" starts the chooser in /docs and suggests "report.pdf".
  apply_start(file_chooser, save_dialog_start(request.default_path, user_folders_()));
  run_chooser(chooser, [answer = std::move(answer)](GtkFileChooser* done, bool accepted) {
    if (!accepted) return answer(std::nullopt);
    auto paths = chosen_files(done);
    if (paths.empty()) return answer(std::nullopt);
    answer(paths.front());
  });
}

void GtkDialogBackend::ask(const std::string& window_label, const AskRequest& request, AskAnswer answer) {
  GtkWidget* dialog = message_box(window_label, request.title, request.message, request.kind);
  // The built-in labels keep their underscore as a real mnemonic, while a label from the request
  // is escaped. The escaped string is a temporary that lives until the call ends, long enough for
  // GTK to copy it.
  gtk_dialog_add_button(GTK_DIALOG(dialog), request.no_label.empty() ? "_No" : literal_label(request.no_label).c_str(),
                        GTK_RESPONSE_NO);
  gtk_dialog_add_button(GTK_DIALOG(dialog), request.yes_label.empty() ? "_Yes" : literal_label(request.yes_label).c_str(),
                        GTK_RESPONSE_YES);
  const gint by_default = request.default_yes ? GTK_RESPONSE_YES : GTK_RESPONSE_NO;
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), by_default);
  // Enter presses the focused button: the focus starts on the default one.
  gtk_widget_grab_focus(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), by_default));
  // Only the Yes button counts as yes: Escape or closing the box sends another response and
  // answers false, even when Yes is the default.
  run_message_box(dialog, [answer = std::move(answer)](gint response) { answer(response == GTK_RESPONSE_YES); });
}

void GtkDialogBackend::message(const std::string& window_label, const MessageRequest& request, MessageAnswer answer) {
  GtkWidget* dialog = message_box(window_label, request.title, request.message, request.kind);
  gtk_dialog_add_button(GTK_DIALOG(dialog), request.ok_label.empty() ? "_OK" : literal_label(request.ok_label).c_str(),
                        GTK_RESPONSE_OK);
  // The response value is ignored, since pressing the button and closing the box both mean that
  // the message was dismissed.
  run_message_box(dialog, [answer = std::move(answer)](gint) { answer(); });
}

std::shared_ptr<DialogBackend> make_platform_dialog_backend(AppHandle&) { return std::make_shared<GtkDialogBackend>(); }

}  // namespace vyr::shell
