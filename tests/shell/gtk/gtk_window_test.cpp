// Real GTK windows (needs a display, e.g. xvfb-run): what a page sends cannot end the program,
// and every GTK object is released on the main thread with no handler left pointing at it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "shell/gtk/gtk_backend.hpp"
#include "shell/gtk/window_title.hpp"

namespace vyr::shell::gtk {
namespace {

// Answers the backend with as little as possible and counts two kinds of event. One instance
// serves the whole suite and its counters are never reset, so a test must compare with an earlier
// value or rely on no test before it having raised the count.
class QuietHost final : public BackendHost {
 public:
  void loop_ready() override {}
  void window_event(const WindowEvent& event) override {
    if (std::holds_alternative<WindowPageLost>(event.kind)) ++pages_lost;
  }
  void page_message(const PageMessage&) override {}
  void page_started(const std::string&) override { ++pages_started; }
  void menu_event(const std::string&) override {}
  void file_drop(const std::string&, const std::vector<std::filesystem::path>&) override {}
  bool ask_to_leave(const std::string&, std::function<void(bool)>) override { return false; }
  // Every asset is a 404 with an empty body. The window's page still finishes loading under its
  // own address, which is all these tests need.
  AssetResponse serve_asset(std::string_view) override { return AssetResponse{404, "text/plain", {}}; }
  std::string page_script(const std::string&) override { return ""; }

  int pages_lost = 0;
  int pages_started = 0;  // documents that took the place of a window's page
};

class GtkWindows : public ::testing::Test {
 protected:
  // One backend serves all tests of the suite. When it cannot start, the pointer goes back to
  // null, and SetUp then skips each test instead of letting it use a missing backend.
  static void SetUpTestSuite() {
    backend_ = new GtkBackend();
    if (!backend_->init(host_, BackendSettings{"org.vyr.gtk-window-test", "GTK window test", "1.0", false})) {
      delete backend_;
      backend_ = nullptr;
    }
  }
  void SetUp() override {
    if (!backend_) GTEST_SKIP() << "no display";
  }

