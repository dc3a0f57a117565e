// Files and folders dragged onto a window from another program (a file manager). They go to
// the program's drop handling, never to the page: the web view would load a dropped file in
// place of the editor. Drags that start inside the program, and drags of text, stay WebKit's.
#include <filesystem>
#include <vector>

#include "shell/gtk/gtk_window.hpp"

namespace vyr::shell::gtk {

namespace {

GdkAtom uri_list() { return gdk_atom_intern_static_string("text/uri-list"); }

bool is_dragged_in_files(GdkDragContext* context) {
  if (gtk_drag_get_source_widget(context) != nullptr) return false;  // one of our own drags
  for (GList* target = gdk_drag_context_list_targets(context); target; target = target->next) {
    if (GDK_POINTER_TO_ATOM(target->data) == uri_list()) return true;
  }
  return false;
}

}  // namespace

void GtkShellWindow::forget_awaited_drop() {
  if (awaited_drop_) g_object_unref(awaited_drop_);
  awaited_drop_ = nullptr;
}

gboolean GtkShellWindow::on_drag_motion(GtkWidget*, GdkDragContext* context, gint, gint, guint time, gpointer) {
  if (!is_dragged_in_files(context)) return FALSE;
  // Only ever read: a move would have the source delete what it gave.
  const GdkDragAction offered = gdk_drag_context_get_actions(context);
  const GdkDragAction taken = (offered & GDK_ACTION_COPY)   ? GDK_ACTION_COPY
                              : (offered & GDK_ACTION_LINK) ? GDK_ACTION_LINK
                                                            : static_cast<GdkDragAction>(0);
  gdk_drag_status(context, taken, time);
  return TRUE;
}

void GtkShellWindow::on_drag_leave(GtkWidget* widget, GdkDragContext* context, guint, gpointer) {
  if (is_dragged_in_files(context)) g_signal_stop_emission_by_name(widget, "drag-leave");
}

gboolean GtkShellWindow::on_drag_drop(GtkWidget* widget, GdkDragContext* context, gint, gint, guint time,
                                      gpointer data) {
  if (!is_dragged_in_files(context)) return FALSE;
  auto* self = static_cast<GtkShellWindow*>(data);
  self->forget_awaited_drop();
  self->awaited_drop_ = GDK_DRAG_CONTEXT(g_object_ref(context));
  gtk_drag_get_data(widget, context, uri_list(), time);
  return TRUE;
}

void GtkShellWindow::on_drag_data(GtkWidget* widget, GdkDragContext* context, gint, gint,
                                  GtkSelectionData* selection, guint, guint time, gpointer data) {
  auto* self = static_cast<GtkShellWindow*>(data);
  // What WebKit asked for while a drag of its own passes over the page is WebKit's.
  if (context != self->awaited_drop_) return;
  g_signal_stop_emission_by_name(widget, "drag-data-received");
  self->forget_awaited_drop();
  std::vector<std::filesystem::path> paths;
  if (gchar** uris = gtk_selection_data_get_uris(selection)) {
    for (gchar** uri = uris; *uri; ++uri) {
      if (gchar* file = g_filename_from_uri(*uri, nullptr, nullptr)) {
        paths.emplace_back(file);
        g_free(file);
      }
    }
    g_strfreev(uris);
  }
  gtk_drag_finish(context, !paths.empty(), FALSE, time);
  if (!paths.empty()) self->host_.file_drop(self->label_, paths);
}

}  // namespace vyr::shell::gtk
