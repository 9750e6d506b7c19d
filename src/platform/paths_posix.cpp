/*
 * Answers paths.h on POSIX: HOME or else the account's entry gives the home folder, effective user
 * id zero means superuser, and the /proc/self/exe link gives the executable's folder.
 */
#include "platform/paths.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

#include "path_forms.h"
#include "platform/os_error.h"

namespace yut {

std::optional<std::filesystem::path> home_dir() {
  if (const char *home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home);
  }
  // An account entry larger than these 16384 bytes makes getpwuid_r fail, and the result is then
  // nullopt.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd *found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && *found->pw_dir != '\0') {
    return std::filesystem::path(found->pw_dir);
  }
  return std::nullopt;
}

bool is_superuser() { return geteuid() == 0; }

Result<std::filesystem::path> executable_dir() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    return fail("locate the executable: " + os_error_text(error));
  }
  return exe.parent_path();
}

bool is_absolute_path_text(std::string_view text) { return is_absolute_posix_path(text); }

} // namespace yut
