/*
 * Splits the text at its first x or X and puts both halves through one digit and range check,
 * holding the results in locals until the two have passed.
 */
#include "WindowSize.h"

#include <charconv>

namespace hl {

namespace {

bool Side(std::string_view digits, int& out) {
    // At most five digits keeps v within 99999, so from_chars cannot overflow.
    if (digits.empty() || digits.size() > 5) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    int v = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (v < kMinWindowSide || v > kMaxWindowSide) return false;
    out = v;
    return true;
}

}  // namespace

bool ParseWindowSize(std::string_view text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    if (!Side(text.substr(0, x), w) || !Side(text.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace hl
