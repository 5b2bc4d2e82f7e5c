/*
 * Writes a scene's state dump to a file as JSON, replacing earlier contents, and reports a failed
 * open or write.
 */
#include "StateDumpFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/data/StateDump.h"

namespace hl {

bool WriteStateDump(const Scene& scene, const std::string& path, std::string& error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    file << DumpState(scene).dump(1) << '\n';
    // Closing flushes the buffer, so a write that fails only then, as on a full disk, still shows
    // in the check below.
    file.close();
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace hl
