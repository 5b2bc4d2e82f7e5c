// The service steps of scenarios (ads outcome, until an event) and the service options.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "AppFixture.h"
#include "Scenario.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/services/LocalAds.h"
#include "platform/services/ServiceHost.h"
#include "platform/services/Services.h"

namespace hl::test {
namespace {

using ::testing::HasSubstr;

// Starts the ad service and reports each rewarded result as a custom event, like the game does.
class AdProbe final : public Component {
  public:
    // The result callback is set before Initialize, so a listener is in place for whatever the
    // service reports once it is up. Any result other than Skipped counts as granted, so the
    // scenarios below look for `granted` 1 after a finished ad and 0 after a skipped one.
    void Start() override {
        Services::ads().SetRewardedResultCallback([](RewardedResult r) {
            Services::analytics().CustomEvent("reward", 1,
                                              {{"granted", r != RewardedResult::Skipped}});
        });
        Services::ads().Initialize(Services::config().adUnits);
    }
    // Does nothing while no rewarded ad is available, so a `call` step made too early logs no
    // reward and the `until` after it times out. That is why the first scenario waits for the ad
    // service's `started` event before calling this.
    void Watch() {
        if (Services::ads().IsRewardedAvailable()) Services::ads().ShowRewarded();
    }
};

// Members are destroyed in reverse order: the scene goes before the services its objects use, and
// the services go before the temporary folder they were given as save folder. Keep that order when
// adding members.
class ServiceSteps : public ::testing::Test {
  protected:
    // The probe is registered by name so that `call` steps can find its Watch method, and the
    // services are up before any frame can run the probe's Start. Resetting the time lets the
    // tests compare frameCount with absolute numbers.
    void SetUp() override {
        TypeRegistry::Get().Type<AdProbe>("AdProbe").Method("Watch", &AdProbe::Watch);
        Time::Reset();
        ServiceOptions o;
        o.saveDir = dir.Path().string();
        o.servicesFile = std::string(HORDELINE_SOURCE_DIR) + "/data/services.json";
        std::string error;
        services = StartServices(o, error);
        ASSERT_TRUE(services) << error;
        Scene::SetCurrent(&scene);
        services->Attach(scene);
        scene.CreateGameObject("Probe")->AddComponent<AdProbe>();
    }
    // Clears the scene while it is still current and the services still exist, since members are
    // destroyed only after TearDown. The time is static, so it is reset here to leave nothing
    // behind for the next test.
    void TearDown() override {
        scene.Clear();
        Scene::SetCurrent(nullptr);
        Time::Reset();
    }

    // Checks and runs the steps; the failure message, or "" when all passed.
    std::string Run(const std::string& steps) {
        // Parse errors come back as text too, only the first of them. A null scenario without any
        // error gives "?", so that it cannot pass for the "" of a successful run.
        DataErrors errors;
        auto scenario = Scenario::FromText(R"({"steps": )" + steps + "}", "s.json", errors);
        if (!scenario) return errors.empty() ? "?" : errors[0].ToString();
        // A frame is a fixed step of 1/60 s and does not depend on the machine's speed: a timeout
        // of 0.5 s is about 30 frames. Scene and services outlive the call, so a second Run in the
        // same test carries on where the first ended.
        ScenarioContext context{scene, templates, [&] { scene.Step(1.0f / 60); },
                                [&] { return scene.quitRequested(); }};
        std::string failure;
        return scenario->Run(context, failure) ? "" : failure;
    }

    TempDir dir;
    std::unique_ptr<ServiceHost> services;
    TemplateLibrary templates;
    Scene scene;
};

TEST_F(ServiceSteps, UntilWaitsForAnEventAndAdsChangesTheOutcome) {
    EXPECT_EQ(Run(R"([
        {"do": "until", "event": {"service": "ads", "kind": "sdk", "name": "started"},
         "timeout": 1},
        {"do": "ads", "outcome": "skip"},
        {"do": "call", "component": "AdProbe", "method": "Watch"},
        {"do": "until", "event": {"service": "analytics", "name": "reward",
                                  "params": {"granted": 0}}, "timeout": 2}
    ])"),
              "");
    // Initialised in frame 1, started in frame 2, shown then, skipped when the video is over.
    EXPECT_EQ(Time::frameCount, 2u + LocalAds::kHeadlessRewardedFrames);

    // Only lines written after the step began count.
    EXPECT_THAT(Run(R"([{"do": "until", "event": {"name": "reward"}, "timeout": 0.5}])"),
                HasSubstr(R"(s.json: step 0 (until): timed out after 0.5 s waiting for an event )"
                          R"({"name":"reward"})"));

    // The ad service is still running from the first Run, so no wait for `started` is needed. The
    // new outcome replaces the earlier "skip", and the probe now logs `granted` as true, which the
    // filter's 1 matches.
    EXPECT_EQ(Run(R"([
        {"do": "ads", "outcome": "finish"},
        {"do": "call", "component": "AdProbe", "method": "Watch"},
        {"do": "until", "event": {"service": "analytics", "params": {"granted": 1}},
         "timeout": 2}
    ])"),
              "");
}

TEST_F(ServiceSteps, BadServiceStepsAreReportedBeforeAnythingRuns) {
    const struct {
        const char* steps;
        const char* reported;
    } cases[] = {
        {R"([{"do": "ads", "outcome": "maybe"}])", "s.json: /steps/0/outcome: expected \"finish\""},
        {R"([{"do": "ads"}])", "s.json: /steps/0: missing key 'outcome'"},
        {R"([{"do": "until", "event": "completed"}])",
         "s.json: /steps/0/event: expected an object"},
        {R"([{"do": "until", "event": {}}])", "s.json: /steps/0/event: expected an object"},
        {R"([{"do": "until", "event": {"name": "x"}, "field": "f"}])",
         "s.json: /steps/0/field: unknown key 'field'"},
    };
    // SetUp steps no frame, so a count of 0 after each case shows that the scenario was refused
    // while it was being read, not when its step was reached.
    for (const auto& c : cases) {
        EXPECT_THAT(Run(c.steps), HasSubstr(c.reported)) << c.steps;
        EXPECT_EQ(Time::frameCount, 0u);
    }
}

class ServiceOptionsRun : public AppTest {};

TEST_F(ServiceOptionsRun, EventsAndRemoteValuesGoWhereTheOptionsSay) {
    WriteFile(dir_ / "remote.json", "{broken");
    // Only the folder is made beforehand; the run itself creates the events file in it.
    std::filesystem::create_directories(dir_ / "run");
    RunResult r = Game({"--frames", "3", "--ads", "none", "--events", Path("run/events.jsonl"),
                        "--remote-config", Path("remote.json")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("remote config: " + Path("remote.json") + ": invalid JSON"));
    const std::string log = ReadFile(dir_ / "run" / "events.jsonl");
    EXPECT_THAT(log, HasSubstr(R"("service": "log", "level": "warning")"));
    // Has to be looked at before the next run, which writes this very file. It shows that --events
    // replaces the default place instead of adding a second log.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "save" / "events.jsonl"));

    RunResult byDefault = Game({"--frames", "1"});
    ASSERT_EQ(byDefault.status, 0) << byDefault.err;
    EXPECT_TRUE(std::filesystem::exists(dir_ / "save" / "events.jsonl"));

    RunResult bad = Game({"--frames", "1", "--ads", "maybe"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_THAT(bad.err, HasSubstr("--ads"));
}

}  // namespace
}  // namespace hl::test
