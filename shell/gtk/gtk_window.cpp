/*
 * Wraps one GTK toplevel that holds a web view and an optional menu bar, and reports what happens
 * to it to the host. Calls of the Window interface may come from other threads and pass through
 * on_main, which moves them to the main thread and refuses them once the window has gone; signal
 * handlers and menu work run there already. Closing is a chain: a request asks the page, the
 * view's "close" signal destroys the toplevel, and the destroy handler clears the pointers and
 * tells the backend and the host. GTK owns the widgets, so their pointers are valid only until
 * that handler has run. Sizes and positions are converted between GTK's logical pixels and
 * physical ones by the scale factor.
 */
#include "shell/gtk/gtk_window.hpp"

#include <cmath>

#include "shell/gtk/gtk_backend.hpp"
#include "shell/gtk/main_thread.hpp"
#include "shell/gtk/menu_bar.hpp"
#include "shell/gtk/window_title.hpp"

namespace vyr::shell::gtk {

namespace {
// The single answer for calls that arrive after the window was destroyed, so a late call fails
// with an error instead of touching a dead widget.
Error closed_error() { return make_error("window not found"); }
// The handlers are static functions; connect_signals passes `this` as their data, and this turns
// it back.
auto self_of(gpointer data) { return static_cast<GtkShellWindow*>(data); }
}  // namespace

// The closed test runs on the main thread together with the work, so the window cannot be
// destroyed between the two. Testing in the calling thread would leave that gap.
template <class F>
auto GtkShellWindow::on_main(F work) const {
  // The return type is spelled out because the two returns differ: closed_error() gives an Error
  // that has to become the Result that `work` returns. `work` is captured by reference, which
  // relies on call_on_main finishing it before it returns.
  return call_on_main([this, &work]() -> decltype(work()) {
    if (closed_.load() || !window_) return closed_error();
    return work();
  });
}

std::shared_ptr<GtkShellWindow> GtkShellWindow::create(GtkBackend& backend, BackendHost& host,
                                                       const WindowOptions& options, WebKitWebView* view) {
  // The last shared_ptr may be dropped on another thread, but the destructor destroys GTK widgets.
  // The deleter therefore moves the deletion to the main thread, which std::make_shared would
  // leave no room for.
  return std::shared_ptr<GtkShellWindow>(new GtkShellWindow(backend, host, options, view), [](GtkShellWindow* window) {
    if (on_main_thread()) delete window;
    else post_to_main([window] { delete window; });
  });
}

GtkShellWindow::GtkShellWindow(GtkBackend& backend, BackendHost& host, const WindowOptions& options,
                               WebKitWebView* view)
    : backend_(backend),
      host_(host),
      label_(options.label),
      page_url_(page_url_for(options.url)),
      view_(view) {
  // The load launches the web process: it starts up while the window around it is built.
  webkit_web_view_load_uri(view_, page_url_.c_str());
  // GTK itself holds the reference to a toplevel until gtk_widget_destroy, so window_ is a
  // borrowed pointer and is never unreferenced here.
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  // The dialogs find their parent window by this label.
  g_object_set_data_full(G_OBJECT(window_), "vyr-window-label", g_strdup(label_.c_str()), g_free);
  gtk_window_set_title(window_, toolkit_title(options.title).c_str());
  gtk_window_set_resizable(window_, options.resizable);
  accelerators_ = gtk_accel_group_new();
  gtk_window_add_accel_group(window_, accelerators_);
  box_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_add(GTK_CONTAINER(window_), box_);
  // The view is packed from the end and takes all spare room; install_menu packs the bar from the
  // start, which puts it above the page whichever is added first.
  gtk_box_pack_end(GTK_BOX(box_), GTK_WIDGET(view_), TRUE, TRUE, 0);
  if (options.min_inner_size) {
    // The minimum is set on the view, not on the window, so a menu bar adds to it: a 400x300
    // minimum with a 28 pixel bar keeps the window at least 328 high.
    gtk_widget_set_size_request(GTK_WIDGET(view_),
                                static_cast<gint>(std::lround(options.min_inner_size->width)),
                                static_cast<gint>(std::lround(options.min_inner_size->height)));
  }
  // Connected last, so no handler meets a half-built window.
  connect_signals();
}

GtkShellWindow::~GtkShellWindow() {
  // window_ is null here when on_destroy has already run; then only the accelerator group and an
  // awaited drop are left to release.
  if (window_) {
    // Nobody can reach the window any more (the backend went first): close it quietly.
    disconnect_signals();
    // With the handlers gone, on_destroy does not run for this call. It would use
    // shared_from_this, which throws once the last shared_ptr has gone.
    gtk_widget_destroy(GTK_WIDGET(window_));
  }
  // This object holds its own reference to the group beside the window's, and on_destroy leaves it
  // alone, so it is released here in both cases.
  if (accelerators_) g_object_unref(accelerators_);
  forget_awaited_drop();
}

// The handlers get a bare `this` and hold no reference to it. Each connection must therefore be
// undone by disconnect_signals before the object goes.
void GtkShellWindow::connect_signals() {
  GtkWidget* window = GTK_WIDGET(window_);
  g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), this);
  g_signal_connect(window, "focus-in-event", G_CALLBACK(on_focus_in), this);
  g_signal_connect(window, "focus-out-event", G_CALLBACK(on_focus_out), this);
  g_signal_connect(window, "configure-event", G_CALLBACK(on_configure), this);
  g_signal_connect(window, "window-state-event", G_CALLBACK(on_window_state), this);
  g_signal_connect(view_, "close", G_CALLBACK(on_view_close), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view_, "script-dialog", G_CALLBACK(on_script_dialog), this);
  g_signal_connect(view_, "drag-motion", G_CALLBACK(on_drag_motion), this);
  g_signal_connect(view_, "drag-leave", G_CALLBACK(on_drag_leave), this);
  g_signal_connect(view_, "drag-drop", G_CALLBACK(on_drag_drop), this);
  g_signal_connect(view_, "drag-data-received", G_CALLBACK(on_drag_data), this);
}

