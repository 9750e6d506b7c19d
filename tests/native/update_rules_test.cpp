// The updater's rules on their own: the release manifest, version order, minisign signatures
// (keys and signatures made with minisign) and the package checks (archives made with libarchive).
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/release_kit.h"
#include "support/temp_dir.h"
#include "update/archive.h"
#include "update/folders.h"
#include "update/manifest.h"
#include "update/minisign.h"

namespace yut {
namespace {

namespace fs = std::filesystem;
using kit::Entry;
using ::testing::HasSubstr;

// Builds a manifest text with one package under the linux-x86_64 key. `extra` lands between the
// notes and date fields, so it must end in a comma to keep the JSON valid, as the padding in the
// size case does. An empty `url` is written as an empty string, which the reader refuses as having
// no url.
std::string manifest(std::string_view version, std::string_view url, std::string_view extra = "") {
  return std::string(R"({"version": ")") + std::string(version) + R"(", "notes": "n",)" +
         std::string(extra) +
         R"( "pub_date": "2026-01-02T03:04:05Z", "platforms": {"linux-x86_64": {"url": ")" +
         std::string(url) + R"(", "signature": "sig"}}})";
}

TEST(Manifest, ReadsTheReleaseForThePlatform) {
  // The helper only ever fills linux-x86_64, so this read succeeds only while kUpdatePlatform
  // names that key.
  const auto release =
      read_manifest(manifest("0.4.1", "https://r.example/p.tar.gz"), kUpdatePlatform);
  ASSERT_TRUE(release) << release.error();
  EXPECT_EQ(release->version, "0.4.1");
  EXPECT_EQ(release->notes, "n");
  EXPECT_EQ(release->date, "2026-01-02T03:04:05Z");
  EXPECT_EQ(release->url, "https://r.example/p.tar.gz");
  EXPECT_EQ(release->signature, "sig");
}

TEST(Manifest, RefusesWhatCannotBeUsed) {
  // The padding alone is kManifestMaxBytes bytes and the rest of the manifest adds more, so the
  // text is surely over the limit.
  const std::string big = manifest("0.4.1", "https://r.example/p",
                                   R"( "pad": ")" + std::string(kManifestMaxBytes, 'x') + R"(",)");
  // Each input pairs with a substring its error must contain. Duplicates are refused both at the
  // top level and inside a platform, and a wrong platform, a missing field or a field of the wrong
  // type each gets its own message.
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"not json", "it is not JSON"},
      {"[1]", "not a JSON object"},
      {"{} trailing", "it is not JSON"},
      {R"({"version": "1.0.0", "version": "9.0.0", "platforms": {}})", "duplicate field `version`"},
      {R"({"version": "1.0.0", "platforms": {"linux-x86_64": {"url": "https://a/b",
         "url": "https://c/d", "signature": "s"}}})",
       "duplicate field `url`"},
      {big, "larger than 1 MiB"},
      {R"({"platforms": {}})", "no \"version\""},
      {manifest("4.1", "https://r.example/p"), "\"4.1\" is not a semantic version"},
      {manifest("0.4.1", "http://r.example/p"), "address is not https: http://r.example/p"},
      {manifest("0.4.1", "file:///etc/passwd"), "not https"},
      {manifest("0.4.1", ""), "no \"url\" for linux-x86_64"},
      {R"({"version": "1.0.0", "platforms": {"windows-x86_64": {}}})",
       "release 1.0.0 has no package for linux-x86_64"},
      {R"({"version": "1.0.0", "notes": 3, "platforms": {}})", "\"notes\" is not a text"},
      {R"({"version": "1.0.0", "platforms": {"linux-x86_64": {"url": "https://a/b"}}})",
       "no \"signature\""},
  };
  for (const auto &c : cases) {
    const auto release = read_manifest(c.text, kUpdatePlatform);
    // Inputs are cut to 80 characters in failure messages so the padded case does not flood the
    // output.
    ASSERT_FALSE(release) << c.text.substr(0, 80);
    EXPECT_THAT(release.error(), HasSubstr(c.error)) << c.text.substr(0, 80);
  }
}

