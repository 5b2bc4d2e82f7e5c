// Remote values on arbitrary text: the config file reader, the typed reads of every key, the
// "*" lists and the upgrade price lists. Each read either yields a value of its type or leaves
// the default, never crashes.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "game/meta/UpgradeController.h"
#include "platform/data/Json.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/TextValues.h"

namespace {

void ReadAllWays(std::string_view text) {
    int i = 7;
    if (!hl::ParseInt(text, i) && i != 7) hl::fuzz::Fail("a failed ParseInt changed its output");
    float f = 0.5f;
    if (hl::ParseFloat(text, f)) {
        if (!std::isfinite(f)) hl::fuzz::Fail("ParseFloat accepted a value that is not finite");
    } else if (f != 0.5f) {
        hl::fuzz::Fail("a failed ParseFloat changed its output");
    }
    bool b = true;
    if (!hl::ParseBool(text, b) && !b) hl::fuzz::Fail("a failed ParseBool changed its output");
    std::vector<int> list{1};
    if (hl::ParseIntList(text, '*', list)) {
        if (list.empty()) hl::fuzz::Fail("ParseIntList accepted an empty list");
    } else if (list != std::vector<int>{1}) {
        hl::fuzz::Fail("a failed ParseIntList changed its output");
    }
}

void ReadCosts(const std::string& a, const std::string& b, const std::string& c) {
    using Costs = hl::UpgradeController::Costs;
    Costs out[3];
    for (Costs& o : out) o = hl::UpgradeController::kBuiltInCosts;
    if (!hl::UpgradeController::ReadRemoteCosts(a, b, c, out[0], out[1], out[2]))
        for (const Costs& o : out)
            if (o != hl::UpgradeController::kBuiltInCosts)
                hl::fuzz::Fail("refused price lists changed the prices");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = hl::fuzz::AsText(data, size);
    ReadAllWays(text);

    // The text as three price lists, split at the first two newlines.
    const size_t n1 = text.find('\n');
    const size_t n2 = n1 == std::string_view::npos ? n1 : text.find('\n', n1 + 1);
    if (n2 != std::string_view::npos)
        ReadCosts(std::string(text.substr(0, n1)), std::string(text.substr(n1 + 1, n2 - n1 - 1)),
                  std::string(text.substr(n2 + 1)));

    // The text as a remote config file: every value read as every type.
    hl::RemoteConfig config;
    std::string warning;
    if (!config.LoadText(text, "remote.json", warning)) {
        if (config.size() != 0) hl::fuzz::Fail("a damaged config file kept keys");
        return 0;
    }
    hl::Json root;
    std::string error;
    if (!hl::ParseJson(text, root, error) || !root.is_object()) return 0;
    std::vector<std::string> values;
    for (const auto& [key, value] : root.items()) {
        (void)value;
        const std::optional<std::string> stored = config.GetText(key);
        (void)config.GetInt(key, 0);
        (void)config.GetFloat(key, 0.0f);
        (void)config.GetBool(key, false);
        if (!stored) continue;
        ReadAllWays(*stored);
        values.push_back(*stored);
    }
    if (values.size() >= 3) ReadCosts(values[0], values[1], values[2]);
    return 0;
}
