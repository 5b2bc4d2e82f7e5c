/*
 * Makes the folder with mkdtemp, which picks an unused name, and keeps that path for the recursive
 * delete at destruction.
 */
#include "support/TempDir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

namespace hl::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hordeline-XXXXXX").string();
    // Overwrites the X's in pattern with the chosen name.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot create a temporary folder from " + pattern + ": " +
                                 std::strerror(errno));
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload reports failures without throwing filesystem_error, which would
    // terminate the program from a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace hl::test
