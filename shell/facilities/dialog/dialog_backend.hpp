#pragma once
// Shows the dialogs. The GTK backend shows native dialogs parented to the calling window; the
// scripted backend answers from a queue that end-to-end tests fill. Each call answers exactly
// once through its callback, possibly later and on another thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialog_requests.hpp"

namespace vyr::shell {

class DialogBackend {
 public:
  using PathsAnswer = std::function<void(std::optional<std::vector<std::string>>)>;  // none: cancelled
  using PathAnswer = std::function<void(std::optional<std::string>)>;
  using AskAnswer = std::function<void(bool)>;
  using MessageAnswer = std::function<void()>;

  virtual ~DialogBackend() = default;
  virtual void open(const std::string& window_label, const OpenDialogRequest& request, PathsAnswer answer) = 0;
  virtual void save(const std::string& window_label, const SaveDialogRequest& request, PathAnswer answer) = 0;
  virtual void ask(const std::string& window_label, const AskRequest& request, AskAnswer answer) = 0;
  virtual void message(const std::string& window_label, const MessageRequest& request, MessageAnswer answer) = 0;
};

}  // namespace vyr::shell
