// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes. Its path is canonical, so it compares equal to what the system resolves it to.
#pragma once
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace yut {

class TempDir {
public:
  explicit TempDir(const std::string &prefix = "yut-test-") {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() / (prefix + std::to_string(random()));
    std::filesystem::create_directories(path_);
    path_ = std::filesystem::canonical(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;

  const std::filesystem::path &path() const { return path_; }

private:
  std::filesystem::path path_;
};

} // namespace yut
