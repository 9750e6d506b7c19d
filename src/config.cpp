/*
 * Builds the application's fixed configuration once and answers questions about it: which windows
 * exist, which operations each window may call, which content security policy pages get, and where
 * updates come from. app_config creates it on first use through a function-local static.
 * validate_config checks it for the required windows, a policy, an https release address ending in
 * the release path, a parseable public key, capabilities only for known windows and an https
 * console address. is_https_url and classify_navigation decide which addresses open in place, go
 * to an external opener or are refused.
 */
#include "config.h"

#include <algorithm>
#include <cctype>

#include "names.h"
#include "update/minisign.h"

#ifndef YUT_APP_VERSION
#error "YUT_APP_VERSION must come from the front end's package manifest"
#endif

namespace yut {

namespace {

#if !defined(YUT_UPDATE_ENDPOINT) || !defined(YUT_UPDATE_PUBKEY)
#error                                                                                             \
    "the release service's address and key are build settings (YUT_UPDATE_ENDPOINT, YUT_UPDATE_PUBKEY)"
#endif

#ifndef YUT_CONSOLE_URL
#error "the gateway console's address is a build setting (YUT_CONSOLE_URL)"
#endif

// validate_config requires the first update endpoint to end with this path.
constexpr std::string_view kReleasePath = "/desktop/alpha/latest.json";

// The page bridge runs over the web channel, not the network; these are the only addresses a
// page script may connect to, so no script can reach anything else.
constexpr std::string_view kIpcScheme = "yut-ipc:";
constexpr std::string_view kIpcOrigin = "http://yut-ipc.localhost";

AppConfig make_config() {
  AppConfig config;
  config.product = ProductInfo{"YUT", YUT_APP_VERSION, "yut-desktop",
                               "Connect and manage your AI coding agent apps", "dev.yut.desktop"};

  WindowConfig main;
  main.label = names().windows.main;
  main.title = "YUT";
  main.url = std::string(kStartPage);
  main.width = 1040;
  main.height = 700;
  main.min_width = 820;
  main.min_height = 560;
  main.title_bar_style = "Overlay";
  main.hidden_title = true;

  WindowConfig popover;
  popover.label = names().windows.popover;
  popover.title = "YUT";
  popover.url = std::string(kStartPage);
  popover.width = 340;
  popover.height = 420;
  popover.visible = false;
  popover.decorations = false;
  popover.resizable = false;
  popover.always_on_top = true;
  popover.skip_taskbar = true;
  popover.visible_on_all_workspaces = true;
  config.windows = {main, popover};

  config.csp = build_csp({
      {"default-src", {"'self'"}},
      {"img-src", {"'self'", "blob:", "data:"}},
      {"style-src", {"'self'", "'unsafe-inline'"}},
      {"connect-src", {std::string(kIpcScheme), std::string(kIpcOrigin)}},
  });

  config.updater.endpoints = {YUT_UPDATE_ENDPOINT};
  config.updater.pubkey = YUT_UPDATE_PUBKEY;
  config.updater.require_signed_version = true;
  config.console_url = YUT_CONSOLE_URL;

  const Operations &op = names().operations;
  // A window without an entry here can call no operation; the popover is limited to event
  // listening and opening addresses.
  config.capabilities = {
      {main.label,
       {"event.listen", "event.unlisten", op.openerOpenUrl, op.openerRevealItem, op.dialogOpen,
        op.pathHomeDir, op.processRelaunch, op.updaterCheck, op.updaterInstall,
        op.windowToggleMaximize, op.windowStartDragging}},
      {popover.label, {"event.listen", "event.unlisten", op.openerOpenUrl}},
  };
  config.icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                  "icons/icon.ico"};
  return config;
}

bool is_host_char(char c) {
  // Bytes from 0x80 up are accepted so that UTF-8 host names pass. Brackets, colon, at sign and
  // percent let IPv6 literals, ports, user info and escapes through.
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.' || c == '_' ||
         c == '[' || c == ']' || c == ':' || c == '@' || c == '%' ||
         static_cast<unsigned char>(c) >= 0x80;
}

} // namespace

const AppConfig &app_config() {
  // Built on the first call; C++ runs this initialisation once, even with concurrent callers.
  static const AppConfig config = make_config();
  return config;
}

std::string build_csp(const std::vector<std::pair<std::string, std::vector<std::string>>> &rules) {
  std::string out;
  // Directives are separated by "; " and each source is preceded by a space, so {{"img-src",
  // {"'self'", "data:"}}} gives "img-src 'self' data:".
  for (const auto &[directive, sources] : rules) {
    if (!out.empty()) {
      out += "; ";
    }
    out += directive;
    for (const auto &source : sources) {
      out += ' ';
      out += source;
    }
  }
  return out;
}

const WindowConfig *find_window_config(const AppConfig &config, std::string_view label) {
  for (const auto &window : config.windows) {
    if (window.label == label) {
      return &window;
    }
  }
  return nullptr;
}

bool operation_allowed(const AppConfig &config, std::string_view window,
                       std::string_view operation) {
  // The first capability entry for the window decides, and a window with no entry is denied.
  for (const auto &capability : config.capabilities) {
    if (capability.window == window) {
      return std::ranges::find(capability.operations, operation) != capability.operations.end();
    }
  }
  return false;
}

Result<void> check_operation(const AppConfig &config, std::string_view window,
                             std::string_view operation) {
  if (operation_allowed(config, window, operation)) {
    return {};
  }
  return fail("operation not allowed from window " + std::string(window) + ": " +
              std::string(operation));
}

Result<void> validate_config(const AppConfig &config) {
  // Checks run in a fixed order, and the first failure is the one returned.
  for (const auto *label : {&names().windows.main, &names().windows.popover}) {
    if (find_window_config(config, *label) == nullptr) {
      return fail("the configuration has no window \"" + *label + "\"");
    }
  }
  if (config.csp.empty()) {
    return fail("the configuration has no content security policy");
  }
  if (config.updater.endpoints.empty() || !is_https_url(config.updater.endpoints.front()) ||
      !config.updater.endpoints.front().ends_with(kReleasePath)) {
    return fail("the updater endpoint must be an https release-manifest address");
  }
  if (auto key = parse_public_key(config.updater.pubkey); !key) {
    return fail(key.error());
  }
  for (const auto &capability : config.capabilities) {
    if (find_window_config(config, capability.window) == nullptr) {
      return fail("capability for an unknown window \"" + capability.window + "\"");
    }
  }
  if (!is_https_url(config.console_url)) {
    return fail("the console address must be an https address");
  }
  return {};
}

bool is_https_url(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  if (url.size() <= scheme.size()) {
    return false;
  }
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) {
      return false;
    }
  }
  // Any space or control character anywhere, path included, rejects the address.
  if (std::ranges::any_of(
          url, [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; })) {
    return false;
  }
  const std::string_view rest = url.substr(scheme.size());
  const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  return !host.empty() && std::ranges::all_of(host, is_host_char);
}

Navigation classify_navigation(std::string_view url) {
  // Matching the origin with a trailing slash stops a longer host that merely starts with the same
  // text from counting as the app; the bare origin is matched exactly.
  const std::string origin = std::string(kAppOrigin) + "/";
  if (url.starts_with(origin) || url == kAppOrigin) {
    return Navigation::Allow;
  }
  return is_https_url(url) ? Navigation::OpenExternal : Navigation::Refuse;
}

} // namespace yut
