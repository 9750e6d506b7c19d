/*
 * Tests reading the remembered overview, a file at a fixed path in the home's cache folder: its
 * text comes back whole when it is valid UTF-8 and no larger than kRememberedMaxBytes, and nullopt
 * comes back for anything else. The command built on it replies with a JSON string, or JSON null
 * when nothing was read. The fixture gives each test a temporary home with a cache folder, and
 * write() replaces the file's bytes.
 */
#include "remembered.h"
#include "support/test_os.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace yut {
namespace {

namespace fs = std::filesystem;

class RememberedOverview : public testing::Test {
protected:
  // The cache folder must exist before write() is called, since an ofstream does not create
  // missing folders.
  void SetUp() override { fs::create_directories(home_ / "cache"); }

  static void write(const fs::path &file, const std::string &bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
  }
  fs::path file() const { return remembered_overview_path(home_); }

  TempDir temp_{"remembered-"};
  // home_ is bound to temp_'s path, so temp_ must be declared first: members are initialised in
  // declaration order.
  const fs::path &home_ = temp_.path();
};

TEST_F(RememberedOverview, PathIsInTheCacheFolder) {
  EXPECT_EQ(file(), home_ / "cache" / "desktop-overview.json");
}

TEST_F(RememberedOverview, GivesTheTextUnparsed) {
  // The text mixes a non-JSON line, a JSON object and a multi-byte character, showing that the
  // reader returns it without parsing.
  const std::string text = "progress line\n{\"ok\":true,\"protocol\":11,\"data\":{}}\n\xe4\xbd\xa0";
  write(file(), text);
  EXPECT_EQ(read_remembered_overview(home_), text);
  // An empty file gives an empty string, not nullopt, so it stays distinct from a missing file.
  write(file(), "");
  EXPECT_EQ(read_remembered_overview(home_), "");
}

TEST_F(RememberedOverview, SizeLimitIsInclusive) {
  write(file(), std::string(kRememberedMaxBytes, 'a'));
  const auto at_limit = read_remembered_overview(home_);
  ASSERT_TRUE(at_limit);
  EXPECT_EQ(at_limit->size(), kRememberedMaxBytes);

  // One byte over the limit is enough to give nothing at all, not a shortened text.
  write(file(), std::string(kRememberedMaxBytes + 1, 'a'));
  EXPECT_EQ(read_remembered_overview(home_), std::nullopt);
}

TEST_F(RememberedOverview, NothingForWhatIsNotAReadableTextFile) {
  EXPECT_EQ(read_remembered_overview(home_), std::nullopt) << "missing file";
  EXPECT_EQ(read_remembered_overview(home_ / "no-such-home"), std::nullopt) << "missing home";

  // A folder at the file's own path is refused like a missing file, and it is removed again before
  // the next case writes there.
  fs::create_directory(file());
  EXPECT_EQ(read_remembered_overview(home_), std::nullopt) << "a folder";
  fs::remove(file());

  // One bad byte anywhere in the file makes the whole file unreadable, even after valid JSON.
  write(file(), "{\"ok\":true}\xff\n");
  EXPECT_EQ(read_remembered_overview(home_), std::nullopt) << "invalid UTF-8";
  write(file(), "\xe4\xbd");
  EXPECT_EQ(read_remembered_overview(home_), std::nullopt) << "cut multi-byte character";

  if (yut::test::can_make_symlinks()) {
    fs::remove(file());
    fs::create_symlink(home_ / "gone.json", file());
    EXPECT_EQ(read_remembered_overview(home_), std::nullopt) << "broken link";
  }
}

TEST_F(RememberedOverview, FollowsSymbolicLinks) {
  if (!yut::test::can_make_symlinks())
    GTEST_SKIP() << "no symbolic links here";
  write(home_ / "elsewhere.json", "{\"ok\":true}");
  fs::create_symlink(home_ / "elsewhere.json", file());
  EXPECT_EQ(read_remembered_overview(home_), "{\"ok\":true}");

  // A link to a file over the limit is judged by the file's size.
  write(home_ / "elsewhere.json", std::string(kRememberedMaxBytes + 1, 'a'));
  EXPECT_EQ(read_remembered_overview(home_), std::nullopt);
}

TEST_F(RememberedOverview, CommandRepliesWithStringOrNull) {
  // The command takes the home through an Installation built with home_.
  const Installation installation(home_, std::nullopt);
  auto missing = remembered_overview_command(installation);
  ASSERT_TRUE(missing);
  // A missing file is a successful reply holding JSON null, not an error.
  EXPECT_TRUE(missing->is_null());

  write(file(), "line\n");
  auto present = remembered_overview_command(installation);
  ASSERT_TRUE(present);
  EXPECT_EQ(*present, nlohmann::json("line\n"));
}

} // namespace
} // namespace yut
