// Update packages: the application folder as a compressed tar archive, read with libarchive.
// Every entry must stay inside the folder it is unpacked into: no absolute path, no "..", no
// link that points outside, and nothing but files, folders and links.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "result.h"

namespace yut {

// An entry's path inside the package, without leading "./" parts ("" for the folder itself);
// refused when it is absolute or has a ".." part.
Result<std::string> package_path(std::string_view raw);

// Whether a symbolic link at `path` (inside the package) with the text `target` points inside
// the package.
bool link_stays_inside(std::string_view path, std::string_view target);

// Unpacks the archive `package` into the existing, empty folder `folder`. On failure the folder
// may hold part of the package; the caller removes it.
Result<void> unpack_package(const std::filesystem::path &package,
                            const std::filesystem::path &folder);

} // namespace yut
