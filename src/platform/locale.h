// The user's preferred interface languages, most preferred first (e.g. "zh_CN.UTF-8", "en-US");
// empty when the system names none.
#pragma once
#include <string>
#include <vector>

namespace yut {

std::vector<std::string> preferred_languages();

} // namespace yut
