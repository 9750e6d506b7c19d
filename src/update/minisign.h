// Minisign signatures of update packages, checked with libsodium: Ed25519 over the BLAKE2b-512
// hash of the file, and a global signature over that signature and its trusted comment, whose
// stated version must be the release's.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "result.h"

namespace yut {

inline constexpr std::size_t kKeyIdBytes = 8;

struct PublicKey {
  std::array<unsigned char, kKeyIdBytes> key_id{};
  std::array<unsigned char, 32> key{};
};

struct Signature {
  std::array<unsigned char, kKeyIdBytes> key_id{};
  std::array<unsigned char, 64> signature{}; // over the file's BLAKE2b-512 hash
  std::string trusted_comment;               // without "trusted comment: "
  std::array<unsigned char, 64> global{};    // over `signature` followed by the comment
};

using FileHash = std::array<unsigned char, 64>;

// The updater's `pubkey` setting: the base64 text of a minisign public-key file (a comment line,
// then the key line).
Result<PublicKey> parse_public_key(std::string_view setting);

// The text of a .minisig file: untrusted comment, signature line, trusted comment, global
// signature. Only prehashed signatures ("ED") are accepted.
Result<Signature> parse_signature(std::string_view text);

// A key id as minisign shows it: the eight bytes as one little-endian number in upper-case hex.
std::string key_id_text(const std::array<unsigned char, kKeyIdBytes> &key_id);

// The version a trusted comment states: the value of its "version:" field, or nothing.
std::optional<std::string> signed_version(std::string_view trusted_comment);

// The BLAKE2b-512 hash of a whole file.
Result<FileHash> hash_file(const std::filesystem::path &file);

// Checks `signature` for a file of hash `hash` against `key`, and (when `version` is given) that
// the trusted comment states that version. Each failure is its own message.
Result<void> verify_signature(const PublicKey &key, const Signature &signature,
                              const FileHash &hash, const std::optional<std::string> &version);

} // namespace yut
