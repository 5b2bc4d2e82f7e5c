/*
 * Reads the service identifiers from JSON and checks them strictly. Load passes the file's text to
 * LoadText, which walks the keys, gathers every problem it meets with its place in the document,
 * and fills a local config. The caller's config is replaced only when nothing was wrong. Keys that
 * are absent are no error and leave their fields empty.
 */
#include "platform/services/ServiceConfig.h"

#include <fstream>
#include <sstream>

#include "platform/data/Json.h"
#include "platform/services/TextValues.h"

namespace hl {

namespace {

// Exact length and lower case only: 31 digits or an "A" are refused.
bool IsAdUnit(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Unlike ad units, tokens may use the whole alphabet: "a1b2c3" and "zzzzzz" pass, "A1b2c3" does
// not.
bool IsToken(const std::string& s) {
    if (s.size() != 6) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

}  // namespace

// Only an exact level matches: with tokens for 11 and 21, level 12 gives none.
std::optional<std::string> ServiceConfig::AttributionToken(int level) const {
    auto it = attributionTokens.find(level);
    if (it == attributionTokens.end()) return std::nullopt;
    return it->second;
}

bool ServiceConfig::Load(const std::string& path, ServiceConfig& out, DataErrors& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back({path, "", "cannot be read"});
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), path, out, errors);
}

bool ServiceConfig::LoadText(std::string_view text, const std::string& name, ServiceConfig& out,
                             DataErrors& errors) {
    // The caller's list may already hold errors, so success is judged by whether it grew, not by
    // whether it is empty.
    const size_t before = errors.size();
    auto fail = [&](std::string pointer, std::string message) {
        errors.push_back({name, std::move(pointer), std::move(message)});
    };
    Json root;
    std::string error;
    // Without a readable object there is nothing to walk, so these two checks return at once;
    // later problems are collected instead.
    if (!ParseJson(text, root, error)) {
        fail("", error);
        return false;
    }
    if (!root.is_object()) {
        fail("", "expected an object, found " + DescribeJson(root));
        return false;
    }
    // Filled in place of `out`, so a file with errors never leaves the caller with half of its
    // values.
    ServiceConfig config;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        const std::string at = PointerKey(key);
        if (key == "adPlatform") {
            if (v.is_string())
                config.adPlatform = v.get<std::string>();
            else
                fail(at, "expected a text, found " + DescribeJson(v));
        } else if (key == "adUnits") {
            if (!v.is_object()) {
                fail(at, "expected an object of format to ad-unit list, found " + DescribeJson(v));
                continue;
            }
            for (auto f = v.begin(); f != v.end(); ++f) {
                const std::string fat = at + PointerKey(f.key());
                // Points at the list for this format, or null for an unknown name, so the three
                // formats share the checks below.
                std::vector<std::string>* list = f.key() == "banner" ? &config.adUnits.banner
                                                 : f.key() == "interstitial"
                                                     ? &config.adUnits.interstitial
                                                 : f.key() == "rewarded" ? &config.adUnits.rewarded
                                                                         : nullptr;
                if (!list) {
                    // Unknown names are errors rather than ignored, so a misspelt "baner" is
                    // reported instead of leaving the banner list empty.
                    fail(fat, "unknown format (banner, interstitial or rewarded)");
                    continue;
                }
                if (!f.value().is_array()) {
                    fail(fat, "expected a list of ad units, found " + DescribeJson(f.value()));
                    continue;
                }
                for (size_t i = 0; i < f.value().size(); ++i) {
                    const Json& u = f.value()[i];
                    // The type is tested first, so only texts are read as strings. A bad entry is
                    // reported with its index and the loop goes on: in a list whose second unit is
                    // too short, the error names index 1.
                    if (u.is_string() && IsAdUnit(u.get<std::string>()))
                        list->push_back(u.get<std::string>());
                    else
                        fail(fat + PointerIndex(i),
                             "expected an ad unit of 32 lower-case hexadecimal digits, found " +
                                 DescribeJson(u));
                }
            }
        } else if (key == "attributionTokens") {
            if (!v.is_object()) {
                fail(at, "expected an object of level number to token, found " + DescribeJson(v));
                continue;
            }
            for (auto t = v.begin(); t != v.end(); ++t) {
                const std::string tat = at + PointerKey(t.key());
                int level = 0;
                // JSON keys are texts, so the level has to be parsed: "11" becomes 11, while "0"
                // and "abc" are refused.
                if (!ParseInt(t.key(), level) || level < 1) {
                    fail(tat, "expected a level number (1 or more) as key");
                    continue;
                }
                if (t.value().is_string() && IsToken(t.value().get<std::string>()))
                    config.attributionTokens[level] = t.value().get<std::string>();
                else
                    fail(tat, "expected a token of 6 lower-case letters or digits, found " +
                                  DescribeJson(t.value()));
            }
        } else {
            fail(at, "unknown key (adPlatform, adUnits or attributionTokens)");
        }
    }
    // If the list came in with 2 errors and this file added 1, 3 differs from 2 and `out` stays as
    // it was.
    if (errors.size() != before) return false;
    out = std::move(config);
    return true;
}

}  // namespace hl
