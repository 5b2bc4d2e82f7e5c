// The write trace says what each write was and whether it returned, in lines a reader can split
// whatever the keys and values hold.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/store/SqliteStore.h"
#include "support/StoreTrace.h"
#include "support/TempDir.h"

namespace hl {
namespace {

std::vector<std::string> ReadLines(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        EXPECT_NE(end, std::string::npos) << "unterminated line: " << text.substr(start);
        if (end == std::string::npos) break;
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

TEST(StoreWriteTraceTest, EachWriteIsReportedBeforeAndAfter) {
    test::TempDir dir;
    std::string notice, error;
    auto store = SqliteStore::Open(dir.Path().string(), notice, error);
    ASSERT_TRUE(store) << error;
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC | O_NONBLOCK), 0);
    ASSERT_TRUE(store->SetInt("untraced", 1));
    store->SetWriteTrace(fds[1]);

    ASSERT_TRUE(store->SetInt("Gold", -2147483647 - 1));
    ASSERT_TRUE(store->SetFloat("Third", 1.0f / 3.0f));
    ASSERT_TRUE(store->SetFloat("Tiny", -1e-38f));
    ASSERT_TRUE(store->SetString("odd\tkey\\", "a\tb\nc\\d\re"));
    ASSERT_TRUE(store->SetString("Empty", ""));
    ASSERT_TRUE(store->DeleteKey("untraced"));
    EXPECT_FALSE(store->SetFloat(
        "NaN", std::numeric_limits<float>::quiet_NaN()));  // refused before any write is tried

    // A write the file refuses: another connection holds the write lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store->Path().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store->SetInt("Gold", 5));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // The next write goes through, and the failed one is tried again after it, traced as any.
    ASSERT_TRUE(store->SetInt("after", 1));
    store->SetWriteTrace(-1);
    close(fds[1]);

    const std::vector<std::string> expected = {
        "try\t1\tint\tGold\t-2147483648",
        "ok\t1\tint\tGold\t-2147483648",
        "try\t2\treal\tThird\t0.333333343",
        "ok\t2\treal\tThird\t0.333333343",
        "try\t3\treal\tTiny\t-9.99999935e-39",
        "ok\t3\treal\tTiny\t-9.99999935e-39",
        "try\t4\ttext\todd\\tkey\\\\\ta\\tb\\nc\\\\d\\re",
        "ok\t4\ttext\todd\\tkey\\\\\ta\\tb\\nc\\\\d\\re",
        "try\t5\ttext\tEmpty\t",
        "ok\t5\ttext\tEmpty\t",
        "try\t6\tdelete\tuntraced\t",
        "ok\t6\tdelete\tuntraced\t",
        "try\t7\tint\tGold\t5",
        "fail\t7\tint\tGold\t5",
        "try\t8\tint\tafter\t1",
        "ok\t8\tint\tafter\t1",
        "try\t9\tint\tGold\t5",
        "ok\t9\tint\tGold\t5",
    };
    const std::vector<std::string> lines = ReadLines(fds[0]);
    close(fds[0]);
    EXPECT_EQ(lines, expected);

    // Replaying what was acknowledged gives what the store holds, floats to the bit.
    test::StoreImage replayed = {{"untraced", "int 1"}};
    for (const auto& text : lines) {
        auto line = test::ParseTraceLine(text);
        ASSERT_TRUE(line) << text;
        if (line->phase == "ok") test::Apply(replayed, *line);
    }
    EXPECT_EQ(replayed["odd\tkey\\"], "text a\tb\nc\\d\re");
    EXPECT_EQ(replayed, test::ImageOf(*store));
}

}  // namespace
}  // namespace hl