// is_newer follows semantic version precedence. Numeric pre-release parts compare as numbers, so
// alpha.100 beats alpha.27 and alpha.9 loses to it, and build metadata after + is ignored.
TEST(Manifest, OnlyAHigherVersionIsAnUpdate) {
  const struct {
    std::string offered;
    std::string running;
    bool newer;
  } cases[] = {
      {"0.4.0-alpha.28", "0.4.0-alpha.27", true},
      {"0.4.0-alpha.100", "0.4.0-alpha.27", true}, // numeric identifiers compare as numbers
      {"0.4.0", "0.4.0-alpha.27", true},           // a release is above its pre-releases
      {"0.4.0-alpha.27", "0.4.0-alpha.27", false},
      {"0.4.0-alpha.27+build.9", "0.4.0-alpha.27", false}, // build metadata does not count
      {"0.3.9", "0.4.0-alpha.27", false},
      {"0.4.0-alpha.9", "0.4.0-alpha.27", false},
  };
  for (const auto &c : cases) {
    const auto release = read_manifest(manifest(c.offered, "https://r/p"), kUpdatePlatform);
    ASSERT_TRUE(release) << c.offered;
    // Every running version in the table parses, so the parse result is dereferenced directly.
    EXPECT_EQ(is_newer(*release, *parse_semver(c.running)), c.newer) << c.offered;
  }
}

class Signatures : public ::testing::Test {
protected:
  // Two key pairs share one temporary folder. `key_` is the one the checks trust and `other_`
  // signs what must be refused. The package is a small plain file, since only its hash matters
  // here.
  void SetUp() override {
    key_ = kit::make_key(dir_.path(), "release");
    other_ = kit::make_key(dir_.path(), "other");
    package_ = dir_.path() / "package.tar.gz";
    kit::write_file(package_, "the package's bytes");
  }

  // Runs the chain in order: parse the trusted key, parse the signature, hash the package, then
  // check. The first failing step's error is returned, so each test can see which step refused. A
  // `version` of nullopt skips the version comparison, as the 1.2.2 case shows.
  Result<void> verify(const kit::KeyPair &trusted, const std::string &signature_text,
                      std::optional<std::string> version = "1.2.3") {
    auto key = parse_public_key(trusted.setting);
    if (!key) {
      return fail(key.error());
    }
    auto signature = parse_signature(signature_text);
    if (!signature) {
      return fail(signature.error());
    }
    auto hash = hash_file(package_);
    if (!hash) {
      return fail(hash.error());
    }
    return verify_signature(*key, *signature, *hash, version);
  }

  TempDir dir_;
  kit::KeyPair key_;
  kit::KeyPair other_;
  fs::path package_;
};

TEST_F(Signatures, AcceptsTheTrustedKeysSignatureOfTheStatedVersion) {
  // The trusted comment holds tab- and space-separated fields, and signed_version picks the value
  // after "version:" from among them.
  const auto signature = kit::sign(key_, package_, "timestamp:1\tversion:1.2.3 file:p");
  EXPECT_TRUE(verify(key_, signature)) << verify(key_, signature).error();
  EXPECT_EQ(signed_version("timestamp:1\tversion:1.2.3 file:p"), "1.2.3");
}

TEST_F(Signatures, RefusesEachMismatch) {
  const std::string good = kit::sign(key_, package_, "version:1.2.3");
  // The trusted comment changed after signing (line 3 of the signature file).
  std::string altered = good;
  // 13 is the length of "version:1.2.3". The edited comment is not signed again, so it fails the
  // comment check. Asking for 1.2.4 keeps the version check from refusing first.
  altered.replace(altered.find("version:1.2.3"), 13, "version:1.2.4");

  // The package signature is valid but made by `other_`, so the key ids differ.
  const auto by_other = verify(key_, kit::sign(other_, package_, "version:1.2.3"));
  ASSERT_FALSE(by_other);
  EXPECT_THAT(by_other.error(), HasSubstr("signed with another key"));
  // The key file's first line ends in the key id, written without leading zeros.
  const std::string key_file = kit::read_file(key_.public_file);
  const std::string first_line = key_file.substr(0, key_file.find('\n'));
  std::string key_id = first_line.substr(first_line.rfind(' ') + 1);
  // The error prints the trusted id padded to 16 characters, so the id read from the file is
  // padded the same way; an id of 14 characters gets two leading zeros.
  key_id.insert(0, 16 - key_id.size(), '0');
  EXPECT_THAT(by_other.error(), HasSubstr("this build trusts " + key_id + ")"));

  const auto comment = verify(key_, altered, "1.2.4");
  ASSERT_FALSE(comment);
  EXPECT_THAT(comment.error(), HasSubstr("signed comment does not match"));

  const auto version = verify(key_, kit::sign(key_, package_, "version:1.2.2"));
  ASSERT_FALSE(version);
  EXPECT_EQ(version.error(), "the update is signed for version 1.2.2, not 1.2.3");
  // The same 1.2.2 signature passes once no version is expected, so only the version check refused
  // it above.
  EXPECT_TRUE(verify(key_, kit::sign(key_, package_, "version:1.2.2"), std::nullopt));

  const auto none = verify(key_, kit::sign(key_, package_, "timestamp:5 file:p"));
  ASSERT_FALSE(none);
  EXPECT_THAT(none.error(), HasSubstr("states no version"));

  const std::string signature = kit::sign(key_, package_, "version:1.2.3");
  // The signature still covers the old bytes. verify hashes the file afresh, so the changed
  // content no longer matches.
  kit::write_file(package_, "the package's bytes, changed");
  const auto tampered = verify(key_, signature);
  ASSERT_FALSE(tampered);
  EXPECT_THAT(tampered.error(), HasSubstr("does not match the downloaded package"));
}

