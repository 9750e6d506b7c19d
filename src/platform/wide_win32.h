// UTF-8 and the UTF-16 of Windows' wide APIs. Used by the Windows files of this layer only.
#pragma once
#include <string>
#include <string_view>

namespace yut {

// Invalid sequences become U+FFFD either way, so a conversion never fails.
std::wstring to_wide(std::string_view text);
std::string from_wide(std::wstring_view text);

} // namespace yut
