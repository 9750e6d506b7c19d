/*
 * Checks version parsing, text output and ordering by running tables of inputs through
 * parse_semver, to_string, the comparison operators and version_from_output. A nullptr expectation
 * marks input that must be refused. Build metadata is parsed into the build field but never shows
 * in the text form.
 */
#include "semver.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace yut {

// GoogleTest finds this PrintTo through argument-dependent lookup because it sits in namespace
// yut, so a failed EXPECT_EQ, EXPECT_LT or EXPECT_GT on a Version prints its text instead of raw
// bytes.
void PrintTo(const Version &version, std::ostream *out) { *out << to_string(version); }

namespace {

TEST(Semver, ParsesValidVersionsAndRefusesTheRest) {
  struct Case {
    const char *text;
    const char *expected; // text form, or nullptr when it is not a version
  };
  // Leading zeros are refused in core numbers and in numeric pre-release identifiers ("01"), but
  // "0A" is alphanumeric and allowed. The first large core number is the biggest accepted; one
  // more is refused as too big. A longer purely numeric pre-release identifier is still accepted
  // and printed as given.
  const Case cases[] = {
      {"1.4.0", "1.4.0"},
      {"0.0.0", "0.0.0"},
      {"1.4.0-beta.2", "1.4.0-beta.2"},
      {"1.0.0-x-y.0", "1.0.0-x-y.0"},
      {"1.0.0-0A.is.legal", "1.0.0-0A.is.legal"},
      {"1.4.0+abc.007", "1.4.0"},
      {"1.4.0-rc.1+build-5", "1.4.0-rc.1"},
      {"18446744073709551615.0.0", "18446744073709551615.0.0"},
      {"1.0.0-99999999999999999999999", "1.0.0-99999999999999999999999"},
      {"18446744073709551616.0.0", nullptr},
      {"01.0.0", nullptr},
      {"1.00.0", nullptr},
      {"1.0.0-01", nullptr},
      {"1.0", nullptr},
      {"1.0.0.0", nullptr},
      {"1.0.0-", nullptr},
      {"1.0.0+", nullptr},
      {"1.0.0-a..b", nullptr},
      {"1.0.0-a_b", nullptr},
      {"1.0.0+a+b", nullptr},
      {"v1.0.0", nullptr},
      {"-1.0.0", nullptr},
      {"1.0.0 ", nullptr},
      {"", nullptr},
  };
  for (const auto &c : cases) {
    const auto version = parse_semver(c.text);
    if (c.expected == nullptr) {
      EXPECT_FALSE(version) << c.text;
    } else {
      // ASSERT ends the test at the first wrongly refused case, so the dereference below never
      // touches an empty result.
      ASSERT_TRUE(version) << c.text;
      EXPECT_EQ(to_string(*version), c.expected) << c.text;
    }
  }
  // The build part, leading zeros included, is kept in the build field even though to_string
  // leaves it out.
  EXPECT_EQ(parse_semver("1.4.0+abc.007")->build, "abc.007");
}

TEST(Semver, OrdersByPrecedence) {
  // Each is lower than the next.
  const std::vector<std::string> ascending = {
      "0.9.9",      "1.0.0-alpha",  "1.0.0-alpha.1", "1.0.0-alpha.beta",
      "1.0.0-beta", "1.0.0-beta.2", "1.0.0-beta.11", "1.0.0-rc.1",
      "1.0.0",      "1.0.1",        "1.9.0",         "1.10.0",
      "2.0.0-0",    "2.0.0-1",      "2.0.0-10",      "2.0.0-10.a",
      "2.0.0-A",    "2.0.0-a",      "2.0.0",
  };
  // Only neighbours are compared, and both operators are checked. The list shows the rules:
  // numeric identifiers compare as numbers (beta.2 < beta.11), a numeric identifier ranks below an
  // alphanumeric one, "A" comes before "a", a longer identifier list ranks higher, and any
  // pre-release ranks below its plain release.
  for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
    const auto lower = parse_semver(ascending[i]);
    const auto higher = parse_semver(ascending[i + 1]);
    ASSERT_TRUE(lower && higher) << ascending[i];
    EXPECT_LT(*lower, *higher) << ascending[i] << " < " << ascending[i + 1];
    EXPECT_GT(*higher, *lower) << ascending[i + 1] << " > " << ascending[i];
  }
  // Versions that differ only in build metadata are equal, while a pre-release never equals its
  // release.
  EXPECT_EQ(*parse_semver("1.4.0+a"), *parse_semver("1.4.0+b"));
  EXPECT_NE(*parse_semver("1.4.0-beta"), *parse_semver("1.4.0"));
}

TEST(Semver, ReadsTheVersionFromTheFirstNonBlankLine) {
  struct Case {
    std::string output;
    const char *expected;
  };
  // The version is taken from the last blank-separated word of the first non-blank line. Leading
  // lower-case "v"s are stripped ("vv1.2.3" gives 1.2.3), and a trailing "\r" or trailing blanks
  // are ignored.
  const Case cases[] = {
      {"yut 1.4.0\n", "1.4.0"},
      {"yut version v1.4.0+abc\n", "1.4.0"},
      {"1.4.0 (build 7)\n", nullptr}, // the last word is "7)"
      {"\n  \t\r\nyut 2.0.0\r\nyut 3.0.0\n", "2.0.0"},
      {"yut 1.2.3\r", "1.2.3"},
      {"vv1.2.3", "1.2.3"},
      {"yut V1.2.3\n", nullptr}, // only lower-case "v" is removed
      {"yut 1.2.3-rc.1 \t\n", "1.2.3-rc.1"},
      {"yut\xC2\xA0"
       "1.2.3\n",
       "1.2.3"},                         // a no-break space separates words too
      {"garbage\nyut 1.2.3\n", nullptr}, // no other line is tried
      {"yut 1.2.3 extra\n", nullptr},    // no other word is tried
      {"", nullptr},
      {"\n\n \n", nullptr},
      {"yut \xEF\xBF\xBD\n", nullptr},
  };
  for (const auto &c : cases) {
    const auto version = version_from_output(c.output);
    if (c.expected == nullptr) {
      EXPECT_FALSE(version) << c.output;
    } else {
      ASSERT_TRUE(version) << c.output;
      EXPECT_EQ(to_string(*version), c.expected) << c.output;
      // Build metadata is dropped here too, so "v1.4.0+abc" gives an empty build field.
      EXPECT_EQ(version->build, "") << c.output;
    }
  }
}

} // namespace
} // namespace yut
