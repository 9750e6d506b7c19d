// The application configuration compiled into the program: product information, the two
// windows, the pages' content security policy, the updater's settings, the capabilities that
// say which platform operations each window's page may invoke, and the gateway console's address.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "result.h"

namespace yut {

// The pages are served from this origin; the web view never leaves it.
inline constexpr std::string_view kAppScheme = "app";
inline constexpr std::string_view kAppOrigin = "app://localhost";
inline constexpr std::string_view kStartPage = "index.html";

struct ProductInfo {
  std::string product_name;
  std::string version;
  std::string package_name;
  std::string description;
  std::string identifier;
};

struct WindowConfig {
  std::string label;
  std::string title;
  std::string url; // relative to the pages' origin
  double width = 0;
  double height = 0;
  std::optional<double> min_width;
  std::optional<double> min_height;
  std::string title_bar_style; // macOS only; empty: the system's
  bool hidden_title = false;   // macOS only
  bool visible = true;
  bool decorations = true;
  bool resizable = true;
  bool always_on_top = false;
  bool skip_taskbar = false;
  bool visible_on_all_workspaces = false;
};

struct UpdaterConfig {
  std::vector<std::string> endpoints;
  std::string pubkey; // base64 of a minisign public-key file
  bool require_signed_version = true;
};

struct Capability {
  std::string window;
  std::vector<std::string> operations;
};

struct AppConfig {
  ProductInfo product;
  std::vector<WindowConfig> windows;
  std::string csp;
  UpdaterConfig updater;
  std::vector<Capability> capabilities;
  // The application icons, relative to the repository; only packaging reads them (a release
  // carries them beside the program). tools/make-icons makes them from icons/icon.svg.
  std::vector<std::string> icons;
  // The model gateway's web console (https); the pages open it and the paths under it.
  std::string console_url;
};

// The one configuration of this program.
const AppConfig &app_config();

// The policy's directives in order, each "name source source...", joined by "; ".
std::string build_csp(const std::vector<std::pair<std::string, std::vector<std::string>>> &rules);

// The window `label` of the configuration, or nullptr.
const WindowConfig *find_window_config(const AppConfig &config, std::string_view label);

// Whether `window` may invoke the platform operation `operation` ("dialog.open", ...).
bool operation_allowed(const AppConfig &config, std::string_view window,
                       std::string_view operation);
// The same as a refusal: "operation not allowed from window <label>: <name>".
Result<void> check_operation(const AppConfig &config, std::string_view window,
                             std::string_view operation);

// Checks that the configuration is whole: both windows of the names table, a policy, an https
// update endpoint with the release path, a key, capabilities only for known windows, and an https
// console address.
Result<void> validate_config(const AppConfig &config);

// An absolute https address with a host: the opener's scope and the pages' rule for leaving.
bool is_https_url(std::string_view url);

// What the web view does with a navigation to `url`: stay on our own pages, hand an https
// address to the browser, or refuse it.
enum class Navigation { Allow, OpenExternal, Refuse };
Navigation classify_navigation(std::string_view url);

} // namespace yut
