/*
 * Tests the check that keeps the home folder's companion program current with the copy shipped in
 * the app bundle. A stamp holding size-and-time fingerprints of both copies gives a fast path.
 * Otherwise both copies are probed with --version and decide_install picks an action. The shipped
 * copy is staged under a per-process name, verified, and swapped in by renames that can roll back.
 * Copies of version_print, each carrying its --version reply in a trailer, stand in for both
 * programs. FailingFiles breaks single steps of InstallFiles, and the Check fixture lays out the
 * bundle and home folders in a temporary directory.
 */
#include "installation.h"
#include "internal/installation_steps.h"
#include "platform/child_process.h"
#include "support/test_os.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace yut {

// Lets gtest print a Version in failure messages as its text form.
void PrintTo(const Version &version, std::ostream *out) { *out << to_string(version); }

namespace {

namespace fs = std::filesystem;

// The built version_print helper. Every fake program in these tests is a copy of it with its own
// trailer appended.
const fs::path kHelper = yut::test::helper_program("version_print");
// The program's file name on this system: "yut.exe" on Windows, "yut" elsewhere.
const std::string kYut(kProgramFileName);

// Reads the whole file in binary, so line ends compare byte for byte. A file that cannot be opened
// reads as empty.
std::string read_text(const fs::path &file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_text(const fs::path &file, std::string_view text) {
  // Truncates and writes in binary. A failed write is not reported here, so tests see it only
  // through later reads.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A copy of the test program that reports `output` to "--version" with exit code `code` (and
// `staged` instead when it runs under a staged name).
void make_program(const fs::path &file, std::string_view output, int code = 0,
                  std::string_view staged = "") {
  fs::create_directories(file.parent_path());
  // The copy starts from the helper's own bytes, and overwrite_existing lets one path be remade
  // for each case.
  fs::copy_file(kHelper, file, fs::copy_options::overwrite_existing);
  // Appends the trailer version_print looks for: its marker, then the exit code, the staged reply
  // and the --version output, each after a line feed.
  std::ofstream(file, std::ios::binary | std::ios::app) << "\n@@yut-version-trailer@@\n"
                                                        << code << "\n"
                                                        << staged << "\n"
                                                        << output;
  // Owner execute permission lets the copy run on POSIX.
  fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

std::string probed(const fs::path &file) {
  // probe_version runs the file with --version. Any failure shows as "nothing", so cases compare
  // as plain strings.
  const auto version = probe_version(file);
  return version ? to_string(*version) : "nothing";
}

void set_modified(const fs::path &file, std::int64_t seconds, long nanos) {
  // An ASSERT inside a void helper returns only from the helper, so the calling test carries on
  // after the failure is recorded.
  ASSERT_TRUE(yut::test::set_modified(file, seconds, nanos)) << file;
}

// ---- Stamp text ----

TEST(Stamp, EncodesCompactlyInFieldOrder) {
  // The largest 64-bit value as a modified time checks that the encoder writes it without loss.
  // The quotes in the version must come out escaped.
  const Stamp stamp{Fingerprint{10, 20}, Fingerprint{30, 18446744073709551615ULL}, "1.4.0-\"rc\""};
  const std::string text = encode_stamp(stamp);
  // Keys come in the order bundled, installed, version, with no spaces anywhere.
  EXPECT_EQ(text, R"({"bundled":{"size":10,"modified":20},"installed":{"size":30,)"
                  R"("modified":18446744073709551615},"version":"1.4.0-\"rc\""})");
  EXPECT_EQ(parse_stamp(text), stamp);
  // A missing bundled fingerprint is written as null, not left out.
  EXPECT_EQ(encode_stamp(Stamp{std::nullopt, Fingerprint{1, 2}, "x"}),
            R"({"bundled":null,"installed":{"size":1,"modified":2},"version":"x"})");
}

TEST(Stamp, ReadsTheAcceptedForms) {
  const Stamp both{Fingerprint{1, 2}, Fingerprint{3, 4}, "v"};
  const Stamp no_bundled{std::nullopt, Fingerprint{3, 4}, "v"};
  // Accepted forms include surrounding whitespace and any key order. Unknown keys may hold
  // anything, even nested objects with duplicate keys. Fingerprints may be [size, modified] pairs,
  // and the whole stamp may be a three-element array.
  const std::pair<const char *, Stamp> cases[] = {
      {R"({"bundled":{"size":1,"modified":2},"installed":{"size":3,"modified":4},"version":"v"})",
       both},
      {" \t\r\n{\"version\":\"v\",\"installed\":{\"modified\":4,\"size\":3},\"bundled\":{"
       "\"modified\":2,\"size\":1}} \r\n",
       both},
      {R"({"installed":{"size":3,"modified":4,"note":[1,{"a":1,"a":2}]},"version":"v","x":{"y":{"z":1,"z":2}},"bundled":null})",
       no_bundled},
      {R"({"installed":[3,4],"version":"v"})", no_bundled},
      {R"([[1,2],{"size":3,"modified":4},"v"])", both},
      {R"([null,[3,4],"v"])", no_bundled},
  };
  for (const auto &[text, expected] : cases) {
    const auto stamp = parse_stamp(text);
    // ASSERT stops the loop at the first text that fails to parse, and the failure message shows
    // the parser's error.
    ASSERT_TRUE(stamp) << text << ": " << stamp.error();
    EXPECT_EQ(*stamp, expected) << text;
  }
}

TEST(Stamp, RefusesNestingPastTheLimit) {
  // The extra key holds depth nested arrays inside the stamp object. Since 127 arrays pass and 128
  // fail, the object's own level counts toward the 128-level limit.
  const auto with_extra = [](std::size_t depth) {
    return std::string(R"({"installed":[3,4],"version":"v","x":)")
        .append(depth, '[')
        .append(depth, ']')
        .append("}");
  };
  EXPECT_TRUE(parse_stamp(with_extra(127)));
  // An unterminated run of 150,000 brackets gives the same depth error, not an end-of-input error,
  // so depth is checked as the text is read.
  for (const std::string &text : {with_extra(128), std::string(150'000, '[')}) {
    const auto stamp = parse_stamp(text);
    ASSERT_FALSE(stamp);
    EXPECT_EQ(stamp.error(), "nested deeper than 128 levels");
  }
}

TEST(Stamp, RefusesEverythingElse) {
  // Refused forms include trailing text or a second value and a UTF-8 byte order mark. Also
  // refused are duplicate keys at the top level or inside a fingerprint, missing fields, and a
  // non-string version. Numbers must not be negative, minus zero, fractional, exponent forms, over
  // 64 bits, strings or arrays. So are a non-object bundled, arrays of the wrong length, a bare
  // string and invalid UTF-8.
  const char *cases[] = {
      "",
      "garbage",
      R"({"installed":{"size":3,"modified":4},"version":"v"} x)",
      R"({"installed":{"size":3,"modified":4},"version":"v"}{})",
      "\xEF\xBB\xBF{\"installed\":[3,4],\"version\":\"v\"}",
      R"({"installed":{"size":3,"modified":4},"version":"v","version":"w"})",
      R"({"installed":{"size":3,"modified":4},"version":"v","x":1,"x":1})",
      R"({"installed":{"size":3,"modified":4,"size":3},"version":"v"})",
      R"({"bundled":{"size":1,"modified":2,"modified":2},"installed":[3,4],"version":"v"})",
      R"([{"size":1,"size":1,"modified":2},[3,4],"v"])",
      R"({"version":"v"})",
      R"({"installed":[3,4]})",
      R"({"installed":[3,4],"version":7})",
      R"({"installed":[3,4],"version":null})",
      R"({"installed":{"size":3},"version":"v"})",
      R"({"installed":[3],"version":"v"})",
      R"({"installed":[3,4,5],"version":"v"})",
      R"({"installed":[-3,4],"version":"v"})",
      R"({"installed":[-0,4],"version":"v"})",
      R"({"installed":[3.0,4],"version":"v"})",
      R"({"installed":[3e2,4],"version":"v"})",
      R"({"installed":[3,18446744073709551616],"version":"v"})",
      R"({"installed":["3",4],"version":"v"})",
      R"({"installed":[[3],4],"version":"v"})",
      R"({"bundled":7,"installed":[3,4],"version":"v"})",
      R"([[3,4],"v"])",
      R"([null,[3,4],"v",1])",
      R"("v")",
      "{\"installed\":[3,4],\"version\":\"\xFF\"}",
  };
  for (const char *text : cases) {
    EXPECT_FALSE(parse_stamp(text)) << text;
  }
}

// ---- Pure rules ----

TEST(Decide, KeepsOrInstallsByVersion) {
  const fs::path installed = "/data/app/yut";
  const auto v = [](const char *text) { return parse_semver(text); };
  struct Case {
    std::optional<Version> shipped, current;
    bool same;
    EnsureAction action;
    const char *version;
    bool asks_same;
  };
  // Columns are the shipped and installed versions, the same-content answer, the expected action
  // and version, and whether the callback was asked. It is asked only when both versions are
  // equal, and a release outranks its own prerelease.
  const Case cases[] = {
      {std::nullopt, v("1.0.0"), false, EnsureAction::Kept, "1.0.0", false},
      {v("1.4.0"), std::nullopt, false, EnsureAction::Installed, "1.4.0", false},
      {v("1.4.0"), v("1.4.0-beta.2"), false, EnsureAction::Installed, "1.4.0", false},
      {v("1.3.9"), v("1.4.0"), false, EnsureAction::Kept, "1.4.0", false},
      {v("1.4.0"), v("1.4.0"), true, EnsureAction::Kept, "1.4.0", true},
      {v("1.4.0"), v("1.4.0"), false, EnsureAction::Installed, "1.4.0", true},
  };
  for (const auto &c : cases) {
    bool asked = false;
    // The callback records that it was called and returns the case's same-content answer.
    const auto decision = decide_install(c.shipped, c.current, installed, [&] {
      asked = true;
      return c.same;
    });
    ASSERT_TRUE(decision) << c.version;
    EXPECT_EQ(decision->action, c.action) << c.version;
    EXPECT_EQ(to_string(decision->version), c.version);
    EXPECT_EQ(asked, c.asks_same) << c.version;
  }
  // With neither version there is no decision, and the error text names the installed path.
  const auto none = decide_install(std::nullopt, std::nullopt, installed, [] { return true; });
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error(), "no runnable yut: the app bundles none (expected in a development run; "
                          "prepare the bundled yut first) and /data/app/yut is missing or broken");
}

// ---- Files ----

TEST(Files, FingerprintsSizeAndNanoseconds) {
  TempDir dir;
  const fs::path file = dir.path() / "f";
  write_text(file, "12345");
  // A multiple of 100 ns, the finest a Windows file time holds.
  set_modified(file, 1'700'000'000, 123'456'700);
  // Modified is nanoseconds since the epoch: 1,700,000,000 s and 123,456,700 ns give
  // 1,700,000,000,123,456,700.
  EXPECT_EQ(fingerprint_file(file), (Fingerprint{5, 1'700'000'000'123'456'700ULL}));
  if (yut::test::can_make_symlinks()) {
    fs::create_symlink(file, dir.path() / "link");
    // A symlink is fingerprinted as its target.
    EXPECT_EQ(fingerprint_file(dir.path() / "link"), fingerprint_file(file));
  }
  // A directory, a missing file and, below, a time before the epoch all give no fingerprint.
  EXPECT_FALSE(fingerprint_file(dir.path()));
  EXPECT_FALSE(fingerprint_file(dir.path() / "missing"));
  set_modified(file, -5, 0);
  EXPECT_FALSE(fingerprint_file(file));
}

TEST(Files, ComparesContentThroughBuffers) {
  TempDir dir;
  const auto file = [&](const char *name, const std::string &text) {
    write_text(dir.path() / name, text);
    return dir.path() / name;
  };
  // Three full buffers plus 17 bytes, so the last, partial read is compared and the change in the
  // final byte is found.
  const std::string big(3 * kCompareBuffer + 17, 'x');
  std::string big_changed = big;
  big_changed.back() = 'y';
  EXPECT_TRUE(same_content(file("a", big), file("b", big)));
  EXPECT_FALSE(same_content(file("c", big), file("d", big_changed)));
  // Files of different sizes differ without a content read being needed to tell.
  EXPECT_FALSE(same_content(file("e", "abc"), file("f", "abcd")));
  EXPECT_TRUE(same_content(file("g", ""), file("h", "")));
  EXPECT_FALSE(same_content(file("i", "abc"), dir.path() / "missing"));
  // Neither has a size, so they are not told apart by size; neither opens, so they differ.
  EXPECT_FALSE(same_content(dir.path() / "missing", dir.path() / "missing2"));
}

TEST(Files, ProbesTheVersionOfAProgram) {
  TempDir dir;
  const fs::path program = dir.path() / kYut;
  struct Case {
    std::string output;
    int code;
    const char *expected;
  };
  // "yut 1.4.0" and "yut version v1.4.0+abc" both give 1.4.0, with the v and the build part
  // dropped. "1.4.0 (build 7)", a nonzero exit, non-UTF-8 bytes and an empty reply give nothing.
  const Case cases[] = {
      {"yut 1.4.0\n", 0, "1.4.0"},          {"yut version v1.4.0+abc\n", 0, "1.4.0"},
      {"1.4.0 (build 7)\n", 0, "nothing"},  {"yut 1.4.0\n", 1, "nothing"},
      {"\xFF\xFE garbage\n", 0, "nothing"}, {"", 0, "nothing"},
  };
  for (const auto &c : cases) {
    make_program(program, c.output, c.code);
    EXPECT_EQ(probed(program), c.expected) << c.output << " exit " << c.code;
  }
  // A directory, a missing path and a file that is not a program all probe as nothing.
  EXPECT_EQ(probed(dir.path()), "nothing");
  EXPECT_EQ(probed(dir.path() / "missing"), "nothing");
  write_text(dir.path() / "plain", "not a program");
  EXPECT_EQ(probed(dir.path() / "plain"), "nothing");
}

TEST(Files, FindsTheShippedCopyOnlyAsAFile) {
  TempDir dir;
  // The shipped copy is looked for as resources/<program name> under the given folder. A directory
  // of that name does not count.
  EXPECT_FALSE(find_bundled_program(dir.path()));
  fs::create_directories(dir.path() / "resources" / kYut);
  EXPECT_FALSE(find_bundled_program(dir.path()));
  fs::remove(dir.path() / "resources" / kYut);
  write_text(dir.path() / "resources" / kYut, "x");
  EXPECT_EQ(find_bundled_program(dir.path()), dir.path() / "resources" / kYut);
}

// ---- The check ----

// Fails the named operation (and counts every call) while doing the rest for real.
class FailingFiles : public InstallFiles {
public:
  // "make_dir", "copy", "aside" (the first rename), "place" (the second), "back" (the third),
  // "write", or "" for none.
  std::string fail_step;
  // Counts renames across calls, so the first three map to aside, place and back in turn. Tests
  // reset it before reusing the object.
  mutable int renames = 0;

  Result<void> make_dir(const fs::path &dir) const override {
    return fail_step == "make_dir" ? fail("create " + dir.string() + ": refused")
                                   : InstallFiles::make_dir(dir);
  }
  Result<void> copy(const fs::path &from, const fs::path &to) const override {
    if (fail_step == "copy") {
      // A partial copy is left behind, as an interrupted copy would.
      write_text(to, "partial");
      // The failure comes after a partial file exists, so the check itself has to remove the
      // staged copy.
      return fail("No space left on device (os error 28)");
    }
    return InstallFiles::copy(from, to);
  }
  std::expected<void, FileError> rename(const fs::path &from, const fs::path &to) const override {
    static const char *const order[] = {"aside", "place", "back"};
    // Renames after the third are called "later" and never fail.
    const std::string step = renames < 3 ? order[renames] : "later";
    ++renames;
    // "place+back" fails every rename after the first: the aside succeeds, but neither the place
    // nor the move back does.
    if (step == fail_step || (fail_step == "place+back" && step != "aside")) {
      return std::unexpected(FileError{"Access is denied (os error 5)", false});
    }
    return InstallFiles::rename(from, to);
  }
  Result<void> write(const fs::path &file, std::string_view bytes) const override {
    return fail_step == "write" ? fail("Read-only file system (os error 30)")
                                : InstallFiles::write(file, bytes);
  }
};

class Check : public ::testing::Test {
protected:
  fs::path home() const { return dir_.path() / "home"; }
  // The shipped copy sits under bundle/resources, the layout find_bundled_program expects.
  fs::path shipped() const { return dir_.path() / "bundle" / "resources" / kYut; }
  fs::path installed() const { return home() / "app" / kYut; }
  fs::path stamp() const { return home() / "app" / "yut.stamp"; }

  // system_install_files() is the real file layer, and tests pass FailingFiles to break one step.
  // with_shipped false stands for a development run with no bundled copy.
  Installation make_core(bool with_shipped = true,
                         const InstallFiles &files = system_install_files()) const {
    return Installation(home(), with_shipped ? std::optional(shipped()) : std::nullopt, files);
  }

  // The entries of the program folder other than the installed copy and the stamp.
  std::set<std::string> leftovers() const {
    std::set<std::string> names;
    // directory_iterator throws when the app folder is missing, so call this only after the check
    // has created the folder.
    for (const auto &entry : fs::directory_iterator(home() / "app")) {
      const auto name = entry.path().filename().string();
      if (name != kYut && name != "yut.stamp") {
        names.insert(name);
      }
    }
    return names;
  }

  TempDir dir_;
};

TEST_F(Check, FailsWithoutAnyCopyAndTriesAgainNextTime) {
  Installation installation = make_core(false);
  LogCapture log;
  const auto first = ensure_core(installation);
  ASSERT_FALSE(first);
  EXPECT_EQ(first.error(), "no runnable yut: the app bundles none (expected in a development run; "
                           "prepare the bundled yut first) and " +
                               installed().string() + " is missing or broken");
  const auto records = log.records("core.ensure");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["result"], "fail");
  // A failed check logs a null bundled path, the error and the home folder.
  EXPECT_EQ(
      records[0]["detail"],
      (nlohmann::json{{"bundled", nullptr}, {"error", first.error()}, {"home", home().string()}}));
  // A failed check writes no stamp and caches nothing, so once a working copy appears the same
  // Installation succeeds.
  EXPECT_FALSE(fs::exists(stamp()));

  make_program(installed(), "yut 1.0.0\n");
  const auto second = ensure_core(installation);
  ASSERT_TRUE(second) << second.error();
  EXPECT_EQ(second->version, "1.0.0");
}

TEST_F(Check, KeepsAWorkingCopyWithoutAShippedOneAndStampsIt) {
  make_program(installed(), "yut 1.2.0\n");
  Installation installation = make_core(false);
  LogCapture log;
  const auto outcome = ensure_core(installation);
  ASSERT_TRUE(outcome) << outcome.error();
  EXPECT_EQ(*outcome, (EnsureOutcome{installed(), "1.2.0", EnsureAction::Kept}));
  const auto records = log.records("core.ensure");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["result"], "ok");
  EXPECT_EQ(
      records[0]["detail"],
      (nlohmann::json{{"action", "kept"}, {"path", installed().string()}, {"version", "1.2.0"}}));
  const auto written = parse_stamp(read_text(stamp()));
  ASSERT_TRUE(written);
  // The stamp holds no bundled fingerprint and the installed copy's current one.
  EXPECT_EQ(*written, (Stamp{std::nullopt, *fingerprint_file(installed()), "1.2.0"}));
  EXPECT_TRUE(read_text(stamp()).starts_with(R"({"bundled":null,)"));

  // The cached outcome is returned without another record.
  LogCapture again;
  // A second call on the same Installation returns the cached outcome and logs nothing.
  EXPECT_EQ(ensure_core(installation), outcome);
  EXPECT_TRUE(again.records().empty());
}

TEST_F(Check, TakesTheFastPathFromAMatchingStamp) {
  make_program(shipped(), "yut 1.4.0\n");
  make_program(installed(), "yut 1.4.0\n");
  {
    Installation first = make_core();
    // A first check in its own scope writes a stamp for the matching pair.
    ASSERT_TRUE(ensure_core(first));
  }
  // A version text that is no version proves that nothing was probed.
  auto recorded = *parse_stamp(read_text(stamp()));
  // The stamp's version is replaced with text no probe could give, so seeing it again proves the
  // answer came from the stamp.
  recorded.version = "not a version";
  write_text(stamp(), encode_stamp(recorded));
  const auto stamp_before = fingerprint_file(stamp());

  Installation next = make_core();
  const auto outcome = ensure_core(next);
  ASSERT_TRUE(outcome);
  EXPECT_EQ(*outcome, (EnsureOutcome{installed(), "not a version", EnsureAction::Kept}));
  // The fast path leaves the stamp file untouched.
  EXPECT_EQ(fingerprint_file(stamp()), stamp_before);

  // Same size and same last-write time: the fingerprint does not look at the content.
  const auto print = *fingerprint_file(installed());
  std::string bytes = read_text(installed());
  // Flips the last byte but keeps the size, then restores the old time split back into whole
  // seconds and nanoseconds, for example 1,700,000,000,123,456,700 into 1,700,000,000 s and
  // 123,456,700 ns.
  bytes.back() = bytes.back() == 'x' ? 'y' : 'x';
  write_text(installed(), bytes);
  set_modified(installed(), static_cast<std::int64_t>(print.modified / 1'000'000'000),
               static_cast<long>(print.modified % 1'000'000'000));
  Installation same_print = make_core();
  // The changed content goes unnoticed because the fingerprint still matches the stamp.
  EXPECT_EQ(ensure_core(same_print)->version, "not a version");

  // A changed shipped copy sends the check back to the probes.
  make_program(shipped(), "yut 1.5.0\n");
  Installation changed = make_core();
  const auto updated = ensure_core(changed);
  ASSERT_TRUE(updated);
  // The new shipped fingerprint no longer matches the stamp, so both copies are probed and 1.5.0
  // is installed over 1.4.0.
  EXPECT_EQ(*updated, (EnsureOutcome{installed(), "1.5.0", EnsureAction::Installed}));
}

TEST_F(Check, KeepsTheInstalledCopyWhenTheShippedOneDoesNotRun) {
  // The shipped copy exits with 1, so its probe gives nothing even though its reply names 9.0.0,
  // and the installed 1.2.0 is kept.
  make_program(shipped(), "yut 9.0.0\n", 1);
  make_program(installed(), "yut 1.2.0\n");
  Installation installation = make_core();
  const auto outcome = ensure_core(installation);
  ASSERT_TRUE(outcome);
  EXPECT_EQ(*outcome, (EnsureOutcome{installed(), "1.2.0", EnsureAction::Kept}));
  // The stamp still records the shipped copy's fingerprint, so a later check with the same files
  // can match it.
  EXPECT_EQ(parse_stamp(read_text(stamp()))->bundled, fingerprint_file(shipped()));
}

TEST_F(Check, InstallsOrKeepsByVersionAndContent) {
  struct Case {
    const char *name;
    std::string shipped, installed; // "--version" outputs; "" for no installed copy
    // Appending "\n" changes the shipped bytes while its probe still reads 1.4.0. This is what
    // separates the "identical" case from the "same version, other bytes" case.
    const char *extra;              // makes the shipped bytes differ when set
    EnsureAction action;
    const char *version;
  };
  const Case cases[] = {
      {"fresh", "yut 1.4.0\n", "", "", EnsureAction::Installed, "1.4.0"},
      {"release over beta", "yut 1.4.0\n", "yut 1.4.0-beta.2\n", "", EnsureAction::Installed,
       "1.4.0"},
      {"broken installed", "yut 1.4.0\n", "oops\n", "", EnsureAction::Installed, "1.4.0"},
      {"newer installed", "yut 1.3.0\n", "yut 1.4.0\n", "", EnsureAction::Kept, "1.4.0"},
      {"identical", "yut 1.4.0\n", "yut 1.4.0\n", "", EnsureAction::Kept, "1.4.0"},
      {"same version, other bytes", "yut 1.4.0\n", "yut 1.4.0\n", "\n", EnsureAction::Installed,
       "1.4.0"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty home. make_program overwrites the shipped copy.
    fs::remove_all(home());
    make_program(shipped(), c.shipped + c.extra);
    if (!c.installed.empty()) {
      make_program(installed(), c.installed);
    }
    // A stale stamp is ignored and replaced.
    fs::create_directories(home() / "app");
    // A stamp whose fingerprint matches no file forces the full check, and the check must
    // overwrite it.
    write_text(stamp(), encode_stamp(Stamp{std::nullopt, Fingerprint{1, 1}, "0.0.1"}));
    // This is empty when no installed copy exists yet. It is compared only when the copy is kept.
    const std::string before = read_text(installed());

    Installation installation = make_core();
    LogCapture log;
    const auto outcome = ensure_core(installation);
    ASSERT_TRUE(outcome) << outcome.error();
    EXPECT_EQ(*outcome, (EnsureOutcome{installed(), c.version, c.action}));
    EXPECT_EQ(log.records("core.ensure").at(0)["detail"]["action"],
              c.action == EnsureAction::Installed ? "installed" : "kept");
    // After an install the installed bytes equal the shipped bytes. After a keep they are
    // unchanged.
    EXPECT_EQ(read_text(installed()),
              c.action == EnsureAction::Installed ? read_text(shipped()) : before);
    EXPECT_EQ(probed(installed()), c.version);
    // The stamp is rewritten with both current fingerprints and the version found.
    EXPECT_EQ(parse_stamp(read_text(stamp())),
              (Stamp{fingerprint_file(shipped()), *fingerprint_file(installed()), c.version}));
    // No staged or aside copy is left in the program folder.
    EXPECT_TRUE(leftovers().empty());
  }
}

TEST_F(Check, RefusesAStagedCopyThatReportsAnotherVersion) {
  // The shipped copy replies "yut 1.4.0" normally but "yut 9.9.9" under a .staged. name, so only a
  // probe of the staged copy can catch the mismatch.
  make_program(shipped(), "yut 1.4.0\n", 0, "yut 9.9.9");
  make_program(installed(), "yut 1.0.0\n");
  const std::string before = read_text(installed());
  Installation installation = make_core();
  const auto outcome = ensure_core(installation);
  ASSERT_FALSE(outcome);
  EXPECT_EQ(outcome.error(), "staged copy does not run as 1.4.0 (got 9.9.9)");
  // The refused install leaves the installed copy untouched, removes the staged copy and writes no
  // stamp.
  EXPECT_EQ(read_text(installed()), before);
  EXPECT_TRUE(leftovers().empty());
  EXPECT_FALSE(fs::exists(stamp()));

  // A staged reply of "garbage" parses as no version, which the error shows as "nothing".
  make_program(shipped(), "yut 1.4.0\n", 0, "garbage");
  Installation again = make_core();
  EXPECT_EQ(ensure_core(again).error(), "staged copy does not run as 1.4.0 (got nothing)");
}

TEST_F(Check, LeavesARunnableCopyWhenAnInstallStepFails) {
  struct Case {
    const char *step;
    std::string error; // the start of the check's error text
    const char *runs;  // what the installed copy reports afterwards
  };
  const fs::path app = home() / "app";
  // For each step, the failure either comes before anything is moved or, for "place", is undone by
  // the move back. Either way the old 1.0.0 still runs.
  const Case cases[] = {
      {"make_dir", "create " + app.string() + ": refused", "1.0.0"},
      {"copy",
       "copy to " + (app / staged_name()).string() + ": No space left on device (os error 28)",
       "1.0.0"},
      {"aside", "replace " + installed().string() + ": Access is denied (os error 5)", "1.0.0"},
      {"place", "replace " + installed().string() + ": Access is denied (os error 5)", "1.0.0"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.step);
    fs::remove_all(home());
    make_program(shipped(), "yut 2.0.0\n");
    make_program(installed(), "yut 1.0.0\n");
    FailingFiles files;
    files.fail_step = c.step;
    Installation installation = make_core(true, files);
    LogCapture log;
    const auto outcome = ensure_core(installation);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error(), c.error);
    EXPECT_EQ(probed(installed()), c.runs);
    EXPECT_TRUE(leftovers().empty());
    EXPECT_FALSE(fs::exists(stamp()));
    ASSERT_EQ(log.records("core.ensure").size(), 1u);
    // The failure record still names the shipped path.
    EXPECT_EQ(log.records("core.ensure")[0]["detail"]["bundled"], shipped().string());

    // Nothing failed is cached: with the fault gone the next call installs.
    files.fail_step.clear();
    // Resetting the counter restarts the aside, place, back order for the retry.
    files.renames = 0;
    const auto retried = ensure_core(installation);
    ASSERT_TRUE(retried) << retried.error();
    EXPECT_EQ(retried->action, EnsureAction::Installed);
    EXPECT_EQ(probed(installed()), "2.0.0");
  }
}

TEST_F(Check, SucceedsWhenTheStampCannotBeWritten) {
  make_program(installed(), "yut 1.0.0\n");
  fs::create_directories(home() / "app");
  // A truncated stamp that the failing write must leave as it is.
  write_text(stamp(), "{\"old\":");
  FailingFiles files;
  files.fail_step = "write";
  Installation installation = make_core(false, files);
  LogCapture log;
  ASSERT_TRUE(ensure_core(installation));
  const auto records = log.records("core.stamp");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["result"], "fail");
  // The stamp failure is logged under core.stamp with the path and OS text, while the check itself
  // still succeeds.
  EXPECT_EQ(records[0]["detail"],
            (nlohmann::json{
                {"error", "write " + stamp().string() + ": Read-only file system (os error 30)"}}));
  EXPECT_EQ(read_text(stamp()), "{\"old\":");
}

TEST_F(Check, InvalidationForgetsTheOutcomeAndTheStamp) {
  make_program(shipped(), "yut 1.4.0\n");
  Installation installation = make_core();
  ASSERT_TRUE(ensure_core(installation));
  ASSERT_TRUE(fs::exists(stamp()));

  LogCapture log;
  // Invalidation deletes the stamp and drops the cached outcome, logging the given reason.
  invalidate_core(installation, "No such file or directory (os error 2)");
  EXPECT_FALSE(fs::exists(stamp()));
  const auto records = log.records("core.invalidate");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["result"], "ok");
  EXPECT_EQ(records[0]["detail"],
            (nlohmann::json{{"reason", "No such file or directory (os error 2)"}}));

  // The installed copy no longer runs: the next check probes and reinstalls it.
  write_text(installed(), "broken");
  // With no stamp and no cached outcome, the broken copy is probed and replaced.
  const auto outcome = ensure_core(installation);
  ASSERT_TRUE(outcome) << outcome.error();
  EXPECT_EQ(outcome->action, EnsureAction::Installed);
  EXPECT_EQ(probed(installed()), "1.4.0");
  // Only the reinstall is counted, because this capture started after the first check.
  EXPECT_EQ(log.records("core.ensure").size(), 1u);

  // A missing stamp is no failure either.
  invalidate_core(installation, "again");
  invalidate_core(installation, "again");
  // Each call logs, even when there is no stamp left to delete, which gives three records.
  EXPECT_EQ(log.records("core.invalidate").size(), 3u);
}

TEST_F(Check, TidiesOldCopiesAndInstallsOverARunningOne) {
  make_program(shipped(), "yut 2.0.0\n");
  make_program(installed(), "yut 1.0.0\n");
  // A leftover copy under the .old- form, which the tidy step is expected to remove.
  write_text(home() / "app" / (kYut + ".old-1"), "left by an earlier process");
  write_text(home() / "app" / (".staged.1." + kYut), "another process's staging");

  // The old copy keeps running through the install (on Windows it can be moved but not deleted).
  auto running = spawn_child(SpawnRequest{installed(), {"--hold"}, inherited_environment()});
  ASSERT_TRUE(running) << running.error();
  const auto staged_of = [](std::int64_t pid) {
    return ".staged." + std::to_string(pid) + "." + kYut;
  };
  // A staged name carrying a live process's id must survive the tidy step.
  const std::string live = staged_of(running->child.id());
  write_text(home() / "app" / live, "a running process's staging");

  // A process killed while its staged copy was being checked left that copy behind.
  auto ended = spawn_child(SpawnRequest{installed(), {"--version"}, inherited_environment()});
  ASSERT_TRUE(ended) << ended.error();
  // The process has exited and been reaped, so its staged file counts as abandoned and is removed.
  wait_for_exit(ended->child, std::chrono::steady_clock::now() + std::chrono::seconds(10));
  reap_child(ended->child);
  write_text(home() / "app" / staged_of(ended->child.id()), "a dead one's");
  // "x" is not a process id, so the name is no staged copy's name and is left alone.
  write_text(home() / "app" / (".staged.x." + kYut), "not a staged copy's name");

  Installation installation = make_core();
  const auto outcome = ensure_core(installation);
  // The holder is killed right after the check, before any assertion can leave the test early.
  kill_tree(running->child);
  ASSERT_TRUE(outcome) << outcome.error();
  EXPECT_EQ(outcome->action, EnsureAction::Installed);
  EXPECT_EQ(probed(installed()), "2.0.0");
  // Pid 1 is the init process on POSIX; a staged copy stays while its process runs.
  std::set<std::string> left{live, ".staged.x." + kYut};
  // The pid-1 staged copy stays only where a process 1 is running.
  if (process_running(1))
    left.insert(".staged.1." + kYut);
  // Windows cannot delete a program that runs: its aside copy waits for the next tidy step.
  if (!yut::test::running_programs_can_be_deleted())
    left.insert(aside_name());
  EXPECT_EQ(leftovers(), left);
}

TEST(StagedCopy, ReadsTheProcessIdOnlyFromItsOwnNameForm) {
  const auto staged = [](const std::string &pid) { return ".staged." + pid + "." + kYut; };
  // Only the exact form .staged.<pid>.<program> counts, with a decimal pid from 1 to
  // 18446744073709551615 written without leading zeros. Zero, leading zeros, signs, spaces, an
  // empty id, letters, overflow, suffixes, other program names and other prefixes all give no pid.
  const std::pair<std::string, std::optional<std::uint64_t>> cases[] = {
      {staged("4242"), 4242},
      {staged("18446744073709551615"), 18446744073709551615ULL},
      {staged("18446744073709551616"), std::nullopt},
      {staged("0"), std::nullopt},
      {staged("042"), std::nullopt},
      {staged("-1"), std::nullopt},
      {staged("+1"), std::nullopt},
      {staged(" 1"), std::nullopt},
      {staged(""), std::nullopt},
      {staged("12a"), std::nullopt},
      {staged("12") + ".tmp", std::nullopt},
      {".staged.12.other", std::nullopt},
      {"staged.12." + kYut, std::nullopt},
      {kYut + ".old-12", std::nullopt},
  };
  for (const auto &[name, pid] : cases) {
    EXPECT_EQ(staged_copy_pid(name), pid) << name;
  }
  // staged_name() embeds this process's id, and reading the name back returns that id.
  EXPECT_EQ(staged_copy_pid(staged_name()), current_process_id());
}

TEST_F(Check, ReplacesIntoAnEmptyFolderAndRollsBackAFailedPlace) {
  fs::create_directories(home() / "app");
  const fs::path staged = home() / "app" / staged_name();
  write_text(staged, "new");
  // With no installed copy yet, the staged file is simply moved into place.
  ASSERT_TRUE(replace_installed(staged, installed()));
  EXPECT_EQ(read_text(installed()), "new");
  EXPECT_FALSE(fs::exists(staged));
  EXPECT_TRUE(leftovers().empty());

  write_text(staged, "newer");
  FailingFiles files;
  files.fail_step = "place";
  const auto failed = replace_installed(staged, installed(), files);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().text, "Access is denied (os error 5)");
  EXPECT_EQ(read_text(installed()), "new");
  // A failed place triggers a third rename that moves the aside copy back, so "new" still runs.
  EXPECT_EQ(files.renames, 3); // aside, place, back

  // Both the place and the way back fail: the former copy waits under its aside name.
  files.fail_step = "place+back";
  files.renames = 0;
  ASSERT_FALSE(replace_installed(staged, installed(), files));
  EXPECT_EQ(read_text(home() / "app" / aside_name()), "new");
}

TEST_F(Check, OneCheckServesConcurrentCallers) {
  make_program(shipped(), "yut 1.4.0\n");
  Installation installation = make_core();
  LogCapture log;
  std::vector<std::thread> callers;
  std::atomic<int> succeeded = 0;
  for (int i = 0; i < 4; ++i) {
    // Four threads call ensure_core on the same Installation at once.
    callers.emplace_back([&] {
      if (ensure_core(installation)) {
        ++succeeded;
      }
    });
  }
  for (auto &caller : callers) {
    caller.join();
  }
  EXPECT_EQ(succeeded, 4);
  // A single core.ensure record shows that one check ran and the other callers got its outcome.
  EXPECT_EQ(log.records("core.ensure").size(), 1u);
}

TEST_F(Check, TreatsAMalformedStampAsNone) {
  make_program(installed(), "yut 1.0.0\n");
  fs::create_directories(home() / "app");
  // Empty, non-UTF-8 and truncated stamps are ignored. The last one parses, but its fingerprint
  // matches nothing, so the probed 1.0.0 wins over its 9.9.9.
  for (const char *text : {"", "\xFF\xFE", "[1,2", "{\"installed\":[1,2],\"version\":\"9.9.9\"}"}) {
    write_text(stamp(), text);
    Installation installation = make_core(false);
    const auto outcome = ensure_core(installation);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->version, "1.0.0");
  }
  fs::remove(stamp());
  // A directory where the stamp file belongs cannot be read as a file, and the check still
  // succeeds.
  fs::create_directory(stamp()); // unreadable as a file
  Installation installation = make_core(false);
  EXPECT_EQ(ensure_core(installation)->version, "1.0.0");
}

} // namespace
} // namespace yut
