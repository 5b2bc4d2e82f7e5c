// The save folder under faults: a disk that fills up and a store locked by another process
// never lose progress without a word, a second game on a folder is refused, and a run refused
// before it plays leaves no files behind.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "AppFixture.h"
#include "support/HeldWriteLock.h"
#include "support/SmallDisk.h"

extern char** environ;

namespace hl::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// The search goes on one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Also checks that label and notice agree: the text must be there when the notice is active and
// empty when it is not. The missing objects are reported with EXPECT, as ASSERT cannot be used in
// a function that returns a value, and the early return avoids reading through a null pointer.
bool NoticeShown(const nlohmann::json& dump) {
    const nlohmann::json* notice = DumpedObject(dump, "Canvas/SaveNotice/Notice");
    const nlohmann::json* label = DumpedObject(dump, "Canvas/SaveNotice/Notice/Label");
    EXPECT_TRUE(notice && label) << "the game scene has no save notice";
    if (!notice || !label) return false;
    EXPECT_EQ((*label)["components"]["Text"]["text"], (*notice)["active"] ? "进度无法保存" : "");
    return (*notice)["active"];
}

class SaveFolderTest : public AppTest {
  protected:
    // The game scene, headless, on the test's save folder (or `save`), its events log apart.
    RunResult PlayGame(std::vector<std::string> args, const std::string& save = "") const {
        // The events log goes to the test's own folder even when `save` lies elsewhere, so a small
        // disk given as `save` is not used up by events and only the store meets the full disk.
        std::vector<std::string> all{"--headless", "--save-dir", save.empty() ? SaveDir() : save,
                                     "--events", Path("events.jsonl")};
        all.insert(all.end(), args.begin(), args.end());
        return RunHordeline(all);
    }
};

