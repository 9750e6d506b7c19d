// Windows path forms in the watch's path rules: either separator, drive letters, shares and
// extended-length paths.
#include "watch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "text.h"

namespace {

using yut::path_from_utf8;

// Separators of either kind, doubled separators and a trailing separator are ignored by same_path,
// but letter case still counts, even in the drive letter, as does the drive itself.
TEST(WatchPathsWindows, SeparatorsDoNotCountButLetterCaseDoes) {
  const std::tuple<std::string, std::string, bool> cases[] = {
      {"C:\\a\\b", "C:/a//b/", true},
      {"C:\\a\\b", "C:\\a\\b\\", true},
      {"\\\\server\\share\\x", "//server/share/x", true},
      {"C:\\a", "c:\\a", false},
      {"C:\\A\\b", "C:\\a\\b", false},
      {"C:\\a", "D:\\a", false},
  };
  for (const auto &[a, b, same] : cases)
    EXPECT_EQ(yut::same_path(path_from_utf8(a), path_from_utf8(b)), same) << a << " " << b;
  // path_within takes the inner path first and the folder second; the non-ASCII user folder has to
  // match when one side uses forward slashes and the other backslashes.
  EXPECT_TRUE(yut::path_within(path_from_utf8("C:/Users/张三/.codex/config.toml"),
                               path_from_utf8("C:\\Users\\张三")));
  // "Users2" starts with the text "Users" but is a sibling folder, so containment has to be
  // decided by whole path components.
  EXPECT_FALSE(yut::path_within(path_from_utf8("C:\\Users2\\x"), path_from_utf8("C:\\Users")));
}

// The parent keeps its root's form: a drive root keeps its backslash ("C:\\"), and share and
// "\\\\?\\" prefixes stay in the result. A bare root has no parent, so the result is empty.
TEST(WatchPathsWindows, ParentKeepsTheFormOfItsRoot) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"C:\\Users\\u\\.codex\\config.toml", "C:\\Users\\u\\.codex"},
      {"C:\\config.toml", "C:\\"},
      {"\\\\server\\share\\dir\\a.json", "\\\\server\\share\\dir"},
      {"\\\\?\\C:\\Users\\u\\x.json", "\\\\?\\C:\\Users\\u"},
      {"C:\\", std::nullopt},
  };
  for (const auto &[path, parent] : cases) {
    const auto found = yut::parent_folder(path_from_utf8(path));
    // The presence check is an ASSERT so that the test stops before *found is read when
    // parent_folder returned nothing.
    ASSERT_EQ(found.has_value(), parent.has_value()) << path;
    if (parent) {
      EXPECT_TRUE(yut::same_path(*found, path_from_utf8(*parent)))
          << path << " gave " << yut::display_path(*found);
    }
  }
}

} // namespace
