/*
 * Decides whether the program under the home folder must be replaced by the copy in the app's
 * resources, replaces it, and records the result. ensure_core serializes callers and caches the
 * first success. check takes the version from a stamp file whose fingerprints still match both
 * files; otherwise it runs each program with --version, lets decide_install choose, and installs a
 * staged copy that replace_installed swaps in. invalidate_core drops both the cache and the stamp.
 */
#include "installation.h"
#include "internal/installation_steps.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "log.h"
#include "runner.h"
#include "strict_json.h"
#include "text.h"

namespace yut {

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kNanosPerSecond = 1'000'000'000;

// A path in a message or log detail; bytes that are not UTF-8 become U+FFFD.
std::string path_text(const fs::path &path) { return display_path(path); }

// Aside copies are named with this prefix plus a process id, so tidy_old_copies can find every one
// of them by prefix alone.
std::string aside_prefix() { return std::string(kProgramFileName) + ".old-"; }

constexpr std::string_view kStagedPrefix = ".staged.";
// A staged copy is named ".staged.", then a process id, then this suffix; staged_copy_pid reverses
// exactly that form.
std::string staged_suffix() {
  std::string suffix(1, '.');
  suffix += kProgramFileName;
  return suffix;
}

// ---- Stamp reading ----

const RecordShape kFingerprintShape{"Fingerprint", {{"size", nullptr}, {"modified", nullptr}}};
// parse_stamp and read_fingerprint take the fields by their position in these lists, so reordering
// an entry changes which value is read as which.
const RecordShape kStampShape{
    "Stamp",
    {{"bundled", &kFingerprintShape}, {"installed", &kFingerprintShape}, {"version", nullptr}}};

Result<std::uint64_t> read_count(const nlohmann::json *value) {
  if (value == nullptr || !value->is_number_unsigned()) {
    return fail("expected an unsigned integer");
  }
  return value->get<std::uint64_t>();
}

Result<Fingerprint> read_fingerprint(const nlohmann::json &value) {
  const auto fields = record_fields(value, kFingerprintShape);
  if (!fields) {
    return fail(fields.error());
  }
  auto bytes = read_count((*fields)[0]);
  auto nanos = read_count((*fields)[1]);
  if (!bytes || !nanos) {
    return fail("a fingerprint needs size and modified");
  }
  return Fingerprint{*bytes, *nanos};
}

// ---- The check ----

std::optional<Stamp> read_stamp(const fs::path &file) {
  // Any read or parse failure counts as no stamp, which only sends check through the probes.
  auto bytes = read_whole_file(file);
  if (!bytes) {
    return std::nullopt;
  }
  auto stamp = parse_stamp(*bytes);
  if (!stamp) {
    return std::nullopt;
  }
  return std::move(*stamp);
}

// Copies the shipped copy beside the target, proves it reports `want`, and moves it into place.
// Every failure after the copy began deletes the staged file.
Result<void> install(const InstallFiles &files, const fs::path &shipped, const fs::path &target,
                     const Version &want) {
  if (!target.has_parent_path()) {
    return fail("stable path has no parent");
  }
  const fs::path folder = target.parent_path();
  if (auto made = files.make_dir(folder); !made) {
    return made;
  }
  tidy_old_copies(folder, files);
  const fs::path staged = folder / staged_name();
  // The result of removing the staged file is ignored; a leftover is removed by a later
  // tidy_old_copies once this process has ended.
  const auto abandon = [&](std::string error) {
    files.remove(staged);
    return fail(std::move(error));
  };
  if (auto copied = files.copy(shipped, staged); !copied) {
    return abandon("copy to " + path_text(staged) + ": " + copied.error());
  }
  // The staged copy must run and report exactly the decided version before the installed program
  // is touched. A copy that fails to start, exits non-zero or reports another version is deleted.
  const auto got = probe_version(staged);
  if (!got || !(*got == want)) {
    return abandon("staged copy does not run as " + to_string(want) + " (got " +
                   (got ? to_string(*got) : std::string("nothing")) + ")");
  }
  if (auto replaced = replace_installed(staged, target, files); !replaced) {
    return abandon("replace " + path_text(target) + ": " + replaced.error().text);
  }
  return {};
}

// Records the decision so the next start can skip the probes. Not writing it costs only probes.
void write_stamp(const InstallFiles &files, const fs::path &stamp_file,
                 const std::optional<Fingerprint> &bundled, const fs::path &installed,
                 std::string version) {
  // The fingerprint is taken from the file now in place, so the stamp describes what the next
  // start will find. If there is no fingerprint, no stamp is written and that start probes again.
  const auto print = fingerprint_file(installed);
  if (!print) {
    return;
  }
  const Stamp stamp{bundled, *print, std::move(version)};
  if (auto written = files.write(stamp_file, encode_stamp(stamp)); !written) {
    log_fail("core.stamp", "write " + path_text(stamp_file) + ": " + written.error());
  }
}

Result<EnsureOutcome> check(const Installation &installation, const InstallFiles &files) {
  // With no bundled program this stays empty, and a stamp written in the same situation also holds
  // no bundled fingerprint, so the two still compare equal.
  const auto bundled_print = installation.bundled() ? fingerprint_file(*installation.bundled())
                                                    : std::optional<Fingerprint>{};
  const fs::path installed = installation.installed_path();
  const fs::path stamp_file = installation.stamp_path();
  const auto stamp = read_stamp(stamp_file);
  const auto installed_print = fingerprint_file(installed);

  // Fast path: when the installed file's size and modification time and the bundled fingerprint
  // are unchanged since the stamp was written, the recorded version is returned without running
  // either program.
  if (stamp && installed_print && *installed_print == stamp->installed &&
      stamp->bundled == bundled_print) {
    return EnsureOutcome{installed, stamp->version, EnsureAction::Kept};
  }

  const auto shipped =
      installation.bundled() ? probe_version(*installation.bundled()) : std::nullopt;
  const auto current = probe_version(installed);
  auto decision = decide_install(shipped, current, installed,
                                 [&] { return same_content(*installation.bundled(), installed); });
  if (!decision) {
    return fail(decision.error());
  }
  if (decision->action == EnsureAction::Installed) {
    if (!installation.bundled()) {
      return fail("install decided without a bundled yut");
    }
    if (auto done = install(files, *installation.bundled(), installed, decision->version); !done) {
      return fail(done.error());
    }
  }
  std::string version = to_string(decision->version);
  // The stamp is also written when the program is kept, so an unchanged pair of files takes the
  // fast path on the next start.
  write_stamp(files, stamp_file, bundled_print, installed, version);
  return EnsureOutcome{installed, std::move(version), decision->action};
}

} // namespace

