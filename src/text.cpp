#include "text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>

namespace yut {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

// The accepted range of the second byte of a sequence led by `lead`; the later bytes of every
// sequence are 80..BF. These ranges exclude overlong forms, surrogates and values past U+10FFFF,
// so the first byte outside its range ends a maximal subpart.
struct LeadRule {
  int length; // 0: the byte cannot begin a sequence
  unsigned char low;
  unsigned char high;
};

constexpr LeadRule lead_rule(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF)
    return {2, 0x80, 0xBF};
  if (lead == 0xE0)
    return {3, 0xA0, 0xBF};
  if (lead == 0xED)
    return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF)
    return {3, 0x80, 0xBF};
  if (lead == 0xF0)
    return {4, 0x90, 0xBF};
  if (lead == 0xF4)
    return {4, 0x80, 0x8F};
  if (lead >= 0xF1 && lead <= 0xF3)
    return {4, 0x80, 0xBF};
  return {0, 0, 0};
}

// The length of the run of ASCII bytes at the start of `bytes`, eight at a time where it can.
std::size_t ascii_prefix(const unsigned char *bytes, std::size_t size) {
  std::size_t at = 0;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  while (at + 8 <= size) {
    std::uint64_t word;
    std::memcpy(&word, bytes + at, 8);
    if (word & kHighBits)
      break;
    at += 8;
  }
  while (at < size && bytes[at] < 0x80)
    ++at;
  return at;
}

// The sequence that begins at `at` (not ASCII): its bytes seen (the whole sequence, or its
// maximal subpart when it is ill-formed) and whether it is complete.
struct Sequence {
  std::size_t taken;
  bool complete;
};

Sequence sequence_at(const unsigned char *bytes, std::size_t size, std::size_t at) {
  const LeadRule rule = lead_rule(bytes[at]);
  if (rule.length == 0 || at + 1 >= size || bytes[at + 1] < rule.low || bytes[at + 1] > rule.high)
    return {1, false};
  std::size_t taken = 2;
  while (taken < static_cast<std::size_t>(rule.length) && at + taken < size &&
         bytes[at + taken] >= 0x80 && bytes[at + taken] <= 0xBF)
    ++taken;
  return {taken, taken == static_cast<std::size_t>(rule.length)};
}

} // namespace

void append_utf8_lossy(std::string &out, std::string_view input) {
  const auto *bytes = reinterpret_cast<const unsigned char *>(input.data());
  const std::size_t size = input.size();
  std::size_t at = 0;
  std::size_t valid_from = 0; // start of the valid run not yet copied
  while (at < size) {
    at += ascii_prefix(bytes + at, size - at);
    if (at == size)
      break;
    const Sequence sequence = sequence_at(bytes, size, at);
    if (!sequence.complete) {
      out.append(input.substr(valid_from, at - valid_from));
      out.append(kReplacement);
      valid_from = at + sequence.taken;
    }
    at += sequence.taken;
  }
  out.append(input.substr(valid_from));
}

bool is_utf8(std::string_view input) {
  const auto *bytes = reinterpret_cast<const unsigned char *>(input.data());
  const std::size_t size = input.size();
  for (std::size_t at = ascii_prefix(bytes, size); at < size;
       at += ascii_prefix(bytes + at, size - at)) {
    const Sequence sequence = sequence_at(bytes, size, at);
    if (!sequence.complete)
      return false;
    at += sequence.taken;
  }
  return true;
}

std::string take_utf8_lossy(std::string &&bytes) {
  return is_utf8(bytes) ? std::move(bytes) : decode_utf8_lossy(std::string_view(bytes));
}

std::string decode_utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  append_utf8_lossy(out, bytes);
  return out;
}

void append_json_escaped(std::string &out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::size_t from = 0; // start of the run not yet copied
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x20 && byte != '"' && byte != '\\')
      continue;
    out.append(text.substr(from, at - from));
    from = at + 1;
    switch (byte) {
    case '"':
      out += "\\\"";
      break;
    case '\\':
      out += "\\\\";
      break;
    case '\b':
      out += "\\b";
      break;
    case '\t':
      out += "\\t";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\f':
      out += "\\f";
      break;
    case '\r':
      out += "\\r";
      break;
    default:
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  out.append(text.substr(from));
}

namespace {

bool is_continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

} // namespace

std::size_t utf8_length(std::string_view text) {
  std::size_t count = 0;
  for (char byte : text)
    count += is_continuation(byte) ? 0 : 1;
  return count;
}

std::string_view utf8_head(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t seen = 0; at < text.size(); ++at) {
    if (!is_continuation(text[at]) && seen++ == count)
      break;
  }
  return text.substr(0, at);
}

std::string_view utf8_tail(std::string_view text, std::size_t count) {
  if (count == 0)
    return text.substr(text.size());
  std::size_t at = text.size();
  std::size_t seen = 0;
  while (at > 0) {
    --at;
    if (!is_continuation(text[at]) && ++seen == count)
      break;
  }
  return text.substr(at);
}

namespace {

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// Whether `sequence` is exactly one valid UTF-8 sequence encoding white space.
bool is_white_space_sequence(std::string_view sequence) {
  if (sequence.empty()) {
    return false;
  }
  const auto lead = static_cast<unsigned char>(sequence[0]);
  if (lead < 0x80) {
    return sequence.size() == 1 && is_white_space(lead);
  }
  const LeadRule rule = lead_rule(lead);
  if (rule.length == 0 || sequence.size() != static_cast<std::size_t>(rule.length)) {
    return false;
  }
  const auto second = static_cast<unsigned char>(sequence[1]);
  if (second < rule.low || second > rule.high) {
    return false;
  }
  char32_t value = lead & (0xFFu >> (rule.length + 1));
  for (std::size_t i = 1; i < sequence.size(); ++i) {
    if (!is_continuation(sequence[i])) {
      return false;
    }
    value = (value << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3Fu);
  }
  return is_white_space(value);
}

} // namespace

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(), [](unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
  });
  return out;
}

std::string_view trim_white_space(std::string_view text) {
  while (!text.empty()) {
    const auto lead = static_cast<unsigned char>(text.front());
    const std::size_t length = lead < 0x80 ? 1 : static_cast<std::size_t>(lead_rule(lead).length);
    if (length == 0 || length > text.size() || !is_white_space_sequence(text.substr(0, length))) {
      break;
    }
    text.remove_prefix(length);
  }
  while (!text.empty()) {
    std::size_t start = text.size() - 1;
    while (start > 0 && text.size() - start < 4 && is_continuation(text[start])) {
      --start;
    }
    if (!is_white_space_sequence(text.substr(start))) {
      break;
    }
    text.remove_suffix(text.size() - start);
  }
  return text;
}

std::string display_path(const std::filesystem::path &path) {
  // The library's UTF-8 form: the bytes as they are on POSIX, converted from UTF-16 on Windows,
  // where a lone surrogate makes the conversion throw.
  try {
    const std::u8string text = path.u8string();
    return decode_utf8_lossy(
        std::string_view(reinterpret_cast<const char *>(text.data()), text.size()));
  } catch (const std::exception &) {
    std::string text;
    for (const auto c : path.native()) {
      text += static_cast<unsigned>(c) < 0x80 ? std::string(1, static_cast<char>(c)) : "\uFFFD";
    }
    return decode_utf8_lossy(text);
  }
}

std::filesystem::path path_from_utf8(std::string_view text) {
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t *>(text.data()), text.size()));
}

} // namespace yut
