// Where the user's home folder and the running program are.
#pragma once
#include <filesystem>
#include <optional>

#include "result.h"

namespace yut {

// The user's home folder: HOME when set and not empty, else the account's entry; nullopt when
// neither names one.
std::optional<std::filesystem::path> home_dir();

// Whether the process runs with the superuser's rights.
bool is_superuser();

// The folder holding the running executable, links resolved.
Result<std::filesystem::path> executable_dir();

} // namespace yut
