/*
 * Parses, orders and prints semantic versions, and picks one out of a program's version output.
 * parse_semver works from the right: build metadata after the first '+', then the pre-release
 * after the first '-', then exactly three dot-separated numbers. Version's ordering compares the
 * numbers, then release against pre-release, then identifiers through compare_identifier.
 * version_from_output splits lines on Unicode white space by decoding UTF-8 with sequence_length
 * and decode_at, and hands the last word of one line to parse_semver.
 */
#include "semver.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace yut {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_identifier_char(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

bool all_digits(std::string_view text) { return std::ranges::all_of(text, is_digit); }

// A number without leading zeros that fits in 64 bits.
std::optional<std::uint64_t> parse_number(std::string_view text) {
  // Empty text, any non-digit, or a leading zero in a longer number is refused; "0" alone passes.
  if (text.empty() || !all_digits(text) || (text.size() > 1 && text[0] == '0')) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (char c : text) {
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Refuses the digit that would carry past UINT64_MAX: with value 1844674407370955161, digit 5
    // gives exactly UINT64_MAX, while digit 6 fails because (UINT64_MAX - 6) / 10 is
    // 1844674407370955160.
    if (value > (UINT64_MAX - digit) / 10) {
      return std::nullopt;
    }
    value = value * 10 + digit;
  }
  return value;
}

// Dot-separated identifiers, none empty, each of [0-9A-Za-z-].
std::optional<std::vector<std::string>> split_identifiers(std::string_view text) {
  std::vector<std::string> parts;
  while (true) {
    const auto dot = text.find('.');
    const auto part = text.substr(0, dot);
    // An empty part catches empty text, a leading or trailing dot and two dots in a row, so "a..b"
    // and "a." are refused.
    if (part.empty() || !std::ranges::all_of(part, is_identifier_char)) {
      return std::nullopt;
    }
    parts.emplace_back(part);
    if (dot == std::string_view::npos) {
      return parts;
    }
    text.remove_prefix(dot + 1);
  }
}

// Numeric identifiers have no leading zeros, so the shorter one is the smaller.
std::strong_ordering compare_numeric(std::string_view a, std::string_view b) {
  // Digits sort in ASCII order, so equal lengths compare character by character; "9" is below "10"
  // by length alone.
  if (a.size() != b.size()) {
    return a.size() <=> b.size();
  }
  return a.compare(b) <=> 0;
}

std::strong_ordering compare_identifier(const std::string &a, const std::string &b) {
  const bool a_numeric = all_digits(a);
  const bool b_numeric = all_digits(b);
  if (a_numeric && b_numeric) {
    return compare_numeric(a, b);
  }
  if (a_numeric != b_numeric) {
    return a_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
  }
  return a.compare(b) <=> 0;
}

// UTF-8 lead byte to sequence length; the runner has already replaced invalid bytes, so a stray
// continuation byte is taken alone and is never white space.
std::size_t sequence_length(unsigned char lead) {
  if (lead < 0x80) {
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) {
    return 2;
  }
  if ((lead & 0xF0) == 0xE0) {
    return 3;
  }
  if ((lead & 0xF8) == 0xF0) {
    return 4;
  }
  return 1;
}

char32_t decode_at(std::string_view text, std::size_t at, std::size_t length) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (length == 1) {
    return lead;
  }
  // The lead keeps 7 - length payload bits: "\xC2\xA0" gives (0xC2 & 0x1F) << 6 | (0xA0 & 0x3F) =
  // 0xA0.
  char32_t value = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
  }
  return value;
}

