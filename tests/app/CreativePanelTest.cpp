// The creative build's camera panel worked as a player would: opened from its button, each
// slider dragged, the camera following at once, and the next load reading what was stored.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "AppFixture.h"
#include "RunHordeline.h"
#include "support/TempDir.h"

namespace hl::test {
namespace {

using nlohmann::json;

const json& Object(const json& dump, const std::string& path) {
    if (const json* o = DumpedObject(dump, path)) return *o;
    static const json none;
    ADD_FAILURE() << "no object " << path << " in the dump";
    return none;
}

float Real(const json& j) {
    return j.get<float>();
}

const json& Camera(const json& dump) {
    return Object(dump, "Main Camera")["components"]["CameraMovement"];
}

TEST(AppCreativePanel, SlidersMoveTheCameraAndTheNextLoadReadsThem) {
    const std::string panel = "Canvas/PanelCreative/CameraTuning/";
    // Slider, the field it tunes (also its store key), and a drag that moves it off its default.
    const struct {
        const char* slider;
        const char* field;
        double dx;
    } sliders[] = {
        {"PosXSlider", "rightDistance", 0.05},   {"PosYSlider", "upwardDistance", -0.04},
        {"PosZSlider", "forwardDistance", 0.03}, {"RotXSlider", "rotationXValue", -0.05},
        {"RotYSlider", "rotationYValue", 0.06},
    };
    std::string drags;
    for (const auto& s : sliders)
        drags += R"({"do": "drag", "object": ")" + panel + s.slider + R"(", "dx": )" +
                 std::to_string(s.dx) + R"(, "dy": 0, "frames": 4}, {"do": "release"}, )";
    TempDir dir;
    WriteFile(dir / "script.json", R"({"steps": [
      {"do": "frames", "count": 3}, {"do": "dump", "file": "first.json"},
      {"do": "press", "object": "Canvas/PanelCreative/ButtonCreative"}, )" +
                                       drags + R"(
      {"do": "dump", "file": "moved.json"},
      {"do": "call", "object": "UIManager", "component": "UIManager", "method": "ResetGame"},
      {"do": "frames", "count": 3}, {"do": "dump", "file": "reloaded.json"}]})");
    const RunResult r = RunHordeline(
        {"--headless", "--save-dir", (dir / "save").string(), "--set",
         "KestovaManager.KestovaManager.isCreativeBuild=true", "--script", "script.json"},
        dir.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    const json first = json::parse(ReadFile(dir / "first.json"));
    const json moved = json::parse(ReadFile(dir / "moved.json"));
    const json reloaded = json::parse(ReadFile(dir / "reloaded.json"));
    const RunResult list = RunHordeline({"store", "list", "--save-dir", (dir / "save").string()});
    const json stored = json::parse(list.out);

    // A fresh install: the grant came before the first-run defaults, which zeroed the gold.
    EXPECT_EQ(Object(first, "Canvas/GoldCounter/GoldText")["components"]["Text"]["text"], "0");
    EXPECT_EQ(Object(first, "Canvas/PanelCreative")["active"], true);
    EXPECT_EQ(Object(first, "Canvas/PanelCreative/CameraTuning")["active"], false);
    EXPECT_EQ(Object(reloaded, "Canvas/GoldCounter/GoldText")["components"]["Text"]["text"],
              "90000");
    EXPECT_EQ(stored["GoldCounter"]["value"], 90000);

    EXPECT_NE(Object(moved, "Main Camera")["position"], Object(first, "Main Camera")["position"])
        << "the camera follows at its new offsets at once";
    for (const auto& s : sliders) {
        SCOPED_TRACE(s.slider);
        const float value = Real(Camera(moved)[s.field]);
        EXPECT_NE(value, Real(Camera(first)[s.field]));
        EXPECT_EQ(Real(Object(moved, panel + s.slider)["components"]["Slider"]["value"]), value);
        EXPECT_EQ(std::stof(Object(moved, panel + s.slider + "Text")["components"]["Text"]["text"]
                                .get<std::string>()),
                  value);
        EXPECT_EQ(Real(stored[s.field]["value"]), value);
        // The next load reads the stored value into the camera, its slider and its text.
        EXPECT_EQ(Real(Camera(reloaded)[s.field]), value);
        EXPECT_EQ(Real(Object(reloaded, panel + s.slider)["components"]["Slider"]["value"]), value);
        EXPECT_EQ(Object(reloaded, panel + s.slider + "Text")["components"]["Text"]["text"],
                  Object(moved, panel + s.slider + "Text")["components"]["Text"]["text"]);
    }
}

}  // namespace
}  // namespace hl::test
