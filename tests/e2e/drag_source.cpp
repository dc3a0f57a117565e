// A drag source as a file manager is one, for the end-to-end tests: a small window at x, y
// that offers the given URIs as "text/uri-list" (copy, move and link, as file managers do)
// when a drag starts on it. Prints "ready" once shown, then, when the drag has ended, the
// action the drop target took ("copy", "move", "link" or "none"), and exits.
//   vyr-drag-source X Y URI...
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> uris;
bool failed = false;

const char* action_name(GdkDragAction action) {
  if (action & GDK_ACTION_MOVE) return "move";
  if (action & GDK_ACTION_COPY) return "copy";
  if (action & GDK_ACTION_LINK) return "link";
  return "none";
}

void on_data_get(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer) {
  std::vector<gchar*> list;
  for (auto& uri : uris) list.push_back(uri.data());
  list.push_back(nullptr);
  gtk_selection_data_set_uris(data, list.data());
}

void on_drag_end(GtkWidget*, GdkDragContext* context, gpointer) {
  std::printf("%s\n", failed ? "none" : action_name(gdk_drag_context_get_selected_action(context)));
  std::fflush(stdout);
  gtk_main_quit();
}

gboolean on_drag_failed(GtkWidget*, GdkDragContext*, GtkDragResult, gpointer) {
  failed = true;
  return TRUE;  // no animation of the icon flying back; drag-end follows
}

gboolean on_mapped(GtkWidget*, GdkEvent*, gpointer) {
  std::printf("ready\n");
  std::fflush(stdout);
  return FALSE;
}

gboolean give_up(gpointer) {
  std::printf("timeout\n");
  std::exit(3);
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc < 4) return 2;
  for (int i = 3; i < argc; ++i) uris.emplace_back(argv[i]);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "vyr drag source");
  gtk_window_set_default_size(GTK_WINDOW(window), 120, 120);
  gtk_window_move(GTK_WINDOW(window), std::atoi(argv[1]), std::atoi(argv[2]));
  GtkWidget* area = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(window), area);
  GtkTargetEntry targets[] = {{const_cast<gchar*>("text/uri-list"), 0, 0}};
  gtk_drag_source_set(area, GDK_BUTTON1_MASK, targets, 1,
                      static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK));
  g_signal_connect(area, "drag-data-get", G_CALLBACK(on_data_get), nullptr);
  g_signal_connect(area, "drag-end", G_CALLBACK(on_drag_end), nullptr);
  g_signal_connect(area, "drag-failed", G_CALLBACK(on_drag_failed), nullptr);
  g_signal_connect(window, "map-event", G_CALLBACK(on_mapped), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  g_timeout_add_seconds(60, give_up, nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
