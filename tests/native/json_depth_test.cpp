#include "json_depth.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace yut {
namespace {

// `before`, then "1" inside `depth` levels of `open` and `close`, then `after`. Built by
// appending: g++ 12 at -O3 misreads a literal + std::string&& as an overlapping copy.
std::string nested(std::size_t depth, std::string_view open, std::string_view close,
                   std::string_view before = "", std::string_view after = "") {
  std::string text(before);
  for (std::size_t i = 0; i < depth; ++i) {
    text += open;
  }
  text += "1";
  for (std::size_t i = 0; i < depth; ++i) {
    text += close;
  }
  text += after;
  return text;
}

TEST(JsonDepth, RefusesMoreThan128LevelsAtAnyDepthWithoutRecursing) {
  struct Case {
    std::string text;
    bool passes;
  };
  const Case cases[] = {
      {"1", true},
      {nested(128, "[", "]"), true},
      {nested(129, "[", "]"), false},
      {nested(128, "{\"a\":", "}"), true},
      {nested(129, "{\"a\":", "}"), false},
      {nested(127, "[", "]", "{\"detail\":", "}"), true},
      {nested(128, "[", "]", "{\"detail\":", "}"), false},
      // Brackets inside strings are text, not nesting.
      {std::string("[\"").append(1000, '[').append("\"]"), true},
      // Siblings do not add up.
      {nested(100, "[", "]", "[", ",").append(nested(100, "{\"b\":", "}", "", "]")), true},
      {nested(150'000, "[", "]"), false},
      {std::string(200'000, '['), false},
      // Not JSON, but not too deep before the fault either.
      {"[[[}", true},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(check_json_depth(c.text).has_value(), c.passes) << c.text.substr(0, 60);
  }
  EXPECT_EQ(check_json_depth(nested(129, "[", "]")).error(), "nested deeper than 128 levels");
}

TEST(JsonDepth, PageValuesAreParsedOnlyWithinTheLimit) {
  const auto value = parse_page_json(R"({"what":"x","detail":{"a":[1,2]}})");
  ASSERT_TRUE(value);
  EXPECT_EQ((*value)["detail"]["a"][1], 2);
  EXPECT_EQ(parse_page_json(nested(100'000, "[", "]", R"({"what":"x","detail":)", "}")).error(),
            "nested deeper than 128 levels");
  EXPECT_EQ(parse_page_json("{\"what\":").error(), "not JSON");
  EXPECT_EQ(parse_page_json("{} x").error(), "not JSON");
}

} // namespace
} // namespace yut
