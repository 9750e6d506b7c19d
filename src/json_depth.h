// One nesting limit for the JSON the shell reads from outside: the values a page sends with its
// calls (any script in a page can reach the shell's channel) and the documents it keeps. Far
// above any real use, it keeps a hostile value from being copied, printed or read recursively
// deep enough to overflow the stack.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "result.h"

namespace yut {

inline constexpr std::size_t kJsonDepthLimit = 128;

// The value types the JSON library's event-by-event reader asks a reader class to name.
struct SaxTypes {
  using number_integer_t = nlohmann::json::number_integer_t;
  using number_unsigned_t = nlohmann::json::number_unsigned_t;
  using number_float_t = nlohmann::json::number_float_t;
  using string_t = nlohmann::json::string_t;
  using binary_t = nlohmann::json::binary_t;
};

// "nested deeper than 128 levels"
std::string too_deep_message();

// Fails with too_deep_message() when a JSON text opens more than kJsonDepthLimit arrays and
// objects inside one another; reads without recursion, at any depth. Text that is not JSON is
// not this check's business: it passes when the limit is not crossed before the fault.
Result<void> check_json_depth(std::string_view text);

// A value a page sent: "not JSON", or too_deep_message(), before anything is built from it.
Result<nlohmann::json> parse_page_json(std::string_view text);

} // namespace yut
