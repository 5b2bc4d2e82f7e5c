/*
 * Writes component values into an object's ordered list, finding the component by name and
 * appending it when absent; Set keeps the component's other fields, while SetComponent drops
 * whatever was there before.
 */
#include "platform/data/LevelObject.h"

namespace hl {

void LevelObject::Set(const std::string& component, const std::string& field,
                      const LevelValue& value) {
    for (auto& [name, fields] : components)
        if (name == component) {
            fields.Set(field, value);
            return;
        }
    components.emplace_back(component, LevelValue().Set(field, value));
}

void LevelObject::SetComponent(const std::string& component, const LevelValue& fields) {
    for (auto& [name, values] : components)
        if (name == component) {
            values = fields;
            return;
        }
    components.emplace_back(component, fields);
}

}  // namespace hl
