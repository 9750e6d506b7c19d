/*
 * Parses minisign public keys and signatures, hashes a file with BLAKE2b-512 and checks a
 * signature against that hash. A key setting is base64 of a two-line key file whose second line is
 * the base64 key. A signature is four lines: a comment, the signature, a trusted comment and the
 * global signature. verify_signature checks the key id, then the signature over the hash, then the
 * global signature over the signature plus the trusted comment, then, when asked, the version that
 * comment states.
 */
#include "update/minisign.h"

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/fs.h"

namespace yut {

namespace {

constexpr std::string_view kUntrusted = "untrusted comment:";
constexpr std::string_view kTrusted = "trusted comment: ";

bool sodium_ready() {
  // The static is set up on the first call only, so sodium_init runs once and its result is reused
  // by every later call.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

std::optional<std::vector<unsigned char>> decode_base64(std::string_view text) {
  // Every 4 characters decode to at most 3 bytes, and the 3 spare bytes cover an unpadded tail.
  // Decoding must consume the whole text, so any trailing character, a newline included, makes the
  // text invalid.
  std::vector<unsigned char> out(text.size() / 4 * 3 + 3);
  std::size_t length = 0;
  const char *end = nullptr;
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  out.resize(length);
  return out;
}

// The lines of a text, each without its CR; a last empty line (after the final LF) is dropped.
std::vector<std::string_view> split_lines(std::string_view text) {
  // Text a CR LF b LF gives the lines a and b; a LF LF b keeps the empty line between them.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    lines.push_back(line);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return lines;
}

template <std::size_t N>
void copy_bytes(std::array<unsigned char, N> &to, const std::vector<unsigned char> &from,
                std::size_t offset) {
  std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(offset), N, to.begin());
}

} // namespace

Result<PublicKey> parse_public_key(std::string_view setting) {
  const std::string bad = "the updater's public key is not a minisign public key";
  if (!sodium_ready()) {
    return fail("libsodium could not be initialised");
  }
  const auto file = decode_base64(setting);
  if (!file) {
    return fail(bad + " (not base64)");
  }
  const auto lines =
      split_lines(std::string_view(reinterpret_cast<const char *>(file->data()), file->size()));
  // Only the comment line and the key line are allowed; any further non-empty line is refused.
  if (lines.size() != 2 || !lines[0].starts_with(kUntrusted)) {
    return fail(bad);
  }
  const auto key = decode_base64(lines[1]);
  // The 42 bytes are the algorithm bytes "Ed", then the key id, then the key, which are copied at
  // offsets 2 and 2 plus the id's size.
  if (!key || key->size() != 42 || (*key)[0] != 'E' || (*key)[1] != 'd') {
    return fail(bad);
  }
  PublicKey out;
  copy_bytes(out.key_id, *key, 2);
  copy_bytes(out.key, *key, 2 + kKeyIdBytes);
  return out;
}

Result<Signature> parse_signature(std::string_view text) {
  const std::string bad = "the update's signature is not a minisign signature";
  const auto lines = split_lines(text);
  if (lines.size() != 4 || !lines[0].starts_with(kUntrusted) || !lines[2].starts_with(kTrusted)) {
    return fail(bad);
  }
  const auto signature = decode_base64(lines[1]);
  const auto global = decode_base64(lines[3]);
  // Ed25519 signatures are 64 bytes, so the global line is exactly one signature, while the 74
  // bytes hold two algorithm bytes and the key id before one.
  if (!signature || signature->size() != 74 || !global || global->size() != 64) {
    return fail(bad);
  }
  // "ED" marks a signature over the BLAKE2b-512 hash, which is what verify_signature checks; any
  // other algorithm bytes are refused.
  if ((*signature)[0] != 'E' || (*signature)[1] != 'D') {
    return fail("the update's signature is not over the package's BLAKE2b-512 hash (sign it "
                "with a current minisign)");
  }
  Signature out;
  copy_bytes(out.key_id, *signature, 2);
  copy_bytes(out.signature, *signature, 2 + kKeyIdBytes);
  out.trusted_comment = std::string(lines[2].substr(kTrusted.size()));
  copy_bytes(out.global, *global, 0);
  return out;
}

std::string key_id_text(const std::array<unsigned char, kKeyIdBytes> &key_id) {
  std::string out;
  // Bytes are printed last first, as two capital hex digits each, so an id stored as 01 02 ...
  // ends with 0201.
  for (auto byte = key_id.rbegin(); byte != key_id.rend(); ++byte) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", *byte);
    out += hex;
  }
  return out;
}

