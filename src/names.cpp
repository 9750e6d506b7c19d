#include "names.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "names_text.h"
#include "platform/append.h"

namespace yut {

namespace {

using json = nlohmann::json;

// Builds the document while refusing a key that occurs twice in one of the records' objects.
// Values under keys the shell skips are not inspected, as a skipped value would not be.
class StrictReader {
public:
  using number_integer_t = json::number_integer_t;
  using number_unsigned_t = json::number_unsigned_t;
  using number_float_t = json::number_float_t;
  using string_t = json::string_t;
  using binary_t = json::binary_t;

  bool null() { return add(nullptr); }
  bool boolean(bool value) { return add(value); }
  bool number_integer(number_integer_t value) { return add(value); }
  bool number_unsigned(number_unsigned_t value) { return add(value); }
  bool number_float(number_float_t value, const string_t &) { return add(value); }
  bool string(string_t &value) { return add(std::move(value)); }
  bool binary(binary_t &value) { return add(json::binary(std::move(value))); }

  bool start_object(std::size_t) { return open(json::object()); }
  bool start_array(std::size_t) { return open(json::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(string_t &name) {
    Frame &top = stack_.back();
    if (top.record && top.value->contains(name)) {
      error_ = "duplicate field `" + name + "`";
      return false;
    }
    top.key = std::move(name);
    return true;
  }

  bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &error) {
    // Drop the library's "[json.exception.parse_error.101] " prefix.
    std::string text = error.what();
    const auto end = text.find("] ");
    error_ = end == std::string::npos ? text : text.substr(end + 2);
    return false;
  }

  json take() { return std::move(root_); }
  const std::string &error() const { return error_; }

private:
  struct Frame {
    json *value;
    std::string key; // the pending key when `value` is an object
    bool record;     // whether this object is Names, Windows or Events
    bool names;      // whether this container is the Names value itself
  };

  json *place(json value, bool &record) {
    if (stack_.empty()) {
      root_ = std::move(value);
      record = true;
      return &root_;
    }
    Frame &top = stack_.back();
    if (top.value->is_array()) {
      // In the array form, Names holds Windows and Events at indexes 0 and 1.
      record = top.names && top.value->size() < 2;
      top.value->push_back(std::move(value));
      return &top.value->back();
    }
    record = top.names && (top.key == "windows" || top.key == "events");
    json &slot = (*top.value)[top.key];
    slot = std::move(value);
    return &slot;
  }

  bool add(json value) {
    bool record = false;
    place(std::move(value), record);
    return true;
  }

  bool open(json container) {
    bool record = false;
    const bool top_level = stack_.empty();
    json *slot = place(std::move(container), record);
    stack_.push_back(Frame{slot, {}, record, top_level});
    return true;
  }

  bool close() {
    stack_.pop_back();
    return true;
  }

  json root_;
  std::vector<Frame> stack_;
  std::string error_;
};

std::string describe(const json &value) {
  switch (value.type()) {
  case json::value_t::null:
    return "null";
  case json::value_t::boolean:
    return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
  case json::value_t::number_integer:
  case json::value_t::number_unsigned:
    return "integer `" + value.dump() + "`";
  case json::value_t::number_float:
    return "floating point `" + value.dump() + "`";
  case json::value_t::string:
    return "string " + value.dump(-1, ' ', false, json::error_handler_t::replace);
  case json::value_t::array:
    return "sequence";
  default:
    return "map";
  }
}

// Reads a record of text fields, given as an object by field name or as an array in field order.
template <std::size_t N>
Result<std::array<std::string, N>> read_text_record(const json &value, std::string_view record,
                                                    const std::array<std::string_view, N> &fields) {
  std::array<std::string, N> out;
  const std::string expected = "struct " + std::string(record);
  for (std::size_t i = 0; i < N; ++i) {
    const json *field = nullptr;
    if (value.is_array()) {
      if (value.size() != N) {
        return fail("invalid length " + std::to_string(value.size()) + ", expected " + expected +
                    " with " + std::to_string(N) + " elements");
      }
      field = &value[i];
    } else if (value.is_object()) {
      const auto found = value.find(std::string(fields[i]));
      if (found == value.end()) {
        return fail("missing field `" + std::string(fields[i]) + "`");
      }
      field = &*found;
    } else {
      return fail("invalid type: " + describe(value) + ", expected " + expected);
    }
    if (!field->is_string()) {
      return fail("invalid type: " + describe(*field) + ", expected a string");
    }
    out[i] = field->get<std::string>();
  }
  return out;
}

Result<std::array<json, 2>> read_names_parts(const json &value) {
  if (value.is_array()) {
    if (value.size() != 2) {
      return fail("invalid length " + std::to_string(value.size()) +
                  ", expected struct Names with 2 elements");
    }
    return std::array<json, 2>{value[0], value[1]};
  }
  if (!value.is_object()) {
    return fail("invalid type: " + describe(value) + ", expected struct Names");
  }
  for (const char *field : {"windows", "events"}) {
    if (!value.contains(field)) {
      return fail(std::string("missing field `") + field + "`");
    }
  }
  return std::array<json, 2>{value.at("windows"), value.at("events")};
}

} // namespace

Result<Names> parse_names(std::string_view text) {
  // The parser would skip a leading byte-order mark, which is not JSON whitespace.
  if (text.starts_with("\xEF\xBB\xBF")) {
    return fail("unexpected byte-order mark, expected a JSON value");
  }
  StrictReader reader;
  if (!json::sax_parse(text, &reader, json::input_format_t::json, true)) {
    return fail(reader.error());
  }
  const json document = reader.take();
  const auto parts = read_names_parts(document);
  if (!parts) {
    return fail(parts.error());
  }
  const auto windows = read_text_record<2>((*parts)[0], "Windows", {"main", "popover"});
  if (!windows) {
    return fail(windows.error());
  }
  const auto events = read_text_record<5>(
      (*parts)[1], "Events", {"changed", "line", "settings", "navigate", "popoverShown"});
  if (!events) {
    return fail(events.error());
  }
  const auto &[main, popover] = *windows;
  const auto &[changed, line, settings, navigate, popover_shown] = *events;
  return Names{Windows{main, popover}, Events{changed, line, settings, navigate, popover_shown}};
}

Names load_names() {
  auto parsed = parse_names(kNamesJson);
  if (!parsed) {
    names_malformed(parsed.error());
  }
  return std::move(*parsed);
}

const Names &names() {
  // A function-local static is initialised once; concurrent first callers wait for it.
  static const Names value = load_names();
  return value;
}

void names_malformed(std::string_view error) {
  write_to_stderr("names.json is malformed: " + std::string(error) + "\n");
  std::_Exit(101);
}

} // namespace yut
