#pragma once
#include <string_view>

namespace hl {

inline constexpr int kMinWindowSide = 64;    // [px]
inline constexpr int kMaxWindowSide = 8192;  // [px]

// "540x960" (or "540X960"): whole numbers in [kMinWindowSide, kMaxWindowSide]. False, with the
// outputs untouched, for anything else.
bool ParseWindowSize(std::string_view text, int& width, int& height);

}  // namespace hl
