// With no display to show a window on, the plain command plays headless instead of waiting in
// an invisible window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "RunHordeline.h"
#include "support/TempDir.h"

namespace hl::test {
namespace {

using ::testing::HasSubstr;

// Unsets environment variables for the scope of a test (each test runs in its own process).
class WithoutVariables {
  public:
    explicit WithoutVariables(std::vector<std::string> names) {
        for (std::string& name : names) {
            const char* value = std::getenv(name.c_str());
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name.c_str());
        }
    }
    ~WithoutVariables() {
        for (const auto& [name, value] : saved_)
            if (value) setenv(name.c_str(), value->c_str(), 1);
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(AppNoDisplay, ThePlainCommandPlaysHeadless) {
    WithoutVariables none({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    TempDir dir;
    const RunResult r = RunHordeline({"--levels", "1", "--save-dir", (dir / "save").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("no display; playing headless"));
    EXPECT_THAT(r.out, HasSubstr("level 1: won"));
}

}  // namespace
}  // namespace hl::test