  // A failure is reported with EXPECT because the ASSERT macros return without a value and cannot
  // be used in a function that returns one.
  static std::shared_ptr<Window> open(const std::string& label) {
    WindowOptions options;
    options.label = label;
    options.title = "VYR Studio";
    options.focus = false;
    auto created = backend_->create_window(options);
    EXPECT_TRUE(created.ok()) << created.error();
    return created.value();
  }
  // Runs the main loop until `done` holds (or a bounded number of rounds passed).
  static bool pump_until(const std::function<bool()>& done) {
    // At most 2000 rounds with a 5 ms pause each, so about ten seconds of waiting before it gives
    // up. Each round first drains whatever is ready without blocking, and the condition is asked
    // once more at the end, so the result reflects the final state.
    for (int round = 0; round < 2000 && !done(); ++round) {
      while (g_main_context_iteration(nullptr, FALSE)) {
      }
      if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }
  // Every request so far has reached the X server and its errors have come back.
  static void sync_with_display() {
    // The sync blocks until the server has handled the requests sent so far; pumping afterwards
    // lets GTK process the events that came back.
    gdk_display_sync(gdk_display_get_default());
    pump_until([] { return !gtk_events_pending(); });
  }

  static inline QuietHost host_;
  static inline GtkBackend* backend_ = nullptr;
};

std::string repeated(std::string_view piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

TEST_F(GtkWindows, ATitleOfAnyLengthIsCutToWhatTheWindowSystemTakesAtACharacterBoundary) {
  auto window = open("titles");
  struct Case {
    std::string title;
    std::string shown;
  };
  // The single "a" puts every two-byte character at an odd offset. With a limit of 10 bytes, (10 -
  // 1) / 2 = 4 characters fit and 9 bytes are shown, as a tenth would split a character; with a
  // limit of 11, five fit and all 11 are used.
  const std::string huge = "a" + repeated("\u00e9", 8u << 20);  // 16 MiB and one byte
  const std::vector<Case> cases{
      {"VYR Studio - plan.bpmn", "VYR Studio - plan.bpmn"},
      {repeated("x", kMaxTitleBytes), repeated("x", kMaxTitleBytes)},
      {huge, "a" + repeated("\u00e9", (kMaxTitleBytes - 1) / 2)},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(window->set_title(c.title).ok());
    sync_with_display();  // a refused request would have ended the program here
    auto shown = window->title();
    ASSERT_TRUE(shown.ok());
    EXPECT_EQ(shown.value().size(), c.shown.size());
    // Compared as a plain truth value, so a mismatch does not print both long texts.
    EXPECT_TRUE(shown.value() == c.shown) << "the title is the longest whole-character prefix";
  }
  (void)window->destroy();
}

TEST_F(GtkWindows, AWindowWhoseLastHandleGoesOnAWorkerIsReleasedOnTheMainThread) {
  auto window = open("late");
  auto& shell_window = static_cast<GtkShellWindow&>(*window);
  // The accelerator group serves as the witness for the window's release. The list belongs to the
  // window and must not be freed here.
  GSList* groups = gtk_accel_groups_from_object(G_OBJECT(shell_window.gtk_window()));
  ASSERT_NE(groups, nullptr);
  std::optional<std::thread::id> released_on;
  // A weak reference does not keep the group alive; its callback runs on whichever thread disposes
  // of the group, so the recorded id is that of the releasing thread.
  g_object_weak_ref(
      G_OBJECT(groups->data),
      [](gpointer slot, GObject*) { *static_cast<std::optional<std::thread::id>*>(slot) = std::this_thread::get_id(); },
      &released_on);
  // These extra references keep the content manager and the view valid after the window is
  // destroyed, so their handlers can still be searched. Both are dropped at the end of the test.
  auto* content = WEBKIT_USER_CONTENT_MANAGER(
      g_object_ref(webkit_web_view_get_user_content_manager(shell_window.web_view())));
  auto* view = WEBKIT_WEB_VIEW(g_object_ref(shell_window.web_view()));
  // Kept as a bare address because the searches match handlers by their data pointer alone.
  const gpointer self = &shell_window;

  // The user closed the window while a task still held it.
  ASSERT_TRUE(window->destroy().ok());
  sync_with_display();
  EXPECT_EQ(g_signal_handler_find(content, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, self), 0u)
      << "the bridge handler of a closed window is gone";
  EXPECT_EQ(g_signal_handler_find(view, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, self), 0u)
      << "the view's handlers of a closed window are gone";

  // The join makes sure the last handle is gone before the main loop is pumped, so the release can
  // only be seen once the loop has run the work left for it.
  std::thread([held = std::move(window)]() mutable { held.reset(); }).join();
  EXPECT_TRUE(pump_until([&] { return released_on.has_value(); }));
  EXPECT_EQ(released_on, std::this_thread::get_id()) << "GTK objects go on the main thread";

  g_object_unref(view);
  g_object_unref(content);
}

TEST_F(GtkWindows, AWebProcessEndedByTheProgramItselfIsNoLostPage) {
  auto window = open("ended-on-purpose");
  WebKitWebView* view = static_cast<GtkShellWindow&>(*window).web_view();
  // The first load must be over, or the later check that nothing is loading could not tell a fresh
  // page from the original one.
  ASSERT_TRUE(pump_until([&] { return !webkit_web_view_is_loading(view); }));
  bool ended = false;
  // The address of the local flag is both the handler's data and the key for disconnecting it,
  // which has to happen before the flag goes out of scope.
  g_signal_connect(view, "web-process-terminated",
                   G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason, gpointer flag) {
                     *static_cast<bool*>(flag) = true;
                   }),
                   &ended);
  webkit_web_view_terminate_web_process(view);
  ASSERT_TRUE(pump_until([&] { return ended; }));
  // Lets work queued by the termination run first, so a reload or a lost-page event would show in
  // the checks below.
  sync_with_display();
  EXPECT_EQ(host_.pages_lost, 0);
  EXPECT_FALSE(webkit_web_view_is_loading(view)) << "no fresh page";
  g_signal_handlers_disconnect_by_data(view, &ended);
  (void)window->destroy();
}

TEST_F(GtkWindows, AViewLoadsNothingButItsOwnPageInItsPlace) {
  auto window = open("stays");
  WebKitWebView* view = static_cast<GtkShellWindow&>(*window).web_view();
  int finished = 0;
  g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer count) {
                     if (event == WEBKIT_LOAD_FINISHED) ++*static_cast<int*>(count);
                   }),
                   &finished);
  ASSERT_TRUE(pump_until([&] { return finished == 1; }));
  const std::string page = webkit_web_view_get_uri(view);
  ASSERT_EQ(page, "vyr://localhost/index.html");
  // What WebKit loads for a file or folder dropped on the view, and other places.
  const auto folder = std::filesystem::temp_directory_path() / ("vyr-stays-" + std::to_string(::getpid()));
  // The file and the folder really exist, so a refusal cannot be put down to a missing path. The
  // process id keeps parallel runs apart.
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "plan.vyr") << "<definitions/>";
  struct Case {
    std::string uri;
    bool loads;
  };
  // Order matters: refused cases expect the view to be still at the first page's address, so the
  // cases that load come last. After "?load=second#top" the view's address is a different one.
  const std::vector<Case> cases{
      {"file://" + (folder / "plan.vyr").string(), false},
      {"file://" + folder.string() + "/", false},
      {"data:text/html,<p>elsewhere</p>", false},
      {"about:blank", false},
      {"vyr://localhost/other.html", false},
      {page, true},  // a reload of the page itself
      {page + "?load=second#top", true},
  };
  for (const Case& c : cases) {
    // Both counters run on across cases, so each case is judged by its difference from here.
    const int started = host_.pages_started;
    const int before = finished;
    webkit_web_view_load_uri(view, c.uri.c_str());
    // A load refused before it starts never finishes: then a second of rounds runs out.
    for (int round = 0; round < 200 && finished == before; ++round) {
      while (g_main_context_iteration(nullptr, FALSE)) {
      }
      if (finished == before) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A load that fails after starting also ends in a finished event, so the finished count only
    // ends the wait; the number of started pages decides whether a document was replaced.
    EXPECT_EQ(host_.pages_started - started, c.loads ? 1 : 0) << c.uri;
    EXPECT_EQ(webkit_web_view_get_uri(view), c.loads ? c.uri : page) << c.uri;
  }
  g_signal_handlers_disconnect_by_data(view, &finished);
  std::filesystem::remove_all(folder);
  (void)window->destroy();
}

}  // namespace
}  // namespace vyr::shell::gtk
