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
//              {"kind": "bridge", "at": 70, "zombies": 5},
//              {"kind": "prop", "template": "MetalBallTrap", "at": 70, "side": 0, "yaw": 0,
//               "set": {"Component": {"field": value}, "Part/Path.Component": {...}}}]}
//
// Distances ("at") run along the track's centre line from its start; "side" is the offset to
// the right of the running direction. Traps and set-pieces have kinds of their own (pit,
// firewall, firegun, ball, obstacle, decoration, weapons, pack, bridge, truck) with their
// placement rules. The pieces come from templates: the kit (data/templates/track.json:
// "Ground", "Corner", "Gate", "Collectable", "FinishLine", "EnemyFinish", "EnemySpawner"), the
// pickups "Gun_<n>", the traps and the set-pieces, so their look lives in data.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/DataError.h"
#include "platform/data/Json.h"

namespace hl {

// The number of children of a loaded template's object at a path ("ZombieBridge/Places"), or -1
// when there is none; lets the builder check a piece's counts against its template.
using TemplateChildCount = std::function<int(const std::string& path)>;

struct LevelExpansion {
    Json object;  // the template's root object
    // Component values for parts below a piece's root ("Props/ZombieTruck_0/Truck"), set once
    // the template is built; a fault in them is reported at ChildPointer(index).
    struct ChildValues {
        std::string path;  // from the level's root
        Json components;   // {"Component": {"field": value}}
    };
    std::vector<ChildValues> childValues;
    static std::string ChildPointer(size_t index) { return "/~parts" + PointerIndex(index); }
    // Where parts of the generated tree came from: (pointer in `object`, pointer in the level
    // file), so that errors found while building name the level's own item.
    struct Origin {
        std::string generated, source;
        bool keepRest;  // the rest of the pointer names a value the item gave
    };
    std::vector<Origin> origins;

    // The level file's pointer for a pointer into `object`.
    std::string SourcePointer(const std::string& generated) const;
};

// Whether a file's root is a compact level rather than a template list.
bool IsLevelFile(const Json& root);

// Checks the level and builds its template. Every fault found is logged against `file` with the
// pointer of the faulty value; returns false when there was any. The template is built (its
// object is not null) whenever the track and the finish could be read, so that building it
// can find further faults of the items.
bool ExpandLevel(const Json& root, const std::string& file, LevelExpansion& out, DataErrorLog& log,
                 const TemplateChildCount& childCount = {});

// "Multiply_2" -> kind "Multiply", value 2; text after a second underscore is ignored. False
// when the name does not read as kind, underscore and decimal integer.
bool ParseKindName(const std::string& name, std::string& kind, int& value);

}  // namespace hl
