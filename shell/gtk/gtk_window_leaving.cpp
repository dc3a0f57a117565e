// What may take a window's page away: navigations, which never leave the page, and the
// before-unload question, which the program asks through its dialog facility.
#include "shell/gtk/gtk_backend.hpp"
#include "shell/gtk/gtk_window.hpp"
#include "shell/gtk/main_thread.hpp"

namespace vyr::shell::gtk {

// A before-unload question the page waits for. Answered once; a question nobody answers
// (its box went with its window) keeps the page. WebKit takes the answer only after the
// signal that asked has returned, so it is always handed over from the main loop.
class HeldLeaveQuestion {
 public:
  explicit HeldLeaveQuestion(WebKitScriptDialog* dialog) : dialog_(webkit_script_dialog_ref(dialog)) {}
  ~HeldLeaveQuestion() {
    if (asked_) {
      post_to_main([dialog = dialog_] {
        webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
        webkit_script_dialog_close(dialog);
        webkit_script_dialog_unref(dialog);
      });
    } else {
      webkit_script_dialog_unref(dialog_);
    }
  }
  HeldLeaveQuestion(const HeldLeaveQuestion&) = delete;
  HeldLeaveQuestion& operator=(const HeldLeaveQuestion&) = delete;

  void mark_asked() { asked_ = true; }
  void let_go() { asked_ = false; }  // unanswered, for the toolkit to ask
  bool open() const { return asked_; }
  void answer(bool leave) {
    if (!asked_) return;
    asked_ = false;
    webkit_script_dialog_confirm_set_confirmed(dialog_, leave ? TRUE : FALSE);
    webkit_script_dialog_close(dialog_);
  }

 private:
  WebKitScriptDialog* dialog_;
  bool asked_ = false;
};

bool GtkShellWindow::leave_question_open() const {
  auto question = leave_question_.lock();
  return question && question->open();
}

gboolean GtkShellWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                          WebKitPolicyDecisionType type, gpointer data) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    // An empty document has no response to look at: a blank page must not replace the editor
    // either. A frame asked for one stays the empty document it starts as; srcdoc frames load.
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (!uri || !is_blank_document_url(uri)) return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  // Only the response tells whether a load is the main frame's; frames of a page load freely.
  if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* response_decision = WEBKIT_RESPONSE_POLICY_DECISION(decision);
  if (!webkit_response_policy_decision_is_main_frame_main_resource(response_decision)) return FALSE;
  auto* self = static_cast<GtkShellWindow*>(data);
  const char* uri = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response_decision));
  // The page itself may load again (a reload, the reload after a lost page); nothing else ever
  // replaces the editor: a file, a folder listing, a link, a script's `location`. Refused before
  // it commits, the old page stays whole, with its work.
  if (uri && is_page_url(uri, self->page_url_)) return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

gboolean GtkShellWindow::on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
  if (webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) return FALSE;
  auto* self = static_cast<GtkShellWindow*>(data);
  auto question = std::make_shared<HeldLeaveQuestion>(dialog);
  question->mark_asked();
  self->leave_question_ = question;
  // The answer may come after the window has gone; it then only lets the page go.
  const bool asked = self->host_.ask_to_leave(self->label_, [question](bool leave) {
    post_to_main([question, leave] { question->answer(leave); });
  });
  if (asked) return TRUE;
  // Nobody of ours asks: the toolkit's own box does.
  question->let_go();
  self->leave_question_.reset();
  return FALSE;
}

}  // namespace vyr::shell::gtk
