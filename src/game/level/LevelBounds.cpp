#include "game/level/LevelBounds.h"

#include <cmath>

namespace hl {

namespace {

// Past these a level stops being one: a spawner that never pauses or floods the track, zombies
// that cannot be killed or outrun the crowd's steering, a trap that fires every frame.
constexpr LevelFieldBounds kFields[] = {
    {"EnemySpawner", "enemySpawnRate", false, 0.1, 60},  // [s] between spawns
    {"EnemySpawner", "enemySpeed", false, 0.5, 30},
    {"EnemySpawner", "maxEnemyCount", true, 1, 120},  // the most a spawner ever lists
    {"EnemySpawner", "enemyLifeCount", true, 1, 1000},
    // Thresholds on the one draw over 0..150 that picks a zombie's kind.
    {"EnemySpawner", "bigEnemyPercent", false, 0, 150},
    {"EnemySpawner", "bossPercent", false, 0, 150},
    {"EnemySpawner", "bomberPercent", false, 0, 150},
    {"EnemySpawner", "ninjaPercent", false, 0, 150},
    {"EnemyGroupSpawner", "maxEnemyCount", true, 1, 60},
    {"EnemyGroupSpawner", "enemyLifeCount", true, 1, 1000},
    {"EnemyGroupSpawner", "enemySpeed", false, 0.5, 30},
    {"EnemyBridgeSystem", "spawnCount", true, 1, 1000},     // and at most the bridge's places
    {"EnemyTruckController", "spawnCount", true, 1, 1000},  // and at most the truck's places
    {"PoolSystem", "maxDropCount", true, 1, 1000},
    {"FirewallGun", "firePeriod", false, 0.05, 60},  // [s]
};

}  // namespace

const LevelFieldBounds* FindLevelFieldBounds(std::string_view component, std::string_view field) {
    for (const LevelFieldBounds& f : kFields)
        if (component == f.component && field == f.field) return &f;
    return nullptr;
}

bool CheckLevelValue(const LevelFieldBounds& bounds, const LevelItem& value, double max,
                     const std::string& capWhy) {
    const double x = value.NumberValue();
    if (value.IsNumber() && std::isfinite(x) && (!bounds.integer || std::floor(x) == x) &&
        x >= bounds.min && x <= max)
        return true;
    value.Error(std::string("expected ") + (bounds.integer ? "a whole number" : "a number") +
                " from " + FormatLevelNumber(static_cast<float>(bounds.min)) + " to " +
                FormatLevelNumber(static_cast<float>(max)) + ", got " + value.Describe() + capWhy);
    return false;
}

void CheckLevelFields(std::string_view component, const LevelItem& fields) {
    for (const auto& [field, value] : fields.Entries())
        if (const LevelFieldBounds* bounds = FindLevelFieldBounds(component, field))
            CheckLevelValue(*bounds, value, bounds->max);
}

}  // namespace hl
