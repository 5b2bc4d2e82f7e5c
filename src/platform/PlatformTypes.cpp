// The engine's registration: every platform component type, enumeration and method, subsystem
// by subsystem, so that scene files may use them.
#include "platform/audio/AudioTypes.h"
#include "platform/core/Reflect.h"
#include "platform/core/TypeInfo.h"
#include "platform/demo/DemoTypes.h"
#include "platform/nav/NavTypes.h"
#include "platform/path/PathTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/tween/TweenTypes.h"
#include "platform/ui/UiTypes.h"

namespace hl {

void RegisterPlatformTypes(TypeRegistry& registry) {
    registry.Type<Transform>("Transform");
    RegisterTweenTypes(registry);
    RegisterPathTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterNavTypes(registry);
    RegisterUiTypes(registry);
    RegisterAudioTypes(registry);
    RegisterRenderTypes(registry);
    RegisterDemoTypes(registry);
}

}  // namespace hl
