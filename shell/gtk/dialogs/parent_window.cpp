/*
 * Walks GTK's toplevels once, reading the label stored on each; a label match wins over the active
 * window wherever the two sit in the list.
 */
#include "parent_window.hpp"

namespace vyr::shell {

GtkWindow* find_parent_window(const std::string& label) {
  GList* toplevels = gtk_window_list_toplevels();
  GtkWindow* labelled = nullptr;
  GtkWindow* active = nullptr;
  for (GList* item = toplevels; item != nullptr; item = item->next) {
    GtkWindow* window = GTK_WINDOW(item->data);
    const auto* own = static_cast<const char*>(g_object_get_data(G_OBJECT(window), kWindowLabelDataKey));
    if (own != nullptr && label == own) labelled = window;
    if (active == nullptr && gtk_window_is_active(window)) active = window;
  }
  // Frees only the list; the windows in it are borrowed.
  g_list_free(toplevels);
  return labelled != nullptr ? labelled : active;
}

}  // namespace vyr::shell
