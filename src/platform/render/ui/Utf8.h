#pragma once
#include <string>
#include <string_view>

namespace hl {

// Code points of UTF-8 text; a malformed byte becomes U+FFFD so bad text still shows.
std::u32string DecodeUtf8(std::string_view text);
// The same into `out`, which keeps its memory: text decoded every frame allocates nothing.
void DecodeUtf8(std::string_view text, std::u32string& out);

}  // namespace hl