void GtkShellWindow::disconnect_signals() {
  if (view_) {
    // GtkBackend::create_window connects the script message handler to the content manager with
    // this window as its data, so it has to be removed here too. Matching by data finds every
    // handler of this object, whichever signal it serves.
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(view_), this);
    g_signal_handlers_disconnect_by_data(view_, this);
  }
  if (window_) g_signal_handlers_disconnect_by_data(window_, this);
}

// Expects install_menu to have run, as create_window does, so that the bar's height is known. An
// inner size of 800x600 with a 28 pixel bar asks for a window of 800x628.
void GtkShellWindow::present(const WindowOptions& options) {
  int menu_height = 0;
  if (menu_bar_) gtk_widget_get_preferred_height(menu_bar_, nullptr, &menu_height);
  gtk_window_set_default_size(window_, static_cast<gint>(std::lround(options.inner_size.width)),
                              static_cast<gint>(std::lround(options.inner_size.height)) + menu_height);
  if (options.center) gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
  if (options.position) {
    // The position is in physical pixels and GTK moves in logical ones: 300,200 at scale 2 becomes
    // 150,100.
    const gint scale = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
    gtk_window_move(window_, options.position->x / scale, options.position->y / scale);
  }
  // Shows the contents but not the toplevel, so a window created hidden stays hidden and a later
  // show() has only the toplevel left to show.
  gtk_widget_show_all(box_);
  if (options.visible) {
    // Presenting also raises the window and asks for the focus; a plain show does not ask for it.
    if (options.focus) gtk_window_present(window_);
    else gtk_widget_show(GTK_WIDGET(window_));
  }
}

// Replaces the whole bar; a null menu just removes the old one. The backend calls this at creation
// and again for each window when the application menu changes.
void GtkShellWindow::install_menu(const Menu* menu) {
  if (!window_) return;
  if (menu_bar_) {
    gtk_widget_destroy(menu_bar_);
    menu_bar_ = nullptr;
    // Accelerators belong to the old items; a fresh group keeps none of them.
    gtk_window_remove_accel_group(window_, accelerators_);
    // Removing the group dropped the window's reference; this drops ours, before the pointer is
    // overwritten.
    g_object_unref(accelerators_);
    accelerators_ = gtk_accel_group_new();
    gtk_window_add_accel_group(window_, accelerators_);
  }
  if (!menu) return;
  MenuActions actions;
  actions.on_item = [this](const std::string& id) { host_.menu_event(id); };
  // The window is passed along so that a predefined item, such as Copy or Hide, acts on the window
  // whose menu was used.
  actions.on_predefined = [this](PredefinedKind kind) { backend_.predefined_action(kind, *this); };
  // Has to be worked out before had_menu_bar_ is set below. A hidden window gets the bar's height
  // from present(). The flag stays true after a bar is removed, so a later bar takes back the room
  // it left instead of growing the window again.
  const bool first_bar_of_shown_window = gtk_widget_get_visible(GTK_WIDGET(window_)) && !had_menu_bar_;
  menu_bar_ = build_menu_bar(*menu, accelerators_, actions);
  gtk_box_pack_start(GTK_BOX(box_), menu_bar_, FALSE, FALSE, 0);
  had_menu_bar_ = true;
  if (first_bar_of_shown_window) {
    // The bar takes its height from the window, not from the page's inner size.
    int menu_height = 0;
    gtk_widget_get_preferred_height(menu_bar_, nullptr, &menu_height);
    gint width = 0, height = 0;
    // A shown window of 800x600 that gets its first bar, 28 pixels high, grows to 800x628 and the
    // page keeps its 600.
    gtk_window_get_size(window_, &width, &height);
    gtk_window_resize(window_, width, height + menu_height);
  }
}

