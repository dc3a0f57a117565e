// Verifying a 50 MiB update package against its minisign signature, pre-hashed (what minisign
// makes by default) and plain. Throughput is reported as bytes/second (MiB/s in the output).
#include "shell/facilities/updater/minisign.hpp"

#include <benchmark/benchmark.h>
#include <sodium.h>

#include <array>
#include <string>
#include <vector>

namespace {

using vyr::shell::updater::MinisignPublicKey;
using vyr::shell::updater::MinisignSignature;
using vyr::shell::updater::verify_minisign;

constexpr std::size_t kPackageSize = 50u * 1024u * 1024u;

std::string base64(const unsigned char* data, std::size_t size) {
  // The encoded length includes the terminating NUL that libsodium writes, and the resize below
  // drops it. Three bytes need a buffer of 5 and end up as 4 characters.
  std::string out(sodium_base64_encoded_len(size, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), data, size, sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);
  return out;
}

std::string base64(const std::string& text) {
  return base64(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// A key pair and a signature in minisign's file formats, made here so the benchmark needs no
// tool; the same texts the updater reads from the configuration and the manifest.
struct SignedPackage {
  std::vector<std::uint8_t> package;
  std::string pubkey_base64;
  std::string signature_base64;

  // Builds everything in dependency order: random package, key pair, key text, package signature,
  // then the signature over the trusted comment, which needs the package signature as input.
  SignedPackage(bool prehashed) : package(kPackageSize) {
    // libsodium returns 1 when it is already initialised, as for the second benchmark; only a
    // negative value is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium did not start");
    randombytes_buf(package.data(), package.size());
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> pk{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> sk{};
    crypto_sign_keypair(pk.data(), sk.data());
    std::array<unsigned char, 8> key_id{};
    randombytes_buf(key_id.data(), key_id.size());

    // The key line is 2 bytes of algorithm, 8 of key id and 32 of public key, 42 in all. It is
    // base64-encoded by itself, and the finished two-line text is encoded once more.
    std::string key_line = "Ed";
    key_line.append(reinterpret_cast<const char*>(key_id.data()), key_id.size());
    key_line.append(reinterpret_cast<const char*>(pk.data()), pk.size());
    pubkey_base64 = base64("untrusted comment: minisign public key\n" + base64(key_line) + "\n");

    std::array<unsigned char, crypto_sign_BYTES> sig{};
    // Pre-hashed, the signature covers a 64-byte BLAKE2b digest of the package; plain, it covers
    // all 50 MiB directly. This is the difference the two benchmarks compare.
    if (prehashed) {
      std::array<unsigned char, crypto_generichash_BYTES_MAX> digest{};
      crypto_generichash(digest.data(), digest.size(), package.data(), package.size(), nullptr, 0);
      crypto_sign_detached(sig.data(), nullptr, digest.data(), digest.size(), sk.data());
    } else {
      crypto_sign_detached(sig.data(), nullptr, package.data(), package.size(), sk.data());
    }
    // The two letters tell the verifier which scheme was used, "ED" for pre-hashed and "Ed" for
    // plain. The key id must be the one in the public key, as it ties the signature to that key.
    std::string sig_line = prehashed ? "ED" : "Ed";
    sig_line.append(reinterpret_cast<const char*>(key_id.data()), key_id.size());
    sig_line.append(reinterpret_cast<const char*>(sig.data()), sig.size());

    const std::string comment = "timestamp:1797800000\tfile:VYRStudio-0.4.0-installer.msi";
    // The second signature covers the 64 raw signature bytes followed by the comment text, without
    // the "trusted comment: " prefix. Changing either the comment or the package signature would
    // invalidate it.
    std::string global_input(reinterpret_cast<const char*>(sig.data()), sig.size());
    global_input += comment;
    std::array<unsigned char, crypto_sign_BYTES> global{};
    crypto_sign_detached(global.data(), nullptr, reinterpret_cast<const unsigned char*>(global_input.data()),
                         global_input.size(), sk.data());
    signature_base64 = base64("untrusted comment: signature from minisign secret key\n" + base64(sig_line) +
                              "\ntrusted comment: " + comment + "\n" + base64(global.data(), global.size()) + "\n");
  }
};

// Key generation, hashing and signing happen once, before the loop, so only decoding and
// verification are timed.
void verify(benchmark::State& state, bool prehashed) {
  const SignedPackage signed_package(prehashed);
  for (auto _ : state) {
    // What a download does after the body arrived: read both texts, then verify.
    auto key = MinisignPublicKey::from_base64(signed_package.pubkey_base64);
    auto signature = MinisignSignature::from_base64(signed_package.signature_base64);
    verify_minisign(key, signature, signed_package.package);
    // Makes the compiler treat memory as read and written here, so it cannot drop stores made by
    // the verification.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kPackageSize));
}

void BM_VerifyPrehashed50MiB(benchmark::State& state) { verify(state, true); }
void BM_VerifyPlain50MiB(benchmark::State& state) { verify(state, false); }

// One iteration works through 50 MiB, so a minimum of two seconds gives the average more
// iterations to rest on.
BENCHMARK(BM_VerifyPrehashed50MiB)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_VerifyPlain50MiB)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
