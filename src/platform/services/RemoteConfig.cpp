/*
 * Holds tuning values as text and converts them on each read. Load reads a file and hands its text
 * to LoadText, which fills the map from one JSON object; the typed getters then parse the stored
 * text and fall back to the caller's default.
 */
#include "platform/services/RemoteConfig.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/data/Json.h"
#include "platform/services/TextValues.h"

namespace hl {

bool RemoteConfig::Load(const std::string& path, std::string& warning) {
    // Cleared here as well as in LoadText, because the early returns below must not leave values
    // from an earlier load.
    values_.clear();
    warning.clear();
    std::error_code ec;
    // With `ec` the check does not throw; a path that cannot be examined counts as missing too.
    if (!std::filesystem::exists(path, ec)) return true;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        warning = "remote config: " + path + ": cannot be read; no remote values are used";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), path, warning);
}

bool RemoteConfig::LoadText(std::string_view text, const std::string& name, std::string& warning) {
    values_.clear();
    warning.clear();
    Json root;
    std::string error;
    if (!ParseJson(text, root, error)) {
        warning = "remote config: " + name + ": " + error + "; no remote values are used";
        return false;
    }
    if (!root.is_object()) {
        warning = "remote config: " + name + ": expected an object of key to value, found " +
                  DescribeJson(root) + "; no remote values are used";
        return false;
    }
    // Collects the entries left out, so one warning names them all. For {"a": 1.5, "b": null}, "a"
    // is stored as "1.5", "b" goes into the warning, and the result is still true.
    std::string skipped;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const Json& v = it.value();
        if (v.is_string())
            values_[it.key()] = v.get<std::string>();
        else if (v.is_number() || v.is_boolean())
            values_[it.key()] = v.dump();
        else
            skipped += (skipped.empty() ? "" : "; ") + PointerKey(it.key()) + ": " +
                       DescribeJson(v) + " is not a text, number or boolean";
    }
    if (!skipped.empty()) warning = "remote config: " + name + ": " + skipped + " (left out)";
    return true;
}

std::optional<std::string> RemoteConfig::GetText(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

int RemoteConfig::GetInt(std::string_view key, int def) const {
    auto it = values_.find(key);
    int value = def;
    // Returns `def` itself on failure, so the result does not depend on what ParseInt leaves in
    // `value`. GetFloat and GetBool do the same.
    if (it == values_.end() || !ParseInt(it->second, value)) return def;
    return value;
}

float RemoteConfig::GetFloat(std::string_view key, float def) const {
    auto it = values_.find(key);
    float value = def;
    if (it == values_.end() || !ParseFloat(it->second, value)) return def;
    return value;
}

bool RemoteConfig::GetBool(std::string_view key, bool def) const {
    auto it = values_.find(key);
    bool value = def;
    if (it == values_.end() || !ParseBool(it->second, value)) return def;
    return value;
}

}  // namespace hl