TEST_F(Signatures, RefusesMalformedKeysAndSignatures) {
  const std::string good = kit::sign(key_, package_, "version:1.2.3");
  const auto legacy = [&] {
    // minisign's -l option writes a legacy signature over the file itself rather than over its
    // BLAKE2b-512 hash, and the parser refuses that form.
    kit::shell("minisign -S -l -s " + kit::quote(key_.secret_file) + " -m " + kit::quote(package_) +
               " -x " + kit::quote(dir_.path() / "legacy.minisig") + " -t version:1.2.3");
    return kit::read_file(dir_.path() / "legacy.minisig");
  }();
  // Bad keys fail in parse_public_key and bad signatures in parse_signature. The cut case searches
  // backward from size - 2, past the trailing newline, for the newline before the last line, so it
  // drops the signature's final line.
  const struct {
    std::string key;
    std::string signature;
    std::string error;
  } cases[] = {
      {"not base64!", good, "not a minisign public key"},
      {kit::base64("just one line\n"), good, "not a minisign public key"},
      {key_.setting, "", "not a minisign signature"},
      {key_.setting, good.substr(0, good.rfind('\n', good.size() - 2)), "not a minisign signature"},
      {key_.setting, legacy, "not over the package's BLAKE2b-512 hash"},
  };
  for (const auto &c : cases) {
    auto key = parse_public_key(c.key);
    // A failed key parse carries its error forward, so one assertion covers both parse steps.
    auto signature = key ? parse_signature(c.signature) : fail(key.error());
    ASSERT_FALSE(signature) << c.error;
    EXPECT_THAT(signature.error(), HasSubstr(c.error));
  }
}

TEST(PackagePaths, StayInsideTheFolder) {
  // package_path drops "./" and repeated slashes and maps "." to the empty path. It refuses
  // absolute paths and any ".." that climbs out, even "a/.." which only reaches the folder itself.
  EXPECT_EQ(package_path("./yut-desktop"), "yut-desktop");
  EXPECT_EQ(package_path("resources//yut"), "resources/yut");
  EXPECT_EQ(package_path("."), "");
  for (const char *bad : {"/etc/passwd", "../x", "a/../../x", "a/..", ".."}) {
    EXPECT_FALSE(package_path(bad)) << bad;
  }
  // A link target is resolved from the link's own folder. From "a", "../b" is "b" and ".." is the
  // top itself, both inside. From the top, "../b" leaves. An absolute or empty target is refused,
  // and "a/b" with "../../c/./d" reaches "c/d".
  const struct {
    const char *path;
    const char *target;
    bool inside;
  } links[] = {
      {"a/link", "b", true},   {"a/link", "../b", true},          {"a/link", "..", true},
      {"link", "../b", false}, {"a/link", "../../b", false},      {"a/link", "/etc", false},
      {"a/link", "", false},   {"a/b/link", "../../c/./d", true},
  };
  for (const auto &l : links) {
    EXPECT_EQ(link_stays_inside(l.path, l.target), l.inside) << l.path << " -> " << l.target;
  }
}

