/*
 * Reads JSON through the library's SAX interface so that duplicate keys in record objects are
 * refused, then takes records apart into fields. StrictReader keeps a stack of frames for the
 * records being filled; slot picks where each value lands and its field's shape, and a container
 * without a shape is written empty while skipping_ counts past its contents. parse_strict_json
 * runs the reader strictly; record_fields pulls fields out of the result, and describe_json words
 * values for errors.
 */
#include "strict_json.h"

#include <algorithm>
#include <string>

#include "json_depth.h"

namespace yut {

namespace {

using json = nlohmann::json;

// Builds the records of the document and a type-only placeholder for every other container,
// refusing a key that a record's object holds already.
class StrictReader : public SaxTypes {
public:
  explicit StrictReader(const RecordShape &shape) : shape_(shape) {}

  bool null() { return place(nullptr); }
  bool boolean(bool value) { return place(value); }
  bool number_integer(number_integer_t value) { return place(value); }
  bool number_unsigned(number_unsigned_t value) { return place(value); }
  bool number_float(number_float_t value, const string_t &) { return place(value); }
  bool string(string_t &value) { return place(std::move(value)); }
  bool binary(binary_t &) { return false; }

  bool start_object(std::size_t) { return open(json::object()); }
  bool start_array(std::size_t) { return open(json::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  // Keys inside a skipped container are not checked. slot inserts each key through operator[], so
  // a repeat is found here even when the first value was null.
  bool key(string_t &name) {
    if (skipping_ > 0) {
      return true;
    }
    Frame &top = frames_.back();
    if (top.value->contains(name)) {
      error_ = "duplicate field `" + name + "`";
      return false;
    }
    top.key = std::move(name);
    return true;
  }

  bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &error) {
    // Drop the library's "[json.exception.parse_error.101] " prefix.
    std::string text = error.what();
    // Keeps the text after the first "] "; without one the whole message is kept.
    const auto end = text.find("] ");
    error_ = end == std::string::npos ? text : text.substr(end + 2);
    return false;
  }

  json take() { return std::move(root_); }
  const std::string &error() const { return error_; }

private:
  struct Frame {
    json *value;
    const RecordShape *shape;
    std::string key; // the pending key when `value` is an object
  };

  // Where the next value goes, and the shape of the field it fills (nullptr: not a record).
  std::pair<json *, const RecordShape *> slot() {
    if (frames_.empty()) {
      return {&root_, &shape_};
    }
    Frame &top = frames_.back();
    const auto &fields = top.shape->fields;
    if (top.value->is_array()) {
      const std::size_t index = top.value->size();
      // Array fields get their shape by position; values past the shape's field count get none.
      // Only the top frame's container grows, so pointers held by lower frames stay valid.
      top.value->push_back(nullptr);
      return {&top.value->back(), index < fields.size() ? fields[index].second : nullptr};
    }
    const auto field =
        std::ranges::find_if(fields, [&top](const auto &entry) { return entry.first == top.key; });
    // An unknown key is still stored, but with no shape, so a container under it is skipped.
    return {&(*top.value)[top.key], field == fields.end() ? nullptr : field->second};
  }

  bool place(json value) {
    if (skipping_ == 0) {
      *slot().first = std::move(value);
    }
    return true;
  }

  bool open(json empty) {
    // Record frames and skipped levels count together, so at most kJsonDepthLimit containers are
    // open at once.
    if (frames_.size() + skipping_ >= kJsonDepthLimit) {
      error_ = too_deep_message();
      return false;
    }
    if (skipping_ > 0) {
      ++skipping_;
      return true;
    }
    const auto [value, shape] = slot();
    *value = std::move(empty);
    if (shape == nullptr) {
      skipping_ = 1;
    } else {
      frames_.push_back(Frame{value, shape, {}});
    }
    return true;
  }

  // The end of a skipped container only lowers the count; otherwise it closes the top record
  // frame.
  bool close() {
    if (skipping_ > 0) {
      --skipping_;
    } else {
      frames_.pop_back();
    }
    return true;
  }

  const RecordShape &shape_;
  json root_;
  std::vector<Frame> frames_;
  std::size_t skipping_ = 0; // depth inside a container that is not a record
  std::string error_;
};

} // namespace

Result<json> parse_strict_json(std::string_view text, const RecordShape &shape) {
  // The parser would skip a leading byte-order mark, which is not JSON whitespace.
  if (text.starts_with("\xEF\xBB\xBF")) {
    return fail("unexpected byte-order mark, expected a JSON value");
  }
  StrictReader reader(shape);
  try {
    // The final true asks for strict parsing, so anything but whitespace after the value is an
    // error reported through parse_error.
    if (!json::sax_parse(text.begin(), text.end(), &reader, json::input_format_t::json, true)) {
      return fail(reader.error());
    }
  } catch (const std::exception &error) {
    return fail(error.what());
  }
  return reader.take();
}

Result<std::vector<const json *>> record_fields(const json &value, const RecordShape &shape) {
  const std::size_t count = shape.fields.size();
  const std::string expected = "struct " + std::string(shape.name);
  std::vector<const json *> out;
  out.reserve(count);
  if (value.is_array()) {
    // An array must hold exactly as many values as the shape has fields.
    if (value.size() != count) {
      return fail("invalid length " + std::to_string(value.size()) + ", expected " + expected +
                  " with " + std::to_string(count) + " elements");
    }
    for (const auto &field : value) {
      out.push_back(&field);
    }
    return out;
  }
  if (!value.is_object()) {
    return fail("invalid type: " + describe_json(value) + ", expected " + expected);
  }
  // Keys the shape does not name are ignored; an absent field yields nullptr in its place.
  for (const auto &[name, field_shape] : shape.fields) {
    const auto found = value.find(name);
    out.push_back(found == value.end() ? nullptr : &*found);
  }
  return out;
}

std::string describe_json(const json &value) {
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
    // The replace handler makes invalid UTF-8 in the string come out replaced instead of throwing.
    return "string " + value.dump(-1, ' ', false, json::error_handler_t::replace);
  case json::value_t::array:
    return "sequence";
  default:
    return "map";
  }
}

} // namespace yut
