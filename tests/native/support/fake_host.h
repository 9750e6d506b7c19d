// A recording stand-in for the GUI: remembers every event emission (to all windows or to one),
// can be told to fail them, and lets a test wait for emissions made on other threads.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "host.h"

namespace yut {

struct Emission {
  std::optional<std::string> window; // nullopt: sent to every window
  std::string event;
  nlohmann::json payload;
  bool ok = true; // false when the fake was told to fail it
};

class FakeHost : public Host {
public:
  Result<void> emit_all(std::string_view event, const nlohmann::json &payload) override;
  Result<void> emit_to(std::string_view window, std::string_view event,
                       const nlohmann::json &payload) override;

  // From now on, emissions fail with `error` (still recorded, with ok false); nullopt heals.
  void fail_emits(std::optional<std::string> error);

  // Snapshots of what was recorded, in call order; the second keeps only `event`.
  std::vector<Emission> emissions() const;
  std::vector<Emission> emissions(std::string_view event) const;
  void clear();

  // Waits until at least `count` emissions of `event` (any event when empty) are recorded;
  // true when they are, false after `timeout`.
  bool wait_for(std::size_t count, std::string_view event = {},
                std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

protected:
  Result<void> record(Emission emission);
  std::size_t count_locked(std::string_view event) const;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<Emission> emissions_;
  std::optional<std::string> emit_error_;
};

} // namespace yut
