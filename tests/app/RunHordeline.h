#pragma once
// Runs the built executable as a player or a script would, and captures what it said.
#include <filesystem>
#include <string>
#include <vector>

namespace hl::test {

struct RunResult {
    int status = -1;  // exit status; -1 when it did not exit normally
    std::string out;
    std::string err;
};

// The executable: $HORDELINE_EXE, else the path the build compiled in.
std::string HordelineExe();

// Runs `hordeline args...` in `workDir` (the current folder when empty).
RunResult RunHordeline(const std::vector<std::string>& args,
                       const std::filesystem::path& workDir = {});

// Runs `program args...` in `workDir` with this process's environment and `env` ("NAME=value",
// each replacing a variable of that name).
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::filesystem::path& workDir = {},
                     const std::vector<std::string>& env = {});

// Runs `hordeline args...` and expects it refused as a bad command line: exit status 2, `named`
// in what it said on stderr, nothing on stdout.
void ExpectRefused(const std::vector<std::string>& args, const std::string& named);

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& text);

}  // namespace hl::test
