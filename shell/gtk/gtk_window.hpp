#pragma once
// One top-level GtkWindow: the menu bar above a WebKitWebView.
#include <atomic>
#include <memory>
#include <string>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "shell/core/backend.hpp"
#include "shell/core/window.hpp"

namespace vyr::shell::gtk {

class GtkBackend;
class HeldLeaveQuestion;

// Made only through `create`: whichever thread drops the last handle, the window is released
// on the main thread, since GTK objects are not thread-safe.
class GtkShellWindow final : public Window, public std::enable_shared_from_this<GtkShellWindow> {
 public:
  static std::shared_ptr<GtkShellWindow> create(GtkBackend& backend, BackendHost& host,
                                                const WindowOptions& options, WebKitWebView* view);
  ~GtkShellWindow() override;

  // Main thread.
  void present(const WindowOptions& options);
  void install_menu(const Menu* menu);
  void evaluate(const std::string& script);
  // Null once the window has been destroyed, as is gtk_window.
  WebKitWebView* web_view() const { return view_; }
  GtkWindow* gtk_window() const { return window_; }
  BackendHost& host() const { return host_; }

  const std::string& label() const override { return label_; }
  Result<std::string> title() const override;
  Result<void> set_title(const std::string& title) override;
  Result<PhysicalPosition> outer_position() const override;
  Result<PhysicalPosition> inner_position() const override;
  Result<PhysicalSize> outer_size() const override;
  Result<PhysicalSize> inner_size() const override;
  Result<double> scale_factor() const override;
  Result<std::vector<PhysicalRect>> work_areas() const override;
  Result<void> set_outer_position(PhysicalPosition position) override;
  Result<void> set_inner_size(LogicalSize size) override;
  Result<bool> is_focused() const override;
  Result<bool> is_maximized() const override;
  Result<bool> is_minimized() const override;
  Result<bool> is_fullscreen() const override;
  Result<bool> is_visible() const override;
  Result<bool> is_resizable() const override;
  Result<bool> is_decorated() const override;
  Result<void> maximize() override;
  Result<void> unmaximize() override;
  Result<void> minimize() override;
  Result<void> show() override;
  Result<void> set_focus() override;
  Result<void> request_close() override;
  Result<void> destroy() override;
  // Reads the atomic directly, so it neither blocks nor waits for the main loop.
  bool is_closed() const override { return closed_.load(); }

 private:
  GtkShellWindow(GtkBackend& backend, BackendHost& host, const WindowOptions& options,
                 WebKitWebView* view);
  // Defined in the source file, so it can be used only there.
  template <class F>
  auto on_main(F work) const;

  void connect_signals();
  // Every handler that holds `this`, on the window, the view and its content manager.
  void disconnect_signals();
  void ask_to_close();
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);
  static gboolean on_focus_in(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_focus_out(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_configure(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_window_state(GtkWidget*, GdkEvent*, gpointer self);
  static void on_view_close(WebKitWebView*, gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent, gpointer self);
  static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self);
  // Navigation and the before-unload question (gtk_window_leaving.cpp).
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType, gpointer self);
  static gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog*, gpointer self);
  bool leave_question_open() const;
  // Files dragged in from other programs (gtk_window_drops.cpp).
  static gboolean on_drag_motion(GtkWidget*, GdkDragContext*, gint, gint, guint, gpointer self);
  static void on_drag_leave(GtkWidget*, GdkDragContext*, guint, gpointer self);
  static gboolean on_drag_drop(GtkWidget*, GdkDragContext*, gint, gint, guint, gpointer self);
  static void on_drag_data(GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData*, guint, guint,
                           gpointer self);
  void forget_awaited_drop();

  GtkBackend& backend_;
  BackendHost& host_;
  std::string label_;
  std::string page_url_;  // what the view loads first, and again when its page was lost
  GtkWindow* window_ = nullptr;
  GtkWidget* box_ = nullptr;
  GtkWidget* menu_bar_ = nullptr;
  GtkAccelGroup* accelerators_ = nullptr;
  WebKitWebView* view_ = nullptr;
  std::atomic<bool> closed_{false};
  std::weak_ptr<HeldLeaveQuestion> leave_question_;  // the one the page waits for, if any
  GdkDragContext* awaited_drop_ = nullptr;  // a reference: the drop whose files we asked for
  // Stays true after the bar is removed, so the window grows for its first bar only.
  bool had_menu_bar_ = false;
  bool maximized_ = false;
  bool minimized_ = false;
  bool fullscreen_ = false;
};

}  // namespace vyr::shell::gtk