// Main thread only, as it does not go through on_main. A closed window drops the script silently,
// and with no callback given its result and its errors are dropped as well.
void GtkShellWindow::evaluate(const std::string& script) {
  if (closed_ || !view_) return;
  webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

// ---- signals

void GtkShellWindow::ask_to_close() {
  // The host hears of the request before the page does. Its code can destroy the window during
  // this call, which is why the state is tested after it and not before.
  host_.window_event(WindowEvent{label_, WindowCloseRequested{}});
  if (closed_ || !view_) return;
  // A second request while the page asks is the same request: one question at a time.
  if (leave_question_open()) return;
  // The page's before-unload guard decides; "close" follows when it lets go.
  webkit_web_view_try_close(view_);
}

gboolean GtkShellWindow::on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  self_of(data)->ask_to_close();
  // TRUE keeps GTK from destroying the window on its own; it goes only when the page agrees and
  // on_view_close runs.
  return TRUE;
}

void GtkShellWindow::on_view_close(WebKitWebView*, gpointer data) {
  auto* self = self_of(data);
  // Destroying runs on_destroy before this call returns, and that may release the last reference
  // to the object, so nothing may use `self` afterwards.
  if (self->window_) gtk_widget_destroy(GTK_WIDGET(self->window_));
}

void GtkShellWindow::on_destroy(GtkWidget*, gpointer data) {
  auto* self = self_of(data);
  // GTK can emit "destroy" more than once for a widget; only the first one does the work. Setting
  // the flag first also makes calls that come in from the host event below fail as closed.
  if (self->closed_.exchange(true)) return;
  // The view and its content manager may outlive the window in WebKit: no late signal may
  // reach this object once it has gone.
  self->disconnect_signals();
  self->forget_awaited_drop();
  // The widgets go with the toplevel, so the pointers are cleared without an unref. A null window_
  // also tells the destructor that nothing is left to destroy.
  self->window_ = nullptr;
  self->view_ = nullptr;
  self->menu_bar_ = nullptr;
  auto keep = self->shared_from_this();  // the backend drops its reference below
  // The label is passed by reference to the map erase and read again for the event, so both need
  // the object that `keep` holds. The backend forgets the window first: when the host hears of the
  // end, the label no longer finds it.
  self->backend_.forget_window(self->label_);
  self->host_.window_event(WindowEvent{self->label_, WindowDestroyed{}});
}

gboolean GtkShellWindow::on_focus_in(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = self_of(data);
  self->host_.window_event(WindowEvent{self->label_, WindowFocused{true}});
  // FALSE lets GTK's own handler run as well, which keeps the toolkit's focus state up to date.
  return FALSE;
}

gboolean GtkShellWindow::on_focus_out(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = self_of(data);
  self->host_.window_event(WindowEvent{self->label_, WindowFocused{false}});
  return FALSE;
}

// One configure event stands for a move, a resize or both, so both events are sent each time, even
// when one of the values has not changed. At scale 2, a window of 800x600 at 10,20 is reported as
// 1600x1200 at 20,40.
gboolean GtkShellWindow::on_configure(GtkWidget*, GdkEvent* event, gpointer data) {
  auto* self = self_of(data);
  const auto& configure = event->configure;
  const gint scale = gtk_widget_get_scale_factor(GTK_WIDGET(self->window_));
  self->host_.window_event(WindowEvent{self->label_, WindowMoved{{configure.x * scale, configure.y * scale}}});
  self->host_.window_event(WindowEvent{
      self->label_, WindowResized{{static_cast<std::uint32_t>(configure.width * scale),
                                   static_cast<std::uint32_t>(configure.height * scale)}}});
  // TRUE would stop GTK's own handler, which lays the contents out for the new size.
  return FALSE;
}

