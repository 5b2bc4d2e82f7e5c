#pragma once
#include <string>

namespace hl {

class Scene;

// Writes DumpState(scene) with one-space indentation, so two runs compare byte for byte.
// false with `error` set when the file cannot be written.
bool WriteStateDump(const Scene& scene, const std::string& path, std::string& error);

}  // namespace hl
