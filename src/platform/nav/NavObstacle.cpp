/*
 * Lists the obstacle with its scene's NavWorld while it is enabled; the next mesh build reads the
 * box that WorldBox gives at that moment.
 */
#include "platform/nav/NavObstacle.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavGround.h"
#include "platform/nav/NavWorld.h"

namespace hl {

NavBox NavObstacle::WorldBox() const {
    return WorldNavBox(*transform(), center, size);
}

void NavObstacle::OnEnable() {
    gameObject()->scene()->System<NavWorld>().AddSource(*this);
}
void NavObstacle::OnDisable() {
    gameObject()->scene()->System<NavWorld>().RemoveSource(*this);
}

}  // namespace hl