TEST_F(SaveFolderTest, FullDiskPlaysOnSaysSoAndExitsFour) {
    std::string why;
    // Where no small disk can be mounted the test is skipped with the reason, not failed.
    auto disk = SmallDisk::Mount(256 * 1024, why);
    if (!disk) GTEST_SKIP() << why;
    const std::string save = (*disk / "save").string();
    const std::string db = save + "/save.db";
    // A save from an earlier session, then a disk with room for the store's index and no more.
    ASSERT_EQ(
        RunHordeline({"store", "set", "LevelCounter", "--int", "0", "--save-dir", save}).status, 0);
    // The order matters: the entry is stored while there is room, then the disk is filled, and
    // only then are 32 KB given back for the game to start with.
    ASSERT_TRUE(disk->Fill());
    disk->Free(32 * 1024);

    RunResult r = PlayGame({"--levels", "2", "--dump-state", Path("dump.json")}, save);
    EXPECT_EQ(r.status, 4) << r.err;
    // The game went on with what it wrote: the won level counts.
    EXPECT_THAT(r.out, HasSubstr("level 1: won"));
    EXPECT_THAT(r.out, HasSubstr("level 2: "));
    // Many writes may fail in a run, but the message comes once, for the first key that could not
    // be saved.
    EXPECT_EQ(
        Count(r.err, "store: cannot save progress to " + db + ": database or disk is full (key '"),
        1)
        << r.err;
    EXPECT_THAT(r.err, HasSubstr("store: progress lost: "));
    EXPECT_THAT(r.err, HasSubstr(" could not be saved to " + db + " (database or disk is full): "));
    EXPECT_THAT(r.err, HasSubstr("LevelCounter"));
    // Two line ends mean that stderr holds just the first failure and the closing list of lost
    // progress, with no line for each failed write.
    EXPECT_EQ(Count(r.err, "\n"), 2) << r.err;
    EXPECT_TRUE(NoticeShown(ReadDump("dump.json")));

    // What was on disk is still there, unharmed.
    disk->FreeAll();
    r = RunHordeline({"store", "get", "LevelCounter", "--save-dir", save});
    EXPECT_EQ(r.status, 0) << r.err;
    // The 0 is the value stored before the disk was filled: the win of level 1 counted only inside
    // the running game.
    EXPECT_EQ(r.out, "{\"key\": \"LevelCounter\", \"type\": \"int\", \"value\": 0}\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(SaveFolderTest, StoreLockedByAnotherProcessPlaysOnAndExitsFour) {
    ASSERT_EQ(Store({"set", "LevelCounter", "--int", "0"}).status, 0);
    // A control run with the same arguments apart from the dump's name. It shows that exit status
    // 4 and the notice further down come from the lock and not from the setup.
    RunResult healthy = PlayGame({"--frames", "30", "--dump-state", Path("healthy.json")});
    EXPECT_EQ(healthy.status, 0) << healthy.err;
    EXPECT_FALSE(NoticeShown(ReadDump("healthy.json")));

    // The lock is taken only now because the store must exist first and the healthy run has to
    // write to it.
    HeldWriteLock lock(fs::path(SaveDir()) / "save.db");
    ASSERT_TRUE(lock.held()) << lock.error();
    RunResult r = PlayGame({"--frames", "30", "--dump-state", Path("dump.json")});
    EXPECT_EQ(r.status, 4) << r.err;
    const std::string db = SaveDir() + "/save.db";
    EXPECT_EQ(Count(r.err, "store: cannot save progress to " + db + ": database is locked"), 1)
        << r.err;
    EXPECT_THAT(r.err, HasSubstr("could not be saved to " + db + " (database is locked): "));
    EXPECT_TRUE(NoticeShown(ReadDump("dump.json")));
}

// The events log on a full disk (/dev/full) is a lost record of the run: said once, exit 4;
// the save itself is whole.
TEST_F(SaveFolderTest, EventsLogOnAFullDiskIsSaidOnceAndExitsFour) {
    RunResult r = RunHordeline(
        {"--headless", "--save-dir", SaveDir(), "--events", "/dev/full", "--frames", "30"});
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_EQ(Count(r.err,
                    "events: cannot write /dev/full: No space left on device; the events "
                    "after it are lost\n"),
              1)
        << r.err;
    // A lost events log gives the same exit status as lost progress, so stderr has to tell them
    // apart: nothing from the store may appear there.
    EXPECT_THAT(r.err, Not(HasSubstr("store:")));
    EXPECT_TRUE(StoredEntries().contains("LevelCounter"));
}

// A game spawned in the background, killed when the test ends.
class BackgroundGame {
  public:
    explicit BackgroundGame(const std::vector<std::string>& args) {
        std::vector<std::string> text{HordelineExe()};
        text.insert(text.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // The pointers lead into `text`, which must stay unchanged until the spawn below.
        for (auto& a : text) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Opening the null device for both reading and writing lets one call serve the input and
        // both outputs.
        for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~BackgroundGame() { Kill(); }
    BackgroundGame(const BackgroundGame&) = delete;
    BackgroundGame& operator=(const BackgroundGame&) = delete;

    pid_t pid() const { return pid_; }
    void Kill() {
        // This check is vital: kill with -1 would signal every process this user may signal, and
        // with 0 the test's own process group. It also makes a second call harmless, as when the
        // destructor runs after an explicit Kill.
        if (pid_ <= 0) return;
        // SIGKILL cannot be caught, so the game gets no chance to tidy up its lock file.
        kill(pid_, SIGKILL);
        int status = 0;
        // Waiting until the process is gone means its file locks are released by the time Kill
        // returns, so another game can be started at once.
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
};

TEST_F(SaveFolderTest, SecondGameOnTheFolderIsRefusedAndTheStoreToolOnlyReads) {
    ASSERT_EQ(Store({"set", "GoldCounter", "--int", "7"}).status, 0);
    // The frame count is far beyond what can run during the test, so the first game ends only when
    // it is killed.
    BackgroundGame first({"--headless", "--save-dir", SaveDir(), "--scene", ScenePath(), "--frames",
                          "1000000000000"});
    ASSERT_GT(first.pid(), 0);
    // The lock file names its holder once the lock is taken.
    const std::string holder = std::to_string(first.pid()) + "\n";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // ReadFile returns an empty string while the lock file is missing, which simply means another
    // round. The newline in `holder` keeps a half-written number from matching. After 20 s the
    // loop gives up and the assertion below fails.
    while (ReadFile(fs::path(SaveDir()) / "save.lock") != holder &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(ReadFile(fs::path(SaveDir()) / "save.lock"), holder);

    const std::string inUse = "the save folder " + SaveDir() +
                              " is in use by another game (process " + std::to_string(first.pid()) +
                              ")";
    RunResult second = Game({"--frames", "1"});
    EXPECT_EQ(second.status, 2);
    EXPECT_EQ(second.err, "hordeline: " + inUse + "\n");
    EXPECT_EQ(second.out, "");

    // Reading is allowed while the game runs; only the two changes below are refused.
    RunResult r = Store({"get", "GoldCounter"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "{\"key\": \"GoldCounter\", \"type\": \"int\", \"value\": 7}\n");
    EXPECT_EQ(Store({"list"}).status, 0);
    for (std::vector<std::string> change :
         {std::vector<std::string>{"set", "GoldCounter", "--int", "9"},
          std::vector<std::string>{"delete", "GoldCounter"}}) {
        r = Store(change);
        EXPECT_EQ(r.status, 2);
        // The store tool gives the same reason as the second game, but under its own command's
        // name and with advice added.
        EXPECT_EQ(r.err, "store " + change[0] + ": " + inUse +
                             "; close the game first, it would overwrite the change\n");
    }

    // However the first game ended, the folder is free again.
    first.Kill();
    second = Game({"--frames", "1"});
    EXPECT_EQ(second.status, 0) << second.err;
    // Still 7, so neither the refused set to 9 nor the refused delete reached the store.
    EXPECT_EQ(StoredEntries()["GoldCounter"]["value"], 7);
}

TEST_F(SaveFolderTest, FilesInMissingFoldersAreRefusedBeforeAnythingRuns) {
    for (const char* option : {"--dump-state", "--events", "--store-trace"}) {
        SCOPED_TRACE(option);
        // The message must name the missing folder as well as the file, so both are kept for the
        // comparison.
        const std::string file = Path("missing") + "/file";
        RunResult r = Game({"--frames", "1", option, file});
        EXPECT_EQ(r.status, 2);
        EXPECT_THAT(
            r.err, HasSubstr(std::string(option) + ": " + file + ": no folder " + Path("missing")));
        EXPECT_FALSE(fs::exists(SaveDir())) << "nothing runs after a bad argument";
    }
}

TEST_F(SaveFolderTest, SceneThatFailsToLoadLeavesAFreshFolderAsItWas) {
    WriteFile(dir_ / "broken.json", R"({"objects": [{"name": "X", "components": {"Nope": {}}}]})");
    // None of the three levels of this path exists. The check at the end looks at the topmost,
    // "new", so a parent folder left behind would show up as well.
    const std::string missing = Path("new") + "/nested/save";
    // The second case is a folder that was there before the run: it must survive, and still be
    // empty.
    fs::create_directories(Path("empty"));
    for (const std::string& save : {missing, Path("empty")}) {
        SCOPED_TRACE(save);
        RunResult r = RunHordeline(
            {"--headless", "--frames", "1", "--save-dir", save, "--scene", Path("broken.json")});
        EXPECT_EQ(r.status, 2);
        EXPECT_THAT(r.err, HasSubstr("unknown component type 'Nope'"));
    }
    EXPECT_FALSE(fs::exists(Path("new")));
    EXPECT_TRUE(fs::is_empty(Path("empty")));
}

}  // namespace
}  // namespace hl::test
