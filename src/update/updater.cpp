/*
 * Runs the updater's check and install. check reads the manifest into a size-capped buffer and,
 * when its release is newer than current_, records it in offered_ under a fresh id. install claims
 * that offer under mutex_, sets installing_, then runs install_release without the lock.
 * install_release checks the key and the signature's text, clears leftovers, then downloads,
 * hashes and verifies, stages, syncs and swaps, stopping at the first failure. It discards the
 * leftovers whatever the outcome; on success current_ becomes the installed version and the offer
 * is dropped, so the same id cannot be installed twice.
 */
#include "update/updater.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "installation.h"
#include "log.h"
#include "platform/fs.h"
#include "platform/os_error.h"
#include "update/archive.h"
#include "update/folders.h"
#include "update/minisign.h"

namespace yut {

namespace {

std::string seconds_text(std::chrono::milliseconds limit) {
  // Rounds up to whole seconds: 1500 ms gives "2 seconds", 1 ms gives "1 second", 0 ms gives "0
  // seconds".
  const auto seconds = (limit.count() + 999) / 1000;
  return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

std::string check_failure(const FetchError &error, std::chrono::milliseconds limit) {
  switch (error.kind) {
  case FetchError::Kind::Timeout:
  case FetchError::Kind::Stalled:
    // Timeout and Stalled read the same here because the check passes `limit` for both of the
    // fetch's limits.
    return "the release server did not answer within " + seconds_text(limit);
  case FetchError::Kind::Refused:
    // A refusal already carries its full message, so it is passed on unprefixed.
    return error.text;
  case FetchError::Kind::Failed:
    break;
  }
  return "the release manifest could not be fetched: " + error.text;
}

std::string download_failure(const FetchError &error) {
  switch (error.kind) {
  case FetchError::Kind::Timeout:
  case FetchError::Kind::Stalled:
    // kDownloadStall of 30 s gives "no data for 30 seconds".
    return "the download stalled: no data for " +
           seconds_text(std::chrono::duration_cast<std::chrono::milliseconds>(kDownloadStall));
  case FetchError::Kind::Refused:
    return error.text;
  case FetchError::Kind::Failed:
    break;
  }
  return "the update could not be downloaded: " + error.text;
}

// The download's file, written as the bytes arrive.
class PackageFile {
public:
  explicit PackageFile(std::filesystem::path path) : path_(std::move(path)) {}
  ~PackageFile() { close(); }
  PackageFile(const PackageFile &) = delete;
  PackageFile &operator=(const PackageFile &) = delete;

  Result<void> open() {
    // The "x" mode makes fopen fail when the file already exists, which is why install_release
    // discards the paths before downloading.
    file_ = std::fopen(path_.c_str(), "wbx");
    return file_ != nullptr ? Result<void>() : failure("create");
  }
  Result<void> write(std::string_view bytes) {
    // Requires a successful open(): file_ is null until then.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
      return failure("write");
    }
    return {};
  }
  Result<void> close() {
    if (file_ == nullptr) {
      return {};
    }
    const bool ok = std::fclose(file_) == 0;
    // Cleared even when fclose fails, so the destructor's close() does not close the stream a
    // second time.
    file_ = nullptr;
    return ok ? Result<void>() : failure("write");
  }

private:
  Result<void> failure(std::string_view what) const {
    // errno is read here, so this must run straight after the failing C call, before anything else
    // can change it.
    return fail(std::string(what) + " " + path_.string() + ": " + os_error_text(errno));
  }
  std::filesystem::path path_;
  std::FILE *file_ = nullptr;
};

// Removes an install's files beside the folder; a failure is logged and left to the next start.
void discard(const UpdatePaths &paths) {
  // Each path is removed and logged on its own; a failure on the download does not stop the
  // staging folder's removal.
  for (const auto *path : {&paths.download, &paths.staging}) {
    log_err("update.discard", remove_tree(*path));
  }
}

nlohmann::json download_event(std::uint64_t id, std::string_view name) {
  return {{"id", id}, {"event", name}};
}

// Unpacks the verified package into the staging folder and checks that its program starts.
Result<void> stage_package(const UpdatePaths &paths) {
  if (auto made = ensure_dir(paths.staging); !made) {
    return made;
  }
  // Unpacking works on paths.download, which install_release has already verified against the
  // signature.
  if (auto unpacked = unpack_package(paths.download, paths.staging); !unpacked) {
    return unpacked;
  }
  const auto staged = paths.staging / kAppExecutable;
  const auto stat = stat_path(staged);
  if (!stat || !stat->is_regular) {
    return fail("the update package holds no " + std::string(kAppExecutable));
  }
  // A regular file is not enough: the staged program must run and report its version before the
  // folders are swapped.
  if (!probe_version(staged)) {
    return fail("the updated " + std::string(kAppExecutable) +
                " does not start: it did not report its version");
  }
  return {};
}

} // namespace

std::chrono::milliseconds check_limit(std::optional<std::uint64_t> timeout_ms) {
  if (!timeout_ms) {
    return kCheckLimit;
  }
  const auto limit = static_cast<std::uint64_t>(kCheckLimitMax.count());
  // A zero timeout becomes 1 ms, and 500000 becomes 300000.
  return std::chrono::milliseconds(std::clamp<std::uint64_t>(*timeout_ms, 1, limit));
}

Updater::Updater(UpdaterSettings settings, std::shared_ptr<Downloader> downloader, Clock clock)
    : settings_(std::move(settings)), downloader_(std::move(downloader)), clock_(std::move(clock)) {
  // A current version that does not parse becomes a default Version rather than failing
  // construction.
  current_ = parse_semver(settings_.current_version).value_or(Version{});
}

Result<nlohmann::json> Updater::check(std::chrono::milliseconds limit) {
  std::string text;
  const FetchHandlers handlers{[](std::optional<std::uint64_t> length) -> Result<void> {
                                 // The announced length is checked up front; the chunk handler
                                 // below still caps servers that announce none or announce too
                                 // little.
                                 if (length && *length > kManifestMaxBytes) {
                                   return fail("the release manifest is larger than 1 MiB");
                                 }
                                 return {};
                               },
                               [&text](std::string_view bytes) -> Result<void> {
                                 // Checked before appending, so `text` never grows past
                                 // kManifestMaxBytes.
                                 if (text.size() + bytes.size() > kManifestMaxBytes) {
                                   return fail("the release manifest is larger than 1 MiB");
                                 }
                                 text += bytes;
                                 return {};
                               }};
  const auto fetched = downloader_->fetch(settings_.endpoint, {limit, limit}, handlers);
  if (!fetched) {
    return fail(check_failure(fetched.error(), limit));
  }
  auto release = read_manifest(text, settings_.platform);
  if (!release) {
    return fail(release.error());
  }
  // The lock is taken only after the fetch, so a slow server does not hold up install().
  std::lock_guard lock(mutex_);
  if (!is_newer(*release, current_)) {
    // A release that is not newer withdraws any earlier offer, so an install with its id then
    // fails.
    offered_.reset();
    return nlohmann::json(nullptr);
  }
  // Ids only increase, so an id from an earlier check never matches a later offer.
  const std::uint64_t id = next_id_++;
  offered_.emplace(id, *release);
  return nlohmann::json{
      {"id", id},
      {"version", release->version},
      {"currentVersion", to_string(current_)},
      {"notes", release->notes ? nlohmann::json(*release->notes) : nlohmann::json(nullptr)},
      {"date", release->date ? nlohmann::json(*release->date) : nlohmann::json(nullptr)}};
}

Result<void> Updater::install(const nlohmann::json &id, const ProgressSink &progress) {
  Release release;
  std::uint64_t number = 0;
  {
    std::lock_guard lock(mutex_);
    // The id must be an unsigned JSON number equal to the current offer's; a signed or floating
    // number is refused.
    if (!offered_ || !id.is_number_unsigned() || id.get<std::uint64_t>() != offered_->first) {
      return fail("this update is no longer offered: check for updates again");
    }
    if (installing_) {
      return fail("the update is already being installed");
    }
    installing_ = true;
    number = offered_->first;
    // The release is copied so install_release can run unlocked while a check replaces offered_.
    release = offered_->second;
  }
  auto done = install_release(number, release, progress);
  std::lock_guard lock(mutex_);
  installing_ = false;
  if (done) {
    current_ = release.parsed;
    // This also drops any offer a check made while the install was running.
    offered_.reset();
    log_shell("update.install", "ok", {{"version", release.version}});
  } else {
    log_shell("update.install", "fail", {{"version", release.version}, {"error", done.error()}});
  }
  return done;
}

Result<void> Updater::download_package(std::uint64_t id, const Release &release,
                                       const std::filesystem::path &target,
                                       const ProgressSink &progress) {
  PackageFile file(target);
  if (auto opened = file.open(); !opened) {
    return fail(opened.error());
  }
  std::optional<std::uint64_t> announced;
  std::uint64_t received = 0;
  // Bytes written since the last Progress event; they are summed and sent together.
  std::uint64_t unreported = 0;
  auto last_report = clock_();
  const auto report = [&] {
    if (unreported > 0) {
      progress({{"id", id}, {"event", "Progress"}, {"chunkLength", unreported}});
      unreported = 0;
    }
    last_report = clock_();
  };
  const auto started = [&](std::optional<std::uint64_t> length) -> Result<void> {
    if (length && *length > kPackageMaxBytes) {
      return fail("the update package is larger than the 1 GiB limit");
    }
    announced = length;
    auto event = download_event(id, "Started");
    if (length) {
      event["contentLength"] = *length;
    }
    progress(event);
    return {};
  };
  const auto arrived = [&](std::string_view bytes) -> Result<void> {
    received += bytes.size();
    // Excess over the announced length fails at once, without writing the chunk.
    if (announced && received > *announced) {
      return fail("the download is larger than the server announced (" +
                  std::to_string(*announced) + " bytes)");
    }
    if (received > kPackageMaxBytes) {
      return fail("the update package is larger than the 1 GiB limit");
    }
    if (auto written = file.write(bytes); !written) {
      return written;
    }
    unreported += bytes.size();
    // Chunks every 30 ms after the last report: those at 30, 60 and 90 ms are held, and the one at
    // 120 ms sends all four chunks' bytes in one event.
    if (clock_() - last_report >= kProgressInterval) {
      report();
    }
    return {};
  };
  const auto fetched =
      downloader_->fetch(release.url, {std::nullopt, kDownloadStall}, {started, arrived});
  // Closed before the fetch result is looked at, so the file is closed on every path; a fetch
  // failure's message takes precedence over a close failure.
  auto closed = file.close();
  if (!fetched) {
    return fail(download_failure(fetched.error()));
  }
  if (!closed) {
    return closed;
  }
  // Only detectable with an announced length; without one, any amount up to the limit is accepted.
  if (announced && received < *announced) {
    return fail("the download ended early: " + std::to_string(received) + " of " +
                std::to_string(*announced) + " bytes arrived");
  }
  // Flushes the bytes still unreported, so the Progress sums match the file before Finished is
  // sent.
  report();
  progress(download_event(id, "Finished"));
  return {};
}

Result<void> Updater::install_release(std::uint64_t id, const Release &release,
                                      const ProgressSink &progress) {
  const auto &app = settings_.app_folder;
  if (auto updatable = check_updatable(app); !updatable) {
    return fail(updatable.error());
  }
  // The key and the signature's form are checked before anything is fetched.
  const auto key = parse_public_key(settings_.pubkey);
  // A key failure is passed on as the signature failure, so the one test below ends the install
  // for either.
  const auto signature = key ? parse_signature(release.signature) : fail(key.error());
  if (!signature) {
    return fail(signature.error());
  }
  const UpdatePaths paths = update_paths(app, current_process_id());
  // Clears what an earlier attempt left, which the exclusive create in PackageFile::open needs.
  discard(paths);
  const std::optional<std::string> version =
      settings_.require_signed_version ? std::optional(release.version) : std::nullopt;

  auto outcome = download_package(id, release, paths.download, progress);
  if (outcome) {
    const auto hash = hash_file(paths.download);
    // The hash is of the file as written to disk, not of the bytes as they arrived.
    outcome = hash ? verify_signature(*key, *signature, *hash, version) : fail(hash.error());
  }
  if (outcome) {
    outcome = stage_package(paths);
  }
  if (outcome) {
    outcome = sync_file_system(paths.staging);
  }
  if (outcome) {
    outcome = swap_folders(paths.staging, app);
  }
  // After the swap the old folder has the staging name: removing it is tidying, not part of the
  // install, and what cannot be removed now goes at the next start.
  discard(paths);
  return outcome;
}

void Updater::clean_up() const {
  const auto removed = clean_leftovers(settings_.app_folder);
  if (!removed) {
    log_fail_msg("update.cleanup", removed.error());
  } else if (!removed->empty()) {
    nlohmann::json paths = nlohmann::json::array();
    for (const auto &path : *removed) {
      paths.push_back(path.string());
    }
    log_shell("update.cleanup", "ok", {{"removed", paths}});
  }
}

} // namespace yut
