// The steps of the installation check, for the tests and the benchmark; the shell uses
// installation.h.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "installation.h"
#include "platform/fs.h"
#include "result.h"
#include "semver.h"

namespace yut {

inline constexpr std::chrono::seconds kProbeLimit{10};
// Buffer size of the byte-for-byte comparison of two copies.
inline constexpr std::size_t kCompareBuffer = 8192;

// One state of a file on disk.
struct Fingerprint {
  std::uint64_t size = 0;
  std::uint64_t modified = 0; // last-write time, nanoseconds since the Unix epoch
  bool operator==(const Fingerprint &) const = default;
};

// The record kept in "yut.stamp".
struct Stamp {
  std::optional<Fingerprint> bundled; // the shipped copy when the check ran; none without one
  Fingerprint installed;
  std::string version; // any text; not necessarily a version
  bool operator==(const Stamp &) const = default;
};

// What a probe-based check does and which version it then records.
struct Decision {
  EnsureAction action = EnsureAction::Kept;
  Version version;
  bool operator==(const Decision &) const = default;
};

// The keep-or-install rule over the probed versions (none: no copy, or its probe gave nothing).
// `same_files` is asked only when the versions are equal: equal files keep, different ones
// install. Fails with "no runnable yut: ..." naming `installed_path` when neither version is known.
Result<Decision> decide_install(const std::optional<Version> &shipped,
                                const std::optional<Version> &installed,
                                const std::filesystem::path &installed_path,
                                const std::function<bool()> &same_files);

// The size and last-write time of a file (links followed); nothing for a folder, an unreadable
// path, a time before 1970 or one whose nanoseconds do not fit in 64 bits.
std::optional<Fingerprint> fingerprint_file(const std::filesystem::path &file);

// Whether two files hold the same bytes (compared through kCompareBuffer-byte buffers, stopping at
// the first difference). Two files whose size cannot be read count as equal.
bool same_content(const std::filesystem::path &a, const std::filesystem::path &b);

// Deletes every "<program file name>.old-*" entry (e.g. "yut.exe.old-*") in `folder`, and every
// staged copy of a process that no longer runs (never this process's or a running one's); failures
// (a copy still running) are ignored.
void tidy_old_copies(const std::filesystem::path &folder,
                     const InstallFiles &files = system_install_files());

// Moves the installed copy aside to its aside name, moves `staged` into `target`, then deletes the
// aside copy when it can. On failure the former copy is back at `target`.
std::expected<void, FileError>
replace_installed(const std::filesystem::path &staged, const std::filesystem::path &target,
                  const InstallFiles &files = system_install_files());

// The aside and staged names for this process: "yut.exe.old-<pid>" and ".staged.<pid>.yut.exe"
// on Windows ("yut.old-<pid>", ".staged.<pid>.yut" elsewhere).
std::string aside_name();
std::string staged_name();
// The process id in a staged copy's name, as staged_name writes it; none for any other name.
std::optional<std::uint64_t> staged_copy_pid(std::string_view name);

// The stamp's compact JSON text, members in the order bundled, installed, version.
std::string encode_stamp(const Stamp &stamp);
// Reads a stamp strictly: one JSON object (members in any order, unknown ones skipped, none twice)
// or array [bundled, installed, version]; fingerprints alike as {size, modified} or [size,
// modified], unsigned 64-bit integers. Any error means no stamp.
Result<Stamp> parse_stamp(std::string_view bytes);

} // namespace yut
