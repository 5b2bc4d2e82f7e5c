#include "game/level/SpawnerKind.h"

#include <algorithm>
#include <vector>

#include "game/level/LevelBounds.h"

namespace hl {

namespace {

constexpr float kSpawnerReach = 1000;  // [units] past the track's end

class SpawnerKind : public LevelItemKind {
  public:
    void Place(const LevelItem& item, float at, float, LevelContext&) override {
        item.CheckKeys({"kind", "at", "values"});
        Spawner s{at, LevelValue(), false, item.at()};
        if (const LevelItem values = item.Child("values"); values.exists()) {
            if (values.IsObject()) {
                CheckLevelFields("EnemySpawner", values);
                s.values = values.Value();
                s.hasValues = values.Size() > 0;
            } else {
                values.Error("expected {\"field\": value}, got " + values.Describe());
            }
        }
        spawners_.push_back(std::move(s));
    }

    void Finish(LevelContext& level) override {
        // Spawners in the order they take over: by distance along the track.
        std::stable_sort(spawners_.begin(), spawners_.end(),
                         [](const Spawner& a, const Spawner& b) { return a.at < b.at; });
        CheckOrder(level);
        if (spawners_.empty())
            level.Error(level.ItemsPointer(),
                        "a level needs at least one item of kind \"spawner\" (the zombies' waves)");
        for (size_t i = 0; i < spawners_.size(); ++i) {
            const Spawner& s = spawners_[i];
            const TrackPose pose = level.At(s.at);
            LevelObject o;
            o.name = "EnemySpawner_" + std::to_string(i);
            o.templateName = "EnemySpawner";
            o.position = pose.position;
            o.yaw = pose.yaw + 180;  // facing the crowd
            // Later spawners wait hidden until their corner shows them.
            o.active = i == 0;
            if (s.hasValues) o.SetComponent("EnemySpawner", s.values);
            o.valueSources.emplace_back("EnemySpawner", s.source + "/values");
            level.Add(kSpawnersGroup, std::move(o), s.source);
        }
    }

  private:
    struct Spawner {
        float at;
        LevelValue values;
        bool hasValues;
        std::string source;
    };

    // Spawner i is shown when the crowd enters corner i-1 (spawner 0 at the start) and then
    // advances straight towards the crowd at the crowd's own speed. Its zombies must come from
    // ahead of the crowd for the whole stretch: spawner i stands on the next stretch and may
    // not reach corner i before the crowd does, and the last one may not meet the crowd before
    // the finish line. One that passes the crowd releases zombies behind it, running away for
    // ever.
    void CheckOrder(LevelContext& level) const {
        const auto fmt = FormatLevelNumber;
        std::vector<const TrackLayout::Piece*> corners;
        for (const TrackLayout::Piece& p : level.track().pieces())
            if (p.corner) corners.push_back(&p);
        for (size_t i = 0; i < spawners_.size(); ++i) {
            const Spawner& s = spawners_[i];
            for (const TrackLayout::Piece* c : corners)
                if (s.at > c->start && s.at < c->start + c->length)
                    level.Error(s.source + "/at",
                                "the spawner at " + fmt(s.at) +
                                    " stands inside a corner; spawners advance in a straight "
                                    "line, so put it on a straight piece");
            if (i > corners.size()) {
                level.Error(s.source, "more spawners than stretches of track (" +
                                          std::to_string(corners.size() + 1) +
                                          "): one takes over at each corner");
                continue;
            }
            const float shown = i == 0 ? 0 : corners[i - 1]->start;
            const bool last = i == corners.size();
            float needed = 0;
            std::string why;
            if (last) {
                needed = 2 * level.length() - shown;
                why = "to meet the crowd no sooner than the finish line at " + fmt(level.length());
            } else {
                const TrackLayout::Piece& c = *corners[i];
                needed = c.start + c.length + (c.start - shown);
                why = "to stay past corner " + std::to_string(i) + " until the crowd reaches it";
            }
            if (s.at < needed)
                level.Error(s.source + "/at", "spawner " + std::to_string(i) +
                                                  " (in take-over order) stands at " + fmt(s.at) +
                                                  " but must stand at " + fmt(needed) +
                                                  " or further " + why);
            else if (i + 1 < corners.size() && s.at >= corners[i + 1]->start)
                level.Error(s.source + "/at",
                            "spawner " + std::to_string(i) + " stands past corner " +
                                std::to_string(i + 1) +
                                "; it must stand on the stretch right after corner " +
                                std::to_string(i));
        }
    }

    std::vector<Spawner> spawners_;
};

}  // namespace

void RegisterSpawnerKind(LevelKindRegistry& kinds) {
    kinds.AddGroup(kSpawnersGroup, true);
    LevelKindInfo spawner{"spawner", [] { return std::make_unique<SpawnerKind>(); }};
    // A spawner may stand far past the finish: it advances towards the crowd.
    spawner.beyondEnd = kSpawnerReach;
    kinds.AddKind(std::move(spawner));
}

}  // namespace hl
