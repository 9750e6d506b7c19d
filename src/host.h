// The core's only view of the GUI. The Qt adapter implements it; the native tests use a fake.
// Every member may be called from any thread; the adapter posts window work to the main thread.
#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "result.h"

namespace yut {

class Host {
public:
  virtual ~Host() = default;

  // Sends `event` with `payload` to every window's page.
  virtual Result<void> emit_all(std::string_view event, const nlohmann::json &payload) = 0;
  // Sends `event` with `payload` to the page of the window labelled `window` only.
  virtual Result<void> emit_to(std::string_view window, std::string_view event,
                               const nlohmann::json &payload) = 0;

  // Window operations (show, hide, move, size, focus, work areas, scale, loop exit) are added
  // below by the window module; members above are all the bridge needs.
};

} // namespace yut
