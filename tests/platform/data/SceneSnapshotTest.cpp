/*
 * Checks that loading through a SceneSnapshot gives the same scene as building it with LoadScene.
 * The file is built once for reference, then loaded several times from one snapshot, and Capture
 * turns the result of each load into a value that can be compared. Capture also empties the scene
 * and the log, so every load has to be followed by it before the next one starts. Files with
 * errors must fail through the snapshot with the same errors as a build.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "DataFixture.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/SceneSnapshot.h"
#include "platform/data/StateDump.h"

namespace hl::datatest {
namespace {

class SceneSnapshotTest : public DataFixture {
  protected:
    // What a load gives after its first frame: every object and field, the callbacks in their
    // order, and the components in their order of attachment.
    struct Loaded {
        std::string state;
        std::vector<std::string> log;
        std::vector<std::string> attached;
        bool operator==(const Loaded&) const = default;
    };

    // Runs one frame so that Start is included, then records the scene and clears it. Checks on
    // live objects must come before the call, as pointers into the scene are of no use after it.
    Loaded Capture() {
        Step();
        Loaded out;
        Json state = DumpState(scene);
        // The clock runs on from load to load, so these two would differ between scenes that are
        // otherwise equal.
        state.erase("frame");
        state.erase("time");
        out.state = state.dump(1);
        // Takes the lines and leaves the log empty, so the next capture holds the callbacks of its
        // own load alone.
        out.log = std::exchange(Probe::log, {});
        // The numbers serve just to sort. They are dropped afterwards, so two loads match when
        // their components were attached in the same sequence, whatever the counter stood at.
        std::vector<std::pair<uint64_t, std::string>> all;
        scene.ForEachObject([&](GameObject& go) {
            for (const auto& c : go.components())
                all.emplace_back(c->attachOrder(), go.Path() + " " + c->type()->name);
        });
        std::sort(all.begin(), all.end());
        for (auto& [order, name] : all) out.attached.push_back(name);
        scene.Clear();
        return out;
    }

    void LoadZombie() {
        ASSERT_TRUE(LoadTemplates({Write("zombies.json", R"({"templates": [
            {"name": "Zombie", "tag": "Enemy", "position": [9, 9, 9],
             "components": {"DataProbe": {"id": "zombie", "value": 1, "peer": "Zombie/Head"}},
             "children": [{"name": "Head", "position": [0, 2, 0],
                           "components": {"DataProbe": {"id": "head", "value": 2}}}]}]})")}));
    }
};

// References across roots, into template instances and to templates; an event list; an
// inactive object; instances with overrides or a child of their own (which come to be in the
// order of a copy), and one that gains a component after its children (which does not).
TEST_F(SceneSnapshotTest, EveryLoadGivesWhatTheFileBuildsAndLaterOnesCopyWhenTheOrderAllows) {
    LoadZombie();
    // Ends without a comma, so a case can use it as it is or append objects that begin with one.
    const std::string common = R"(
        {"name": "A", "components": {"DataProbe": {"id": "a", "value": 4, "peer": "Zed/Head"},
                                     "DataKinds": {"other": {"template": "Zombie"},
                                                   "friends": ["B", "A"],
                                                   "onHit": [{"object": "B/Lock",
                                                              "component": "DataTarget",
                                                              "method": "Aim",
                                                              "argument": "A"}]}}},
        {"name": "B", "position": [1, 2, 3], "children": [
            {"name": "Lock", "active": false, "components": {"DataTarget": {"hits": 2}}}]},
        {"name": "Zed", "template": "Zombie", "position": [0, 0, 5],
         "components": {"DataProbe": {"value": 3, "peer": "A"}}})";
    struct Case {
        const char* what;
        std::string objects;
        // What copies() must answer after the loads. In the false case the loaded scenes still
        // have to equal the built one; just the way they are made differs.
        bool copies;
    };
    const Case cases[] = {
        {"overrides only", common, true},
        {"an instance gains a component", common + R"(, {"name": "Yan", "template": "Zombie",
                       "components": {"DataTarget": {"hits": 1}}})",
         false},
        {"an instance gains a child",
         common + R"(, {"name": "Kid", "template": "Zombie", "children": [{"name": "Hat"}]})",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataErrors errors;
        auto doc = SceneDocument::FromText(R"({"objects": [)" + c.objects + "]}", "s.json", errors);
        ASSERT_TRUE(doc) << test::Describe(errors);
        ASSERT_TRUE(LoadScene(scene, *doc, templates, errors)) << test::Describe(errors);
        const Loaded built = Capture();

        SceneSnapshot snapshot(*doc, templates);
        // Three loads from one snapshot cover the first as well as repeated ones.
        for (int load = 0; load < 3; ++load) {
            ASSERT_TRUE(snapshot.Load(scene, errors)) << test::Describe(errors);
            // The copies refer to one another, never to the objects kept.
            Probe* a = scene.Find("A")->GetComponent<Probe>();
            EXPECT_EQ(a->peer->gameObject(), scene.Find("Zed/Head"));
            EXPECT_EQ(scene.Find("Zed")->GetComponent<Probe>()->peer.get(), a);
            // The Lock is inactive, and the call has to reach it all the same.
            scene.Find("A")->GetComponent<Kinds>()->onHit.Invoke();
            EXPECT_EQ(scene.Find("B/Lock")->GetComponent<Target>()->aimed.get(), scene.Find("A"));
            // Undoes what the Invoke changed, so that Capture sees the Lock as the load left it.
            scene.Find("B/Lock")->GetComponent<Target>()->aimed = nullptr;
            EXPECT_EQ(Capture(), built) << "load " << load;
        }
        EXPECT_EQ(snapshot.copies(), c.copies);
    }
}

TEST_F(SceneSnapshotTest, AFileWithErrorsFailsEveryLoadAsABuildDoesAndLeavesNothing) {
    DataErrors errors;
    auto doc = SceneDocument::FromText(
        R"({"objects": [{"name": "A", "components": {"DataProbe": {"id": "a", "peer": "Nowhere"}}}]})",
        "bad.json", errors);
    // A path that leads nowhere does not stop the text from becoming a document; it comes to light
    // when the scene is loaded.
    ASSERT_TRUE(doc);
    DataErrors built;
    EXPECT_FALSE(LoadScene(scene, *doc, templates, built));
    ASSERT_FALSE(built.empty());
    SceneSnapshot snapshot(*doc, templates);
    // The second load shows that a failed first one leaves nothing in the snapshot that would let
    // it succeed or change the message.
    for (int load = 0; load < 2; ++load) {
        // A fresh list for each load, as errors added to an old one would spoil the comparison of
        // sizes.
        DataErrors again;
        EXPECT_FALSE(snapshot.Load(scene, again));
        ASSERT_EQ(again.size(), built.size());
        EXPECT_EQ(again[0].ToString(), built[0].ToString());
        EXPECT_TRUE(scene.roots().empty());
    }
    EXPECT_TRUE(Probe::log.empty());
}

}  // namespace
}  // namespace hl::datatest
