#include "leave_question.hpp"

namespace vyr::app {

shell::AskRequest leave_question() {
  shell::AskRequest question;
  question.title = kLeaveQuestionTitle;
  question.message = kLeaveQuestionText;
  question.kind = shell::MessageKind::warning;
  question.yes_label = kLeaveButton;
  question.no_label = kKeepButton;
  question.default_yes = false;
  return question;
}

}  // namespace vyr::app
