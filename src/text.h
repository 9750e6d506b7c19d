// Text from bytes: lossy UTF-8 decoding and cuts of valid UTF-8 by characters.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace yut {

// Decodes bytes as UTF-8 and never fails: every maximal invalid subsequence (a maximal subpart
// of an ill-formed sequence, as the Unicode Standard recommends) becomes one U+FFFD. Valid
// input comes back unchanged.
std::string decode_utf8_lossy(std::string_view bytes);

// The same, taking the bytes: valid input is handed back without a copy.
std::string take_utf8_lossy(std::string &&bytes);

// Whether the bytes are valid UTF-8 as they stand.
bool is_utf8(std::string_view bytes);

// The same, appended to `out`.
void append_utf8_lossy(std::string &out, std::string_view bytes);

// Appends valid UTF-8 `text` as the inside of a JSON string: quote, backslash and control
// characters escaped (\b \t \n \f \r, else \u00xx), everything else as it is.
void append_json_escaped(std::string &out, std::string_view text);

// The number of characters (Unicode scalar values) of valid UTF-8 text.
std::size_t utf8_length(std::string_view text);

// The first `count` characters of valid UTF-8 text (all of it when it is shorter).
std::string_view utf8_head(std::string_view text, std::size_t count);

// The last `count` characters of valid UTF-8 text (all of it when it is shorter).
std::string_view utf8_tail(std::string_view text, std::size_t count);

// `text` without the Unicode white space (the White_Space property: ASCII's, U+0085, U+00A0,
// U+3000 and the rest) at either end. Bytes that are not valid UTF-8 are never trimmed.
std::string_view trim_white_space(std::string_view text);

// `text` with its ASCII capitals in lower case, every other byte as it was.
std::string ascii_lower(std::string_view text);

// A path as messages and log details show it: its UTF-8 form, with whatever is not valid text
// (bytes on POSIX, lone surrogates on Windows) as U+FFFD.
std::string display_path(const std::filesystem::path &path);

// The path that UTF-8 text names (on Windows, the wide form of that text).
std::filesystem::path path_from_utf8(std::string_view text);

} // namespace yut
