// The application folder during an update: the files an install keeps beside it (the download
// and the staging folder, named after the folder and the installing process), the check that the
// folder may be replaced, the atomic swap of two folders, and the removal of what an install that
// was cut short left behind.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "result.h"

namespace yut {

// What a package holds and so all an application folder may hold: the executable, the
// companion program's folder and the icons.
inline constexpr std::string_view kAppExecutable = "yut-desktop";
inline constexpr std::string_view kAppFolderEntries[] = {"yut-desktop", "resources", "icons"};

struct UpdatePaths {
  std::filesystem::path app;      // the application folder
  std::filesystem::path download; // the package while it arrives, beside the folder
  std::filesystem::path staging;  // the unpacked package; after the swap, the old folder
};

// ".<folder name>.update-<pid>.download" and ".staging" beside `app`.
UpdatePaths update_paths(const std::filesystem::path &app, std::uint64_t pid);

// The process that made `entry` (a name beside the folder `app_name`), when it is one of an
// install's files.
std::optional<std::uint64_t> leftover_owner(std::string_view entry, std::string_view app_name);

// Fails with a clear message when this user cannot replace the folder (it, or the folder it is
// in, cannot be written) or when it holds anything a package does not, which the swap would lose.
Result<void> check_updatable(const std::filesystem::path &app);

// Exchanges two folders in one step: each name then holds what the other held.
Result<void> swap_folders(const std::filesystem::path &a, const std::filesystem::path &b);

// Flushes the file system that holds `path` to disk.
Result<void> sync_file_system(const std::filesystem::path &path);

// Removes a file or a folder with everything in it; nothing there is no failure.
Result<void> remove_tree(const std::filesystem::path &path);

// Removes the install files beside `app` whose process is no longer running; gives what it
// removed, or the first removal that failed.
Result<std::vector<std::filesystem::path>> clean_leftovers(const std::filesystem::path &app);

} // namespace yut
