/*
 * Parses JSON text and turns a parse failure into a message with line and column. The other
 * functions serve error reporting and output: they build escaped pointer steps, name the type of a
 * value and make text valid UTF-8.
 */
#include "platform/data/Json.h"

#include <algorithm>

namespace hl {

namespace {

// The library's DOM builder, keeping where and why parsing stopped instead of throwing.
class CapturingParser : public nlohmann::detail::json_sax_dom_parser<Json> {
  public:
    // The false turns off the base class's exceptions, so a failed parse comes back as a result.
    explicit CapturingParser(Json& root) : json_sax_dom_parser(root, false) {}

    // Hides the base class's handler of the same name. The parser is a template over the handler's
    // type, so it calls this one without a virtual function.
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
        position_ = position;
        what_ = ex.what();
        // A number too large is reported after its last digit; point at its first.
        if (what_.find("number overflow") != std::string::npos && token.size() <= position)
            position_ = position - token.size() + 1;
        return false;
    }

    std::size_t position_ = 0;  // characters read, the faulty one included
    std::string what_;
};

// The library's message without its "[json.exception...] parse error at line 1, column 2: "
// prefix, which we replace by our own position.
std::string Reason(const std::string& what) {
    std::string s = what;
    if (s.rfind("[json.exception.", 0) == 0) {
        const size_t close = s.find("] ");
        if (close != std::string::npos) s = s.substr(close + 2);
    }
    if (s.rfind("parse error", 0) == 0) {
        const size_t colon = s.find(": ");
        if (colon != std::string::npos) s = s.substr(colon + 2);
    }
    return s;
}

}  // namespace

// Parses into a local, so out keeps its old value when the text is faulty.
bool ParseJson(std::string_view text, Json& out, std::string& error) {
    Json parsed;
    CapturingParser sax(parsed);
    if (Json::sax_parse(text.begin(), text.end(), &sax)) {
        out = std::move(parsed);
        return true;
    }
    // Turns the count of characters read into a zero-based index, held within the text because a
    // fault at its end may be counted one past the last character.
    const size_t at = std::min(sax.position_ > 0 ? sax.position_ - 1 : 0, text.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < at; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    error = "invalid JSON at line " + std::to_string(line) + ", column " +
            std::to_string(at - lineStart + 1) + ": " + Reason(sax.what_);
    return false;
}

std::string PointerKey(std::string_view key) {
    std::string s = "/";
    // Escapes in a single pass, so the '~' of an inserted "~1" is not escaped again.
    for (char c : key) {
        if (c == '~')
            s += "~0";
        else if (c == '/')
            s += "~1";
        else
            s += c;
    }
    return s;
}

std::string PointerIndex(size_t index) {
    std::string s = "/";
    s += std::to_string(index);
    return s;
}

namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0.
size_t Utf8Length(const std::string& s, size_t i) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the
    // comparisons.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) return 1;
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        // The raised lower bound refuses overlong forms, the lowered upper bound code points above
        // U+10FFFF.
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // Must precede the reads below, which would otherwise run past a sequence cut off by the end
    // of the text.
    if (i + n > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return n;
}

}  // namespace

std::string ValidUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t n = Utf8Length(text, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // Skips one byte only, so a valid character right after a broken lead byte survives:
            // 0xC3 followed by "(" becomes U+FFFD and "(".
            ++i;
        } else {
            out.append(text, i, n);
            i += n;
        }
    }
    return out;
}

std::string DescribeJson(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return j.dump();
        default:
            return "an unexpected value";
    }
}

}  // namespace hl
