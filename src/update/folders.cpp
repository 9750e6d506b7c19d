/*
 * Builds the names of an install's download and staging entries beside the application folder, and
 * reads the owning process id back out of such a name.
 */
#include "update/folders.h"

#include <charconv>

namespace yut {

namespace {

// ".<folder name>.update-", appended piece by piece: g++ 12 at -O3 misreads "." + std::string
// as an overlapping copy (-Wrestrict).
std::string update_prefix(std::string_view app_name) {
  std::string prefix(1, '.');
  prefix += app_name;
  prefix += ".update-";
  return prefix;
}

} // namespace

UpdatePaths update_paths(const std::filesystem::path &app, std::uint64_t pid) {
  // For /opt/yut and pid 42 this gives /opt/.yut.update-42.download and
  // /opt/.yut.update-42.staging.
  const std::string prefix = update_prefix(app.filename().string()) + std::to_string(pid);
  return {app, app.parent_path() / (prefix + ".download"),
          app.parent_path() / (prefix + ".staging")};
}

std::optional<std::uint64_t> leftover_owner(std::string_view entry, std::string_view app_name) {
  const std::string prefix = update_prefix(app_name);
  if (!entry.starts_with(prefix)) {
    return std::nullopt;
  }
  entry.remove_prefix(prefix.size());
  std::uint64_t pid = 0;
  const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), pid);
  const std::string_view rest(end, entry.data() + entry.size() - end);
  // Refuses a name with no digits after the prefix, a number too large for 64 bits, or any ending
  // other than the two suffixes; ".yut.update-42.tmp" gives nothing.
  if (error != std::errc() || end == entry.data() || (rest != ".download" && rest != ".staging")) {
    return std::nullopt;
  }
  return pid;
}

} // namespace yut
