// The updater end to end over a fake release server: check, download, signature, unpack, probe
// and swap, with releases made by tools/release. Every failed install leaves the application
// folder as it was and nothing beside it.
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "config.h"
#include "support/log_capture.h"
#include "support/release_kit.h"
#include "support/temp_dir.h"
#include "update/folders.h"
#include "update/updater.h"

namespace yut {
namespace {

namespace fs = std::filesystem;
using kit::Entry;
using ::testing::HasSubstr;

// FakeServer treats every address other than this one as a package, so manifest and package faults
// can be set apart.
const std::string kEndpoint = "https://releases.test/desktop/alpha/latest.json";
const std::string kPackages = "https://releases.test/packages/";

// Serves fixed bodies by address, in pieces, and can be told to misbehave with packages.
class FakeServer : public Downloader {
public:
  // Keyed by full address; an address with no body is refused as a 404.
  std::map<std::string, std::string> bodies;
  // Added to the true body size to give the announced length, for packages only. 0 announces the
  // exact size and -10 announces less than is sent; the manifest never gets a length.
  std::optional<std::int64_t> announce_delta = 0; // nullopt: no length announced
  // Applies to packages only; the manifest is always sent whole.
  std::size_t cut_after = std::string::npos;      // bytes sent before the connection drops
  std::optional<FetchError::Kind> fault;          // the transfer ends this way at once
  bool manifest_fault = false;                    // `fault` applies to the manifest too
  // Every address requested, in order, so a test can prove nothing was downloaded.
  std::vector<std::string> asked;

