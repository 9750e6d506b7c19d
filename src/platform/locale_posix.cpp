#include "platform/locale.h"

#include <cstdlib>
#include <sstream>

namespace yut {

namespace {

void add(std::vector<std::string> &out, const char *value) {
  if (value != nullptr && *value != '\0') {
    out.emplace_back(value);
  }
}

} // namespace

// The locale list as the C library reads it: LANGUAGE (a colon-separated list), then LC_ALL,
// LC_MESSAGES and LANG.
std::vector<std::string> preferred_languages() {
  std::vector<std::string> out;
  if (const char *list = std::getenv("LANGUAGE")) {
    std::istringstream items(list);
    std::string item;
    while (std::getline(items, item, ':')) {
      add(out, item.c_str());
    }
  }
  add(out, std::getenv("LC_ALL"));
  add(out, std::getenv("LC_MESSAGES"));
  add(out, std::getenv("LANG"));
  return out;
}

} // namespace yut
