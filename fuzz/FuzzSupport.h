#pragma once
// What the fuzz targets share: the input as text and a private scratch folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hl::fuzz {

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process, made on first use and removed at exit.
const std::string& ScratchFolder();

// Writes text to a file in the scratch folder and returns its path.
std::string WriteScratch(const std::string& name, std::string_view text);

// Stops the run with a message when a property the code promises does not hold.
[[noreturn]] void Fail(const char* what);

}  // namespace hl::fuzz
