#pragma once
// Identifiers the services need, from data/services.json (never in code):
//   {"adPlatform": "LocalMediation",
//    "adUnits": {"banner": ["<32 hex>"], "interstitial": ["<32 hex>"], "rewarded": ["<32 hex>"]},
//    "attributionTokens": {"11": "a1b2c3", "21": "..."}}
// Ad units are 32 lower-case hexadecimal digits; attribution tokens are 6 lower-case letters or
// digits, keyed by the 1-based level number whose start is the milestone.
#include <map>
#include <optional>
#include <string>

#include "platform/data/DataError.h"
#include "platform/services/Ads.h"

namespace hl {

struct ServiceConfig {
    std::string adPlatform;  // the ad-mediation platform's name, as impressions report it
    AdUnits adUnits;
    std::map<int, std::string> attributionTokens;

    // The token of the milestone at `level` (1-based), or none.
    std::optional<std::string> AttributionToken(int level) const;

    // Reads and checks the file; false with every problem in `errors`.
    static bool Load(const std::string& path, ServiceConfig& out, DataErrors& errors);
    static bool LoadText(std::string_view text, const std::string& name, ServiceConfig& out,
                         DataErrors& errors);
};

}  // namespace hl
