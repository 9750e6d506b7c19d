/*
 * Checks each tar entry's name and link target against the unpack folder, and streams the entries
 * from a libarchive reader to a disk writer. package_path normalises names and refuses absolute or
 * ".." paths. link_stays_inside resolves a symbolic link's target from the link's folder.
 * unpack_package runs both checks on every header, rewrites the entry's path under the
 * destination, then writes the header, the data blocks and the finish in that order. Both archive
 * handles are freed by their unique_ptr deleters on every return.
 */
#include "update/archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <optional>
#include <vector>

namespace yut {

namespace {

// The parts of a relative path, "." parts dropped and ".." parts resolved; nothing when a ".."
// would climb above the start.
std::optional<std::vector<std::string_view>> resolve_parts(std::vector<std::string_view> parts,
                                                           std::string_view path) {
  // Splits on '/', so empty parts from "a//b" or a trailing slash are skipped like "."; for
  // "a/./b/../c" the parts become a and c.
  while (!path.empty()) {
    const auto end = path.find('/');
    const std::string_view part = path.substr(0, end);
    path = end == std::string_view::npos ? std::string_view() : path.substr(end + 1);
    if (part.empty() || part == ".") {
      continue;
    }
    if (part == "..") {
      // A ".." with nothing left to remove would step above the start: for a link at the top
      // level, "../x" fails here.
      if (parts.empty()) {
        return std::nullopt;
      }
      parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  return parts;
}

std::string join_parts(const std::vector<std::string_view> &parts) {
  std::string out;
  for (const auto part : parts) {
    if (!out.empty()) {
      out += '/';
    }
    out += part;
  }
  return out;
}

std::string leaves(std::string_view raw) {
  return "the update package holds a path that leaves its folder: " + std::string(raw);
}

struct ReadCloser {
  void operator()(struct archive *a) const { archive_read_free(a); }
};
struct WriteCloser {
  void operator()(struct archive *a) const { archive_write_free(a); }
};

std::string archive_text(struct archive *a) {
  const char *text = archive_error_string(a);
  return text != nullptr ? text : "unknown error";
}

} // namespace

Result<std::string> package_path(std::string_view raw) {
  if (raw.starts_with('/')) {
    return fail(leaves(raw));
  }
  // Every ".." part is refused here, before resolving, so resolve_parts below cannot fail and its
  // result is dereferenced. "./a//b/" gives "a/b" and "." gives "".
  std::string_view rest = raw;
  while (!rest.empty()) {
    const auto end = rest.find('/');
    if (rest.substr(0, end) == "..") {
      return fail(leaves(raw));
    }
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  return join_parts(*resolve_parts({}, raw));
}

bool link_stays_inside(std::string_view path, std::string_view target) {
  if (target.empty() || target.starts_with('/')) {
    return false;
  }
  // Example: "x/y/l" with target "../../c" starts from x and y and resolves to c, which is inside;
  // "../../../c" climbs above the start and is refused.
  auto parts = resolve_parts({}, path);
  if (!parts || parts->empty()) {
    return false;
  }
  parts->pop_back(); // the link's own name: the target is read from its folder
  return resolve_parts(*parts, target).has_value();
}

Result<void> unpack_package(const std::filesystem::path &package,
                            const std::filesystem::path &folder) {
  std::unique_ptr<struct archive, ReadCloser> reader(archive_read_new());
  std::unique_ptr<struct archive, WriteCloser> writer(archive_write_disk_new());
  if (!reader || !writer) {
    return fail("the update package cannot be read: out of memory");
  }
  archive_read_support_filter_all(reader.get());
  archive_read_support_format_tar(reader.get());
  archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_TIME |
                                                   ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                                                   ARCHIVE_EXTRACT_SECURE_NODOTDOT);
  if (archive_read_open_filename(reader.get(), package.c_str(), 1 << 16) != ARCHIVE_OK) {
    return fail("the update package cannot be read: " + archive_text(reader.get()));
  }
  for (;;) {
    struct archive_entry *entry = nullptr;
    const int status = archive_read_next_header(reader.get(), &entry);
    if (status == ARCHIVE_EOF) {
      break;
    }
    // A warning still comes with a usable header, so only worse statuses stop the unpack.
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
      return fail("the update package cannot be read: " + archive_text(reader.get()));
    }
    const char *raw = archive_entry_pathname(entry);
    auto path = package_path(raw != nullptr ? raw : "");
    if (!path) {
      return fail(path.error());
    }
    const auto type = archive_entry_filetype(entry);
    const char *hardlink = archive_entry_hardlink(entry);
    // Hard links pass whatever their type, because their target is checked below. Any other entry
    // that is not a file, folder or symbolic link is refused.
    if (hardlink == nullptr && type != AE_IFREG && type != AE_IFDIR && type != AE_IFLNK) {
      return fail("the update package holds a device or other special file: " + *path);
    }
    if (type == AE_IFLNK) {
      const char *target = archive_entry_symlink(entry);
      if (target == nullptr || !link_stays_inside(*path, target)) {
        return fail("the update package holds a link that leaves its folder: " + *path + " -> " +
                    (target != nullptr ? target : ""));
      }
    }
    if (path->empty()) {
      continue; // the folder itself, which exists
    }
    if (hardlink != nullptr) {
      auto target = package_path(hardlink);
      if (!target || target->empty()) {
        return fail("the update package holds a link that leaves its folder: " + *path + " -> " +
                    hardlink);
      }
      // The writer reads a hard link's target as a file-system path, so the target is rewritten
      // under the destination just as the entry's own path is. An empty target would name the
      // folder itself, so it is refused above.
      archive_entry_set_hardlink(entry, (folder / *target).c_str());
    }
    // Owner and set-id bits are never taken from the package; folders stay removable.
    mode_t perm = archive_entry_perm(entry) & 0777;
    if (type == AE_IFDIR) {
      // Example: a folder stored as 0555 is written as 0755.
      perm |= 0700;
    }
    archive_entry_set_perm(entry, perm);
    archive_entry_set_pathname(entry, (folder / *path).c_str());
    if (archive_write_header(writer.get(), entry) != ARCHIVE_OK) {
      return fail("the update package cannot be unpacked at " + *path + ": " +
                  archive_text(writer.get()));
    }
    // Hard link entries carry no data of their own to copy, and empty files need no blocks.
    if (archive_entry_size(entry) > 0 && hardlink == nullptr) {
      const void *block = nullptr;
      size_t size = 0;
      la_int64_t offset = 0;
      int read = ARCHIVE_OK;
      while ((read = archive_read_data_block(reader.get(), &block, &size, &offset)) == ARCHIVE_OK) {
        if (archive_write_data_block(writer.get(), block, size, offset) != ARCHIVE_OK) {
          return fail("the update package cannot be unpacked at " + *path + ": " +
                      archive_text(writer.get()));
        }
      }
      // The loop ends on ARCHIVE_EOF once the entry's data is all copied; any other status is a
      // read failure.
      if (read != ARCHIVE_EOF) {
        return fail("the update package cannot be read: " + archive_text(reader.get()));
      }
    }
    if (archive_write_finish_entry(writer.get()) != ARCHIVE_OK) {
      return fail("the update package cannot be unpacked at " + *path + ": " +
                  archive_text(writer.get()));
    }
  }
  // Closing can still fail after every entry has been written, and that failure fails the unpack.
  if (archive_write_close(writer.get()) != ARCHIVE_OK) {
    return fail("the update package cannot be unpacked: " + archive_text(writer.get()));
  }
  return {};
}

} // namespace yut
