/*
 * Checks signature verification against real keys and signatures made by the minisign program. The
 * suite creates one folder, two key pairs and two files, which the tests share and only read; each
 * test then alters copies of the texts or bytes. Everything goes through verify, which reduces a
 * run to its error text, so a table row can name the exact failure it expects.
 */
#include "shell/facilities/updater/minisign.hpp"

#include "minisign_keys.hpp"
#include "shell/facilities/updater/base64_text.hpp"
#include "shell/facilities/updater/updater_error.hpp"
#include "test_process.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace vyr::shell::updater {
namespace {

using vyr::test::base64;

class MinisignTest : public ::testing::Test {
 protected:
  // Runs once for the suite, because each key pair costs a run of minisign. The folder has to come
  // first: the keys and package_path() are placed inside it.
  static void SetUpTestSuite() {
    dir_ = new test::TempDir();
    keys_ = new test::MinisignKeys(dir_->path() / "keys");
    other_keys_ = new test::MinisignKeys(dir_->path() / "other");
    test::write_file(package_path(), "installer bytes \x01\x02\x03");
    test::write_file(dir_->path() / "other.bin", "another file");
  }
  static void TearDownTestSuite() {
    delete other_keys_;
    delete keys_;
    // Goes last because it removes the whole folder, with the keys, the package and the signature
    // files in it.
    delete dir_;
  }
  static std::filesystem::path package_path() { return dir_->path() / "package.bin"; }
  static std::vector<std::uint8_t> package() {
    std::string s = test::read_file(package_path());
    return {s.begin(), s.end()};
  }

  // Verifies the package with the given key and signature texts (both base64) and returns
  // the error text, empty on success.
  static std::string verify(const std::string& pubkey_b64, const std::string& signature_b64,
                            std::vector<std::uint8_t> content = package()) {
    // Only UpdaterError becomes text. Any other exception leaves this function and fails the test,
    // so the rows also show that bad input is reported with the updater's own error type.
    try {
      auto key = MinisignPublicKey::from_base64(pubkey_b64);
      auto signature = MinisignSignature::from_base64(signature_b64);
      verify_minisign(key, signature, content);
    } catch (const UpdaterError& e) {
      return e.what();
    }
    return "";
  }

  // Rewrites line `index` of a minisign text through `edit` applied to its decoded bytes.
  static std::string edit_line(const std::string& text, std::size_t index,
                               const std::function<void(std::vector<std::uint8_t>&)>& edit) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Only text that ends in a newline counts as a line; a rest without one is dropped. The lines
    // keep their order, so index 1 is the base64 line below the first comment.
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
      lines.push_back(text.substr(start, nl - start));
    }
    auto bytes = decode_base64(lines.at(index));
    edit(bytes);
    // Encoding again keeps the line valid base64 even if the edit changed its length, so a refusal
    // comes from the decoded bytes and not from the encoding.
    lines[index] = base64(std::string(bytes.begin(), bytes.end()));
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
  }

  static test::TempDir* dir_;
  static test::MinisignKeys* keys_;
  static test::MinisignKeys* other_keys_;
};

// Static because the suite-wide setup runs without a fixture object; null until SetUpTestSuite
// fills them.
test::TempDir* MinisignTest::dir_ = nullptr;
test::MinisignKeys* MinisignTest::keys_ = nullptr;
test::MinisignKeys* MinisignTest::other_keys_ = nullptr;

TEST_F(MinisignTest, AcceptsPrehashedAndPlainSignaturesOfTheMatchingKey) {
  EXPECT_EQ(verify(keys_->pubkey_base64(), keys_->sign_base64(package_path())), "");
  EXPECT_EQ(verify(keys_->pubkey_base64(), keys_->sign_base64(package_path(), /*legacy=*/true)), "");
}

TEST_F(MinisignTest, RefusesPackagesAndSignaturesThatDoNotMatch) {
  const std::string key = keys_->pubkey_base64();
  const std::string sig_text = keys_->sign_text(package_path());
  auto altered = package();
  // Flips one bit in the last byte, 0x03 to 0x02, and leaves the size as it was.
  altered.back() ^= 0x01;
  auto trusted_comment_changed = sig_text;
  // Changes `vyr` to `xyz` in the signed comment only. The package signature still matches, so
  // this row fails only if the second signature, which covers the comment, is checked too.
  trusted_comment_changed.replace(sig_text.find("vyr test package"), 3, "xyz");

  struct Case {
    const char* what;
    std::string key;
    std::string signature;
    std::vector<std::uint8_t> content;
    std::string text;
  };
  // The edited lines start with two algorithm bytes. Setting the key's second byte to 'D' gives
  // `ED`, the mark of a pre-hashed signature, which is not valid for a key. Forty bytes are too
  // few for a signature line, which holds 2 algorithm bytes, 8 of key id and 64 of signature.
  const Case cases[] = {
      {"altered package", key, base64(sig_text), altered, "The signature verification failed"},
      {"altered plain-signed package", key, keys_->sign_base64(package_path(), true), altered,
       "The signature verification failed"},
      {"signature of another file", key, keys_->sign_base64(dir_->path() / "other.bin"), package(),
       "The signature verification failed"},
      {"signed by another key", key, other_keys_->sign_base64(package_path()), package(),
       "The signature was created with a different key than the one provided"},
      {"trusted comment changed", key, base64(trusted_comment_changed), package(),
       "The signature verification failed"},
      {"truncated signature text", key, base64(sig_text.substr(0, 120)), package(), "Invalid encoding in minisign data"},
      {"unknown signature algorithm", key,
       base64(edit_line(sig_text, 1, [](auto& b) { b[0] = 'X', b[1] = 'y'; })), package(),
       "This signature algorithm is not supported by this implementation"},
      {"unknown key algorithm", base64(edit_line(test::read_file(dir_->path() / "keys/update.pub"), 1,
                                                 [](auto& b) { b[1] = 'D'; })),
       base64(sig_text), package(), "Unexpected signature algorithm"},
      {"short signature bytes", key, base64(edit_line(sig_text, 1, [](auto& b) { b.resize(40); })), package(),
       "Invalid encoding in minisign data"},
      {"signature text without comment lines", key, base64("RUQ\n"), package(), "Invalid encoding in minisign data"},
  };
  for (const Case& c : cases) EXPECT_EQ(verify(c.key, c.signature, c.content), c.text) << c.what;
}

TEST_F(MinisignTest, ReportsTextThatIsNotBase64OrNotUtf8) {
  const std::string key = keys_->pubkey_base64();
  const std::string sig = keys_->sign_base64(package_path());

  EXPECT_TRUE(verify(key, "not base64!").starts_with("Invalid base64 text")) << verify(key, "not base64!");
  // Full base64 text has a length divisible by four; taking off three characters leaves a
  // remainder of one, which no encoding can have.
  EXPECT_TRUE(verify(key, sig.substr(0, sig.size() - 3)).starts_with("Invalid base64 text"));
  EXPECT_TRUE(verify("@@@@", sig).starts_with("Invalid base64 text"));

  // This is valid base64, but the byte 0xff cannot occur in UTF-8, so decoding succeeds and the
  // text check fails. The message repeats the base64 text as it was given.
  const std::string latin1 = base64("untrusted comment: \xff\xfe\n");
  EXPECT_EQ(verify(key, latin1), "The signature " + latin1 +
                                     " could not be decoded, please check if it is a valid base64 string. The "
                                     "signature must be the contents of the `.sig` file generated by the "
                                     "packaging tool, as a string.");
}

}  // namespace
}  // namespace vyr::shell::updater
