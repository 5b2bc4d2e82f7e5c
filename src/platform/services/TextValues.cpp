/*
 * Strict text readers built on std::from_chars. Each parses into a local value and assigns the
 * output only after the last check, and ParseIntList applies ParseInt to every element.
 */
#include "platform/services/TextValues.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace hl {

bool ParseInt(std::string_view text, int& out) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    // "12a" converts but stops before the end, and 99999999999 sets an out-of-range error; both
    // fail.
    if (ec != std::errc() || ptr != end || text.empty()) return false;
    out = value;
    return true;
}

bool ParseFloat(std::string_view text, float& out) {
    if (text.empty() || text.front() == '+') return false;
    float value = 0;
    const char* end = text.data() + text.size();
    // from_chars ignores the locale: "1.5" is one and a half on every device.
    auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // from_chars accepts "inf" and "nan" without an error, so the finite test must reject them.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return false;
    out = value;
    return true;
}

bool ParseBool(std::string_view text, bool& out) {
    auto equalsIgnoringCase = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i) {
            char c = text[i];
            // Only A to Z are lowered, so the locale plays no part; the word compared must be
            // lower case.
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != word[i]) return false;
        }
        return true;
    };
    if (equalsIgnoringCase("true")) {
        out = true;
        return true;
    }
    if (equalsIgnoringCase("false")) {
        out = false;
        return true;
    }
    return false;
}

bool ParseIntList(std::string_view text, char separator, std::vector<int>& out) {
    std::vector<int> values;
    size_t start = 0;
    for (;;) {
        const size_t next = text.find(separator, start);
        // For "50*150" the first separator is at 2, giving "50", and the next search starts at 3.
        // A trailing separator leaves an empty last item, which ParseInt refuses.
        const std::string_view item = text.substr(
            start, next == std::string_view::npos ? std::string_view::npos : next - start);
        int value = 0;
        if (!ParseInt(item, value)) return false;
        values.push_back(value);
        if (next == std::string_view::npos) break;
        start = next + 1;
    }
    out = std::move(values);
    return true;
}

}  // namespace hl
