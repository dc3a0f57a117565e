/*
 * Makes a key pair by running the minisign program and signs files with it, handing results back
 * as text or base64. The constructor has to succeed first, since the other methods read the key
 * files it writes.
 */
#include "minisign_keys.hpp"

#include "test_process.hpp"

#include <stdexcept>

namespace vyr::test {

MinisignKeys::MinisignKeys(const std::filesystem::path& folder)
    : public_key_(folder / "update.pub"), secret_key_(folder / "update.key") {
  std::filesystem::create_directories(folder);
  // -W makes a key without a password, so no prompt can block the run, and -f replaces existing
  // key files.
  if (run_program({"minisign", "-G", "-W", "-f", "-p", public_key_.string(), "-s", secret_key_.string()}) != 0) {
    throw std::runtime_error("minisign -G failed");
  }
}

std::string MinisignKeys::pubkey_base64() const { return base64(read_file(public_key_)); }

std::string MinisignKeys::sign_text(const std::filesystem::path& file, bool legacy) const {
  std::filesystem::path sig = file;
  // Appends to the full name, so package.bin gives package.bin.minisig. Signing the same file
  // again replaces that signature.
  sig += ".minisig";
  std::vector<std::string> argv = {"minisign", "-S", "-s", secret_key_.string(), "-m", file.string(),
                                   "-x", sig.string(), "-t", "vyr test package"};
  if (legacy) argv.push_back("-l");
  if (run_program(argv) != 0) throw std::runtime_error("minisign -S failed");
  return read_file(sig);
}

std::string MinisignKeys::sign_base64(const std::filesystem::path& file, bool legacy) const {
  return base64(sign_text(file, legacy));
}

}  // namespace vyr::test
