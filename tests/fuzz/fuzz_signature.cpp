// The minisign readers over arbitrary text (a signature comes from the network, the key from a
// setting): what they accept reads its key id and stated version without fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "update/minisign.h"

namespace {

// The public key of a throwaway pair that signed the seed signature.
constexpr std::string_view kSeedKey =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgRDRGNTQ3NzA4OERCOTRBMwpSV1NqbE51SWNFZjExSH"
    "U1d0NiWkptK0dwNitmWFd0bTMwc1h5Ni9xcTE5d2xYeGgzWjNWWk5jdQo=";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static const auto key = yut::parse_public_key(kSeedKey);
  FUZZ_CHECK(key.has_value());
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  if (const auto signature = yut::parse_signature(text)) {
    FUZZ_CHECK(yut::key_id_text(signature->key_id).size() == 16);
    const auto version = yut::signed_version(signature->trusted_comment);
    // Whatever it holds, checking it against a hash ends in a verdict.
    (void)yut::verify_signature(*key, *signature, yut::FileHash{}, version);
  }
  if (const auto key = yut::parse_public_key(text)) {
    FUZZ_CHECK(yut::key_id_text(key->key_id).size() == 16);
  }
  (void)yut::signed_version(text);
  return 0;
}
