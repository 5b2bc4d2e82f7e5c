#pragma once
// Scene-wide physics settings carried by a scene object, applied to the scene's world on Awake.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hl {

class PhysicsSettings final : public Component {
  public:
    // Layer pairs that never meet, by layer name: "A/B".
    std::vector<std::string> ignoredPairs;
    Vector3 gravity{0, -9.81f, 0};
    int subSteps = 1;  // [1, 16]

    void Awake() override;

    // Reads "A/B" into two layer numbers; on failure says what is wrong in `error`.
    static bool ParseLayerPair(std::string_view text, int& a, int& b, std::string& error);
};

}  // namespace hl
