#pragma once
// Answers dialogs from a file, for end-to-end tests of the real program (only in automation mode).
//
// The answers file holds one JSON object per line, taken in order as dialogs open; the file is
// only read, so a test may append answers while the program runs:
//   {"open": "/path"}  {"open": ["/a", "/b"]}  {"open": null}   (null: cancelled)
//   {"save": "/path"}  {"save": null}
//   {"ask": true}      {"message": null}
// A dialog that finds no answer, or an answer for another kind of dialog, is cancelled (ask
// answers false). The log file, when named, gets one JSON line per dialog: its kind, the calling
// window, what it asked and what it was answered.
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "dialog_backend.hpp"

namespace vyr::shell {

inline constexpr const char* kDialogAnswersVariable = "VYR_DIALOG_ANSWERS";
inline constexpr const char* kDialogLogVariable = "VYR_DIALOG_LOG";

class ScriptedDialogBackend final : public DialogBackend {
 public:
  ScriptedDialogBackend(std::filesystem::path answers, std::filesystem::path log);

  // Files named by VYR_DIALOG_ANSWERS and VYR_DIALOG_LOG; unset means no answers and no log.
  static std::unique_ptr<ScriptedDialogBackend> from_environment();

  void open(const std::string& window_label, const OpenDialogRequest& request, PathsAnswer answer) override;
  void save(const std::string& window_label, const SaveDialogRequest& request, PathAnswer answer) override;
  void ask(const std::string& window_label, const AskRequest& request, AskAnswer answer) override;
  void message(const std::string& window_label, const MessageRequest& request, MessageAnswer answer) override;

 private:
  // The answer under `kind` from the next line, or null; records the exchange in the log.
  nlohmann::json take_answer(const char* kind, const std::string& window_label, nlohmann::json asked);

  std::filesystem::path answers_;
  std::filesystem::path log_;
  std::mutex mutex_;
  size_t taken_ = 0;  // lines answered so far
};

}  // namespace vyr::shell
