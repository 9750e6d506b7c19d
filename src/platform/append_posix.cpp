#include "platform/append.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os_error.h"

namespace yut {

namespace {

ssize_t write_once(int fd, std::string_view bytes) {
  ssize_t written;
  do {
    written = ::write(fd, bytes.data(), bytes.size());
  } while (written < 0 && errno == EINTR);
  return written;
}

} // namespace

Result<void> append_to_file(const std::filesystem::path &file, std::string_view bytes) {
  // Opening a FIFO for writing waits for a reader, and a device may never answer: the open never
  // blocks, and whatever it finds is written to only when it is a regular file.
  int fd;
  do {
    fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY,
                0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    return fail("open " + file.string() + ": " + os_error_text(errno));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return fail("open " + file.string() + ": not a regular file");
  }
  const ssize_t written = write_once(fd, bytes);
  const int write_errno = errno;
  ::close(fd);
  if (written < 0) {
    return fail("write " + file.string() + ": " + os_error_text(write_errno));
  }
  if (static_cast<size_t>(written) != bytes.size()) {
    return fail("write " + file.string() + ": short write");
  }
  return {};
}

void write_to_stderr(std::string_view bytes) { (void)write_once(STDERR_FILENO, bytes); }

} // namespace yut
