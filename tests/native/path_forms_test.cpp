/*
 * Tests two predicates that decide whether a text is an absolute path, one under POSIX rules and
 * one under Windows rules; each table pairs a text with the expected answer and prints the text on
 * a mismatch. In both tables a path holding an embedded NUL byte is refused.
 */
#include "path_forms.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PathForms, PosixAbsolutePaths) {
  const std::pair<std::string, bool> cases[] = {
      {"/home/u/.agent/config.toml", true},
      {"/", true},
      {"//server/share/x", true},
      {"relative/x", false},
      {"./x", false},
      {"~/x", false},
      {"", false},
      {"C:\\Users\\u\\x", false},
      {std::string("/a\0b", 4), false},
  };
  for (const auto &[text, absolute] : cases)
    EXPECT_EQ(yut::is_absolute_posix_path(text), absolute) << text;
}

// Windows path forms: drive letters, shares, extended-length and device forms.
TEST(PathForms, WindowsAbsolutePaths) {
  const std::pair<std::string, bool> cases[] = {
      {"C:\\Users\\u\\config.toml", true},
      {"c:/Users/u/config.toml", true},
      {"C:\\", true},
      {"\\\\server\\share\\config.toml", true},
      {"//server/share/config.toml", true},
      {"\\\\server\\share", true},
      {"\\\\?\\C:\\Users\\u\\x", true},
      {"\\\\?\\UNC\\server\\share\\x", true},
      {"\\\\.\\pipe\\name", true},
      {"//./pipe/name", true},
      {"C:", false},
      {"C:config.toml", false},
      {"\\Users\\u", false},
      {"/home/u/x", false},
      {"\\\\server", false},
      {"\\\\server\\", false},
      {"\\\\\\share", false},
      {"1:\\x", false},
      {"relative\\x", false},
      {"", false},
      {std::string("C:\\a\0b", 6), false},
  };
  for (const auto &[text, absolute] : cases)
    EXPECT_EQ(yut::is_absolute_windows_path(text), absolute) << text;
}

} // namespace
