/*
 * Starts a program as a child process, waits for it to end and returns its exit status with all it
 * wrote. Every run goes through RunProgram: RunHordeline only picks the executable, and
 * ExpectRefused checks the result of such a run. A program that cannot be started throws, while
 * one that starts and fails is reported through its status, so callers must check that themselves.
 */
#include "RunHordeline.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "support/TempDir.h"

extern char** environ;

namespace hl::test {

// A variable that is set but empty counts as unset.
std::string HordelineExe() {
    if (const char* exe = std::getenv("HORDELINE_EXE"); exe && *exe) return exe;
    return HORDELINE_EXE;
}

void ExpectRefused(const std::vector<std::string>& args, const std::string& named) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const RunResult r = RunHordeline(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, ::testing::HasSubstr(named));
    EXPECT_EQ(r.out, "");
}

// A file that cannot be opened reads as an empty string rather than an error, so a caller may poll
// for a file that does not exist yet.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

RunResult RunHordeline(const std::vector<std::string>& args, const std::filesystem::path& workDir) {
    return RunProgram(HordelineExe(), args, workDir);
}

RunResult RunProgram(const std::string& exe, const std::vector<std::string>& args,
                     const std::filesystem::path& workDir, const std::vector<std::string>& env) {
    // Output goes to files rather than pipes, so a chatty run can never block on a full pipe.
    TempDir capture;
    const std::string outPath = (capture / "stdout").string();
    const std::string errPath = (capture / "stderr").string();

    std::vector<std::string> envText(env);
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        const std::string_view name = entry.substr(0, entry.find('='));
        bool replaced = false;
        // The "=" makes whole names match: with "PATHS=x" given, an inherited PATH stays, because
        // "PATHS=x" does not start with "PATH=".
        for (const auto& given : env) replaced |= given.starts_with(std::string(name) + "=");
        if (!replaced) envText.emplace_back(entry);
    }
    // These pointers lead into envText's strings, so envText must not change from here until the
    // spawn. The same holds for argvText and argv below.
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);

    std::vector<std::string> argvText{exe};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string dir = workDir.string();
    // The child carries out these actions in the order they were added, so its output files are
    // open before it changes folder.
    if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());

    pid_t pid = 0;
    const int spawnError = posix_spawnp(&pid, exe.c_str(), &actions, nullptr, argv.data(),
                                        envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error number instead of setting errno, hence strerror on the
    // result.
    if (spawnError != 0)
        throw std::runtime_error("cannot run " + exe + ": " + std::strerror(spawnError));

    int wstatus = 0;
    // A signal may interrupt the wait before the child has ended, so only that error is retried.
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    RunResult result;
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    return result;
}

}  // namespace hl::test
