// The window labels and event names shared with the front end. The text is names.json, compiled in;
// the shell reads its `windows` and `events` parts once, on first use, and never changes them.
#pragma once
#include <string>
#include <string_view>

#include "result.h"

namespace yut {

struct Windows {
  std::string main;
  std::string popover;
};

struct Events {
  std::string changed;
  std::string line;
  std::string settings;
  std::string navigate;
  std::string popoverShown;
};

struct Names {
  Windows windows;
  Events events;
};

// Strict reading of one JSON value of `Names`. Each record is an object (unknown keys skipped,
// a repeated or missing key is an error) or an array of its fields in order; only JSON whitespace
// may follow the value. Errors name the expected record ("struct Names", "struct Windows",
// "struct Events").
Result<Names> parse_names(std::string_view text);

// Parses the compiled-in text; a text that does not parse is fatal (see names_malformed).
Names load_names();

// The process-wide value: the first caller on any thread runs load_names, concurrent callers wait
// for it, later ones get the stored value without a lock. The reference stays valid for the
// life of the process.
const Names &names();

// Writes "names.json is malformed: <error>" to standard error and ends the process with 101.
[[noreturn]] void names_malformed(std::string_view error);

} // namespace yut
