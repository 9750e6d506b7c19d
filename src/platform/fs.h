// File operations the installation of the companion program needs from the operating system.
// Every error text is the system's, in the form of os_error.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handle.h"
#include "result.h"

namespace yut {

// A failure of a file operation: the system's text, and whether the path was missing.
struct FileError {
  std::string text;
  bool not_found = false;
};

// The metadata of a path, links followed. The last-write time is `modified_seconds` (signed, since
// the Unix epoch) plus `modified_nanos` (0 to 999,999,999).
struct FileStat {
  bool is_dir = false;
  bool is_regular = false;
  std::uint64_t size = 0;
  std::int64_t modified_seconds = 0;
  std::uint32_t modified_nanos = 0;
};
Result<FileStat> stat_path(const std::filesystem::path &path);

// Copies `from` to `to`, replacing an existing file, and gives the copy the source's permissions
// (so an executable stays executable). Descriptors are close-on-exec, so a child started meanwhile
// by another thread cannot keep the copy open for writing.
Result<void> copy_file_replacing(const std::filesystem::path &from,
                                 const std::filesystem::path &to);

// Renames `from` to `to`, replacing an existing file at `to`.
std::expected<void, FileError> rename_replacing(const std::filesystem::path &from,
                                                const std::filesystem::path &to);

// Deletes one file (not a folder).
std::expected<void, FileError> remove_file(const std::filesystem::path &file);

// Creates or truncates `file` and writes all of `bytes`.
Result<void> write_whole_file(const std::filesystem::path &file, std::string_view bytes);

// The whole content of `file`.
Result<std::string> read_whole_file(const std::filesystem::path &file);

// The names of a folder's entries as raw bytes, without "." and "..".
Result<std::vector<std::string>> list_folder(const std::filesystem::path &folder);

// This process's id.
std::uint64_t current_process_id();

// Whether a process with this id exists now (one that cannot be asked, for want of rights,
// counts as existing).
bool process_running(std::uint64_t pid);

// A file open for reading; closed when destroyed.
class ReadFile {
public:
  static Result<ReadFile> open(const std::filesystem::path &file);
  ReadFile(ReadFile &&other) noexcept;
  ReadFile &operator=(ReadFile &&other) noexcept;
  ReadFile(const ReadFile &) = delete;
  ReadFile &operator=(const ReadFile &) = delete;
  ~ReadFile();

  // Reads up to `size` bytes into `buffer`; 0 at the end of the file.
  Result<std::size_t> read(char *buffer, std::size_t size);

private:
  explicit ReadFile(NativeHandle handle) : handle_(handle) {}
  NativeHandle handle_ = kNoHandle;
};

} // namespace yut