TEST(Unpack, UnpacksFilesFoldersAndLinksInside) {
  TempDir dir;
  const fs::path package = dir.path() / "p.tar.gz";
  // A hard link's target is a path inside the package, while a symbolic link's target is relative
  // to the link's folder. The 04755 mode carries a set-id bit, and the 0500 folder lacks owner
  // write.
  kit::write_package(package, {{"./", Entry::Type::Folder, "", 0755},
                               {"./yut-desktop", Entry::Type::File, "#!/bin/sh\n", 04755},
                               {"resources", Entry::Type::Folder, "", 0500},
                               {"resources/yut", Entry::Type::File, "program", 0755},
                               {"resources/alias", Entry::Type::Symlink, "yut"},
                               {"resources/copy", Entry::Type::Hardlink, "resources/yut"}});
  const fs::path folder = dir.path() / "staging";
  fs::create_directory(folder);
  ASSERT_TRUE(unpack_package(package, folder));
  EXPECT_EQ(kit::read_file(folder / "yut-desktop"), "#!/bin/sh\n");
  EXPECT_EQ(kit::read_file(folder / "resources/copy"), "program");
  EXPECT_EQ(fs::read_symlink(folder / "resources/alias"), "yut");
  struct stat info {};
  ASSERT_EQ(::stat((folder / "yut-desktop").c_str(), &info), 0);
  // The package asked for 04755; only the permission bits survive.
  EXPECT_EQ(info.st_mode & 07777, 0755u); // no set-id bit from a package
  ASSERT_EQ(::stat((folder / "resources").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0700, 0700u); // folders stay removable
}

TEST(Unpack, RefusesEntriesThatLeaveTheFolderAndSpecialFiles) {
  using T = Entry::Type;
  // Each bad entry follows a valid one, in a fresh folder whose staging sits two levels down. A
  // "../" escape would land in "in", where the checks below look for it; the absolute case is
  // checked at its own path.
  const struct {
    Entry entry;
    std::string error;
  } cases[] = {
      {{"/tmp/yut-escape", T::File, "x"}, "a path that leaves its folder: /tmp/yut-escape"},
      {{"../escape", T::File, "x"}, "a path that leaves its folder: ../escape"},
      {{"resources/../../escape", T::File, "x"}, "leaves its folder"},
      {{"out", T::Symlink, "../outside"}, "a link that leaves its folder: out -> ../outside"},
      {{"abs", T::Symlink, "/etc/passwd"}, "a link that leaves its folder"},
      {{"hard", T::Hardlink, "../outside"}, "a link that leaves its folder"},
      {{"tty", T::CharDevice, ""}, "a device or other special file: tty"},
      {{"pipe", T::Fifo, ""}, "special file: pipe"},
  };
  for (const auto &c : cases) {
    TempDir dir;
    const fs::path package = dir.path() / "p.tar.gz";
    const fs::path folder = dir.path() / "in" / "staging";
    fs::create_directories(folder);
    kit::write_package(package, {{"yut-desktop", T::File, "ok"}, c.entry});
    const auto done = unpack_package(package, folder);
    ASSERT_FALSE(done) << c.entry.path;
    EXPECT_THAT(done.error(), HasSubstr(c.error));
    // symlink_status is used so a dangling link left behind would still count as existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / "in" / "escape")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / "in" / "outside")));
    EXPECT_FALSE(fs::exists(fs::symlink_status("/tmp/yut-escape")));
  }
}

TEST(Unpack, RefusesWhatIsNotAnArchive) {
  TempDir dir;
  // The name ends in .tar.gz, but the content is plain text.
  kit::write_file(dir.path() / "p.tar.gz", "plain text, not an archive");
  const auto done = unpack_package(dir.path() / "p.tar.gz", dir.path());
  ASSERT_FALSE(done);
  EXPECT_THAT(done.error(), HasSubstr("the update package cannot be read"));
}

TEST(Leftovers, NamesOfAnInstallsFiles) {
  // Leftover names are hidden siblings of the app folder: a dot, the folder's name, ".update-",
  // the owning process id, then ".download" or ".staging".
  const auto paths = update_paths("/opt/yut/app", 42);
  EXPECT_EQ(paths.download, "/opt/yut/.app.update-42.download");
  EXPECT_EQ(paths.staging, "/opt/yut/.app.update-42.staging");
  EXPECT_EQ(leftover_owner(".app.update-42.staging", "app"), 42u);
  EXPECT_EQ(leftover_owner(".app.update-7.download", "app"), 7u);
  // leftover_owner returns the id only for this folder's name, a non-empty all-digit id and one of
  // the two suffixes. "apps" is another folder, and "7x" is not a number.
  for (const char *other : {".app.update-.staging", ".app.update-7.old", ".apps.update-7.staging",
                            "app", ".app.update-7x.download"}) {
    EXPECT_EQ(leftover_owner(other, "app"), std::nullopt) << other;
  }
}

} // namespace
} // namespace yut