// ---- File operations ----

Result<void> InstallFiles::make_dir(const fs::path &dir) const { return ensure_dir(dir); }

Result<void> InstallFiles::copy(const fs::path &from, const fs::path &to) const {
  return copy_file_replacing(from, to);
}

std::expected<void, FileError> InstallFiles::rename(const fs::path &from,
                                                    const fs::path &to) const {
  return rename_replacing(from, to);
}

bool InstallFiles::remove(const fs::path &file) const { return remove_file(file).has_value(); }

Result<void> InstallFiles::write(const fs::path &file, std::string_view bytes) const {
  return write_whole_file(file, bytes);
}

const InstallFiles &system_install_files() {
  static const InstallFiles files;
  return files;
}

// ---- Installation ----

Installation::Installation(fs::path home, std::optional<fs::path> bundled,
                           const InstallFiles &files)
    : home_(std::move(home)), bundled_(std::move(bundled)), files_(files) {}

fs::path Installation::installed_path() const { return home_ / kProgramFolder / kProgramFileName; }

fs::path Installation::stamp_path() const { return home_ / kProgramFolder / kStampFileName; }

nlohmann::json outcome_json(const EnsureOutcome &outcome) {
  return {{"action", outcome.action == EnsureAction::Installed ? "installed" : "kept"},
          {"path", path_text(outcome.path)},
          {"version", outcome.version}};
}

Result<EnsureOutcome> ensure_core(Installation &installation) {
  // The lock covers the whole check, so a second caller waits and then receives the cached outcome
  // instead of probing again.
  const std::lock_guard lock(installation.mutex_);
  if (installation.cached_) {
    return *installation.cached_;
  }
  Result<EnsureOutcome> outcome = fail("installation check failed");
  try {
    outcome = check(installation, installation.files_);
  } catch (const std::exception &error) {
    outcome = fail(std::string("installation check failed: ") + error.what());
  } catch (...) {
    // Keep the failure a value; the lock is released by the guard either way.
  }
  if (outcome) {
    log_shell("core.ensure", "ok", outcome_json(*outcome));
    // Only success is cached; after a failure the next call checks again from the start.
    installation.cached_ = *outcome;
  } else {
    log_shell("core.ensure", "fail",
              {{"bundled", installation.bundled_ ? nlohmann::json(path_text(*installation.bundled_))
                                                 : nullptr},
               {"error", outcome.error()},
               {"home", path_text(installation.home_)}});
  }
  return outcome;
}

