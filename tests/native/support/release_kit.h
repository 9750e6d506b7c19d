// Keys, signatures and packages for the updater's tests, made the way a release makes them
// (minisign, tools/release), and with libarchive for the archives no honest tool writes.
#pragma once
#include <archive.h>
#include <archive_entry.h>
#include <sodium.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace yut::kit {

namespace fs = std::filesystem;

// Appended, not "'" + ...: g++ 12 at -O3 misreads that as an overlapping copy (-Wrestrict).
inline std::string quote(const fs::path &path) {
  std::string out(1, '\'');
  out += path.string();
  out += '\'';
  return out;
}

inline void shell(const std::string &command) {
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
    throw std::runtime_error("command failed: " + command);
  }
}

inline std::string read_file(const fs::path &file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_file(const fs::path &file, std::string_view bytes,
                       fs::perms perms = fs::perms::owner_read | fs::perms::owner_write) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  fs::permissions(file, perms);
}

inline std::string base64(std::string_view bytes) {
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char *>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);
  return out;
}

// A minisign key pair without a password; `setting` is the updater's form of its public key.
struct KeyPair {
  fs::path public_file;
  fs::path secret_file;
  std::string setting;
};

inline KeyPair make_key(const fs::path &dir, const std::string &name) {
  KeyPair pair{dir / (name + ".pub"), dir / (name + ".key"), {}};
  shell("minisign -G -W -p " + quote(pair.public_file) + " -s " + quote(pair.secret_file));
  pair.setting = base64(read_file(pair.public_file));
  return pair;
}

// Signs `file` into `file`.minisig and gives the signature's text.
inline std::string sign(const KeyPair &key, const fs::path &file, const std::string &comment) {
  const fs::path signature = file.string() + ".minisig";
  fs::remove(signature);
  shell("minisign -S -s " + quote(key.secret_file) + " -m " + quote(file) + " -x " +
        quote(signature) + " -t '" + comment + "'");
  return read_file(signature);
}

struct Entry {
  enum class Type { File, Folder, Symlink, Hardlink, CharDevice, Fifo };
  std::string path;
  Type type = Type::File;
  std::string content; // a file's bytes, or a link's target
  int mode = 0644;
};

// A gzip-compressed tar archive holding exactly `entries`, names as given.
inline void write_package(const fs::path &file, const std::vector<Entry> &entries) {
  struct archive *out = archive_write_new();
  archive_write_add_filter_gzip(out);
  archive_write_set_format_pax_restricted(out);
  archive_write_open_filename(out, file.c_str());
  for (const auto &item : entries) {
    struct archive_entry *entry = archive_entry_new();
    archive_entry_set_pathname(entry, item.path.c_str());
    archive_entry_set_perm(entry, item.mode);
    using T = Entry::Type;
    switch (item.type) {
    case T::File:
      archive_entry_set_filetype(entry, AE_IFREG);
      archive_entry_set_size(entry, static_cast<la_int64_t>(item.content.size()));
      break;
    case T::Folder:
      archive_entry_set_filetype(entry, AE_IFDIR);
      break;
    case T::Symlink:
      archive_entry_set_filetype(entry, AE_IFLNK);
      archive_entry_set_symlink(entry, item.content.c_str());
      break;
    case T::Hardlink:
      archive_entry_set_filetype(entry, AE_IFREG);
      archive_entry_set_hardlink(entry, item.content.c_str());
      break;
    case T::CharDevice:
      archive_entry_set_filetype(entry, AE_IFCHR);
      archive_entry_set_rdev(entry, 0x0103);
      break;
    case T::Fifo:
      archive_entry_set_filetype(entry, AE_IFIFO);
      break;
    }
    archive_write_header(out, entry);
    if (item.type == T::File) {
      archive_write_data(out, item.content.data(), item.content.size());
    }
    archive_entry_free(entry);
  }
  archive_write_close(out);
  archive_write_free(out);
}

// Every file and link below `folder` with its content (a link's: its target), and every folder,
// by relative path: equal listings mean equal trees.
inline std::vector<std::string> snapshot(const fs::path &folder) {
  std::vector<std::string> out;
  for (const auto &entry : fs::recursive_directory_iterator(folder)) {
    const auto relative = fs::relative(entry.path(), folder).string();
    const auto status = entry.symlink_status();
    if (fs::is_symlink(status)) {
      out.push_back(relative + " -> " + fs::read_symlink(entry.path()).string());
    } else if (fs::is_directory(status)) {
      out.push_back(relative + "/");
    } else {
      out.push_back(relative + " " + std::to_string(static_cast<int>(status.permissions())) + " " +
                    read_file(entry.path()));
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

} // namespace yut::kit
