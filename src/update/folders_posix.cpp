/*
 * Implements the folder operations with POSIX and Linux calls: access checks and a folder listing
 * for check_updatable, renameat2's exchange for the swap, syncfs for flushing and std::filesystem
 * for removal. Leftover cleaning scans the parent folder and removes the install entries whose
 * owning process has gone.
 */
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/fs.h"
#include "platform/os_error.h"
#include "update/folders.h"

namespace yut {

namespace {

bool process_alive(std::uint64_t pid) {
  // Zero and values beyond pid_t's range are refused before the cast, since kill with 0 or a
  // negative id addresses a group of processes rather than one.
  if (pid == 0 || pid > static_cast<std::uint64_t>(INT32_MAX)) {
    return false;
  }
  // Signal 0 only tests whether the process exists; EPERM means it exists but belongs to another
  // user.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::string writable_problem(const std::filesystem::path &folder) {
  return "the application folder " + folder.string() +
         " cannot be changed by this user (installed for all users?): update YUT the way it "
         "was installed";
}

} // namespace

Result<void> check_updatable(const std::filesystem::path &app) {
  // The parent folder must be writable too, since the swap changes the folder's entry inside it.
  if (::access(app.c_str(), W_OK) != 0 || ::access(app.parent_path().c_str(), W_OK) != 0) {
    return fail(writable_problem(app));
  }
  auto entries = list_folder(app);
  if (!entries) {
    return fail(entries.error());
  }
  for (const auto &entry : *entries) {
    if (std::ranges::find(kAppFolderEntries, entry) == std::end(kAppFolderEntries)) {
      return fail("the application folder " + app.string() + " holds " + entry +
                  ", which is not part of YUT and would be lost: YUT is not updated there");
    }
  }
  return {};
}

Result<void> swap_folders(const std::filesystem::path &a, const std::filesystem::path &b) {
  if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) != 0) {
    return fail("exchange " + a.string() + " and " + b.string() + ": " + os_error_text(errno));
  }
  return {};
}

Result<void> sync_file_system(const std::filesystem::path &path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || ::syncfs(fd) != 0) {
    // errno is saved first because close may change it.
    const int error = errno;
    if (fd >= 0) {
      ::close(fd);
    }
    return fail("sync " + path.string() + ": " + os_error_text(error));
  }
  ::close(fd);
  return {};
}

Result<void> remove_tree(const std::filesystem::path &path) {
  std::error_code error;
  std::filesystem::remove_all(path, error);
  if (error) {
    return fail("remove " + path.string() + ": " + os_error_text(error.value()));
  }
  return {};
}

Result<std::vector<std::filesystem::path>> clean_leftovers(const std::filesystem::path &app) {
  const auto parent = app.parent_path();
  auto entries = list_folder(parent);
  if (!entries) {
    return fail(entries.error());
  }
  std::vector<std::filesystem::path> removed;
  for (const auto &entry : *entries) {
    const auto owner = leftover_owner(entry, app.filename().string());
    // Files of an install that is still running, this process's own among them, are left alone.
    if (!owner || process_alive(*owner)) {
      continue;
    }
    // Stops at the first failure; entries already removed stay removed but are not reported.
    if (auto done = remove_tree(parent / entry); !done) {
      return fail(done.error());
    }
    removed.push_back(parent / entry);
  }
  return removed;
}

} // namespace yut
