/*
 * Binds the string names of the physics enumerations, components and settings to their C++ members
 * in a TypeRegistry. Nothing is simulated or applied here: the world reads component fields while
 * stepping, and the settings are applied by their own Awake. The strings are separate from the
 * member names, so renaming a member leaves its registered name as it was.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/core/Reflect.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace hl {

void RegisterPhysicsTypes(TypeRegistry& r) {
    r.Enum<ForceMode>("ForceMode", {{"Force", ForceMode::Force},
                                    {"Impulse", ForceMode::Impulse},
                                    {"VelocityChange", ForceMode::VelocityChange},
                                    {"Acceleration", ForceMode::Acceleration}});
    r.Enum<Axis>("Axis", {{"X", Axis::X}, {"Y", Axis::Y}, {"Z", Axis::Z}});

    // Writing these fields directly is enough, since the world compares them with the values it
    // last applied at the start of each step.
    r.Type<RigidBody>("RigidBody")
        .Field("mass", &RigidBody::mass)
        .Field("isKinematic", &RigidBody::isKinematic)
        .Field("useGravity", &RigidBody::useGravity)
        .Field("drag", &RigidBody::drag)
        .Field("angularDrag", &RigidBody::angularDrag)
        .Field("freezeRotationX", &RigidBody::freezeRotationX)
        .Field("freezeRotationY", &RigidBody::freezeRotationY)
        .Field("freezeRotationZ", &RigidBody::freezeRotationZ)
        .Field("continuous", &RigidBody::continuous)
        .Field("velocity", &RigidBody::velocity)
        .Method("SetKinematic", &RigidBody::SetKinematic)
        .Method("SetUseGravity", &RigidBody::SetUseGravity);

    // isTrigger and center are inherited from Collider, and each collider type lists them again
    // beside its own fields.
    r.Type<BoxCollider>("BoxCollider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("size", &BoxCollider::size);
    r.Type<SphereCollider>("SphereCollider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("radius", &SphereCollider::radius);
    r.Type<CapsuleCollider>("CapsuleCollider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);

    // Values set after Awake has run do not reach the world through this component.
    r.Type<PhysicsSettings>("PhysicsSettings")
        .Field("ignoredPairs", &PhysicsSettings::ignoredPairs)
        .Field("gravity", &PhysicsSettings::gravity)
        .Field("subSteps", &PhysicsSettings::subSteps);
}

}  // namespace hl
