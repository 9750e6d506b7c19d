// Installation of the companion program: keeps <data>/app/yut(.exe) current with the copy shipped
// in the application's resources, through a staged copy that must report the shipped version before
// it takes the installed copy's place. A stamp beside the installed copy lets later starts skip the
// version probes; the outcome is cached in memory until a run shows the copy cannot be started.
#pragma once
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/fs.h"
#include "result.h"
#include "semver.h"

namespace yut {

// The program's file name ("yut.exe" on Windows: the build gives the system's executable suffix);
// the staged and set-aside names are built from it.
inline constexpr std::string_view kProgramFileName = "yut" YUT_EXECUTABLE_SUFFIX;
inline constexpr std::string_view kProgramFolder = "app";
inline constexpr std::string_view kResourcesFolder = "resources";
inline constexpr std::string_view kStampFileName = "yut.stamp";
enum class EnsureAction { Kept, Installed };

struct EnsureOutcome {
  std::filesystem::path path; // the installed program, what runs execute
  std::string version;
  EnsureAction action = EnsureAction::Kept;
  bool operator==(const EnsureOutcome &) const = default;
};

// {"action": "kept" | "installed", "path": text, "version": text}, the "core.ensure" detail.
nlohmann::json outcome_json(const EnsureOutcome &outcome);

// The file operations of an install. The default forwards to the operating system; tests
// substitute one that fails a chosen step.
class InstallFiles {
public:
  virtual ~InstallFiles() = default;
  // Error: "create <path>: <system error>".
  virtual Result<void> make_dir(const std::filesystem::path &dir) const;
  // Copies `from` over `to` (replacing it) with its permissions. Error: the system's text.
  virtual Result<void> copy(const std::filesystem::path &from,
                            const std::filesystem::path &to) const;
  // Renames, replacing an existing `to`.
  virtual std::expected<void, FileError> rename(const std::filesystem::path &from,
                                                const std::filesystem::path &to) const;
  // Deletes one file; false when it could not be deleted.
  virtual bool remove(const std::filesystem::path &file) const;
  // Creates or truncates `file` and writes `bytes`. Error: the system's text.
  virtual Result<void> write(const std::filesystem::path &file, std::string_view bytes) const;
};

// The operating system's file operations.
const InstallFiles &system_install_files();

// The installation state: one per process.
class Installation {
public:
  Installation(std::filesystem::path home, std::optional<std::filesystem::path> bundled,
               const InstallFiles &files = system_install_files());
  Installation(const Installation &) = delete;
  Installation &operator=(const Installation &) = delete;

  const std::filesystem::path &home() const { return home_; }
  const std::optional<std::filesystem::path> &bundled() const { return bundled_; }
  // <home>/app/yut and <home>/app/yut.stamp.
  std::filesystem::path installed_path() const;
  std::filesystem::path stamp_path() const;

private:
  friend Result<EnsureOutcome> ensure_core(Installation &installation);
  friend void invalidate_core(Installation &installation, std::string_view reason);

  const std::filesystem::path home_;
  const std::optional<std::filesystem::path> bundled_;
  const InstallFiles &files_;
  std::mutex mutex_; // guards cached_, held through the whole check
  std::optional<EnsureOutcome> cached_;
};

// Makes the installed copy current and returns it; the first success is cached and returned by
// every later call. Holds the lock through the whole check (probes and copy included), so callers
// wait for a check in progress. Logs "core.ensure" ("ok" or "fail") unless it returns the cache.
Result<EnsureOutcome> ensure_core(Installation &installation);

// Forgets the cached outcome and deletes the stamp, so the next check probes both copies.
// Logs "core.invalidate" with {"reason": reason}.
void invalidate_core(Installation &installation, std::string_view reason);

// Runs `program --version` (10 s, no input) and reads its version; nothing when the path is not a
// file, the run fails or exits non-zero, or the output holds no version where it must.
std::optional<Version> probe_version(const std::filesystem::path &program);

// The shipped copy <resource_dir>/resources/yut when it is a regular file (links followed).
std::optional<std::filesystem::path>
find_bundled_program(const std::filesystem::path &resource_dir);

} // namespace yut
