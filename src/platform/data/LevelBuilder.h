#pragma once
// Expands a level written in the compact form into a level template: the object tree the
// template library builds like any other template.
//
//   {"level": "Level_1", "width": 10,
//    "track": [60, {"corner": "right"}, {"straight": 80}],
//    "finish": {"length": 25, "width": 14, "points": [[side, ahead], ...]},
//    "ground": {"texture": "ground", "color": "#9AA3AD"},
//    "items": [{"kind": "...", "at": 30, "side": -2, ...}, ...]}
//
// Distances ("at") run along the track's centre line from its start; "side" is the offset to
// the right of the running direction. The builder lays the track: the path along its centre
// line, a ground tile per piece, the corners, the finish line, area and points, from the kit's
// templates (data/templates/track.json: "Ground", "Corner", "FinishLine"), so their look lives
// in data. Every other key of "finish", every item kind and what it places are registered
// with LevelKindRegistry (LevelKinds.h).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/DataError.h"
#include "platform/data/Json.h"
#include "platform/data/LevelKinds.h"

namespace hl {

// The number of children of a loaded template's object at a path ("Bridge/Places"), or -1 when
// there is none; lets item kinds check their counts against their templates.
using TemplateChildCount = std::function<int(const std::string& path)>;

struct LevelExpansion {
    Json object;  // the template's root object
    // Component values for parts below an item's root ("Posts/Post_0/Top"), set once the
    // template is built; a fault in them is reported at ChildPointer(index).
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

// Checks the level and builds its template with the registered item kinds. Every fault found is
// logged against `file` with the pointer of the faulty value; returns false when there was any.
// The template is built (its object is not null) whenever the track and the finish could be
// read, so that building it can find further faults of the items.
bool ExpandLevel(const Json& root, const std::string& file, LevelExpansion& out, DataErrorLog& log,
                 const TemplateChildCount& childCount = {},
                 const LevelKindRegistry& kinds = LevelKindRegistry::Get());

}  // namespace hl
