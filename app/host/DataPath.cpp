/*
 * Finds the folder of the game's data and maps paths written as "data/..." into it.
 * DataSearchFolders gives the candidates in order, DataFolder picks the first that is a directory,
 * and FindDataFile builds on that. Nothing is cached: each call looks at the environment and the
 * disk again.
 */
#include "DataPath.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace hl {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDataEnv = "HORDELINE_DATA";
constexpr const char* kDataPrefix = "data";

fs::path ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // An unreadable link gives an empty path, and the two folders that depend on it drop out of
    // the search.
    return ec ? fs::path() : exe.parent_path();
}

std::string EnvDataFolder() {
    const char* value = std::getenv(kDataEnv);
    return value ? value : "";
}

}  // namespace

std::vector<std::string> DataSearchFolders() {
    std::vector<std::string> folders;
    const fs::path exe = ExecutableFolder();
    // `exe` is the program's folder, so /usr/bin leads to /usr/share/hordeline.
    if (!exe.empty()) folders.push_back((exe.parent_path() / "share" / "hordeline").string());
    if (const std::string env = EnvDataFolder(); !env.empty()) folders.push_back(env);
    if (!exe.empty()) folders.push_back((exe / kDataPrefix).string());
    return folders;
}

std::string DataFolder() {
    std::error_code ec;
    for (const auto& folder : DataSearchFolders()) {
        if (!fs::is_directory(folder, ec)) continue;
        // Run from the source tree, messages name files as they are written there.
        if (fs::equivalent(folder, kDataPrefix, ec)) return kDataPrefix;
        return fs::path(folder).lexically_normal().string();
    }
    return "";
}

std::string NoDataFolderMessage() {
    std::string message = "hordeline: the game's data is missing: no folder ";
    const std::vector<std::string> folders = DataSearchFolders();
    for (size_t i = 0; i < folders.size(); ++i)
        message += (i == 0 ? "" : i + 1 == folders.size() ? " or " : ", ") + folders[i];
    if (EnvDataFolder().empty())
        message += std::string("; set ") + kDataEnv + " to the folder that holds scenes/ and levels/";
    return message;
}

std::string FindDataFile(const std::string& path) {
    const fs::path p(path);
    if (p.empty() || p.is_absolute()) return path;
    auto part = p.begin();
    // Compares the whole first part: "database/x" and "./data/x" are left as given.
    if (*part == kDataPrefix) {
        if (const std::string folder = DataFolder(); !folder.empty()) {
            fs::path candidate(folder);
            // Drops the leading "data": with /usr/share/hordeline, "data/scenes/game.json" becomes
            // /usr/share/hordeline/scenes/game.json.
            for (++part; part != p.end(); ++part) candidate /= *part;
            std::error_code ec;
            if (fs::exists(candidate, ec)) return candidate.lexically_normal().string();
        }
    }
    return path;
}

}  // namespace hl
