#include "support/fake_host.h"

#include <utility>

namespace yut {

Result<void> FakeHost::emit_all(std::string_view event, const nlohmann::json &payload) {
  return record(Emission{std::nullopt, std::string(event), payload});
}

Result<void> FakeHost::emit_to(std::string_view window, std::string_view event,
                               const nlohmann::json &payload) {
  return record(Emission{std::string(window), std::string(event), payload});
}

void FakeHost::fail_emits(std::optional<std::string> error) {
  std::lock_guard lock(mutex_);
  emit_error_ = std::move(error);
}

std::vector<Emission> FakeHost::emissions() const {
  std::lock_guard lock(mutex_);
  return emissions_;
}

std::vector<Emission> FakeHost::emissions(std::string_view event) const {
  std::lock_guard lock(mutex_);
  std::vector<Emission> out;
  for (const auto &emission : emissions_) {
    if (emission.event == event) {
      out.push_back(emission);
    }
  }
  return out;
}

void FakeHost::clear() {
  std::lock_guard lock(mutex_);
  emissions_.clear();
}

bool FakeHost::wait_for(std::size_t count, std::string_view event,
                        std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return count_locked(event) >= count; });
}

Result<void> FakeHost::record(Emission emission) {
  std::lock_guard lock(mutex_);
  emission.ok = !emit_error_;
  emissions_.push_back(std::move(emission));
  changed_.notify_all();
  if (emit_error_) {
    return fail(*emit_error_);
  }
  return {};
}

std::size_t FakeHost::count_locked(std::string_view event) const {
  if (event.empty()) {
    return emissions_.size();
  }
  std::size_t count = 0;
  for (const auto &emission : emissions_) {
    count += emission.event == event ? 1 : 0;
  }
  return count;
}

} // namespace yut
