#pragma once
// Reading and writing the page's documents, each behind the path check: the refusal names the
// path as the page passed it, and the file touched is the checked one. The checked (resolved)
// folder is opened without following links and the file inside it by name without following a
// link either, so a link swapped in after the check fails the call instead of redirecting it.
// Both refuse documents larger than kMaxDocumentBytes (document_limit.hpp).
#include <filesystem>
#include <string>
#include <string_view>

#include "context/acl/fs_scope.hpp"
#include "save_order.hpp"
#include "shell/core/result.hpp"

namespace vyr::shell {

struct FsScopes {
  const context::GrantedFsScope& granted;
  const context::RuntimeScope& runtime;
};

// Nothing when the path may be used; otherwise the refusal text ("forbidden path: " + path).
std::optional<std::string> refuse_path(const FsScopes& scopes, std::string_view path);

// The file's bytes as they are: the page decodes them, since only it knows what a document
// declares about its encoding.
Result<std::string> read_text_file(const FsScopes& scopes, std::string_view path);
// Saves of one file run one after the other; `ticket`, taken when the request arrived, decides
// which text the file keeps (save_order.hpp). A file written in place keeps a copy of its old
// text in `private_copies` where its own folder takes none.
Result<void> write_text_file(const FsScopes& scopes, std::string_view path, std::string_view bytes,
                             const SaveTicket& ticket = SaveTicket(),
                             const std::filesystem::path& private_copies = {});

}  // namespace vyr::shell
