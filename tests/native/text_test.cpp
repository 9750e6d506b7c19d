/*
 * Tests the UTF-8 helpers of text.h on byte strings written as hex escapes. One table checks that
 * decode_utf8_lossy and take_utf8_lossy give the same text, and that is_utf8 agrees with whether
 * that text is unchanged. The other tests check appending after existing text, cutting by
 * characters, and trimming Unicode white space.
 */
#include "text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using yut::decode_utf8_lossy;

const std::string R = "\xEF\xBF\xBD"; // U+FFFD

struct DecodeCase {
  const char *name;
  std::string bytes;
  std::string text;
};

TEST(DecodeUtf8Lossy, ReplacesEachMaximalInvalidSubsequenceOnce) {
  // A byte that cannot continue what came before ends the stretch: E0 80 AF gives three R because
  // after E0 only A0 to BF may follow, while E4 B8 then z is a valid start cut short and gives one
  // R.
  const DecodeCase cases[] = {
      {"empty", "", ""},
      {"ascii", "hello\n", "hello\n"},
      {"valid multibyte", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80",
       "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"},
      {"lone continuation", "a\x80z", "a" + R + "z"},
      {"two lone continuations", "\x80\xBF", R + R},
      {"never-valid bytes", "\xC0\xC1\xF5\xFF", R + R + R + R},
      {"overlong two-byte lead", "\xC0\xAF", R + R},
      {"overlong three-byte", "\xE0\x80\xAF", R + R + R},
      {"surrogate", "\xED\xA0\x80", R + R + R},
      {"past U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
      {"truncated three-byte is one", "\xE4\xB8z", R + "z"},
      {"truncated four-byte is one", "\xF0\x9F\x98z", R + "z"},
      {"truncated at end", "ok\xF0\x9F\x98", "ok" + R},
      {"lead followed by lead", "\xC3\xC3\xA9", R + "\xC3\xA9"},
      {"subpart then valid", "\xE4\xB8\xE4\xB8\xAD", R + "\xE4\xB8\xAD"},
      // The Unicode Standard's own example (table 3-8): 61 F1 80 80 E1 80 C2 62 80 63 80 BF 64.
      {"standard example", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
       "a" + R + R + R + "b" + R + "c" + R + R + "d"},
      {"long ascii run then invalid", std::string(37, 'x') + "\xFF" + std::string(9, 'y'),
       std::string(37, 'x') + R + std::string(9, 'y')},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(decode_utf8_lossy(c.bytes), c.text) << c.name;
    // Valid bytes are handed back as they are; only invalid ones are decoded anew.
    EXPECT_EQ(yut::is_utf8(c.bytes), c.bytes == c.text) << c.name;
    // take_utf8_lossy gets its own temporary copy of the bytes and must match the decoded text.
    EXPECT_EQ(yut::take_utf8_lossy(std::string(c.bytes)), c.text) << c.name;
  }
}

TEST(DecodeUtf8Lossy, AppendKeepsWhatWasThere) {
  std::string out = "x";
  // The decoded text goes after the existing "x" rather than replacing it.
  yut::append_utf8_lossy(out, "\xFFy");
  EXPECT_EQ(out, "x" + R + "y");
}

TEST(Utf8Cuts, CountCharactersNotBytes) {
  // Four characters in ten bytes (1 + 2 + 3 + 4), so the counts below are characters and no cut
  // falls inside a sequence.
  const std::string text = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"; // a é 中 😀
  EXPECT_EQ(yut::utf8_length(text), 4u);
  EXPECT_EQ(yut::utf8_head(text, 0), "");
  EXPECT_EQ(yut::utf8_head(text, 2), "a\xC3\xA9");
  EXPECT_EQ(yut::utf8_head(text, 4), text);
  EXPECT_EQ(yut::utf8_head(text, 9), text);
  EXPECT_EQ(yut::utf8_tail(text, 0), "");
  EXPECT_EQ(yut::utf8_tail(text, 1), "\xF0\x9F\x98\x80");
  // Three characters from the end drop only the one-byte "a"; a count of 4 or more, such as 9,
  // gives the whole text.
  EXPECT_EQ(yut::utf8_tail(text, 3), "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
  EXPECT_EQ(yut::utf8_tail(text, 4), text);
  EXPECT_EQ(yut::utf8_tail(text, 9), text);
  EXPECT_EQ(yut::utf8_tail("", 3), "");
}

TEST(TrimWhiteSpace, StripsUnicodeWhiteSpaceAtBothEnds) {
  const std::string ideographic = "\xE3\x80\x80"; // U+3000
  const std::string nbsp = "\xC2\xA0";            // U+00A0
  // The Unicode White_Space property decides: U+0085, U+2003, U+2028 and U+205F are trimmed at the
  // ends but kept inside, U+200B is not trimmed, and invalid bytes such as a lone A0 or a trailing
  // C2 stay where they are.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {" \t\n\v\f\r", ""},
      {" zh ", "zh"},
      {ideographic + "zh" + nbsp, "zh"},
      {"\xE2\x80\x83zh\xE2\x80\xA8", "zh"}, // U+2003, U+2028
      {"\xC2\x85z h\xE2\x81\x9F", "z h"},   // U+0085 inside keeps its neighbours
      {"\xE4\xB8\xAD", "\xE4\xB8\xAD"},     // 中 is no white space
      {"\xE2\x80\x8Bzh", "\xE2\x80\x8Bzh"}, // U+200B (zero width) is not White_Space
      {"\xA0zh\xC2", "\xA0zh\xC2"},         // broken sequences stay
  };
  for (const auto &[in, out] : cases)
    EXPECT_EQ(yut::trim_white_space(in), out) << in;
}

} // namespace
