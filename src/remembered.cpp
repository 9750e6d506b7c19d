/*
 * Reads the remembered overview as raw text and wraps it as a command result. Before opening the
 * file, it checks that the path is a regular file within kRememberedMaxBytes. It then reads with
 * the same cap and refuses text that is not valid UTF-8.
 */
#include "remembered.h"

#include <exception>
#include <fstream>
#include <system_error>

#include "pool.h"
#include "text.h"

namespace yut {

std::filesystem::path remembered_overview_path(const std::filesystem::path &home) {
  return home / "cache" / "desktop-overview.json";
}

std::optional<std::string> read_remembered_overview(const std::filesystem::path &home) {
  const std::filesystem::path path = remembered_overview_path(home);
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error || !std::filesystem::is_regular_file(status)) {
    return std::nullopt;
  }
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > kRememberedMaxBytes) {
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return std::nullopt;
  }
  // Read to the end but never past the limit, so a file that grew since its size was taken is
  // refused rather than read whole.
  std::string text;
  text.reserve(static_cast<std::size_t>(size));
  char buffer[65536];
  // The cap is checked before each read, so a file that has grown stops after at most one buffer
  // past it. With 4 MiB read, one more 64 KiB chunk gives 4 MiB + 64 KiB, which the check below
  // refuses.
  while (text.size() <= kRememberedMaxBytes && file.read(buffer, sizeof buffer).gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(file.gcount()));
  }
  if (file.bad()) {
    return std::nullopt;
  }
  // Text that lossy decoding would change contains invalid UTF-8, so it is refused.
  if (text.size() > kRememberedMaxBytes || decode_utf8_lossy(text) != text) {
    return std::nullopt;
  }
  return text;
}

Result<nlohmann::json> remembered_overview_command(const Installation &installation) {
  try {
    auto text = read_remembered_overview(installation.home());
    return text ? nlohmann::json(std::move(*text)) : nlohmann::json(nullptr);
  } catch (...) {
    // Any exception from the read, such as a failed allocation, becomes the command's failure
    // text.
    return fail(blocking_failure_text(std::current_exception()));
  }
}

} // namespace yut
