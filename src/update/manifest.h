// The release manifest ("latest.json" at the updater's endpoint): the newest release's version,
// notes and publication date, and per platform the package's https address and its minisign
// signature text.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "result.h"
#include "semver.h"

namespace yut {

inline constexpr std::size_t kManifestMaxBytes = 1024 * 1024;

// The platform key of this build's packages.
inline constexpr std::string_view kUpdatePlatform = "linux-x86_64";

struct Release {
  std::string version; // as the manifest writes it
  Version parsed;      // the same, read as a semantic version
  std::optional<std::string> notes;
  std::optional<std::string> date; // the publication date, as written
  std::string url;                 // the package, https
  std::string signature;           // the .minisig text
};

// Reads a manifest: {"version", "notes"?, "pub_date"?, "platforms": {<platform>: {"url",
// "signature"}}}. Unknown keys are ignored. Fails with the reason the manifest cannot be used.
Result<Release> read_manifest(std::string_view text, std::string_view platform);

// Whether `release` is newer than the running `current` version.
bool is_newer(const Release &release, const Version &current);

} // namespace yut
