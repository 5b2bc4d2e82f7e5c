/*
 * Builds CLI11 validators that parse an option's text with std::from_chars and return "" to accept
 * it or a message to refuse it. The whole text must be used up, so "12x" is refused, not read as
 * 12. Text that is no number is quoted in the message; a number out of range is shown bare.
 */
#include "CliChecks.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>

namespace hl {

namespace {

// On overflow from_chars leaves `value` untouched, so callers must look at `outOfRange` before
// trusting it.
template <class T>
bool ParseWhole(const std::string& text, T& value, bool& outOfRange) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    outOfRange = ec == std::errc::result_out_of_range;
    return ec == std::errc() && ptr == end && !text.empty();
}

std::string Range(double min, double max) {
    char text[64];
    std::snprintf(text, sizeof text, "%g to %g", min, max);
    return text;
}

}  // namespace

CLI::Validator WholeNumber(int64_t min, int64_t max) {
    const std::string range = std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [min, max, range](std::string& text) -> std::string {
            int64_t v = 0;
            bool outOfRange = false;
            if (!ParseWhole(text, v, outOfRange) && !outOfRange)
                return "expected a whole number, got '" + text + "'";
            // The flag counts on its own: after an overflow v is still 0, which may well lie
            // between min and max.
            if (outOfRange || v < min || v > max)
                return "expected a whole number from " + range + ", got " + text;
            return {};
        },
        "");
}

CLI::Validator UnsignedWholeNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            uint64_t v = 0;
            bool outOfRange = false;
            // For an unsigned type from_chars takes no minus sign, so "-1" fails to parse and
            // cannot wrap round.
            if (ParseWhole(text, v, outOfRange)) return {};
            if (outOfRange)
                return "expected a whole number from 0 to 18446744073709551615, got " + text;
            return "expected a whole number from 0 to 18446744073709551615, got '" + text + "'";
        },
        "");
}

CLI::Validator FiniteNumber(double min, double max) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            double v = 0;
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, v);
            if (ec == std::errc::invalid_argument || ptr != end || text.empty())
                return "expected a number, got '" + text + "'";
            // from_chars reads "inf" and "nan" as numbers, and NaN passes both comparisons, hence
            // isfinite; "1e999" is caught by `ec`.
            if (ec != std::errc() || !std::isfinite(v) || v < min || v > max)
                return "expected a finite number from " + Range(min, max) + ", got " + text;
            return {};
        },
        "");
}

}  // namespace hl
