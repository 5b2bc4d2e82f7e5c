#pragma once
// An object that a level item places in the level: a template instance or a plain object, with
// component values for its template's fields and children of its own.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/data/LevelValue.h"

namespace hl {

struct LevelObject {
    std::string name;
    std::string templateName;  // empty: a plain object
    Vector3 position{0, 0, 0};
    std::optional<float> yaw;  // [degrees] about world up; none keeps the template's rotation
    std::optional<Vector3> scale;
    bool active = true;
    // {"Component": {"field": value}}, in the order given.
    std::vector<std::pair<std::string, LevelValue>> components;
    std::vector<LevelObject> children;
    // Where in the level file the values of a component (all of them: "") came from, so that a
    // fault found in them while the level is built names that place.
    std::vector<std::pair<std::string, std::string>> valueSources;

    // Sets one field of a component.
    void Set(const std::string& component, const std::string& field, const LevelValue& value);
    // Sets a component's values as a whole, as an item gave them.
    void SetComponent(const std::string& component, const LevelValue& fields);
};

}  // namespace hl
