#include "updater.hpp"

#include "body_limits.hpp"
#include "http_status.hpp"
#include "minisign.hpp"
#include "request_headers.hpp"
#include "updater_error.hpp"

namespace vyr::shell::updater {

std::vector<std::uint8_t> Updater::download(const Update& update, const ChunkCallback& on_chunk,
                                            const DownloadDoneCallback& on_done) const {
  const HttpHeaders headers = request_headers(update.headers, "application/octet-stream");
  std::vector<std::uint8_t> buffer;
  HttpResponseHead head = http_get(update.download_url, headers, transport_, kPackageLimit,
                                   [&](const HttpResponseHead& h, std::string_view chunk) {
                                     buffer.insert(buffer.end(), chunk.begin(), chunk.end());
                                     if (on_chunk) on_chunk(chunk.size(), h.content_length);
                                   });
  if (head.status < 200 || head.status > 299) {
    throw UpdaterError("`Download request failed with status: " + std::to_string(head.status) + " " +
                       reason_phrase(head.status) + "`");
  }
  if (on_done) on_done();

  // The buffer goes out of scope with the exception when the package does not verify.
  MinisignPublicKey key = MinisignPublicKey::from_base64(context_.settings.pubkey);
  MinisignSignature signature = MinisignSignature::from_base64(update.signature);
  verify_minisign(key, signature, buffer);
  return buffer;
}

}  // namespace vyr::shell::updater