std::optional<std::string> signed_version(std::string_view trusted_comment) {
  constexpr std::string_view field = "version:";
  while (!trusted_comment.empty()) {
    const auto start = trusted_comment.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
      break;
    }
    trusted_comment.remove_prefix(start);
    // Words are split on spaces and tabs, and the first word that starts with the field wins: in
    // "timestamp:1 version:1.2.0" the second word gives "1.2.0".
    const auto end = trusted_comment.find_first_of(" \t");
    const std::string_view word = trusted_comment.substr(0, end);
    if (word.starts_with(field)) {
      return std::string(word.substr(field.size()));
    }
    trusted_comment =
        end == std::string_view::npos ? std::string_view() : trusted_comment.substr(end);
  }
  return std::nullopt;
}

Result<FileHash> hash_file(const std::filesystem::path &file) {
  if (!sodium_ready()) {
    return fail("libsodium could not be initialised");
  }
  auto reader = ReadFile::open(file);
  if (!reader) {
    return fail(reader.error());
  }
  crypto_generichash_blake2b_state state;
  // Asks for a 64-byte output, the BLAKE2b-512 digest, with no key.
  crypto_generichash_blake2b_init(&state, nullptr, 0, 64);
  std::vector<char> buffer(1 << 16);
  for (;;) {
    auto got = reader->read(buffer.data(), buffer.size());
    if (!got) {
      return fail(got.error());
    }
    // A read of zero bytes marks the end of the file.
    if (*got == 0) {
      break;
    }
    crypto_generichash_blake2b_update(&state,
                                      reinterpret_cast<const unsigned char *>(buffer.data()), *got);
  }
  FileHash hash;
  crypto_generichash_blake2b_final(&state, hash.data(), hash.size());
  return hash;
}

Result<void> verify_signature(const PublicKey &key, const Signature &signature,
                              const FileHash &hash, const std::optional<std::string> &version) {
  if (!sodium_ready()) {
    return fail("libsodium could not be initialised");
  }
  if (signature.key_id != key.key_id) {
    return fail("the update was signed with another key (key id " + key_id_text(signature.key_id) +
                "; this build trusts " + key_id_text(key.key_id) + ")");
  }
  // The detached signature covers the 64-byte hash, not the file's bytes.
  if (crypto_sign_verify_detached(signature.signature.data(), hash.data(), hash.size(),
                                  key.key.data()) != 0) {
    return fail("the update's signature does not match the downloaded package");
  }
  // The global signature covers the signature bytes followed by the trusted comment, so any change
  // to the comment breaks it.
  std::vector<unsigned char> global(signature.signature.begin(), signature.signature.end());
  global.insert(global.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
  if (crypto_sign_verify_detached(signature.global.data(), global.data(), global.size(),
                                  key.key.data()) != 0) {
    return fail("the update's signed comment does not match its signature");
  }
  // Without an expected version, the comment's version is not checked.
  if (version) {
    const auto stated = signed_version(signature.trusted_comment);
    if (!stated) {
      return fail("the update's signature states no version (expected " + *version + ")");
    }
    if (*stated != *version) {
      return fail("the update is signed for version " + *stated + ", not " + *version);
    }
  }
  return {};
}

} // namespace yut