// The Unicode White_Space property.
bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// The white-space-separated words of one line.
std::vector<std::string_view> split_words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t start = std::string_view::npos;
  std::size_t at = 0;
  while (at < line.size()) {
    std::size_t length = sequence_length(static_cast<unsigned char>(line[at]));
    // A sequence cut off by the end of the line is taken as one byte.
    if (at + length > line.size()) {
      length = 1;
    }
    const bool space = is_white_space(decode_at(line, at, length));
    // A word starts at the first non-space character and ends at the next white space, so runs of
    // white space give no empty words.
    if (space && start != std::string_view::npos) {
      words.push_back(line.substr(start, at - start));
      start = std::string_view::npos;
    } else if (!space && start == std::string_view::npos) {
      start = at;
    }
    at += length;
  }
  if (start != std::string_view::npos) {
    words.push_back(line.substr(start));
  }
  return words;
}

} // namespace

std::strong_ordering Version::operator<=>(const Version &other) const {
  if (auto c = std::tie(major, minor, patch) <=> std::tie(other.major, other.minor, other.patch);
      c != 0) {
    return c;
  }
  // Comparing the two emptiness flags puts an empty list (true) above a non-empty one; both empty
  // means equal.
  if (pre.empty() || other.pre.empty()) {
    // A release ranks above its pre-releases.
    return pre.empty() <=> other.pre.empty();
  }
  const std::size_t common = std::min(pre.size(), other.pre.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (auto c = compare_identifier(pre[i], other.pre[i]); c != 0) {
      return c;
    }
  }
  // All common identifiers are equal, so the shorter list, a prefix of the other, ranks lower.
  return pre.size() <=> other.pre.size();
}

std::optional<Version> parse_semver(std::string_view text) {
  Version version;
  // The build is cut off at the first '+' before the pre-release is looked for, so a '+' never
  // reaches the pre-release; the build is checked as identifiers but stored as written.
  if (const auto plus = text.find('+'); plus != std::string_view::npos) {
    if (!split_identifiers(text.substr(plus + 1))) {
      return std::nullopt;
    }
    version.build = std::string(text.substr(plus + 1));
    text = text.substr(0, plus);
  }
  if (const auto dash = text.find('-'); dash != std::string_view::npos) {
    auto pre = split_identifiers(text.substr(dash + 1));
    if (!pre) {
      return std::nullopt;
    }
    for (const auto &identifier : *pre) {
      // Numeric pre-release identifiers may not have leading zeros: "01" is refused, while "0a"
      // and "0" pass.
      if (identifier.size() > 1 && identifier[0] == '0' && all_digits(identifier)) {
        return std::nullopt;
      }
    }
    version.pre = std::move(*pre);
    text = text.substr(0, dash);
  }
  std::uint64_t *const numbers[] = {&version.major, &version.minor, &version.patch};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto dot = text.find('.');
    if ((i < 2) == (dot == std::string_view::npos)) {
      return std::nullopt;
    }
    const auto number = parse_number(text.substr(0, dot));
    if (!number) {
      return std::nullopt;
    }
    *numbers[i] = *number;
    text = i < 2 ? text.substr(dot + 1) : std::string_view{};
  }
  return version;
}

std::string to_string(const Version &version) {
  std::string text = std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
                     std::to_string(version.patch);
  for (std::size_t i = 0; i < version.pre.size(); ++i) {
    text += (i == 0 ? "-" : ".") + version.pre[i];
  }
  return text;
}

std::optional<Version> version_from_output(std::string_view output) {
  while (true) {
    const auto lf = output.find('\n');
    auto line = output.substr(0, lf);
    if (lf != std::string_view::npos && line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    // The first line with any word decides the result, even when that word does not parse.
    if (const auto words = split_words(line); !words.empty()) {
      auto word = words.back();
      // Every leading 'v' goes, so "vv1.2.3" reads as 1.2.3.
      while (word.starts_with('v')) {
        word.remove_prefix(1);
      }
      auto version = parse_semver(word);
      if (version) {
        version->build.clear();
      }
      return version;
    }
    if (lf == std::string_view::npos) {
      return std::nullopt;
    }
    output.remove_prefix(lf + 1);
  }
}

} // namespace yut