gboolean GtkShellWindow::on_window_state(GtkWidget*, GdkEvent* event, gpointer data) {
  auto* self = self_of(data);
  // new_window_state is the complete state, not just the bits that changed, so each flag can be
  // set afresh from it.
  const GdkWindowState state = event->window_state.new_window_state;
  self->maximized_ = (state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  self->minimized_ = (state & GDK_WINDOW_STATE_ICONIFIED) != 0;
  self->fullscreen_ = (state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  return FALSE;
}

// Each committed load counts, so page_started is called for the first page, for a reload and for
// the fresh page after a lost web process alike.
void GtkShellWindow::on_load_changed(WebKitWebView*, WebKitLoadEvent load_event, gpointer data) {
  // The page's listeners go with its document, when the next one commits: a load that is
  // refused before that (gtk_window_leaving.cpp) leaves the page, and its listeners, as they were.
  if (load_event == WEBKIT_LOAD_COMMITTED) self_of(data)->host_.page_started(self_of(data)->label_);
}

void GtkShellWindow::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                               gpointer data) {
  // Ended by us (a view going away): nothing was lost that the user did not ask for.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  auto* self = self_of(data);
  if (self->closed_ || !self->view_) return;
  // A dead page keeps its last picture and answers nothing: a fresh one makes the window
  // usable again at once.
  webkit_web_view_load_uri(self->view_, self->page_url_.c_str());
  // The load above has only been started. The host learns of the loss now, and page_started
  // follows when the new document commits.
  self->host_.window_event(WindowEvent{self->label_, WindowPageLost{}});
}

// ---- Window

Result<std::string> GtkShellWindow::title() const {
  return on_main([&]() -> Result<std::string> {
    // Reads back what GTK holds, which is the text that toolkit_title returned rather than the
    // string passed to set_title.
    const char* text = gtk_window_get_title(window_);
    return std::string(text ? text : "");
  });
}

Result<void> GtkShellWindow::set_title(const std::string& title) {
  // The lambda must name its return type, since `return {}` gives nothing to deduce it from and
  // on_main takes its own return type from it.
  return on_main([&]() -> Result<void> {
    gtk_window_set_title(window_, toolkit_title(title).c_str());
    return {};
  });
}

Result<PhysicalPosition> GtkShellWindow::outer_position() const {
  return on_main([&]() -> Result<PhysicalPosition> {
    gint x = 0, y = 0;
    gtk_window_get_position(window_, &x, &y);
    const gint scale = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
    return PhysicalPosition{x * scale, y * scale};
  });
}

Result<PhysicalPosition> GtkShellWindow::inner_position() const {
  return on_main([&]() -> Result<PhysicalPosition> {
    // The view has a GDK window only once it is realized. Until then there is no screen position,
    // and an error says so instead of a false 0,0.
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(view_));
    if (!gdk) return make_error("window is not shown");
    gint x = 0, y = 0;
    gdk_window_get_origin(gdk, &x, &y);
    const gint scale = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
    return PhysicalPosition{x * scale, y * scale};
  });
}

Result<PhysicalSize> GtkShellWindow::outer_size() const {
  return on_main([&]() -> Result<PhysicalSize> {
    gint width = 0, height = 0;
    // Takes in the menu bar, which inner_size() leaves out because it measures the view alone.
    gtk_window_get_size(window_, &width, &height);
    const gint scale = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
    return PhysicalSize{static_cast<std::uint32_t>(width * scale),
                        static_cast<std::uint32_t>(height * scale)};
  });
}

Result<PhysicalSize> GtkShellWindow::inner_size() const {
  return on_main([&]() -> Result<PhysicalSize> {
    GtkAllocation allocation;
    gtk_widget_get_allocation(GTK_WIDGET(view_), &allocation);
    const gint scale = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
    // The clamp comes before the cast: a negative width such as -1 would turn into 4294967295 as
    // an unsigned number.
    return PhysicalSize{static_cast<std::uint32_t>(std::max(0, allocation.width) * scale),
                        static_cast<std::uint32_t>(std::max(0, allocation.height) * scale)};
  });
}

// GTK 3 gives whole scale factors only, so this returns 1.0 or 2.0 but not 1.5.
Result<double> GtkShellWindow::scale_factor() const {
  return on_main([&]() -> Result<double> {
    return static_cast<double>(gtk_widget_get_scale_factor(GTK_WIDGET(window_)));
  });
}

