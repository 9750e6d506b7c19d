// Errors as values: a fallible operation returns its value or the error's display text.
#pragma once
#include <expected>
#include <string>

namespace yut {

template <class T> using Result = std::expected<T, std::string>;

inline std::unexpected<std::string> fail(std::string text) {
  return std::unexpected<std::string>(std::move(text));
}

} // namespace yut
