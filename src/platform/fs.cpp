// The file operations that are the same on every system, built on the per-system ones.
#include "platform/fs.h"

namespace yut {

Result<std::string> read_whole_file(const std::filesystem::path &file) {
  auto reader = ReadFile::open(file);
  if (!reader) {
    return fail(reader.error());
  }
  std::string content;
  char buffer[8192];
  while (true) {
    auto got = reader->read(buffer, sizeof buffer);
    if (!got) {
      return fail(got.error());
    }
    if (*got == 0) {
      return content;
    }
    content.append(buffer, *got);
  }
}

} // namespace yut
