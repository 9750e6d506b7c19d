// Reads back the log records a test writes: the first capture in a process points the log at a
// temporary data folder; each capture then sees the records written after it was made.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace yut {

class LogCapture {
public:
  LogCapture();
  // Every record written since construction, parsed, in order.
  std::vector<nlohmann::json> records() const;
  // Only those whose `what` is `what`.
  std::vector<nlohmann::json> records(std::string_view what) const;

private:
  std::filesystem::path file_;
  std::uintmax_t start_ = 0;
};

} // namespace yut
