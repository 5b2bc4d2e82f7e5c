/*
 * Keeps one scratch folder per process, where WriteScratch puts inputs for loaders that take a
 * path, and turns a broken property into an abort that the fuzzer sees as a crash.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace hl::fuzz {

namespace fs = std::filesystem;

namespace {

// Removes the folder when the process exits, as a static does.
struct Scratch {
    std::string path;
    Scratch() {
        // The process id keeps fuzzers running side by side out of each other's folder.
        const fs::path p =
            fs::temp_directory_path() / ("hordeline-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(p);
        path = p.string();
    }
    ~Scratch() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

}  // namespace

const std::string& ScratchFolder() {
    static const Scratch scratch;
    return scratch.path;
}

std::string WriteScratch(const std::string& name, std::string_view text) {
    const std::string path = (fs::path(ScratchFolder()) / name).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return path;
}

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

}  // namespace hl::fuzz
