/*
 * Reads gate names and computes what a gate does to the crowd. A name is split into kind and
 * number, matched to a gate kind, and for levels also checked against the allowed range. The gate
 * then becomes a factor or an amount, from which the change in members is computed.
 */
#include "game/level/GateRule.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "game/level/LevelBounds.h"
#include "platform/data/DataError.h"

namespace hl {

namespace {

// Nine digits reach at most 999999999, which fits a 32-bit int, so the conversion needs no
// overflow check.
constexpr size_t kMaxDigits = 9;

}  // namespace

// For "Add_5_left" the kind is "Add", the rest "5_left" is cut at its underscore, and n is 5. The
// returned kind is a view into the name, so it is valid only while the caller's text lives.
std::optional<TrackName> ReadTrackName(std::string_view name) {
    const size_t under = name.find('_');
    if (under == std::string_view::npos || under == 0) return std::nullopt;
    std::string_view digits = name.substr(under + 1);
    digits = digits.substr(0, digits.find('_'));
    if (digits.empty() || digits.size() > kMaxDigits) return std::nullopt;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    TrackName read{name.substr(0, under), 0};
    std::from_chars(digits.data(), digits.data() + digits.size(), read.n);
    return read;
}

std::optional<Gate> ReadGate(std::string_view name, std::string* why) {
    const std::optional<TrackName> read = ReadTrackName(name);
    if (!read) {
        if (why)
            *why = "the gate name " + Quote(name) +
                   " does not read as kind, underscore and number (\"Multiply_2\", "
                   "\"Divide_3\", \"Add_10\")";
        return std::nullopt;
    }
    if (read->kind == "Multiply") return Gate{GateKind::Multiply, read->n};
    if (read->kind == "Divide") return Gate{GateKind::Divide, read->n};
    if (read->kind == "Add") return Gate{GateKind::Add, read->n};
    if (why)
        *why = "unknown gate kind " + Quote(read->kind) + " in " + Quote(name) +
               " (Multiply, Divide or Add)";
    return std::nullopt;
}

std::optional<Gate> ReadLevelGate(std::string_view name, std::string& why) {
    const std::optional<Gate> gate = ReadGate(name, &why);
    if (!gate) return gate;
    // ReadGate accepts Divide_0, so it is refused here, ahead of the range check, to give a more
    // exact reason.
    if (gate->kind == GateKind::Divide && gate->n == 0) {
        why = "the gate " + Quote(name) + " would divide the crowd by zero";
        return std::nullopt;
    }
    const bool add = gate->kind == GateKind::Add;
    // Add may be 0, while a factor or divisor starts at 1.
    if (gate->n < (add ? 0 : 1) || gate->n > (add ? kMaxGateAdd : kMaxGateFactor)) {
        why = "the gate " + Quote(name) +
              " is out of range: Multiply_n and Divide_n take n from 1 to " +
              std::to_string(kMaxGateFactor) + ", Add_n from 0 to " + std::to_string(kMaxGateAdd);
        return std::nullopt;
    }
    return gate;
}

GateEffect EffectOf(const Gate& gate) {
    switch (gate.kind) {
        case GateKind::Multiply:
            return {static_cast<float>(gate.n), true};
        case GateKind::Divide:
            return {1.0f / static_cast<float>(gate.n), true};
        case GateKind::Add:
            break;
    }
    return {static_cast<float>(gate.n), false};
}

int GateChange(int count, GateEffect effect) {
    // A crowd already above kMaxCrowd raises the limit to its own size, so the clamp below never
    // removes members by itself.
    const float most = static_cast<float>(std::max(kMaxCrowd, count));
    float target = effect.isMultiply ? static_cast<float>(count) * effect.amount
                                     : static_cast<float>(count) + std::max(effect.amount, 0.0f);
    // A gate of 0 divides by zero: the crowd stays as it is.
    if (!std::isfinite(target)) target = static_cast<float>(count);
    // Past the crowd's maximum a gate only fills it up.
    return static_cast<int>(std::clamp(target, 0.0f, most)) - count;
}

int ApplyGate(const Gate& gate, int count) {
    return count + GateChange(count, EffectOf(gate));
}

}  // namespace hl
