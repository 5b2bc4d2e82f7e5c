#pragma once
// The numbers a level may hold, in one place: the item kinds refuse a level outside them (so do
// `hordeline validate` and the game's load), and the crowd keeps to the same maximum however its
// members join.
#include <string>
#include <string_view>

#include "platform/data/LevelItem.h"

namespace hl {

// Members a crowd may hold at once: beyond it the window cannot draw a playable frame on a
// software renderer. A gate, a collectable, an upgrade or a boss's replacements that would go
// past it fill the crowd up to it.
inline constexpr int kMaxCrowd = 500;

// Gate numbers: "Multiply_n" and "Divide_n" with n from 1 to 10, "Add_n" with n from 0 to 100.
inline constexpr int kMaxGateFactor = 10;
inline constexpr int kMaxGateAdd = 100;

// A component field that a level sets (a spawner's values, a set-piece's or trap's numbers, a
// prop's "set"), and the range it must keep there.
struct LevelFieldBounds {
    const char* component;
    const char* field;
    bool integer;  // a whole number
    double min, max;
};

// The bounds of component.field; null when a level may give it anything its type holds.
const LevelFieldBounds* FindLevelFieldBounds(std::string_view component, std::string_view field);

// False, with an error at the value, when it is no number within the bounds (up to `max` where
// the template holds fewer places, which capWhy says).
bool CheckLevelValue(const LevelFieldBounds& bounds, const LevelItem& value, double max,
                     const std::string& capWhy = "");
// Checks the fields of one component's values ({"field": value}) against their bounds.
void CheckLevelFields(std::string_view component, const LevelItem& fields);

}  // namespace hl
