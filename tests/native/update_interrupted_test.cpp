// An install killed (SIGKILL) at any moment: the application folder is then the old one or the
// new one, whole, and the next start's clean-up removes everything the install left beside it.
// The install runs in a child: this test program again, running only the disabled child test.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <thread>

#include "support/release_kit.h"
#include "support/temp_dir.h"
#include "update/updater.h"

extern char **environ;

namespace yut {
namespace {

namespace fs = std::filesystem;
using kit::Entry;

const std::string kEndpoint = "https://releases.test/desktop/alpha/latest.json";
const std::string kPackage = "https://releases.test/packages/p.tar.gz";

// Serves files from disk, the package in small paced pieces so the download takes a while.
class FileServer : public Downloader {
public:
  std::map<std::string, fs::path> files;

  std::expected<void, FetchError> fetch(const std::string &url, const FetchLimits &,
                                        const FetchHandlers &handlers) override {
    const std::string body = kit::read_file(files.at(url));
    if (auto ok = handlers.started(body.size()); !ok) {
      return std::unexpected(FetchError{FetchError::Kind::Refused, ok.error()});
    }
    for (std::size_t at = 0; at < body.size(); at += 16 * 1024) {
      if (url == kPackage) {
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      }
      if (auto ok = handlers.received(std::string_view(body).substr(at, 16 * 1024)); !ok) {
        return std::unexpected(FetchError{FetchError::Kind::Refused, ok.error()});
      }
    }
    return {};
  }
};

Updater make_updater(const fs::path &work, const std::string &pubkey) {
  auto server = std::make_shared<FileServer>();
  server->files = {{kEndpoint, work / "latest.json"}, {kPackage, work / "p.tar.gz"}};
  return Updater(
      UpdaterSettings{kEndpoint, pubkey, true, "0.4.0", work / "opt" / "yut", "linux-x86_64"},
      server);
}

// The child: checks and installs, as the shell would. Only run by the test below.
TEST(UpdateInterrupted, DISABLED_Child) {
  const char *work = std::getenv("YUT_INTERRUPTED_WORK");
  ASSERT_NE(work, nullptr);
  auto updater = make_updater(work, kit::read_file(fs::path(work) / "pubkey"));
  auto found = updater.check(kCheckLimit);
  ASSERT_TRUE(found && !found->is_null());
  ASSERT_TRUE(updater.install((*found)["id"], [](const nlohmann::json &) {}));
}

class UpdateInterruptedTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::mt19937 random(7);
    std::vector<Entry> old_files = {
        {"yut-desktop", Entry::Type::File, "#!/bin/sh\necho 0.4.0\n", 0755}};
    std::vector<Entry> new_files = {
        {"yut-desktop", Entry::Type::File, "#!/bin/sh\necho 0.5.0\n", 0755}};
    for (int i = 0; i < 300; ++i) {
      std::string bytes(4096, '\0');
      for (char &c : bytes) {
        c = static_cast<char>(random());
      }
      old_files.push_back({"resources/old-" + std::to_string(i), Entry::Type::File, bytes});
      new_files.push_back({"resources/new-" + std::to_string(i), Entry::Type::File, bytes});
    }
    // The old folder, unpacked from a package of its own so both compare by the same snapshot.
    kit::write_package(work() / "old.tar.gz", old_files);
    kit::write_package(work() / "p.tar.gz", new_files);
    fs::create_directories(work() / "old");
    fs::create_directories(work() / "new");
    kit::shell("tar -xzf " + kit::quote(work() / "old.tar.gz") + " -C " +
               kit::quote(work() / "old"));
    kit::shell("tar -xzf " + kit::quote(work() / "p.tar.gz") + " -C " + kit::quote(work() / "new"));
    old_ = kit::snapshot(work() / "old");
    new_ = kit::snapshot(work() / "new");

    const auto key = kit::make_key(work(), "release");
    kit::write_file(work() / "pubkey", key.setting);
    const std::string signature = kit::sign(key, work() / "p.tar.gz", "version:0.5.0");
    kit::write_file(
        work() / "latest.json",
        nlohmann::json{
            {"version", "0.5.0"},
            {"platforms", {{"linux-x86_64", {{"url", kPackage}, {"signature", signature}}}}}}
            .dump());
  }

  fs::path work() const { return dir_.path(); }
  fs::path app() const { return dir_.path() / "opt" / "yut"; }

  void reset_app() {
    fs::remove_all(work() / "opt");
    fs::create_directories(work() / "opt");
    fs::copy(work() / "old", app(), fs::copy_options::recursive);
  }

  // Starts the child install; gives its process id.
  pid_t start_child() {
    const std::string program = fs::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args = {program, "--gtest_also_run_disabled_tests",
                                     "--gtest_filter=UpdateInterrupted.DISABLED_Child"};
    std::vector<char *> argv;
    for (auto &arg : args) {
      argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> env = {"YUT_INTERRUPTED_WORK=" + work().string()};
    for (char **entry = environ; *entry != nullptr; ++entry) {
      env.emplace_back(*entry);
    }
    std::vector<char *> envp;
    for (auto &entry : env) {
      envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  TempDir dir_;
  std::vector<std::string> old_;
  std::vector<std::string> new_;
};

TEST_F(UpdateInterruptedTest, AKillAtAnyMomentLeavesAWholeFolderAndTheNextStartTidies) {
  // One whole install first, to know how long one takes.
  reset_app();
  const auto started = std::chrono::steady_clock::now();
  const pid_t whole = start_child();
  int status = 0;
  ASSERT_EQ(waitpid(whole, &status, 0), whole);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const auto duration = std::chrono::steady_clock::now() - started;
  ASSERT_EQ(kit::snapshot(app()), new_);

  int saw_old = 0;
  int saw_new = 0;
  for (int step = 1; step <= 24; ++step) {
    reset_app();
    const pid_t child = start_child();
    // Up to half as long again as the whole install took, in case this machine slows down.
    std::this_thread::sleep_for(duration * step / 16);
    ::kill(child, SIGKILL);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const auto now = kit::snapshot(app());
    ASSERT_TRUE(now == old_ || now == new_) << "step " << step << ": a folder that is neither";
    (now == old_ ? saw_old : saw_new) += 1;
    make_updater(work(), kit::read_file(work() / "pubkey")).clean_up();
    std::vector<std::string> beside;
    for (const auto &entry : fs::directory_iterator(work() / "opt")) {
      beside.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(beside, std::vector<std::string>{"yut"}) << "step " << step;
  }
  // The kills landed both before and after the swap.
  EXPECT_GT(saw_old, 0);
  EXPECT_GT(saw_new, 0);
}

} // namespace
} // namespace yut
