/*
 * Reads the release manifest. The text is parsed against record shapes that refuse duplicated
 * keys. The version must then be a semantic version, notes and pub_date are optional texts, and
 * the chosen platform's entry must give a non-empty https url and a signature.
 */
#include "update/manifest.h"

#include <nlohmann/json.hpp>

#include "config.h"
#include "strict_json.h"

namespace yut {

namespace {

std::string problem(std::string_view what) {
  return "the release manifest cannot be used: " + std::string(what);
}

std::string quoted(std::string_view key) {
  std::string out(1, '"');
  out += key;
  out += '"';
  return out;
}

// An absent key and a null value both give nullopt; any other value that is not a text is an error
// naming the key.
Result<std::optional<std::string>> optional_text(const nlohmann::json &object,
                                                 std::string_view key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) {
    return std::nullopt;
  }
  if (!found->is_string()) {
    return fail(problem(quoted(key) + " is not a text"));
  }
  return found->get<std::string>();
}

Result<std::string> required_text(const nlohmann::json &object, std::string_view key,
                                  std::string_view where) {
  auto value = optional_text(object, key);
  if (!value) {
    return fail(value.error());
  }
  // A text that is present but empty counts as missing: "url": "" fails as no "url" for the
  // platform.
  if (!*value || (*value)->empty()) {
    return fail(problem("no " + quoted(key) + std::string(where)));
  }
  return **value;
}

} // namespace

Result<Release> read_manifest(std::string_view text, std::string_view platform) {
  // kManifestMaxBytes is 1024 * 1024, the 1 MiB named in the message.
  if (text.size() > kManifestMaxBytes) {
    return fail("the release manifest is larger than 1 MiB");
  }
  // The records read strictly (a key given twice is refused); other containers are not needed.
  const RecordShape package{"Package", {{"url", nullptr}, {"signature", nullptr}}};
  const RecordShape platforms_shape{"Platforms", {{platform, &package}}};
  const RecordShape shape{"Manifest",
                          {{"version", nullptr},
                           {"notes", nullptr},
                           {"pub_date", nullptr},
                           {"platforms", &platforms_shape}}};
  const auto parsed_json = parse_strict_json(text, shape);
  if (!parsed_json) {
    // Duplicate-key errors are passed on as they stand; every other parse error is wrapped as not
    // JSON.
    return fail(problem(parsed_json.error().starts_with("duplicate field")
                            ? parsed_json.error()
                            : "it is not JSON (" + parsed_json.error() + ")"));
  }
  const nlohmann::json &json = *parsed_json;
  if (!json.is_object()) {
    return fail(problem("it is not a JSON object"));
  }
  Release release;
  auto version = required_text(json, "version", "");
  if (!version) {
    return fail(version.error());
  }
  const auto parsed = parse_semver(*version);
  if (!parsed) {
    return fail(problem("the version \"" + *version + "\" is not a semantic version"));
  }
  release.version = *version;
  release.parsed = *parsed;
  auto notes = optional_text(json, "notes");
  // Chains the two reads: when notes failed, date carries that error, so one check covers both,
  // and notes is known to hold a value when it is dereferenced below.
  auto date = notes ? optional_text(json, "pub_date") : notes;
  if (!date) {
    return fail(date.error());
  }
  release.notes = *notes;
  release.date = *date;

  const auto platforms = json.find("platforms");
  if (platforms == json.end() || !platforms->is_object()) {
    return fail(problem("no \"platforms\" object"));
  }
  const auto entry = platforms->find(platform);
  if (entry == platforms->end() || !entry->is_object()) {
    return fail("release " + release.version + " has no package for " + std::string(platform));
  }
  const std::string where = " for " + std::string(platform);
  auto url = required_text(*entry, "url", where);
  // The same chaining: a url error passes through as the signature's error, so url holds a value
  // whenever signature does.
  auto signature = url ? required_text(*entry, "signature", where) : url;
  if (!signature) {
    return fail(signature.error());
  }
  if (!is_https_url(*url)) {
    return fail("the update package's address is not https: " + *url);
  }
  release.url = *url;
  release.signature = *signature;
  return release;
}

// Compares the parsed versions, not the texts as written.
bool is_newer(const Release &release, const Version &current) { return release.parsed > current; }

} // namespace yut
