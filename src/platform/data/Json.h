#pragma once
// The JSON type of data files. Platform-internal: app/ may include it, game code never does.
// Ordered, so that components and fields keep the order of the file.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace hl {

using Json = nlohmann::ordered_json;

// Parses a whole text. On failure, error reads "invalid JSON at line L, column C: ...".
bool ParseJson(std::string_view text, Json& out, std::string& error);

// "/" + key, escaped as a JSON pointer token ("a/b" -> "/a~1b").
std::string PointerKey(std::string_view key);
std::string PointerIndex(size_t index);

// The text with each byte that is not part of valid UTF-8 replaced by U+FFFD, so that dumping
// it cannot fail (texts set from code or the command line may hold anything).
std::string ValidUtf8(const std::string& text);

// What a value is, for messages: "a string", "an array", "null", "3.5" (numbers as written).
std::string DescribeJson(const Json& j);

}  // namespace hl
