/*
 * Turns analytics calls into "analytics" entries in the events log, one entry per call, with
 * "kind" telling levels, custom events and transactions apart. Nothing is stored or checked here,
 * so values are logged as the game passes them.
 */
#include "platform/services/LocalAnalytics.h"

#include "platform/services/EventsLog.h"

namespace hl {

void LocalAnalytics::LevelEvent(LevelEventKind kind, int level) {
    log_.Write("analytics",
               Json{{"kind", "level"}, {"name", LevelEventKindName(kind)}, {"level", level}});
}

void LocalAnalytics::CustomEvent(const std::string& name, int level,
                                 const std::vector<std::pair<std::string, int>>& params) {
    Json fields{{"kind", "custom"}, {"name", name}, {"level", level}};
    // Without parameters the "params" field is left out rather than written as an empty object.
    if (!params.empty()) {
        Json p = Json::object();
        // A repeated name keeps its last value: ("a", 1), ("a", 2) gives {"a": 2}.
        for (const auto& [key, value] : params) p[key] = value;
        fields["params"] = std::move(p);
    }
    log_.Write("analytics", fields);
}

void LocalAnalytics::Transaction(const std::string& type, int level, int amount, int finalAmount,
                                 const std::string& source) {
    log_.Write("analytics", Json{{"kind", "transaction"},
                                 {"type", type},
                                 {"level", level},
                                 {"amount", amount},
                                 {"final", finalAmount},
                                 {"source", source}});
}

}  // namespace hl
