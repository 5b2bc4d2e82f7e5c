#pragma once
#include "platform/core/TypeInfo.h"

namespace hl {

// Registers the audio components (AudioSource).
void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace hl
