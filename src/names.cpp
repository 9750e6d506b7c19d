/*
 * Reads the compiled-in names text into a Names value through the strict JSON reader. Each
 * TextRecord pairs a RecordShape, whose field list the reader uses, with member pointers in the
 * same order, so the i-th value that record_fields returns lands in members[i]. parse_names checks
 * the whole document against kNamesShape, then reads its four parts by position; the first error
 * ends the parse. names() keeps the result for the life of the process, and load_names ends the
 * process when the text does not parse.
 */
#include "names.h"

#include <cstdlib>
#include <span>
#include <utility>

#include "names_text.h"
#include "platform/append.h"
#include "strict_json.h"

namespace yut {

namespace {

// A record of text fields: its shape and where each field goes, in field order.
template <class R> struct TextRecord {
  // The record's name and its field names; here each field's second element is nullptr, while
  // kNamesShape puts a nested record's shape there.
  RecordShape shape;
  // Parallel to shape.fields: index i of both refers to the same field, so the two lists must
  // change together.
  std::vector<std::string R::*> members;
};

template <class R>
TextRecord<R>
text_record(std::string_view name,
            std::initializer_list<std::pair<std::string_view, std::string R::*>> fields) {
  // Fields are appended in the order given, which fixes the index mapping that read_text_record
  // relies on.
  TextRecord<R> record{{name, {}}, {}};
  for (const auto &[field, member] : fields) {
    record.shape.fields.emplace_back(field, nullptr);
    record.members.push_back(member);
  }
  return record;
}

const TextRecord<Windows> kWindows =
    text_record<Windows>("Windows", {{"main", &Windows::main}, {"popover", &Windows::popover}});

const TextRecord<Events> kEvents =
    text_record<Events>("Events", {
                                      {"changed", &Events::changed},
                                      {"line", &Events::line},
                                      {"settings", &Events::settings},
                                      {"navigate", &Events::navigate},
                                      {"popoverShown", &Events::popoverShown},
                                      {"updateProgress", &Events::updateProgress},
                                  });

const TextRecord<Commands> kCommands =
    text_record<Commands>("Commands", {
                                          {"yut", &Commands::yut},
                                          {"yutStream", &Commands::yutStream},
                                          {"watchPaths", &Commands::watchPaths},
                                          {"showMain", &Commands::showMain},
                                          {"hidePopover", &Commands::hidePopover},
                                          {"sizePopover", &Commands::sizePopover},
                                          {"quit", &Commands::quit},
                                          {"log", &Commands::log},
                                          {"rememberedOverview", &Commands::rememberedOverview},
                                      });

const TextRecord<Operations> kOperations = text_record<Operations>(
    "Operations", {
                      {"dialogOpen", &Operations::dialogOpen},
                      {"openerOpenUrl", &Operations::openerOpenUrl},
                      {"openerRevealItem", &Operations::openerRevealItem},
                      {"pathHomeDir", &Operations::pathHomeDir},
                      {"processRelaunch", &Operations::processRelaunch},
                      {"updaterCheck", &Operations::updaterCheck},
                      {"updaterInstall", &Operations::updaterInstall},
                      {"windowToggleMaximize", &Operations::windowToggleMaximize},
                      {"windowStartDragging", &Operations::windowStartDragging},
                  });

// Its field order (windows, events, commands, operations) is the order in which parse_names reads
// (*parts)[0] to (*parts)[3], so reordering one means reordering the other.
const RecordShape kNamesShape{"Names",
                              {{"windows", &kWindows.shape},
                               {"events", &kEvents.shape},
                               {"commands", &kCommands.shape},
                               {"operations", &kOperations.shape}}};

// Every field present and a JSON string.
Result<std::vector<const nlohmann::json *>> required_fields(const nlohmann::json &value,
                                                            const RecordShape &shape) {
  auto fields = record_fields(value, shape);
  if (!fields) {
    return fields;
  }
  for (std::size_t i = 0; i < fields->size(); ++i) {
    // A null entry marks a field absent from the value: for a Windows object without "popover" the
    // error is "missing field `popover`".
    if ((*fields)[i] == nullptr) {
      return fail("missing field `" + std::string(shape.fields[i].first) + "`");
    }
  }
  return fields;
}

template <class R>
Result<R> read_text_record(const nlohmann::json *value, const TextRecord<R> &record) {
  // The caller passes a pointer from required_fields on the parent, which has already rejected
  // null entries.
  auto fields = required_fields(*value, record.shape);
  if (!fields) {
    return fail(fields.error());
  }
  R out;
  for (std::size_t i = 0; i < fields->size(); ++i) {
    const nlohmann::json &field = *(*fields)[i];
    // Types are checked here, field by field, so {"main": 1, ...} fails with "invalid type: ...,
    // expected a string".
    if (!field.is_string()) {
      return fail("invalid type: " + describe_json(field) + ", expected a string");
    }
    out.*record.members[i] = field.get<std::string>();
  }
  return out;
}

} // namespace

Result<Names> parse_names(std::string_view text) {
  const auto document = parse_strict_json(text, kNamesShape);
  if (!document) {
    return fail(document.error());
  }
  // Turns a missing record into an error and yields the four parts in kNamesShape order.
  const auto parts = required_fields(*document, kNamesShape);
  if (!parts) {
    return fail(parts.error());
  }
  auto windows = read_text_record((*parts)[0], kWindows);
  if (!windows) {
    return fail(windows.error());
  }
  auto events = read_text_record((*parts)[1], kEvents);
  if (!events) {
    return fail(events.error());
  }
  auto commands = read_text_record((*parts)[2], kCommands);
  if (!commands) {
    return fail(commands.error());
  }
  auto operations = read_text_record((*parts)[3], kOperations);
  if (!operations) {
    return fail(operations.error());
  }
  return Names{std::move(*windows), std::move(*events), std::move(*commands),
               std::move(*operations)};
}

Names load_names() {
  auto parsed = parse_names(kNamesJson);
  if (!parsed) {
    // names_malformed never returns, so the move below is reached only when parsing succeeded.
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
  // std::_Exit ends the process at once with code 101, running no atexit handlers or static
  // destructors.
  std::_Exit(101);
}

} // namespace yut
