// The shell's updater: the check against the release manifest, and the install of a found update
// (download beside the application folder, signature check, unpack into a staging folder, a probe
// of the staged program, then the swap of the two folders). Each step that fails leaves the
// installed folder as it was and ends in the failure's message.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "result.h"
#include "semver.h"
#include "update/download.h"
#include "update/manifest.h"

namespace yut {

inline constexpr std::chrono::milliseconds kCheckLimit{30'000};
inline constexpr std::chrono::milliseconds kCheckLimitMax{300'000};
inline constexpr std::chrono::seconds kDownloadStall{30};
inline constexpr std::uint64_t kPackageMaxBytes = std::uint64_t{1} << 30;
// Download progress goes to the page at most this often (the bytes in between are summed).
inline constexpr std::chrono::milliseconds kProgressInterval{100};

struct UpdaterSettings {
  std::string endpoint;
  std::string pubkey;
  bool require_signed_version = true;
  std::string current_version;
  std::filesystem::path app_folder;
  std::string platform = std::string(kUpdatePlatform);
};

// Receives the download's events for the page: {"event": "Started", "contentLength"?},
// {"event": "Progress", "chunkLength"}, {"event": "Finished"}, each with the update's "id".
using ProgressSink = std::function<void(const nlohmann::json &event)>;

// The check's limit from the page's `timeoutMs`: 30 s when absent, else 1 ms to 300 s.
std::chrono::milliseconds check_limit(std::optional<std::uint64_t> timeout_ms);

class Updater {
public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  Updater(
      UpdaterSettings settings, std::shared_ptr<Downloader> downloader,
      Clock clock = [] { return std::chrono::steady_clock::now(); });

  // Fetches the manifest; null when its release is not newer than the running (or last
  // installed) version, else {"id", "version", "currentVersion", "notes", "date"}.
  Result<nlohmann::json> check(std::chrono::milliseconds limit);

  // Installs the update the last check offered under `id`.
  Result<void> install(const nlohmann::json &id, const ProgressSink &progress);

  // Removes what installs cut short left beside the application folder (logged).
  void clean_up() const;

  const UpdaterSettings &settings() const { return settings_; }

private:
  Result<void> install_release(std::uint64_t id, const Release &release,
                               const ProgressSink &progress);
  // Downloads the package to `target`, reporting its events; checks the announced length.
  Result<void> download_package(std::uint64_t id, const Release &release,
                                const std::filesystem::path &target, const ProgressSink &progress);

  UpdaterSettings settings_;
  std::shared_ptr<Downloader> downloader_;
  Clock clock_;
  std::mutex mutex_; // guards the members below
  Version current_;
  std::uint64_t next_id_ = 1;
  std::optional<std::pair<std::uint64_t, Release>> offered_;
  bool installing_ = false;
};

} // namespace yut
