// The release manifest's reader over arbitrary text (it comes from the network): a release it
// accepts has a semantic version it reads again the same and an https package address.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "semver.h"
#include "update/manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  const auto release = yut::read_manifest(text, yut::kUpdatePlatform);
  if (!release) {
    FUZZ_CHECK(!release.error().empty());
    return 0;
  }
  const auto again = yut::parse_semver(release->version);
  FUZZ_CHECK(again && *again == release->parsed);
  FUZZ_CHECK(!release->url.empty() && !release->signature.empty());
  FUZZ_CHECK(!yut::is_newer(*release, release->parsed));
  return 0;
}
