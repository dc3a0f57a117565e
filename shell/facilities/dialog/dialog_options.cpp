/*
 * Turns the page's JSON arguments into the typed dialog requests. Each read function builds an
 * OptionReader over the arguments and asks it for one key after another; its typed getters share a
 * single lookup that searches the top level and then `options`. Absent keys become empty texts,
 * false flags or empty lists, so a request is filled completely or an exception leaves the
 * function. Unknown keys are ignored.
 */
#include "dialog_options.hpp"

namespace vyr::shell {
namespace {

using nlohmann::json;

// Keeps pointers into the JSON it was given and copies nothing up front, so the arguments must
// outlive the reader.
class OptionReader {
 public:
  // Null arguments leave both pointers null, and every option then reads as absent.
  explicit OptionReader(const json& args) {
    if (!args.is_null() && !args.is_object()) throw DialogOptionsError("dialog arguments must be an object");
    if (args.is_object()) {
      top_ = &args;
      auto nested = args.find("options");
      if (nested != args.end() && !nested->is_null()) {
        if (!nested->is_object()) throw DialogOptionsError("dialog option `options` must be an object");
        nested_ = &*nested;
      }
    }
  }

  // An absent key and an empty text give the same result, which the label fallbacks further down
  // rely on.
  std::string text(const char* key) const {
    const json* value = find(key);
    if (value == nullptr) return {};
    if (!value->is_string()) throw DialogOptionsError(std::string("dialog option `") + key + "` must be a text");
    return value->get<std::string>();
  }

  bool flag(const char* key) const {
    const json* value = find(key);
    if (value == nullptr) return false;
    if (!value->is_boolean()) throw DialogOptionsError(std::string("dialog option `") + key + "` must be true or false");
    return value->get<bool>();
  }

  // Names are matched exactly: "warning" is accepted, "Warning" throws. Absent, null or empty
  // means info.
  MessageKind kind() const {
    std::string name = text("kind");
    if (name.empty() || name == "info") return MessageKind::info;
    if (name == "warning") return MessageKind::warning;
    if (name == "error") return MessageKind::error;
    throw DialogOptionsError("dialog option `kind` must be \"info\", \"warning\" or \"error\"");
  }

  // One malformed entry rejects the whole list. [{"name":"Text","extensions":["txt"]}] gives one
  // filter; leaving out `extensions` throws, while an empty extension list is accepted.
  std::vector<FileFilter> filters() const {
    const json* value = find("filters");
    std::vector<FileFilter> result;
    if (value == nullptr) return result;
    const char* shape = "dialog option `filters` must be a list of {name, extensions}";
    if (!value->is_array()) throw DialogOptionsError(shape);
    for (const json& entry : *value) {
      if (!entry.is_object()) throw DialogOptionsError(shape);
      FileFilter filter;
      auto name = entry.find("name");
      auto extensions = entry.find("extensions");
      if (name == entry.end() || !name->is_string()) throw DialogOptionsError(shape);
      if (extensions == entry.end() || !extensions->is_array()) throw DialogOptionsError(shape);
      filter.name = name->get<std::string>();
      for (const json& extension : *extensions) {
        if (!extension.is_string()) throw DialogOptionsError(shape);
        filter.extensions.push_back(extension.get<std::string>());
      }
      result.push_back(std::move(filter));
    }
    return result;
  }

 private:
  // null counts as absent, as the page's optional options arrive that way
  const json* find(const char* key) const {
    // The order gives the top level precedence. With {"title":null,"options":{"title":"B"}} the
    // null is skipped and "B" is found.
    for (const json* source : {top_, nested_}) {
      if (source == nullptr) continue;
      auto it = source->find(key);
      // The type is not looked at here: a top-level value of the wrong type is still returned and
      // makes the getter throw, even if `options` holds a good one.
      if (it != source->end() && !it->is_null()) return &*it;
    }
    return nullptr;
  }

  const json* top_ = nullptr;
  const json* nested_ = nullptr;
};

}  // namespace

OpenDialogRequest read_open_request(const json& args) {
  OptionReader options(args);
  OpenDialogRequest request;
  request.title = options.text("title");
  request.filters = options.filters();
  request.default_path = options.text("defaultPath");
  request.multiple = options.flag("multiple");
  request.directory = options.flag("directory");
  request.recursive = options.flag("recursive");
  return request;
}

SaveDialogRequest read_save_request(const json& args) {
  OptionReader options(args);
  SaveDialogRequest request;
  request.title = options.text("title");
  request.filters = options.filters();
  request.default_path = options.text("defaultPath");
  return request;
}

AskRequest read_ask_request(const json& args) {
  OptionReader options(args);
  AskRequest request;
  request.message = options.text("message");
  request.title = options.text("title");
  request.kind = options.kind();
  request.yes_label = options.text("yesButtonLabel");
  // An empty first label falls through to the second key: {"yesButtonLabel":"","okLabel":"Save"}
  // gives "Save". The second key is not read, nor its type checked, when the first has text.
  if (request.yes_label.empty()) request.yes_label = options.text("okLabel");
  request.no_label = options.text("noButtonLabel");
  if (request.no_label.empty()) request.no_label = options.text("cancelLabel");
  return request;
}

MessageRequest read_message_request(const json& args) {
  OptionReader options(args);
  MessageRequest request;
  request.message = options.text("message");
  request.title = options.text("title");
  request.kind = options.kind();
  request.ok_label = options.text("okLabel");
  // Here `okLabel` is the preferred key and `buttonLabel` the fallback.
  if (request.ok_label.empty()) request.ok_label = options.text("buttonLabel");
  return request;
}

}  // namespace vyr::shell
