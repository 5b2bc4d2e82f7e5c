#pragma once
// Expands a level written in the compact form into a level template: the object tree the
// template library builds like any other template.
//
//   {"level": "Level_1", "width": 10,
//    "track": [60, {"corner": "right"}, {"straight": 80}],
//    "finish": {"length": 25, "width": 14, "enemyFinish": 20, "points": [[side, ahead], ...]},
//    "ground": {"texture": "ground", "color": "#9AA3AD"},
//    "items": [{"kind": "gates", "at": 30, "gates": ["Multiply_2", "Add_5"]},
//              {"kind": "pickup", "at": 50, "side": -2, "gun": "Gun_3"},
//              {"kind": "collectable", "at": 42, "side": 3, "zombie": "ZombieNormal"},
//              {"kind": "spawner", "at": 90, "values": {"enemySpawnRate": 1}},
//              {"kind": "prop", "template": "MetalBall", "at": 70, "side": 0, "yaw": 0,
//               "set": {"Component": {"field": value}}}]}
//
// Distances ("at") run along the track's centre line from its start; "side" is the offset to
// the right of the running direction. The pieces come from templates of the kit file
// (data/templates/track.json): "Ground", "Corner", "Gate", "GunPickup_<n>", "Collectable",
// "FinishLine", "EnemyFinish" and "EnemySpawner", so their look lives in data.
#include <string>
#include <utility>
#include <vector>

#include "platform/data/DataError.h"
#include "platform/data/Json.h"

namespace hl {

struct LevelExpansion {
    Json object;  // the template's root object
    // Where parts of the generated tree came from: (pointer in `object`, pointer in the level
    // file), so that errors found while building name the level's own item.
    std::vector<std::pair<std::string, std::string>> origins;

    // The level file's pointer for a pointer into `object`.
    std::string SourcePointer(const std::string& generated) const;
};

// Whether a file's root is a compact level rather than a template list.
bool IsLevelFile(const Json& root);

// Checks the level and builds its template. Every fault found is logged against `file` with the
// pointer of the faulty value; returns false when there was any. The template is built (its
// object is not null) whenever the track and the finish could be read, so that building it
// can find further faults of the items.
bool ExpandLevel(const Json& root, const std::string& file, LevelExpansion& out, DataErrorLog& log);

// "Multiply_2" -> kind "Multiply", value 2; text after a second underscore is ignored. False
// when the name does not read as kind, underscore and decimal integer.
bool ParseKindName(const std::string& name, std::string& kind, int& value);

}  // namespace hl
