// One game per save folder: the lock is refused to a second holder, in this process or another,
// names the holder, and is free again once the holder is gone, however it went.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/store/SaveFolderLock.h"
#include "support/TempDir.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

TEST(SaveFolderLockTest, SecondHolderIsRefusedUntilTheFirstIsGone) {
    test::TempDir dir;
    // Neither level exists yet, so Acquire has to create both.
    const std::string folder = (dir / "nested" / "save").string();
    std::string error;
    auto first = SaveFolderLock::Acquire(folder, error);
    ASSERT_TRUE(first) << error;
    EXPECT_TRUE(fs::exists(fs::path(folder) / "save.lock"));

    bool held = false;
    // The lock must hold even within one process, so the message names the caller's own process
    // id.
    EXPECT_FALSE(SaveFolderLock::Acquire(folder, error, &held));
    EXPECT_TRUE(held);
    EXPECT_EQ(error, "the save folder " + folder + " is in use by another game (process " +
                         std::to_string(getpid()) + ")");
    first.reset();
    // held is still true from the refused call, so reading false shows that success writes it too.
    // The lock returned here is a temporary and is released at once.
    EXPECT_TRUE(SaveFolderLock::Acquire(folder, error, &held)) << error;
    EXPECT_FALSE(held);
}

TEST(SaveFolderLockTest, HolderInAnotherProcessIsNamedAndItsKillFreesTheFolder) {
    test::TempDir dir;
    const std::string folder = dir.Path().string();
    // The child reports through this pipe once it has tried for the lock. Without that, the parent
    // could get there first.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string error;
        auto lock = SaveFolderLock::Acquire(folder, error);
        const char said = lock ? 'y' : 'n';
        // _exit ends the child without running the exit handlers and output buffers it copied from
        // the test program.
        if (write(ready[1], &said, 1) != 1) _exit(1);
        pause();  // until killed, holding the lock
        _exit(0);
    }
    // With its own write end closed, the parent's read returns 0 if the child dies early, instead
    // of waiting forever.
    close(ready[1]);
    char said = 0;
    ASSERT_EQ(read(ready[0], &said, 1), 1);
    close(ready[0]);
    ASSERT_EQ(said, 'y');

    std::string error;
    EXPECT_FALSE(SaveFolderLock::Acquire(folder, error));
    EXPECT_EQ(error, "the save folder " + folder + " is in use by another game (process " +
                         std::to_string(child) + ")");
    // SIGKILL cannot be caught, so no destructor in the child releases the lock.
    kill(child, SIGKILL);
    int status = 0;
    // kill just sends the signal; waiting makes sure the child is gone before the folder is tried
    // again.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(SaveFolderLock::Acquire(folder, error)) << error;
}

TEST(SaveFolderLockTest, UnusableFolderIsAnError) {
    test::TempDir dir;
    const fs::path file = dir / "plain-file";
    std::ofstream(file) << "x";
    std::string error;
    // Starts true to show that Acquire sets it to false when the failure is not another holder.
    bool held = true;
    EXPECT_FALSE(SaveFolderLock::Acquire(file.string(), error, &held));
    EXPECT_FALSE(held);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
}

}  // namespace
}  // namespace hl
