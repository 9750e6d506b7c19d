// Semantic versions (Semantic Versioning 2.0.0) and the rule that reads one from the output of
// `program --version`.
#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yut {

struct Version {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre; // pre-release identifiers; empty for a release
  std::string build;            // build metadata; ignored by comparisons

  // Precedence: numbers, then a release above its pre-releases, then the pre-release identifiers
  // one by one (numeric ones numerically and below alphanumeric ones, which compare in ASCII order;
  // a shorter list is lower when it is a prefix of the longer one). Build metadata is ignored.
  std::strong_ordering operator<=>(const Version &other) const;
  bool operator==(const Version &other) const { return (*this <=> other) == 0; }
};

// Parses the whole text as a semantic version: numbers without leading zeros that fit in 64 bits,
// optional "-" pre-release and "+" build metadata. Nothing when the text is not one.
std::optional<Version> parse_semver(std::string_view text);

// "major.minor.patch", then "-" and the pre-release when there is one; the build is left out.
std::string to_string(const Version &version);

// The version in the output of `--version`: the last white-space-separated word of the first
// non-blank line (lines end at LF, one CR before it dropped), with every leading "v" removed, read
// as a semantic version whose build metadata is dropped. No other word or line is tried.
std::optional<Version> version_from_output(std::string_view output);

} // namespace yut
