/*
 * Starts the services through StartServices on a temporary save folder and checks what gets
 * installed, logged and taken down again. Options names that folder and the project's data files;
 * a test writes its own files and changes options before the start, since they are read there. A
 * successful start makes the host current and fills Services and Audio, and the host's destruction
 * brings back the null services. What the services did is checked by reading the events file back
 * as one JSON value per line.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/services/EventsLog.h"
#include "platform/core/Log.h"
#include "platform/services/LocalAds.h"
#include "platform/services/ServiceHost.h"
#include "platform/services/Services.h"
#include "platform/services/Worker.h"
#include "support/TempDir.h"

namespace hl {
namespace {

// A line that does not parse fails the test but still adds an element, so indexes into the result
// keep matching line numbers in the file.
std::vector<Json> ReadLines(const std::string& path) {
    std::vector<Json> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        Json j;
        std::string error;
        EXPECT_TRUE(ParseJson(line, j, error)) << line;
        out.push_back(j);
    }
    return out;
}

class ServiceHostTest : public ::testing::Test {
  protected:
    // Time is shared by the whole process. Resetting it on both sides of a test keeps frame
    // numbers from carrying over, which the check for frame 1 relies on.
    void SetUp() override { Time::Reset(); }
    void TearDown() override { Time::Reset(); }

    ServiceOptions Options() const {
        ServiceOptions o;
        o.saveDir = dir.Path().string();
        o.servicesFile = std::string(HORDELINE_SOURCE_DIR) + "/data/services.json";
        o.audioFolder = std::string(HORDELINE_SOURCE_DIR) + "/data/audio";
        return o;
    }

    test::TempDir dir;
};

TEST_F(ServiceHostTest, InstallsTheServicesFromTheSaveFolderAndRemovesThemAtTheEnd) {
    std::ofstream(dir / "remote_config.json") << R"({"Game_Difficulty": 1.5})";
    std::string error;
    {
        // The host lives just for this block, so its teardown can be checked after the closing
        // brace.
        auto host = StartServices(Options(), error);
        ASSERT_TRUE(host) << error;
        EXPECT_EQ(ServiceHost::Current(), host.get());
        EXPECT_FLOAT_EQ(Services::remoteConfig().GetFloat("Game_Difficulty", 0), 1.5f);
        // These values come from data/services.json: one rewarded unit, and a token for level 11
        // but none for level 12. Changing that file can fail this test.
        EXPECT_EQ(Services::config().adUnits.rewarded.size(), 1u);
        EXPECT_EQ(Services::config().AttributionToken(11), "lvl011");
        EXPECT_EQ(Services::config().AttributionToken(12), std::nullopt);
        ASSERT_NE(Audio::clips(), nullptr);
        EXPECT_NE(Audio::clips()->Find("shot"), nullptr);
        ASSERT_NE(host->nullAudio(), nullptr);

        // Declared after the host and so destroyed before it, while the services are still
        // installed.
        Scene scene;
        host->Attach(scene);
        Services::ads().Initialize(Services::config().adUnits);
        Services::analytics().LevelEvent(LevelEventKind::Started, 1);
        // A default thread id equals that of no running thread, so the comparison below also fails
        // if the callback is not run.
        std::thread::id checkedOn;
        Services::revenueAnalytics().CheckDependencies(
            [&](DependencyStatus) { checkedOn = std::this_thread::get_id(); });
        scene.Step(1.0f / 60);  // the frame start delivers the start and runs the check
        EXPECT_TRUE(Services::ads().IsStarted());
        EXPECT_EQ(checkedOn, host->worker().threadId());
        Log::Error("Could not resolve: x");
        Audio::PlayOneShot("coin", 0.5f);
        EXPECT_EQ(host->nullAudio()->plays().size(), 1u);
    }
    EXPECT_EQ(ServiceHost::Current(), nullptr);
    EXPECT_FALSE(Services::ads().IsStarted()) << "null services after the host is gone";
    EXPECT_EQ(Services::remoteConfig().GetText("Game_Difficulty"), std::nullopt);
    EXPECT_EQ(Audio::device(), nullptr);

    // Read after the host is gone, when it can write no more events.
    const auto lines = ReadLines((dir / "events.jsonl").string());
    std::vector<std::string> services;
    for (const auto& j : lines) services.push_back(j["service"]);
    // The order follows the calls above: the ads and analytics calls, then the ads start and the
    // dependency check delivered by the step, then the log line and the sound.
    EXPECT_EQ(services,
              (std::vector<std::string>{"ads", "analytics", "ads", "ad_revenue", "log", "audio"}));
    EXPECT_EQ(lines[4]["level"], "error");
    EXPECT_EQ(lines[4]["message"], "Could not resolve: x");
    EXPECT_EQ(lines[3]["frame"], 1);
}

TEST_F(ServiceHostTest, ExplicitFilesAndOutcomeAreUsed) {
    ServiceOptions o = Options();
    // The test does not create the logs folder, and the start must succeed all the same.
    o.eventsFile = (dir / "logs" / "run.jsonl").string();
    o.remoteConfigFile = (dir / "tuning.json").string();
    o.adsOutcome = "none";
    std::ofstream(o.remoteConfigFile) << R"({"Vertical_Movement": "TRUE"})";
    std::string error;
    auto host = StartServices(o, error);
    ASSERT_TRUE(host) << error;
    // The default is false, so a true result can come just from the file's "TRUE".
    EXPECT_TRUE(Services::remoteConfig().GetBool("Vertical_Movement", false));
    EXPECT_EQ(host->ads().outcome(), AdOutcome::None);
    EXPECT_EQ(host->events().path(), o.eventsFile);
}

TEST_F(ServiceHostTest, ADamagedRemoteConfigIsAWarningNotAnError) {
    std::ofstream(dir / "remote_config.json") << "{oops";
    std::string error;
    // The capture spans the start alone, because the warning goes to stderr while error is kept
    // for a start that fails.
    testing::internal::CaptureStderr();
    auto host = StartServices(Options(), error);
    const std::string printed = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(host) << error;
    EXPECT_EQ(Services::remoteConfig().size(), 0u);
    EXPECT_NE(printed.find("remote_config.json"), std::string::npos) << printed;
    EXPECT_NE(printed.find("invalid JSON"), std::string::npos) << printed;
}

TEST_F(ServiceHostTest, BadOptionsAndFilesAreErrorsNamingThem) {
    std::ofstream(dir / "services.json")
        << R"({"adUnits": {"rewarded": ["NOT-HEX"], "video": []}, "attributionTokens": {"x": "abcdef"}})";
    ServiceOptions o = Options();
    o.adsOutcome = "maybe";
    o.servicesFile = (dir / "services.json").string();
    // This path runs through services.json, a regular file, so the events file cannot be created
    // there.
    o.eventsFile = (dir / "services.json" / "events.jsonl").string();
    std::string error;
    // One failed start must report the bad option, the bad entries of the services file and the
    // events path together, not stop at the first.
    EXPECT_FALSE(StartServices(o, error));
    for (const char* part : {"--ads: unknown outcome 'maybe'", "/adUnits/rewarded/0",
                             "/adUnits/video", "/attributionTokens/x", "events: cannot write"})
        EXPECT_NE(error.find(part), std::string::npos) << part << " in:\n" << error;
    EXPECT_EQ(ServiceHost::Current(), nullptr);
}

}  // namespace
}  // namespace hl
