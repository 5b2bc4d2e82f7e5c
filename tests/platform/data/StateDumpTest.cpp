/*
 * Checks the JSON that DumpState makes of a scene: what it lists, how it writes references and
 * text that is not valid UTF-8, and that equal runs give equal bytes. The first two tests dump
 * scenes set up in the fixture, while the last uses RunFor, which builds a scene of its own and
 * resets the process-wide clock and random state first.
 */
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/StateDump.h"

namespace hl::datatest {
namespace {

class StateDumpTest : public DataFixture {};

TEST_F(StateDumpTest, ListsEveryObjectWithEveryRegisteredFieldAndReferencesAsPaths) {
    ASSERT_TRUE(LoadTemplates({Write("t.json", R"({"templates": [{"name": "Crate"}]})")}));
    ASSERT_TRUE(Load(R"({"objects": [
        {"name": "Root", "position": [1, 0, 0], "tag": "Player", "layer": "Enemy",
         "components": {"DataKinds": {"count": 3, "other": "Root/Kid", "target": "Root/Kid",
                                      "friends": ["Root", {"template": "Crate"}],
                                      "onHit": [{"object": "Root/Kid", "component": "DataTarget",
                                                 "method": "HitBy", "argument": 2}]}},
         "children": [{"name": "Kid", "position": [0, 2, 0], "active": false,
                       "components": {"DataTarget": {"hits": 5}}}]}]})"));
    // Added from code because it stands for a component whose fields the dump cannot list; it must
    // still appear, under its C++ type name and with an empty object.
    scene.Find("Root")->AddComponent<Unlisted>();
    const Json dump = DumpState(scene);

    // No step has run since the load.
    EXPECT_EQ(dump["frame"], 0);
    // Root and Kid. The Crate is referred to but is a template, so it gets no entry.
    ASSERT_EQ(dump["objects"].size(), 2u);
    const Json& root = dump["objects"][0];
    EXPECT_EQ(root["path"], "Root");
    EXPECT_EQ(root["tag"], "Player");
    // The file gave the layer by name; the dump writes its number.
    EXPECT_EQ(root["layer"], 8);
    EXPECT_EQ(root["active"], true);
    const Json& kinds = root["components"]["DataKinds"];
    std::vector<std::string> names;
    for (auto it = kinds.begin(); it != kinds.end(); ++it) names.push_back(it.key());
    std::vector<std::string> registered;
    for (const FieldInfo& f : TypeRegistry::Get().Find("DataKinds")->fields)
        registered.push_back(f.name);
    // Compares the sequence too, so the fields must come in the order in which they were
    // registered, including those the file never set.
    EXPECT_EQ(names, registered);
    EXPECT_EQ(kinds["count"], 3);
    EXPECT_EQ(kinds["other"], "Root/Kid");
    EXPECT_EQ(kinds["target"], "Root/Kid");
    // A reference that was not set is written as null instead of being left out.
    EXPECT_EQ(kinds["anchor"], nullptr);
    // References keep the two forms of the scene file, which tells a template from an object of
    // the same name.
    EXPECT_EQ(kinds["friends"], Json::parse(R"(["Root", {"template": "Crate"}])"));
    EXPECT_EQ(kinds["onHit"], Json::parse(R"([{"object": "Root/Kid", "component": "DataTarget",
                                                "method": "HitBy", "argument": 2}])"));
    EXPECT_EQ(root["components"]["datatest::Unlisted"], Json::object());
    EXPECT_FALSE(root["components"].contains("Transform"));

    const Json& kid = dump["objects"][1];
    EXPECT_EQ(kid["path"], "Root/Kid");
    EXPECT_EQ(kid["active"], false);
    EXPECT_EQ(kid["position"], Json::parse("[1, 2, 0]"));  // world
    EXPECT_EQ(kid["components"], Json::parse(R"({"DataTarget": {"hits": 5}})"));
}

TEST_F(StateDumpTest, TextThatIsNotUtf8StillDumps) {
    GameObject* go = scene.CreateGameObject("Bad\xff");
    go->tag = "\xc3";
    // Each byte that fits no valid sequence becomes one U+FFFD: the cut sequence has two bytes,
    // the surrogate three and the code point past the range four, hence groups of 2, 3 and 4 in
    // the expected label.
    go->AddComponent<Kinds>()->label = "ok \xe2\x82 \xed\xa0\x80 \xf4\x90\x80\x80 \xe2\x82\xac";
    std::string text;
    ASSERT_NO_THROW(text = DumpState(scene).dump(1));
    const Json back = Json::parse(text);
    EXPECT_EQ(back["objects"][0]["path"], "Bad\uFFFD");
    EXPECT_EQ(back["objects"][0]["tag"], "\uFFFD");
    // A cut sequence, a surrogate and a code point past U+10FFFF go; the euro sign stays.
    EXPECT_EQ(back["objects"][0]["components"]["DataKinds"]["label"],
              "ok \uFFFD\uFFFD \uFFFD\uFFFD\uFFFD \uFFFD\uFFFD\uFFFD\uFFFD \u20AC");
}

// One run: a fresh scene from the same text, seed and steps.
std::string RunFor(const std::string& text, int frames) {
    // Time and Random outlive a scene, so without these resets a second run would start from where
    // the first one ended.
    Time::Reset();
    Random::InitState(42);
    Scene scene;
    Scene* previous = Scene::Current();
    Scene::SetCurrent(&scene);
    DataErrors errors;
    TemplateLibrary templates;
    auto doc = SceneDocument::FromText(text, "w.json", errors);
    // ASSERT_TRUE cannot be used in a function that returns a value. After a failure the run goes
    // on with an empty scene.
    EXPECT_TRUE(doc && LoadScene(scene, *doc, templates, errors)) << test::Describe(errors);
    for (int i = 0; i < frames; ++i) scene.Step(1.0f / 60.0f);
    std::string out = DumpState(scene).dump(1);
    // The local scene is destroyed on return, so the current scene must be put back before that.
    Scene::SetCurrent(previous);
    return out;
}

TEST_F(StateDumpTest, TheSameSceneAndStepsGiveTheSameBytes) {
    const std::string text = R"({"objects": [
        {"name": "W1", "components": {"DataWander": {"speed": 3}}},
        {"name": "W2", "position": [1, 2, 3], "components": {"DataWander": {"speed": 0.5}},
         "children": [{"name": "W3", "components": {"DataWander": {}}}]}]})";
    const std::string first = RunFor(text, 120);
    EXPECT_EQ(RunFor(text, 120), first);
    EXPECT_NE(RunFor(text, 0), first) << "the wanderers should have moved";
    // Shows that the compared text comes from a run that really counted its 120 steps.
    EXPECT_NE(first.find("\"frame\": 120"), std::string::npos);
}

}  // namespace
}  // namespace hl::datatest