  // Calls `started` once with the announced length, then `received` with pieces of at most 7000
  // bytes. A handler's refusal ends the transfer as Refused with the handler's message. A
  // 15000-byte body arrives as 7000, 7000 and 1000.
  std::expected<void, FetchError> fetch(const std::string &url, const FetchLimits &,
                                        const FetchHandlers &handlers) override {
    asked.push_back(url);
    const bool package = url != kEndpoint;
    if (fault && (package || manifest_fault)) {
      return std::unexpected(FetchError{*fault, {}});
    }
    const auto found = bodies.find(url);
    if (found == bodies.end()) {
      return std::unexpected(FetchError{FetchError::Kind::Refused, "HTTP 404 for " + url});
    }
    const std::string &body = found->second;
    std::optional<std::uint64_t> length;
    if (announce_delta && package) {
      // A 12000-byte body with a delta of -10 is announced as 11990, so the updater receives more
      // bytes than promised.
      length = static_cast<std::uint64_t>(static_cast<std::int64_t>(body.size()) + *announce_delta);
    }
    if (auto ok = handlers.started(length); !ok) {
      return std::unexpected(FetchError{FetchError::Kind::Refused, ok.error()});
    }
    const std::size_t end = package ? std::min(body.size(), cut_after) : body.size();
    for (std::size_t at = 0; at < end; at += 7000) {
      const auto piece = std::string_view(body).substr(at, std::min<std::size_t>(7000, end - at));
      if (auto ok = handlers.received(piece); !ok) {
        return std::unexpected(FetchError{FetchError::Kind::Refused, ok.error()});
      }
    }
    // A cut transfer that announced a length still returns success, so the updater must notice the
    // short count itself (the "100 of" error). Without a length, it fails as a closed connection.
    if (end < body.size() && !length) {
      return std::unexpected(FetchError{FetchError::Kind::Failed, "connection closed"});
    }
    return {};
  }
};

void make_app(const fs::path &folder, std::string_view version, std::string_view companion) {
  // The program is a shell script that prints its version, so it can be started as a probe; the
  // companion file holds the given text.
  kit::write_file(folder / "yut-desktop",
                  "#!/bin/sh\necho \"yut-desktop " + std::string(version) + "\"\n",
                  fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  kit::write_file(folder / "resources/yut", companion, fs::perms::owner_all);
}

class UpdaterTest : public ::testing::Test {
protected:
  // Every test starts with 0.4.0 installed in opt/yut and a 0.5.0 release of the "next" folder
  // published, signed with the trusted key. `other_` is there for refusals.
  void SetUp() override {
    root_ = dir_.path() / "opt";
    app_ = root_ / "yut";
    make_app(app_, "0.4.0", "old companion");
    key_ = kit::make_key(dir_.path(), "release");
    other_ = kit::make_key(dir_.path(), "other");
    make_app(dir_.path() / "next", "0.5.0", "new companion");
    release("0.5.0", dir_.path() / "next");
  }

  // tools/release over `folder`, published on the fake server.
  void release(const std::string &version, const fs::path &folder) {
    const fs::path out = dir_.path() / ("out-" + version);
    // Runs the release tool on the folder with the trusted secret key. The manifest's package
    // address is the base address plus the file name, which is also the key the package body is
    // stored under below.
    kit::shell(kit::quote(fs::path(YUT_SOURCE_DIR) / "tools/release") + " --version " + version +
               " --app " + kit::quote(folder) + " --secret-key " + kit::quote(key_.secret_file) +
               " --base-url " + kPackages + " --out " + kit::quote(out));
    const std::string name = "yut-desktop-" + version + "-linux-x86_64.tar.gz";
    package_ = out / name;
    server_->bodies[kEndpoint] = kit::read_file(out / "latest.json");
    // package_ keeps the released file so tests can compare the download's size with it.
    server_->bodies[kPackages + name] = kit::read_file(package_);
  }

  // A package of `entries`, signed by `key` for `signed_for`, offered as `version`.
  void publish(const std::vector<Entry> &entries, const kit::KeyPair &key,
               const std::string &signed_for, const std::string &version = "0.5.0") {
    package_ = dir_.path() / "custom.tar.gz";
    kit::write_package(package_, entries);
    // The signature states `signed_for`, which may differ from the offered `version` so the
    // version check can be exercised.
    const std::string signature = kit::sign(key, package_, "version:" + signed_for);
    server_->bodies[kPackages + "custom"] = kit::read_file(package_);
    // No notes or date are written; checks on this manifest still succeed, as the cases below
    // require.
    server_->bodies[kEndpoint] =
        nlohmann::json{
            {"version", version},
            {"platforms",
             {{"linux-x86_64", {{"url", kPackages + "custom"}, {"signature", signature}}}}}}
            .dump();
  }

  std::unique_ptr<Updater> updater(const std::string &running = "0.4.0") {
    // The updater shares server_, so tests can change the fake server's behaviour after the
    // updater exists.
    return std::make_unique<Updater>(
        UpdaterSettings{kEndpoint, key_.setting, true, running, app_, "linux-x86_64"}, server_);
  }

  // Checks, then installs what the check found, collecting the download's events.
  Result<void> check_and_install(Updater &updater) {
    // check gives null when nothing newer is offered. install needs the id from that offer, so a
    // check must come first.
    auto found = updater.check(kCheckLimit);
    if (!found) {
      return fail(found.error());
    }
    if (found->is_null()) {
      return fail("no update");
    }
    return updater.install((*found)["id"],
                           [this](const nlohmann::json &e) { events_.push_back(e); });
  }

  std::vector<std::string> beside_app() {
    // Directory order is unspecified, so comparisons use a single name or sort first.
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(root_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  TempDir dir_;
  LogCapture log_;
  fs::path root_;
  fs::path app_;
  fs::path package_;
  kit::KeyPair key_;
  kit::KeyPair other_;
  std::shared_ptr<FakeServer> server_ = std::make_shared<FakeServer>();
  std::vector<nlohmann::json> events_;
};

TEST_F(UpdaterTest, CheckOffersOnlyANewerRelease) {
  auto found = updater()->check(kCheckLimit);
  ASSERT_TRUE(found) << found.error();
  EXPECT_EQ((*found)["version"], "0.5.0");
  EXPECT_EQ((*found)["currentVersion"], "0.4.0");
  EXPECT_TRUE((*found)["id"].is_number_unsigned());
  // Only the manifest was fetched; checking downloads no package.
  EXPECT_EQ(server_->asked, std::vector<std::string>{kEndpoint});

  // A pre-release of a higher version outranks 0.5.0, so 0.6.0-alpha.1 sees no update.
  for (const char *running : {"0.5.0", "0.6.0-alpha.1"}) {
    auto none = updater(running)->check(kCheckLimit);
    ASSERT_TRUE(none) << none.error();
    EXPECT_TRUE(none->is_null()) << running;
  }
}

TEST_F(UpdaterTest, CheckFailsWithTheReason) {
  server_->fault = FetchError::Kind::Timeout;
  server_->manifest_fault = true;
  // The message is derived from the limit: 30000 ms prints as 30 seconds.
  auto timeout = updater()->check(std::chrono::milliseconds(30'000));
  ASSERT_FALSE(timeout);
  EXPECT_EQ(timeout.error(), "the release server did not answer within 30 seconds");

  server_->fault.reset();
  // One byte over kManifestMaxBytes is enough to be refused.
  server_->bodies[kEndpoint] = std::string(kManifestMaxBytes + 1, ' ');
  auto big = updater()->check(kCheckLimit);
  ASSERT_FALSE(big);
  EXPECT_EQ(big.error(), "the release manifest is larger than 1 MiB");

  server_->bodies[kEndpoint] = "<html>not found</html>";
  auto html = updater()->check(kCheckLimit);
  ASSERT_FALSE(html);
  EXPECT_THAT(html.error(), HasSubstr("not JSON"));

  // check_limit defaults to 30 seconds when unset, raises 0 to 1 ms, and caps large values at
  // kCheckLimitMax.
  EXPECT_EQ(check_limit(std::nullopt), std::chrono::milliseconds(30'000));
  EXPECT_EQ(check_limit(0), std::chrono::milliseconds(1));
  EXPECT_EQ(check_limit(10'000'000), kCheckLimitMax);
}

TEST_F(UpdaterTest, InstallSwapsInTheNewFolderAndReportsTheDownload) {
  // The release carries every icon the configuration lists.
  auto expected = kit::snapshot(dir_.path() / "next");
  expected.push_back("icons/");
  for (const std::string &icon : app_config().icons) {
    // 0644 is an octal literal, so to_string prints it in decimal as 420, the form these lines are
    // compared in.
    expected.push_back(icon + " " + std::to_string(0644) + " " +
                       kit::read_file(fs::path(YUT_SOURCE_DIR) / icon));
  }
  auto updater = this->updater();
  ASSERT_TRUE(check_and_install(*updater));

  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(kit::snapshot(app_), expected);
  EXPECT_EQ(beside_app(), std::vector<std::string>{"yut"}); // no download, staging or old folder

  const auto size = fs::file_size(package_);
  // At least three events are expected: Started, one or more Progress, then Finished. The Progress
  // chunk lengths must add up to the package size, which Started announced as contentLength.
  ASSERT_GE(events_.size(), 3u);
  EXPECT_EQ(events_.front()["event"], "Started");
  EXPECT_EQ(events_.front()["contentLength"], size);
  EXPECT_EQ(events_.back()["event"], "Finished");
  std::uint64_t sum = 0;
  for (std::size_t i = 1; i + 1 < events_.size(); ++i) {
    EXPECT_EQ(events_[i]["event"], "Progress");
    sum += events_[i]["chunkLength"].get<std::uint64_t>();
  }
  EXPECT_EQ(sum, size);

  // The installed version is now the one compared with, and the offer is used up.
  auto again = updater->check(kCheckLimit);
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->is_null());
  auto stale = updater->install(1, [](const nlohmann::json &) {});
  ASSERT_FALSE(stale);
  EXPECT_THAT(stale.error(), HasSubstr("no longer offered"));
}

TEST_F(UpdaterTest, NothingUnverifiedIsInstalled) {
  using T = Entry::Type;
  // A valid two-file package; each case below breaks one thing in it or in the transfer.
  const std::vector<Entry> good = {{"yut-desktop", T::File, "#!/bin/sh\necho 0.5.0\n", 0755},
                                   {"resources/yut", T::File, "new", 0755}};
  const struct {
    std::string name;
    std::function<void()> arrange;
    std::string error;
  } cases[] = {
      {"another key", [&] { publish(good, other_, "0.5.0"); }, "signed with another key"},
      {"another signed version", [&] { publish(good, key_, "0.4.9"); },
       "the update is signed for version 0.4.9, not 0.5.0"},
      {"changed package",
       [&] { server_->bodies[kPackages + "yut-desktop-0.5.0-linux-x86_64.tar.gz"][100] ^= 1; },
       "does not match the downloaded package"},
      {"truncated download", [&] { server_->cut_after = 100; }, "the download ended early: 100 of"},
      {"oversize download", [&] { server_->announce_delta = -10; },
       "the download is larger than the server announced"},
      {"stalled download", [&] { server_->fault = FetchError::Kind::Stalled; },
       "the download stalled: no data for 30 seconds"},
      {"path out of the folder",
       [&] {
         auto entries = good;
         // From the staging folder beside the app, "../yut" reaches the installed app, so this
         // entry would overwrite its companion file.
         entries.push_back({"../yut/resources/yut", T::File, "overwritten"});
         publish(entries, key_, "0.5.0");
       },
       "a path that leaves its folder: ../yut/resources/yut"},
      {"link out of the folder",
       [&] {
         auto entries = good;
         // From resources, "../../yut" climbs above the staging folder.
         entries.push_back({"resources/up", T::Symlink, "../../yut"});
         publish(entries, key_, "0.5.0");
       },
       "a link that leaves its folder"},
      {"program that does not start",
       [&] {
         // The program exits with 1, so the start probe fails after a valid signature and unpack.
         publish({{"yut-desktop", T::File, "#!/bin/sh\nexit 1\n", 0755}}, key_, "0.5.0");
       },
       "does not start"},
      {"no program",
       [&] {
         // Validly signed, but the folder lacks the program to start.
         publish({{"resources/yut", T::File, "x", 0755}}, key_, "0.5.0");
       },
       "holds no yut-desktop"},
  };
  // Taken once: every case must leave the app folder exactly like this.
  const auto before = kit::snapshot(app_);
  for (const auto &c : cases) {
    // A fresh server clears faults and cut points set by the previous case. release publishes the
    // real 0.5.0 package again, which the changed-package case then edits.
    server_ = std::make_shared<FakeServer>(); // a fresh server and release for each case
    release("0.5.0", dir_.path() / "next");
    c.arrange();
    auto updater = this->updater();
    auto found = updater->check(kCheckLimit);
    // Each fault only shows during install, so the check must still find the offer.
    ASSERT_TRUE(found && !found->is_null()) << c.name;
    const auto done = updater->install((*found)["id"], [](const nlohmann::json &) {});
    ASSERT_FALSE(done) << c.name;
    EXPECT_THAT(done.error(), HasSubstr(c.error)) << c.name;
    EXPECT_EQ(kit::snapshot(app_), before) << c.name;
    EXPECT_EQ(beside_app(), std::vector<std::string>{"yut"}) << c.name;
  }
}

TEST_F(UpdaterTest, AFolderHoldingOtherFilesIsNotReplaced) {
  // A file the app folder does not own makes install refuse before the package is fetched, and the
  // file is kept.
  kit::write_file(app_ / "notes.txt", "mine");
  auto updater = this->updater();
  const auto done = check_and_install(*updater);
  ASSERT_FALSE(done);
  EXPECT_THAT(done.error(), HasSubstr("holds notes.txt, which is not part of YUT"));
  EXPECT_EQ(server_->asked, std::vector<std::string>{kEndpoint}); // nothing downloaded
  EXPECT_EQ(kit::read_file(app_ / "notes.txt"), "mine");
}

TEST_F(UpdaterTest, CleanUpRemovesWhatInterruptedInstallsLeft) {
  const std::string dead = "999999999"; // above any process id the system gives
  const std::string alive = std::to_string(::getpid());
  kit::write_file(root_ / (".yut.update-" + dead + ".download"), "partial");
  kit::write_file(root_ / (".yut.update-" + dead + ".staging/resources/yut"), "half");
  kit::write_file(root_ / (".yut.update-" + alive + ".staging/yut-desktop"), "in use");
  kit::write_file(root_ / ".other-app.update-1.staging", "not ours");
  // clean_up removes only this folder's leftovers whose owning process is gone. The dead id's
  // download and staging go, while the live id's staging and another folder's leftover stay.
  updater()->clean_up();
  auto names = beside_app();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".other-app.update-1.staging",
                                             ".yut.update-" + alive + ".staging", "yut"}));
}

} // namespace
} // namespace yut
