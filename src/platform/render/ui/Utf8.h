#pragma once
#include <string>
#include <string_view>

namespace hl {

// Code points of UTF-8 text; a malformed byte becomes U+FFFD so bad text still shows.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace hl
