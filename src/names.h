// The window labels, event names, command names and platform operation names shared with the
// front end. The text is names.json, compiled in; the shell reads it once, on first use, and never
// changes it.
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
  std::string updateProgress;
};

// The commands of the command table.
struct Commands {
  std::string yut;
  std::string yutStream;
  std::string watchPaths;
  std::string showMain;
  std::string hidePopover;
  std::string sizePopover;
  std::string quit;
  std::string log;
  std::string rememberedOverview;
};

// The shell's platform operations, allowed per window by the configuration's capabilities.
struct Operations {
  std::string dialogOpen;
  std::string openerOpenUrl;
  std::string openerRevealItem;
  std::string pathHomeDir;
  std::string processRelaunch;
  std::string updaterCheck;
  std::string updaterInstall;
  std::string windowToggleMaximize;
  std::string windowStartDragging;
};

struct Names {
  Windows windows;
  Events events;
  Commands commands;
  Operations operations;
};

// Strict reading of one JSON value of `Names`. Each record is an object (unknown keys skipped,
// a repeated or missing key is an error) or an array of its fields in order; only JSON whitespace
// may follow the value. Errors name the expected record ("struct Names", "struct Windows",
// "struct Events", "struct Commands", "struct Operations").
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
