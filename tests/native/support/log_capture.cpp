#include "support/log_capture.h"
#include "support/test_os.h"

#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "log.h"

namespace yut {

LogCapture::LogCapture() {
  if (log_path() == nullptr) {
    // A file of this run's own: process ids come round again (quickly under Wine), and a file
    // left by an earlier run may rotate under a capture.
    init_log(std::filesystem::temp_directory_path() /
             ("yut-log-capture-" + std::to_string(yut::test::own_pid()) + "-" +
              std::to_string(std::random_device()())));
  }
  file_ = *log_path();
  std::error_code error;
  start_ = std::filesystem::file_size(file_, error);
  if (error) {
    start_ = 0;
  }
}

std::vector<nlohmann::json> LogCapture::records() const {
  std::ifstream in(file_, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(start_));
  std::vector<nlohmann::json> out;
  std::string line;
  while (std::getline(in, line)) {
    out.push_back(nlohmann::json::parse(line));
  }
  return out;
}

std::vector<nlohmann::json> LogCapture::records(std::string_view what) const {
  std::vector<nlohmann::json> out;
  for (auto &record : records()) {
    if (record.value("what", "") == what) {
      out.push_back(std::move(record));
    }
  }
  return out;
}

} // namespace yut
