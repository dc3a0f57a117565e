/*
 * Remembers the main thread's id and runs queued work there as one-shot sources on GLib's default
 * context.
 */
#include "shell/gtk/main_thread.hpp"

#include <glib.h>

#include <thread>

namespace vyr::shell::gtk {

namespace {
std::thread::id main_thread_id;

gboolean run_posted(gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  return G_SOURCE_REMOVE;
}
void drop_posted(gpointer data) { delete static_cast<std::function<void()>*>(data); }
}  // namespace

void remember_main_thread() { main_thread_id = std::this_thread::get_id(); }

bool on_main_thread() { return std::this_thread::get_id() == main_thread_id; }

void post_to_main(std::function<void()> work) {
  // GLib calls drop_posted when the source is removed, so the function is freed even if it never
  // ran.
  g_idle_add_full(G_PRIORITY_DEFAULT, run_posted, new std::function<void()>(std::move(work)),
                  drop_posted);
}

}  // namespace vyr::shell::gtk
