// A write that returned must survive the process being killed at any moment, and a kill must
// never leave a file that the next start takes for damage.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "platform/store/SqliteStore.h"
#include "support/TempDir.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

// The child: counts up from what is stored, telling the parent each value once it is written.
[[noreturn]] void CountForever(const std::string& folder, int reportFd) {
    std::string notice, error;
    auto store = SqliteStore::Open(folder, notice, error);
    if (!store || !notice.empty()) _exit(3);
    for (int value = store->GetInt("Counter") + 1;; ++value) {
        if (!store->SetInt("Counter", value)) _exit(4);
        if (write(reportFd, &value, sizeof value) != sizeof value) _exit(5);
        if (value % 64 == 0) store->Save();  // so some kills land inside a checkpoint
    }
}

// Reads reported values until the deadline (or end of file when `untilEof`); keeps the last.
void Drain(int fd, std::chrono::steady_clock::time_point deadline, bool untilEof, int& last) {
    for (;;) {
        int timeoutMs = -1;
        if (!untilEof) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return;
            timeoutMs = static_cast<int>(left.count());
        }
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return;
        int values[256];
        ssize_t n = read(fd, values, sizeof values);
        if (n <= 0) return;
        // Values are written whole and pipes keep small writes whole.
        if (n >= static_cast<ssize_t>(sizeof(int))) last = values[n / sizeof(int) - 1];
    }
}

TEST(StoreCrashTest, KilledWriterLosesNoAcknowledgedWrite) {
    test::TempDir dir;
    const std::string folder = (dir / "save").string();
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delayMs(0, 120);
    std::uniform_int_distribution<int> earlyMs(0, 4);
    int floor = 0;  // the value the last reopen found

    for (int iteration = 0; iteration < 40; ++iteration) {
        // Now and then start from nothing and kill early, while the file is being created.
        const bool fresh = iteration % 10 == 0;
        if (fresh) {
            fs::remove_all(folder);
            floor = 0;
        }
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            CountForever(folder, fds[1]);
        }
        close(fds[1]);

        int last = floor;
        auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(fresh ? earlyMs(random) : delayMs(random));
        Drain(fds[0], deadline, false, last);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
        Drain(fds[0], deadline, true, last);
        close(fds[0]);

        std::string notice, error;
        auto store = SqliteStore::Open(folder, notice, error);
        ASSERT_TRUE(store) << "iteration " << iteration << ": " << error;
        EXPECT_EQ(notice, "") << "iteration " << iteration;
        // One more write than reported may have committed just before the kill.
        int found = store->GetInt("Counter");
        ASSERT_GE(found, last) << "iteration " << iteration;
        ASSERT_LE(found, last + 1) << "iteration " << iteration;
        floor = found;
    }
    for (const auto& file : fs::directory_iterator(folder)) {
        EXPECT_EQ(file.path().filename().string().find("corrupt"), std::string::npos)
            << file.path();
    }
}

}  // namespace
}  // namespace hl
