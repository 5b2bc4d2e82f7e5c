/*
 * Turns the settings held by a scene object into calls on that scene's physics world. Awake pushes
 * gravity and sub-steps, then parses each ignored pair and switches off collision between its two
 * layers. Later edits to the fields are not picked up here.
 */
#include "platform/physics/PhysicsSettings.h"

#include <fmt/format.h>

#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace hl {

bool PhysicsSettings::ParseLayerPair(std::string_view text, int& a, int& b, std::string& error) {
    const size_t slash = text.find('/');
    // Exactly one slash is accepted: "A" fails the first test and "A/B/C" the second.
    if (slash == std::string_view::npos || text.find('/', slash + 1) != std::string_view::npos) {
        error = fmt::format("'{}' is not of the form Layer/Layer", text);
        return false;
    }
    const std::string_view names[2] = {text.substr(0, slash), text.substr(slash + 1)};
    int* out[2] = {&a, &b};
    for (int i = 0; i < 2; ++i) {
        *out[i] = LayerMask::NameToLayer(names[i]);
        if (*out[i] < 0) {
            error = fmt::format("'{}': no layer is named '{}'", text, names[i]);
            return false;
        }
    }
    return true;
}

void PhysicsSettings::Awake() {
    Scene* scene = gameObject()->scene();
    if (!scene) return;
    PhysicsWorld& world = scene->System<PhysicsWorld>();
    world.SetGravity(gravity);
    // The world clamps this to 1 through 16, so 0 runs as 1.
    world.SetSubSteps(subSteps);
    // A bad entry is reported with its index and skipped; the others still apply.
    for (size_t i = 0; i < ignoredPairs.size(); ++i) {
        int a = 0, b = 0;
        std::string error;
        if (ParseLayerPair(ignoredPairs[i], a, b, error))
            world.SetLayerCollision(a, b, false);
        else
            std::fprintf(stderr, "physics: %s: PhysicsSettings.ignoredPairs[%zu]: %s\n",
                         gameObject()->Path().c_str(), i, error.c_str());
    }
}

}  // namespace hl
