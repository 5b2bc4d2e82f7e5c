/*
 * Finds a relative data file by trying the path as given, then joined to each folder of a list
 * that is rebuilt on every call, so a change of working folder takes effect at once.
 */
#include "DataPath.h"

#include <filesystem>
#include <system_error>

namespace hl {

namespace fs = std::filesystem;

namespace {

fs::path ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // A failed read gives an empty path, which DataSearchFolders tests for before it takes the
    // parent.
    return ec ? fs::path() : exe.parent_path();
}

// CMake compiles with absolute source paths, so this file's path locates the source tree.
fs::path SourceTree() {
    return fs::path(__FILE__).parent_path().parent_path();
}

}  // namespace

std::vector<std::string> DataSearchFolders() {
    std::vector<std::string> folders;
    std::error_code ec;
    auto add = [&](const fs::path& folder) {
        if (folder.empty()) return;
        // Normalised text is compared, so /p/./a and /p/a count as one folder, which keeps its
        // earlier place in the order.
        const std::string s = folder.lexically_normal().string();
        for (const auto& f : folders)
            if (f == s) return;
        folders.push_back(s);
    };
    add(fs::current_path(ec));
    const fs::path exe = ExecutableFolder();
    if (!exe.empty()) add(exe.parent_path());
    if (SourceTree().is_absolute()) add(SourceTree());
    return folders;
}

std::string FindDataFile(const std::string& path) {
    const fs::path p(path);
    if (p.empty() || p.is_absolute()) return path;
    std::error_code ec;
    if (fs::exists(p, ec)) return path;
    for (const auto& folder : DataSearchFolders()) {
        const fs::path candidate = fs::path(folder) / p;
        if (fs::exists(candidate, ec)) return candidate.lexically_normal().string();
    }
    return path;
}

}  // namespace hl
