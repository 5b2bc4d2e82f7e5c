/*
 * Describes the navigation components to the type registry, each field as a string with a member
 * pointer. Access through such a pointer runs none of the component's own code, so whoever depends
 * on a field has to look at its value.
 */
#include "platform/nav/NavTypes.h"

#include "platform/core/Reflect.h"
#include "platform/nav/NavGround.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavObstacle.h"

namespace hl {

void RegisterNavTypes(TypeRegistry& registry) {
    registry.Enum<NavPathStatus>("NavPathStatus", {{"Complete", NavPathStatus::Complete},
                                                   {"Partial", NavPathStatus::Partial},
                                                   {"Invalid", NavPathStatus::Invalid}});
    // A destination written this way is noticed in NavSteering::Step, which compares it with
    // plannedFor and plans again. The steering itself overwrites hasPath, remainingDistance and
    // velocity.
    registry.Type<NavMeshAgent>("NavMeshAgent")
        .Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("autoBraking", &NavMeshAgent::autoBraking)
        .Field("radius", &NavMeshAgent::radius)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("destination", &NavMeshAgent::destination)
        .Field("isStopped", &NavMeshAgent::isStopped)
        .Field("hasPath", &NavMeshAgent::hasPath)
        .Field("remainingDistance", &NavMeshAgent::remainingDistance)
        .Field("velocity", &NavMeshAgent::velocity)
        .Field("pathStatus", &NavMeshAgent::pathStatus)
        .Method("ResetPath", &NavMeshAgent::ResetPath);
    registry.Type<NavGround>("NavGround")
        .Field("center", &NavGround::center)
        .Field("size", &NavGround::size);
    // Writing center or size does not mark the sources changed: NavWorld reads the new box at its
    // next rebuild.
    registry.Type<NavObstacle>("NavObstacle")
        .Field("center", &NavObstacle::center)
        .Field("size", &NavObstacle::size);
}

}  // namespace hl