// The primary monitor's area comes first and the others follow in the display's order. When GDK
// names no primary one, the list is just in the display's order.
Result<std::vector<PhysicalRect>> GtkShellWindow::work_areas() const {
  return on_main([&]() -> Result<std::vector<PhysicalRect>> {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
    GdkMonitor* primary = gdk_display_get_primary_monitor(display);
    std::vector<PhysicalRect> areas;
    auto add = [&](GdkMonitor* monitor) {
      GdkRectangle area;
      gdk_monitor_get_workarea(monitor, &area);
      // Each area uses its own monitor's scale, not the window's: 1920x1053 at 0,27 on a monitor
      // of scale 2 becomes 3840x2106 at 0,54.
      const int scale = gdk_monitor_get_scale_factor(monitor);
      areas.push_back(PhysicalRect{{area.x * scale, area.y * scale},
                                   {static_cast<std::uint32_t>(std::max(0, area.width) * scale),
                                    static_cast<std::uint32_t>(std::max(0, area.height) * scale)}});
    };
    if (primary) add(primary);
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
      GdkMonitor* monitor = gdk_display_get_monitor(display, i);
      // Skips the primary monitor, which is already in the list.
      if (monitor && monitor != primary) add(monitor);
    }
    return areas;
  });
}

Result<void> GtkShellWindow::set_outer_position(PhysicalPosition position) {
  return on_main([&]() -> Result<void> {
    const gint scale = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
    // The reverse of outer_position(), but whole-number division drops the remainder: 301 at scale
    // 2 moves to 150 and reads back as 300.
    gtk_window_move(window_, position.x / scale, position.y / scale);
    return {};
  });
}

Result<void> GtkShellWindow::set_inner_size(LogicalSize size) {
  return on_main([&]() -> Result<void> {
    int menu_height = 0;
    if (menu_bar_) gtk_widget_get_preferred_height(menu_bar_, nullptr, &menu_height);
    // The size is for the page, so the bar's height is added: 800x600 with a 28 pixel bar resizes
    // to 800x628. GTK rejects sizes below 1, hence the lower bound.
    gtk_window_resize(window_, std::max(1, static_cast<gint>(std::lround(size.width))),
                      std::max(1, static_cast<gint>(std::lround(size.height)) + menu_height));
    return {};
  });
}

Result<bool> GtkShellWindow::is_focused() const {
  return on_main([&]() -> Result<bool> { return gtk_window_is_active(window_) != FALSE; });
}
Result<bool> GtkShellWindow::is_maximized() const {
  return on_main([&]() -> Result<bool> { return gtk_window_is_maximized(window_) != FALSE; });
}
// Answers from the last window-state event, as on_window_state stored it, so just after minimize()
// it can still be false. The same holds for is_fullscreen().
Result<bool> GtkShellWindow::is_minimized() const {
  return on_main([&]() -> Result<bool> { return minimized_; });
}
Result<bool> GtkShellWindow::is_fullscreen() const {
  return on_main([&]() -> Result<bool> { return fullscreen_; });
}
// This is GTK's own shown flag: a minimised window still counts as visible.
Result<bool> GtkShellWindow::is_visible() const {
  return on_main([&]() -> Result<bool> { return gtk_widget_get_visible(GTK_WIDGET(window_)) != FALSE; });
}
Result<bool> GtkShellWindow::is_resizable() const {
  return on_main([&]() -> Result<bool> { return gtk_window_get_resizable(window_) != FALSE; });
}
Result<bool> GtkShellWindow::is_decorated() const {
  return on_main([&]() -> Result<bool> { return gtk_window_get_decorated(window_) != FALSE; });
}

// Only asks the window manager. Success means that the request was made, not that the window is
// maximised yet; unmaximize() and minimize() work the same way.
Result<void> GtkShellWindow::maximize() {
  return on_main([&]() -> Result<void> { gtk_window_maximize(window_); return {}; });
}
Result<void> GtkShellWindow::unmaximize() {
  return on_main([&]() -> Result<void> { gtk_window_unmaximize(window_); return {}; });
}
Result<void> GtkShellWindow::minimize() {
  return on_main([&]() -> Result<void> { gtk_window_iconify(window_); return {}; });
}
Result<void> GtkShellWindow::show() {
  return on_main([&]() -> Result<void> { gtk_widget_show(GTK_WIDGET(window_)); return {}; });
}
// Presenting also shows a hidden window and brings back a minimised one, besides asking for the
// focus.
Result<void> GtkShellWindow::set_focus() {
  return on_main([&]() -> Result<void> { gtk_window_present(window_); return {}; });
}

// Returns once the question is under way. The page may still refuse, so success does not mean that
// the window has closed.
Result<void> GtkShellWindow::request_close() {
  return on_main([&]() -> Result<void> {
    ask_to_close();
    return {};
  });
}

// Closes without WindowCloseRequested and without asking the page. on_destroy runs inside this
// call, so the host has had WindowDestroyed by the time it returns.
Result<void> GtkShellWindow::destroy() {
  return on_main([&]() -> Result<void> {
    gtk_widget_destroy(GTK_WIDGET(window_));
    return {};
  });
}

}  // namespace vyr::shell::gtk