void invalidate_core(Installation &installation, std::string_view reason) {
  {
    const std::lock_guard lock(installation.mutex_);
    installation.cached_.reset();
  }
  installation.files_.remove(installation.stamp_path());
  log_shell("core.invalidate", "ok", {{"reason", reason}});
}

std::optional<fs::path> find_bundled_program(const fs::path &resource_dir) {
  fs::path candidate = resource_dir / kResourcesFolder / kProgramFileName;
  const auto stat = stat_path(candidate);
  // Only a regular file counts; a missing path or a folder of that name means there is no bundled
  // program.
  if (!stat || !stat->is_regular) {
    return std::nullopt;
  }
  return candidate;
}

// ---- Steps ----

Result<Decision> decide_install(const std::optional<Version> &shipped,
                                const std::optional<Version> &installed,
                                const fs::path &installed_path,
                                const std::function<bool()> &same_files) {
  if (!shipped && !installed) {
    return fail("no runnable yut: the app bundles none (expected in a development run; prepare "
                "the bundled yut first) and " +
                path_text(installed_path) + " is missing or broken");
  }
  if (!shipped) {
    return Decision{EnsureAction::Kept, *installed};
  }
  // Worked cases: shipped 1.4 over installed 1.3, or over a missing or unrunnable installed copy,
  // installs 1.4. Shipped 1.3 under installed 1.4 keeps 1.4, so a newer installed program is never
  // downgraded.
  if (!installed || *shipped > *installed) {
    return Decision{EnsureAction::Installed, *shipped};
  }
  if (*shipped < *installed) {
    return Decision{EnsureAction::Kept, *installed};
  }
  // When the versions are equal, the files' bytes decide, so a rebuilt program with the same
  // version string still replaces the installed one.
  return Decision{same_files() ? EnsureAction::Kept : EnsureAction::Installed, *shipped};
}

std::optional<Version> probe_version(const fs::path &program) {
  const auto stat = stat_path(program);
  // A missing path or a folder yields no version without starting anything. A run that fails,
  // exits non-zero or prints no readable version also yields none.
  if (!stat || stat->is_dir) {
    return std::nullopt;
  }
  const auto run =
      run_process_probe(program, {"--version"}, {}, std::nullopt,
                        std::chrono::milliseconds(kProbeLimit), [](std::string_view) {});
  if (!run || run->code != 0) {
    return std::nullopt;
  }
  return version_from_output(run->stdout_text.joined());
}

std::optional<Fingerprint> fingerprint_file(const fs::path &file) {
  const auto stat = stat_path(file);
  if (!stat || stat->is_dir || stat->modified_seconds < 0) {
    return std::nullopt;
  }
  const auto seconds = static_cast<std::uint64_t>(stat->modified_seconds);
  // The total nanoseconds, seconds * 10^9 + nanos, must fit in 64 bits: 1,700,000,000 s and 5 ns
  // give 1,700,000,000,000,000,005, while seconds beyond about 1.8e10 are refused instead of
  // wrapping.
  if (seconds > (UINT64_MAX - stat->modified_nanos) / kNanosPerSecond) {
    return std::nullopt;
  }
  return Fingerprint{stat->size, seconds * kNanosPerSecond + stat->modified_nanos};
}

bool same_content(const fs::path &a, const fs::path &b) {
  const auto size_of = [](const fs::path &file) -> std::optional<std::uint64_t> {
    const auto stat = stat_path(file);
    return stat ? std::optional(stat->size) : std::nullopt;
  };
  if (size_of(a) != size_of(b)) {
    return false;
  }
  auto file_a = ReadFile::open(a);
  auto file_b = ReadFile::open(b);
  if (!file_a || !file_b) {
    return false;
  }
  // A buffer and the unread part of it.
  struct Window {
    std::array<char, kCompareBuffer> bytes;
    std::size_t start = 0;
    std::size_t end = 0;
    // Reads again only once every held byte has been compared. A read error gives false, and a
    // read of zero bytes leaves nothing held, which the loop takes as end of file.
    bool refill(ReadFile &file) {
      if (start < end) {
        return true;
      }
      auto got = file.read(bytes.data(), bytes.size());
      start = 0;
      end = got ? *got : 0;
      return got.has_value();
    }
    std::size_t held() const { return end - start; }
  };
  auto windows = std::make_unique<std::array<Window, 2>>();
  auto &[left, right] = *windows;
  while (true) {
    if (!left.refill(*file_a) || !right.refill(*file_b)) {
      return false;
    }
    // If one file runs out first, they differ; if both run out together, every byte matched.
    if (left.held() == 0 || right.held() == 0) {
      return left.held() == 0 && right.held() == 0;
    }
    // The two reads may return different amounts, so only the overlap is compared, and each side
    // keeps its remainder for the next round.
    const std::size_t n = std::min(left.held(), right.held());
    if (std::memcmp(left.bytes.data() + left.start, right.bytes.data() + right.start, n) != 0) {
      return false;
    }
    left.start += n;
    right.start += n;
  }
}

