// The core's only view of the GUI. The Qt adapter implements it; the native tests use a fake.
// Every member may be called from any thread; the adapter posts window work to the main thread.
#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "result.h"

namespace yut {

// Coordinates in physical (device) pixels unless a member says otherwise.
struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point &) const = default;
};

struct Size {
  double width = 0;
  double height = 0;
  bool operator==(const Size &) const = default;
};

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  bool operator==(const Rect &) const = default;
};

// One entry of the tray menu: an item (id and label) or a separator (both empty).
struct TrayMenuEntry {
  std::string id;
  std::string label;
  bool separator() const { return id.empty(); }
  bool operator==(const TrayMenuEntry &) const = default;
};

// What the tray icon is built from. The image is the adapter's compiled-in mark.
struct TrayLayout {
  std::string id;
  std::string tooltip;
  std::vector<TrayMenuEntry> menu;
  bool menu_on_left_click = false;
  bool operator==(const TrayLayout &) const = default;
};

// The folder or file picker of a window.
struct DialogRequest {
  bool directory = false;
  bool multiple = false;
  std::optional<std::string> title;
};

class Host {
public:
  virtual ~Host() = default;

  // Sends `event` with `payload` to every window's page.
  virtual Result<void> emit_all(std::string_view event, const nlohmann::json &payload) = 0;
  // Sends `event` with `payload` to the page of the window labelled `window` only.
  virtual Result<void> emit_to(std::string_view window, std::string_view event,
                               const nlohmann::json &payload) = 0;

  // ---- Windows, by label. Every operation on a window that does not exist fails. ----

  virtual bool has_window(std::string_view window) = 0;
  virtual Result<bool> is_visible(std::string_view window) = 0;
  virtual Result<void> unminimize(std::string_view window) = 0;
  virtual Result<void> show(std::string_view window) = 0;
  virtual Result<void> hide(std::string_view window) = 0;
  virtual Result<void> focus(std::string_view window) = 0;
  // Physical pixels per logical pixel.
  virtual Result<double> scale_factor(std::string_view window) = 0;
  // Physical sizes: with the frame, and of the content alone.
  virtual Result<Size> outer_size(std::string_view window) = 0;
  virtual Result<Size> inner_size(std::string_view window) = 0;
  // Sets the content's size in logical pixels.
  virtual Result<void> set_inner_size(std::string_view window, Size logical) = 0;
  virtual Result<Point> outer_position(std::string_view window) = 0;
  // Moves the window's outer top-left corner to whole physical pixels.
  virtual Result<void> move_to(std::string_view window, long x, long y) = 0;
  virtual Result<void> toggle_maximize(std::string_view window) = 0;
  // Hands the window to the system's move-by-pointer, as a title bar press does.
  virtual Result<void> start_dragging(std::string_view window) = 0;

  // The work area (physical pixels) of the monitor whose bounds contain `point`; nullopt when
  // no monitor contains it.
  virtual Result<std::optional<Rect>> work_area_at(Point point) = 0;
  // The mouse pointer's position in physical pixels; nullopt when the platform cannot tell.
  virtual std::optional<Point> pointer_position() = 0;

  // ---- Desktop services ----

  // Builds the tray icon and its menu and registers it. A desktop that has no notification area
  // yet is not a failure: the icon waits for one.
  virtual Result<void> build_tray(const TrayLayout &request) = 0;
  // Whether the desktop has a notification area for the tray icon now.
  virtual bool has_notification_area() = 0;
  // Runs the picker over `window`; the chosen paths, empty when cancelled.
  virtual Result<std::vector<std::string>> open_dialog(std::string_view window,
                                                       const DialogRequest &request) = 0;
  // Opens an address in the user's browser.
  virtual Result<void> open_url(std::string_view url) = 0;
  // Shows a file selected in the file manager (or its folder when that cannot be done).
  virtual Result<void> reveal_item(std::string_view path) = 0;
  // Starts a new instance of the program, detached; the caller then exits.
  virtual Result<void> relaunch() = 0;

  // Runs `work` on the main thread once `delay` has passed.
  virtual void run_later(std::chrono::milliseconds delay, std::function<void()> work) = 0;
  // Asks the event loop to end with `code` and returns; the process ends when the loop has.
  virtual void exit(int code) = 0;
};

} // namespace yut
