/*
 * Parses the lines of a store's write trace and models the store's contents as a map from key to
 * typed text such as "int 5". ImageOf takes that map from a real store, and Apply changes it by
 * one traced write. Both spell a value as its kind, a space and the value, so an image carried
 * forward by the trace can be compared with one taken from a store.
 */
#include "StoreTrace.h"

#include <charconv>
#include <cstdio>
#include <vector>

namespace hl::test {

namespace {

// Turns the four characters a\tb into three, with a real tab in the middle. A raw tab or line
// break, an unknown escape or a lone backslash at the end gives nullopt.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\t' || text[i] == '\n' || text[i] == '\r') return std::nullopt;
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'n':
                out += '\n';
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

}  // namespace

std::optional<TraceLine> ParseTraceLine(std::string_view line) {
    std::vector<std::string_view> fields;
    for (size_t start = 0;;) {
        const size_t tab = line.find('\t', start);
        // For the last field tab is npos, and npos - start is still a huge count, which substr
        // cuts to the rest of the line.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    // The fields are phase, number, kind, key and value; a delete has the fifth one too, but
    // empty.
    if (fields.size() != 5) return std::nullopt;
    TraceLine t;
    t.phase = fields[0];
    t.kind = fields[2];
    if (t.phase != "try" && t.phase != "ok" && t.phase != "fail") return std::nullopt;
    if (t.kind != "int" && t.kind != "real" && t.kind != "text" && t.kind != "delete")
        return std::nullopt;
    const auto [end, ec] = std::from_chars(fields[1].begin(), fields[1].end(), t.n);
    // The number must fill its field, so "12x" is refused, and so is 0.
    if (ec != std::errc() || end != fields[1].end() || t.n == 0) return std::nullopt;
    auto key = Unescape(fields[3]);
    auto value = Unescape(fields[4]);
    if (!key || !value || (t.kind == "delete" && !value->empty())) return std::nullopt;
    t.key = std::move(*key);
    t.value = std::move(*value);
    return t;
}

StoreImage ImageOf(const KeyValueStore& store) {
    StoreImage image;
    for (const auto& e : store.Entries()) {
        switch (e.type) {
            case KeyValueStore::Type::Int:
                image[e.key] = "int " + std::to_string(e.intValue);
                break;
            case KeyValueStore::Type::Real: {
                char text[32];
                std::snprintf(text, sizeof text, "%.9g", static_cast<double>(e.realValue));
                // Nine significant digits tell any two 32-bit floats apart. The text must equal
                // the value in a "real" trace line for two images to match; 0.5 becomes "real
                // 0.5".
                image[e.key] = std::string("real ") + text;
                break;
            }
            case KeyValueStore::Type::Text:
                image[e.key] = "text " + e.textValue;
                break;
        }
    }
    return image;
}

std::optional<std::string> ValueAfter(const TraceLine& write) {
    if (write.kind == "delete") return std::nullopt;
    return write.kind + " " + write.value;
}

// The phase is not looked at, so the caller decides which lines count. Deleting a key that is not
// there changes nothing.
void Apply(StoreImage& image, const TraceLine& write) {
    if (auto value = ValueAfter(write))
        image[write.key] = *value;
    else
        image.erase(write.key);
}

}  // namespace hl::test
