/*
 * Tests of the built-in application configuration: window settings, the content policy, the
 * updater, per-window capabilities, validation of altered copies, address classification, and the
 * icon files packaging takes. Icon checks run the external identify and icns2png tools through a
 * shell, decoding every image fully so that a damaged file yields an empty size list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "config.h"
#include "support/temp_dir.h"

namespace yut {
namespace {

TEST(AppConfig, WindowsAsConfigured) {
  const AppConfig &config = app_config();
  ASSERT_TRUE(validate_config(config));
  EXPECT_EQ(config.product.product_name, "YUT");
  EXPECT_EQ(config.product.package_name, "yut-desktop");
  EXPECT_FALSE(config.product.version.empty());

  // find_window_config looks a window up by label and gives nullptr when none matches.
  const WindowConfig *main = find_window_config(config, "main");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->title, "YUT");
  EXPECT_EQ(main->url, "index.html");
  EXPECT_EQ(std::tuple(main->width, main->height), std::tuple(1040.0, 700.0));
  EXPECT_EQ(main->min_width, 820);
  EXPECT_EQ(main->min_height, 560);
  EXPECT_TRUE(main->visible && main->decorations && main->resizable);
  EXPECT_FALSE(main->always_on_top || main->skip_taskbar);

  const WindowConfig *popover = find_window_config(config, "popover");
  ASSERT_NE(popover, nullptr);
  EXPECT_EQ(std::tuple(popover->width, popover->height), std::tuple(340.0, 420.0));
  // The popover has no minimum width at all, not a zero one.
  EXPECT_FALSE(popover->min_width);
  EXPECT_FALSE(popover->visible || popover->decorations || popover->resizable);
  EXPECT_TRUE(popover->always_on_top && popover->skip_taskbar &&
              popover->visible_on_all_workspaces);
}

TEST(AppConfig, PolicyAndUpdater) {
  const AppConfig &config = app_config();
  EXPECT_EQ(config.csp, "default-src 'self'; img-src 'self' blob: data:; style-src 'self' "
                        "'unsafe-inline'; connect-src yut-ipc: http://yut-ipc.localhost");
  ASSERT_EQ(config.updater.endpoints.size(), 1u);
  EXPECT_TRUE(config.updater.endpoints[0].starts_with("https://"));
  EXPECT_TRUE(config.updater.endpoints[0].ends_with("/desktop/alpha/latest.json"));
  // Only the key's length is checked here; validation of its form is exercised below.
  EXPECT_EQ(config.updater.pubkey.size(), 152u);
  EXPECT_TRUE(config.updater.require_signed_version);
  EXPECT_TRUE(is_https_url(config.console_url));
}

TEST(AppConfig, CapabilitiesPerWindow) {
  const AppConfig &config = app_config();
  const char *main_only[] = {"opener.reveal_item",     "dialog.open",          "path.home_dir",
                             "process.relaunch",       "updater.check",        "updater.install",
                             "window.toggle_maximize", "window.start_dragging"};
  for (const char *op : main_only) {
    EXPECT_TRUE(operation_allowed(config, "main", op)) << op;
    EXPECT_FALSE(operation_allowed(config, "popover", op)) << op;
  }
  for (const char *op : {"event.listen", "event.unlisten", "opener.open_url"}) {
    EXPECT_TRUE(operation_allowed(config, "main", op) && operation_allowed(config, "popover", op));
  }
  // A label with no capability entry may do nothing, and an operation in no list is refused even
  // for main.
  EXPECT_FALSE(operation_allowed(config, "other", "opener.open_url"));
  EXPECT_FALSE(operation_allowed(config, "main", "shell.execute"));
  EXPECT_EQ(check_operation(config, "popover", "dialog.open").error(),
            "operation not allowed from window popover: dialog.open");
}

TEST(AppConfig, ValidationCatchesIncompleteConfigurations) {
  AppConfig config = app_config();
  // pop_back drops the popover, so the tests rely on popover being the last window listed.
  config.windows.pop_back();
  EXPECT_EQ(validate_config(config).error(), "the configuration has no window \"popover\"");
  config = app_config();
  config.updater.endpoints = {"http://releases.example/desktop/alpha/latest.json"};
  EXPECT_FALSE(validate_config(config));
  config = app_config();
  // A single key line, not the full key text, must be refused with the exact error.
  config.updater.pubkey = "RWS9Sh2oNi72lTyFpP1We0GkEVClPKZgfMhpzFU9IXamBxOCcdEIF+cD"; // a key line
  EXPECT_EQ(validate_config(config).error(),
            "the updater's public key is not a minisign public key");
  config = app_config();
  // A capability for a window the configuration does not declare fails validation.
  config.capabilities.push_back({"settings", {"dialog.open"}});
  EXPECT_FALSE(validate_config(config));
  for (const char *console : {"http://console.example", "console.example", ""}) {
    config = app_config();
    config.console_url = console;
    EXPECT_EQ(validate_config(config).error(), "the console address must be an https address")
        << console;
  }
}

TEST(Addresses, HttpsAndNavigation) {
  // The scheme matches case-insensitively, and a host is required. Spaces and a newline anywhere
  // make the address invalid, as does any other scheme.
  const std::pair<const char *, bool> https[] = {
      {"https://example.com", true},    {"HTTPS://example.com/a", true},
      {"https://a.b:8443/x?y#z", true}, {"https://", false},
      {"https:///path", false},         {"http://example.com", false},
      {"https://exa mple.com", false},  {"mailto:a@b.c", false},
      {"javascript:alert(1)", false},   {"file:///etc/passwd", false},
      {"https://a.b/\n", false},
  };
  for (const auto &[url, ok] : https) {
    EXPECT_EQ(is_https_url(url), ok) << url;
  }
  // Page navigation stays inside only for the app scheme with a host of exactly localhost; a host
  // that merely starts with localhost is refused. https goes to the external opener and everything
  // else is refused.
  const std::pair<const char *, Navigation> navigation[] = {
      {"app://localhost/index.html", Navigation::Allow},
      {"app://localhost/assets/x.js", Navigation::Allow},
      {"app://localhost.evil/index.html", Navigation::Refuse},
      {"app://other/index.html", Navigation::Refuse},
      {"https://example.com/", Navigation::OpenExternal},
      {"http://example.com/", Navigation::Refuse},
      {"file:///etc/passwd", Navigation::Refuse},
      {"about:blank", Navigation::Refuse},
  };
  for (const auto &[url, action] : navigation) {
    EXPECT_EQ(classify_navigation(url), action) << url;
  }
}

// The output of a shell command, or nullopt when it failed.
std::optional<std::string> command_output(const std::string &command) {
  // The command runs through the shell; a pipe that cannot be opened counts as failure.
  FILE *pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return std::nullopt;
  }
  std::string out;
  char buffer[4096];
  // fread returns 0 at end of output or on error, which ends the loop.
  while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) {
    out.append(buffer, got);
  }
  // Any non-zero status from pclose discards the output, so a tool failure reads as nullopt.
  return pclose(pipe) == 0 ? std::optional(out) : std::nullopt;
}

// Single quotes make a path with spaces reach the shell as one word.
std::string quoted(const std::filesystem::path &path) { return "'" + path.string() + "'"; }

// The sizes of the square images in an image file (several for an .ico), each decoded whole:
// with warnings counted as errors, a truncated or damaged stream fails. Empty on any failure.
std::vector<int> decoded_sizes(const std::filesystem::path &file) {
  // Warnings count as errors, and the format prints one "width height" line per image. Error
  // output is merged in and the tool then exits non-zero, so it is discarded.
  const auto listed =
      command_output("identify -regard-warnings -format '%w %h\\n' " + quoted(file) + " 2>&1");
  if (!listed) {
    return {};
  }
  std::vector<int> sizes;
  std::istringstream lines(*listed);
  int width = 0;
  int height = 0;
  // Reading stops at the first token that is not a pair of numbers.
  while (lines >> width >> height) {
    // One non-square image empties the whole result, which can never equal an expected list.
    if (width != height) {
      return {};
    }
    sizes.push_back(width);
  }
  return sizes;
}

// The same for an .icns: every image in it, each extracted (decoded) to a PNG first.
std::vector<int> decoded_icns_sizes(const std::filesystem::path &file) {
  const TempDir out("yut-icns-");
  // -x extracts every image and -o puts the PNGs into the temporary folder.
  if (!command_output("icns2png -x -o " + quoted(out.path()) + " " + quoted(file) + " 2>&1")) {
    return {};
  }
  std::vector<int> sizes;
  for (const auto &entry : std::filesystem::directory_iterator(out.path())) {
    const auto one = decoded_sizes(entry.path());
    // Each extracted PNG must decode to exactly one image.
    if (one.size() != 1) {
      return {};
    }
    sizes.push_back(one.front());
  }
  // Directory iteration order is unspecified, so the sizes are sorted before comparing with the
  // ascending expected list.
  std::sort(sizes.begin(), sizes.end());
  return sizes;
}

// Packaging takes every icon the configuration lists: each must be there and decode at the sizes
// its place needs (Windows shows 16 to 256 pixels, macOS 16 to 1024).
TEST(AppConfig, EveryListedIconDecodesAtItsSizes) {
  const std::map<std::string, std::vector<int>> sizes = {
      {"icons/32x32.png", {32}},
      {"icons/128x128.png", {128}},
      {"icons/128x128@2x.png", {256}},
      {"icons/icon.icns", {16, 32, 48, 128, 256, 512, 1024}},
      {"icons/icon.ico", {16, 24, 32, 48, 64, 128, 256}},
  };
  const auto &icons = app_config().icons;
  // The configuration's icon list is pinned exactly and in order. Adding an icon therefore means
  // adding its expected sizes to the map above as well.
  EXPECT_EQ(icons, (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png",
                                             "icons/128x128@2x.png", "icons/icon.icns",
                                             "icons/icon.ico"}));
  for (const std::string &icon : icons) {
    // Icon paths in the configuration are relative to the source tree that YUT_SOURCE_DIR names.
    const std::filesystem::path file = std::filesystem::path(YUT_SOURCE_DIR) / icon;
    ASSERT_TRUE(std::filesystem::is_regular_file(file)) << icon;
    // The extension alone picks the decoder: .icns files go through extraction, and all other
    // files go straight to identify.
    const auto found = file.extension() == ".icns" ? decoded_icns_sizes(file) : decoded_sizes(file);
    EXPECT_EQ(found, sizes.at(icon)) << icon;
  }
}

} // namespace
} // namespace yut
