// Strict reading of the small JSON documents the shell keeps (the names table, the installation
// stamp): one value, nothing after it but JSON whitespace, no leading byte-order mark, and no key
// given twice in the objects the document's records are read from.
#pragma once
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "result.h"

namespace yut {

// A record of a document, written either as an object by field name or as an array of its fields
// in order. A field that is a record itself names its shape; the content of every other
// container is only skipped over, so a repeated key inside it is not looked for.
struct RecordShape {
  std::string_view name; // "Names": errors say "struct Names"
  std::vector<std::pair<std::string_view, const RecordShape *>> fields;
};

// Parses `text` as one value read as the record `shape`. Containers that are not records are
// kept empty: only their type can be checked. Errors: the parser's ("syntax error ... expected end
// of input"), "duplicate field `<key>`", the byte-order mark's, or "nested deeper than 128 levels"
// (the shell's one nesting limit, so no document is read deeper than a page's values).
Result<nlohmann::json> parse_strict_json(std::string_view text, const RecordShape &shape);

// The fields of `value` read as the record `shape`, in field order: from an object by name
// (nullptr for an absent one), or from an array of exactly as many values. Errors:
// "invalid length <n>, expected struct <name> with <count> elements" and
// "invalid type: <what it is>, expected struct <name>".
Result<std::vector<const nlohmann::json *>> record_fields(const nlohmann::json &value,
                                                          const RecordShape &shape);

// How an error names a value it did not expect: "null", "integer `3`", "string \"x\"", "map"...
std::string describe_json(const nlohmann::json &value);

} // namespace yut
