// Whole-line writes: each call is one write() so that lines from concurrent writers, in this
// process or another, never interleave.
#pragma once
#include <filesystem>
#include <string_view>

#include "result.h"

namespace yut {

// Opens `file` for appending (creating it when missing), writes `bytes` in one write, closes it.
// Never blocks on the open; anything but a regular file there (a FIFO, a device, a folder) is an
// error and is not written to.
Result<void> append_to_file(const std::filesystem::path &file, std::string_view bytes);

// Writes `bytes` to the standard error stream in one write; a missing stream is not an error.
void write_to_stderr(std::string_view bytes);

} // namespace yut
