// Where the user's home folder and the running program are, and which texts name absolute paths.
#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

#include "result.h"

namespace yut {

// The user's home folder: on POSIX HOME when set and not empty, else the account's entry; on
// Windows the profile folder the system reports (else USERPROFILE); nullopt when none is known.
std::optional<std::filesystem::path> home_dir();

// Whether the process runs with the superuser's rights.
bool is_superuser();

// The folder holding the running executable, links resolved.
Result<std::filesystem::path> executable_dir();

// Whether `text` is an absolute path of this system (path_forms.h has both rules).
bool is_absolute_path_text(std::string_view text);

} // namespace yut
