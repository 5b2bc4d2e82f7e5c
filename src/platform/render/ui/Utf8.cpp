/*
 * Decodes in one forward pass: the lead byte gives the sequence length and the smallest value that
 * length may carry, each continuation byte adds six bits, and the finished value is checked before
 * it is stored.
 */
#include "platform/render/ui/Utf8.h"

namespace hl {

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    DecodeUtf8(text, out);
    return out;
}

void DecodeUtf8(std::string_view text, std::u32string& out) {
    constexpr char32_t kReplacement = 0xFFFD;
    out.clear();
    // A code point takes at least one byte, so the byte count is always room enough.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        char32_t least = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, cp = b & 0x1F, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, cp = b & 0x0F, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, cp = b & 0x07, least = 0x10000;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        size_t j = 1;
        for (; j <= static_cast<size_t>(extra); ++j) {
            if (i + j >= text.size()) break;
            const auto c = static_cast<unsigned char>(text[i + j]);
            if ((c & 0xC0) != 0x80) break;
            // 0xC3 0xA9 starts with cp = 3, then (3 << 6) | 0x29 gives 0xE9.
            cp = (cp << 6) | (c & 0x3F);
        }
        if (j <= static_cast<size_t>(extra)) {
            // Truncated sequence: replace what was read, resume at the byte that broke it.
            out.push_back(kReplacement);
            i += j;
            continue;
        }
        // 0xC0 0x80 decodes to 0, below its least of 0x80, so the pair becomes one U+FFFD.
        const bool overlong = cp < least;
        const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
        out.push_back(overlong || surrogate || cp > 0x10FFFF ? kReplacement : cp);
        i += j;
    }
}

}  // namespace hl
