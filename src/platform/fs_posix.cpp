/*
 * Carries out the platform file layer on POSIX with plain system calls: file status, copying,
 * renaming, removing, writing a whole file, listing a folder, checking processes and a move-only
 * reading handle. Each failure becomes the text of errno, read right after the failing call;
 * rename and remove also flag a missing path. Descriptor closes a descriptor on every early
 * return, and the copy and write paths call its close() last, so a failed close still fails the
 * operation. Reads and writes try again after EINTR.
 */
#include "platform/fs.h"

#include <cerrno>
#include <limits>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os_error.h"

namespace yut {

namespace {

// Reads errno, so it has to run before any other call that could overwrite it.
std::string last_error() { return os_error_text(errno); }

// The flag is set for ENOENT only, which lets callers tell a missing path apart from other
// failures.
FileError last_file_error() { return FileError{os_error_text(errno), errno == ENOENT}; }

// Closes a descriptor on every path out of a function.
class Descriptor {
public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor &) = delete;
  Descriptor &operator=(const Descriptor &) = delete;
  ~Descriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  int get() const { return fd_; }
  // Closes now, reporting a failure (a late write error surfaces here).
  Result<void> close() {
    // Setting fd_ to -1 before closing keeps the destructor from closing the same number a second
    // time, even when close fails.
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) {
      return fail(last_error());
    }
    return {};
  }

private:
  int fd_;
};

// A write may take fewer bytes than asked: with 100 bytes and 60 written, the loop drops those 60
// and sends the remaining 40.
Result<void> write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return fail(last_error());
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

// Returns 0 only at end of file (or when size is 0), which callers take as the end of input.
Result<std::size_t> read_some(int fd, char *buffer, std::size_t size) {
  while (true) {
    const ssize_t got = ::read(fd, buffer, size);
    if (got >= 0) {
      return static_cast<std::size_t>(got);
    }
    if (errno != EINTR) {
      return fail(last_error());
    }
  }
}

} // namespace

Result<FileStat> stat_path(const std::filesystem::path &path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    return fail(last_error());
  }
  FileStat stat;
  stat.is_dir = S_ISDIR(info.st_mode);
  stat.is_regular = S_ISREG(info.st_mode);
  stat.size = static_cast<std::uint64_t>(info.st_size);
  // st_mtim carries the modification time as whole seconds plus nanoseconds.
  stat.modified_seconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
  stat.modified_nanos = static_cast<std::uint32_t>(info.st_mtim.tv_nsec);
  return stat;
}

Result<void> copy_file_replacing(const std::filesystem::path &from,
                                 const std::filesystem::path &to) {
  Descriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (source.get() < 0) {
    return fail(last_error());
  }
  struct stat info {};
  if (::fstat(source.get(), &info) != 0) {
    return fail(last_error());
  }
  // Keeps the permission bits along with setuid, setgid and sticky, and drops the file-type bits.
  const mode_t mode = info.st_mode & 07777;
  // O_TRUNC empties an existing target, so a shorter source leaves no old bytes behind.
  Descriptor target(::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode));
  if (target.get() < 0) {
    return fail(last_error());
  }
  // An existing file keeps its mode through O_CREAT, and the umask trims a new one.
  if (::fchmod(target.get(), mode) != 0) {
    return fail(last_error());
  }
  // A 64 KiB stack buffer: each pass moves at most this much.
  char buffer[64 * 1024];
  while (true) {
    auto got = read_some(source.get(), buffer, sizeof buffer);
    if (!got) {
      return fail(got.error());
    }
    if (*got == 0) {
      break;
    }
    if (auto written = write_all(target.get(), std::string_view(buffer, *got)); !written) {
      return written;
    }
  }
  // The target's close result is the function's result, so an error reported only at close is not
  // lost.
  return target.close();
}

std::expected<void, FileError> rename_replacing(const std::filesystem::path &from,
                                                const std::filesystem::path &to) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    return std::unexpected(last_file_error());
  }
  return {};
}

std::expected<void, FileError> remove_file(const std::filesystem::path &file) {
  if (::unlink(file.c_str()) != 0) {
    return std::unexpected(last_file_error());
  }
  return {};
}

Result<void> write_whole_file(const std::filesystem::path &file, std::string_view bytes) {
  // New files get 0644 less the umask, and an existing file keeps its mode.
  Descriptor target(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (target.get() < 0) {
    return fail(last_error());
  }
  if (auto written = write_all(target.get(), bytes); !written) {
    return written;
  }
  return target.close();
}

Result<std::vector<std::string>> list_folder(const std::filesystem::path &folder) {
  DIR *dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    return fail(last_error());
  }
  std::vector<std::string> names;
  while (true) {
    // readdir returns null both at the end and on error, and only a changed errno tells the two
    // apart, so errno is cleared before each call.
    errno = 0;
    const dirent *entry = ::readdir(dir);
    if (entry == nullptr) {
      break;
    }
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") {
      names.emplace_back(name);
    }
  }
  // Saved before closedir, which may set errno itself.
  const int error = errno;
  ::closedir(dir);
  if (error != 0) {
    return fail(os_error_text(error));
  }
  return names;
}

std::uint64_t current_process_id() { return static_cast<std::uint64_t>(::getpid()); }

bool process_running(std::uint64_t pid) {
  // 0 and ids past pid_t would address a process group or wrap: no process has them.
  if (pid == 0 || pid > static_cast<std::uint64_t>(std::numeric_limits<pid_t>::max())) {
    return false;
  }
  // Signal 0 checks that the id exists without sending anything; EPERM means the process exists
  // but belongs to someone else.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

Result<ReadFile> ReadFile::open(const std::filesystem::path &file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return fail(last_error());
  }
  return ReadFile(fd);
}

ReadFile::ReadFile(ReadFile &&other) noexcept : handle_(std::exchange(other.handle_, kNoHandle)) {}

// The descriptor held now is closed before the other object's is taken over; a self-move leaves
// everything as it is.
ReadFile &ReadFile::operator=(ReadFile &&other) noexcept {
  if (this != &other) {
    if (handle_ != kNoHandle) {
      ::close(static_cast<int>(handle_));
    }
    handle_ = std::exchange(other.handle_, kNoHandle);
  }
  return *this;
}

ReadFile::~ReadFile() {
  if (handle_ != kNoHandle) {
    ::close(static_cast<int>(handle_));
  }
}

Result<std::size_t> ReadFile::read(char *buffer, std::size_t size) {
  return read_some(static_cast<int>(handle_), buffer, size);
}

} // namespace yut
