/*
 * Measures a JSON text's nesting with an event-driven parse that only counts open containers; the
 * value is built only after that count stays within the limit.
 */
#include "json_depth.h"

namespace yut {

namespace {

using json = nlohmann::json;

// Counts open containers and stops the parse at the first one past the limit. The library's
// parser keeps its own state on the heap, so it does not recurse either.
class DepthCheck : public SaxTypes {
public:
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(number_integer_t) { return true; }
  bool number_unsigned(number_unsigned_t) { return true; }
  bool number_float(number_float_t, const string_t &) { return true; }
  bool string(string_t &) { return true; }
  bool binary(binary_t &) { return true; }
  bool key(string_t &) { return true; }
  bool start_object(std::size_t) { return open(); }
  bool start_array(std::size_t) { return open(); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  // A syntax fault stops the scan without marking it too deep, so check_json_depth passes the text
  // and parse_page_json's full parse then reports "not JSON".
  bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) {
    return false;
  }

  bool too_deep() const { return too_deep_; }

private:
  // The depth is raised before the comparison, so with a limit of 128 the 128th nested container
  // passes and the 129th sets the flag; returning false ends the parse there.
  bool open() {
    too_deep_ = ++depth_ > kJsonDepthLimit;
    return !too_deep_;
  }
  bool close() {
    --depth_;
    return true;
  }

  std::size_t depth_ = 0;
  bool too_deep_ = false;
};

} // namespace

std::string too_deep_message() {
  return "nested deeper than " + std::to_string(kJsonDepthLimit) + " levels";
}

Result<void> check_json_depth(std::string_view text) {
  DepthCheck check;
  (void)json::sax_parse(text, &check, json::input_format_t::json, false);
  if (check.too_deep()) {
    return fail(too_deep_message());
  }
  return {};
}

Result<json> parse_page_json(std::string_view text) {
  if (auto depth = check_json_depth(text); !depth) {
    return fail(depth.error());
  }
  // No callback, and false turns off exceptions: a fault yields a discarded value instead of a
  // throw.
  json value = json::parse(text, nullptr, false);
  if (value.is_discarded()) {
    return fail("not JSON");
  }
  return value;
}

} // namespace yut