void tidy_old_copies(const fs::path &folder, const InstallFiles &files) {
  const auto names = list_folder(folder);
  if (!names) {
    return;
  }
  const std::string prefix = aside_prefix();
  for (const auto &name : *names) {
    // Every aside copy is removed whatever process id it names, and a failed removal is left for a
    // later tidy.
    if (decode_utf8_lossy(name).starts_with(prefix)) {
      files.remove(folder / name);
      continue;
    }
    // A staged copy outlives its install only when that process was killed mid-way; one whose
    // process still runs may be in the middle of its install.
    const auto pid = staged_copy_pid(name);
    if (pid && *pid != current_process_id() && !process_running(*pid)) {
      files.remove(folder / name);
    }
  }
}

std::optional<std::uint64_t> staged_copy_pid(std::string_view name) {
  const std::string suffix = staged_suffix();
  // Example: ".staged.4312" followed by "." and the program file name gives 4312. A leading zero,
  // a sign, any other character or an empty id gives nullopt.
  if (!name.starts_with(kStagedPrefix) || !name.ends_with(suffix)) {
    return std::nullopt;
  }
  name.remove_prefix(kStagedPrefix.size());
  name.remove_suffix(suffix.size());
  // Written as std::to_string writes a process id: digits, no sign, no leading zero.
  std::uint64_t pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (name.empty() || name.front() == '0' || error != std::errc() ||
      end != name.data() + name.size()) {
    return std::nullopt;
  }
  return pid;
}

std::expected<void, FileError> replace_installed(const fs::path &staged, const fs::path &target,
                                                 const InstallFiles &files) {
  const fs::path aside = target.parent_path() / aside_name();
  bool moved = false;
  // Moving the installed copy aside first lets a failed placement put it back. A target that does
  // not exist yet, as on a first install, is not an error.
  if (auto set_aside = files.rename(target, aside); set_aside) {
    moved = true;
  } else if (!set_aside.error().not_found) {
    return std::unexpected(set_aside.error());
  }
  if (auto placed = files.rename(staged, target); !placed) {
    if (moved) {
      files.rename(aside, target);
    }
    return std::unexpected(placed.error());
  }
  if (moved) {
    // A copy another run is still executing may refuse; the next install's tidy step retries.
    files.remove(aside);
  }
  return {};
}

// Both names carry this process's id, so two processes installing at once do not use the same
// files.
std::string aside_name() { return aside_prefix() + std::to_string(current_process_id()); }

std::string staged_name() {
  return std::string(kStagedPrefix) + std::to_string(current_process_id()) + staged_suffix();
}

// ---- Stamp text ----

std::string encode_stamp(const Stamp &stamp) {
  const auto fingerprint = [](const Fingerprint &print) {
    nlohmann::ordered_json object;
    object["size"] = print.size;
    object["modified"] = print.modified;
    return object;
  };
  nlohmann::ordered_json record;
  record["bundled"] = stamp.bundled ? fingerprint(*stamp.bundled) : nlohmann::ordered_json();
  record["installed"] = fingerprint(stamp.installed);
  record["version"] = stamp.version;
  return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

Result<Stamp> parse_stamp(std::string_view bytes) {
  const auto root = parse_strict_json(bytes, kStampShape);
  if (!root) {
    return fail(root.error());
  }
  const auto fields = record_fields(*root, kStampShape);
  if (!fields) {
    return fail(fields.error());
  }
  const auto [bundled, installed, version] = std::array{(*fields)[0], (*fields)[1], (*fields)[2]};
  // installed and version are required, and version must be a string; only bundled may be absent
  // or null.
  if (installed == nullptr || version == nullptr || !version->is_string()) {
    return fail("stamp lacks installed or version");
  }
  Stamp stamp;
  if (bundled != nullptr && !bundled->is_null()) {
    auto print = read_fingerprint(*bundled);
    if (!print) {
      return fail(print.error());
    }
    stamp.bundled = *print;
  }
  auto print = read_fingerprint(*installed);
  if (!print) {
    return fail(print.error());
  }
  stamp.installed = *print;
  stamp.version = version->get<std::string>();
  return stamp;
}

} // namespace yut
