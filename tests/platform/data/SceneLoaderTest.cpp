/*
 * Feeds short JSON scenes to the loader and checks the objects, the order of callbacks or the
 * error lines that come out. Text first becomes a SceneDocument, which LoadScene then builds into
 * the fixture's scene, taking instances from the template library; a template file therefore has
 * to be loaded before a scene that names it. Probe components write their callbacks to the static
 * Probe::log, which the tests read to learn who woke, when and with which field values. Objects
 * are looked up by path, such as "Parent/Child".
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "DataFixture.h"
#include "platform/core/Layers.h"
#include "platform/data/SceneLoader.h"

namespace hl::datatest {
namespace {

class SceneLoaderTest : public DataFixture {
  protected:
    // Loads text that must fail; returns its errors as lines.
    std::vector<std::string> Errors(const std::string& text) {
        // One list collects the errors of both stages. If the text already fails to become a
        // document, LoadScene is skipped; if it does become one, LoadScene has to refuse it, so
        // text that loads cleanly fails the test here rather than just returning no lines.
        DataErrors errors;
        auto doc = SceneDocument::FromText(text, "t.json", errors);
        if (doc) {
            EXPECT_FALSE(LoadScene(scene, *doc, templates, errors));
        }
        std::vector<std::string> lines;
        for (const DataError& e : errors) lines.push_back(e.ToString());
        return lines;
    }

    // The root stands at (9, 9, 9) so that an instance that keeps the template's position can be
    // told from one that overrides it, and its peer is a path inside the template itself.
    // ASSERT_TRUE leaves this helper alone, not the calling test, so after a failed load the test
    // still runs on.
    void LoadZombie() {
        ASSERT_TRUE(LoadTemplates({Write("zombies.json", R"({"templates": [
            {"name": "Zombie", "tag": "Enemy", "layer": "Enemy", "position": [9, 9, 9],
             "components": {"DataProbe": {"id": "zombie", "value": 1, "peer": "Zombie/Head"}},
             "children": [{"name": "Head", "position": [0, 2, 0],
                           "components": {"DataProbe": {"id": "head", "value": 2}}}]}]})")}));
    }

    // Finds the first log line equal to entry. A missing line fails the test without stopping it
    // and gives the size of the log, one past the last index. Because of that check, a bare call
    // that drops the result serves as a test that the line is there.
    static size_t IndexOf(const std::string& entry) {
        auto it = std::find(Probe::log.begin(), Probe::log.end(), entry);
        EXPECT_NE(it, Probe::log.end()) << entry;
        return static_cast<size_t>(it - Probe::log.begin());
    }
};

TEST_F(SceneLoaderTest, EveryObjectOfTheFileIsSetBeforeAnyAwakeAndAllWakeBeforeAnyStart) {
    // The two probes refer to each other, and First names an object that comes later in the file.
    // Whichever of them wakes first must then print the id and value of a peer that has not woken
    // yet, which works only if fields and references were filled in beforehand.
    ASSERT_TRUE(Load(R"({"objects": [
        {"name": "First", "components": {"DataProbe": {"id": "first", "value": 1,
                                                       "peer": "Second/Inner"}}},
        {"name": "Second", "children": [
            {"name": "Inner", "components": {"DataProbe": {"id": "inner", "value": 7,
                                                           "peer": "First"}}}]}]})"));
    // The first Awake already sees the last object of the file, with its fields set.
    EXPECT_EQ(Probe::log,
              (std::vector<std::string>{"Awake first value=1 peer=inner/7", "OnEnable first",
                                        "Awake inner value=7 peer=first/1", "OnEnable inner"}));
    // Start belongs to the first step, not to the load, so the log still holds just the four lines
    // above until here.
    Step();
    // Four lines from the load and one Start for each of the two probes; an additional callback
    // would break the count.
    EXPECT_EQ(Probe::log.size(), 6u);
    // Both Starts are measured against the last OnEnable. Their order between themselves is left
    // open.
    EXPECT_GT(IndexOf("Start first"), IndexOf("OnEnable inner"));
    EXPECT_GT(IndexOf("Start inner"), IndexOf("OnEnable inner"));
}

TEST_F(SceneLoaderTest, ObjectKeysSetThePoseTagLayerAndActivity) {
    ASSERT_TRUE(Load(R"({"objects": [
        {"name": "Parent", "position": [1, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "tag": "Player", "layer": "Character",
         "children": [{"name": "Child", "position": [0, 0, 1], "layer": 9, "active": false,
                       "components": {"DataProbe": {"id": "child"}}}]}]})"));
    GameObject* parent = scene.Find("Parent");
    GameObject* child = scene.Find("Parent/Child");
    ASSERT_TRUE(parent && child);
    EXPECT_EQ(parent->tag, "Player");
    // A layer may be given by name, which must give the same number as NameToLayer, or directly as
    // a number, like the child's 9.
    EXPECT_EQ(parent->layer, LayerMask::NameToLayer("Character"));
    EXPECT_EQ(child->layer, 9);
    EXPECT_FALSE(child->activeSelf());
    EXPECT_TRUE(parent->activeInHierarchy());
    // Local pose under the parent: a 90 degree yaw turns local +Z into world +X, scaled by 2.
    const Vector3 p = child->transform().position();
    // The child's (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by the parent's
    // (1, 0, 0) to (3, 0, 0). The tolerance takes up the rounding of the rotation.
    EXPECT_NEAR(p.x, 3, 1e-5);
    EXPECT_NEAR(p.y, 0, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    EXPECT_TRUE(Probe::log.empty()) << "an inactive object does not wake";
}

TEST_F(SceneLoaderTest, ATemplateInstanceIsACloneWithTheFileOverridesAppliedBeforeItWakes) {
    LoadZombie();
    // The instances cover different mixes: Zed overrides the position and one field and gains a
    // component the template lacks, Yan overrides the id and the reference but keeps the position,
    // and Kid changes nothing but sits below another object.
    ASSERT_TRUE(Load(R"({"objects": [
        {"name": "Boss", "components": {"DataProbe": {"id": "boss"}}},
        {"name": "Zed", "template": "Zombie", "position": [0, 0, 5],
         "components": {"DataProbe": {"value": 3}, "DataTarget": {"hits": 4}}},
        {"name": "Yan", "template": "Zombie",
         "components": {"DataProbe": {"id": "yan", "peer": "Boss"}}},
        {"name": "Holder", "children": [{"name": "Kid", "template": "Zombie"}]}]})"));

    GameObject* zed = scene.Find("Zed");
    ASSERT_NE(zed, nullptr);
    EXPECT_EQ(zed->tag, "Enemy");
    EXPECT_EQ(zed->transform().position(), Vector3(0, 0, 5));
    // The Head keeps its local offset (0, 2, 0) and follows the overridden root: (0, 0, 5) + (0,
    // 2, 0) = (0, 2, 5).
    EXPECT_EQ(scene.Find("Zed/Head")->transform().position(), Vector3(0, 2, 5));
    EXPECT_EQ(zed->GetComponent<Target>()->hits, 4);
    // The template's own reference to its Head now points at the clone's Head.
    EXPECT_EQ(zed->GetComponent<Probe>()->peer->gameObject(), scene.Find("Zed/Head"));
    EXPECT_EQ(scene.Find("Yan")->transform().position(), Vector3(9, 9, 9));
    // A path written in an override is looked up in the scene, so it reaches Boss, which is no
    // part of the template.
    EXPECT_EQ(scene.Find("Yan")->GetComponent<Probe>()->peer->gameObject(), scene.Find("Boss"));
    EXPECT_NE(scene.Find("Holder/Kid/Head"), nullptr);

    // The id still comes from the template, since Zed's entry for DataProbe sets just the value:
    // fields that an override leaves out keep what the template gave them.
    IndexOf("Awake zombie value=3 peer=head/2");  // Zed: overridden before Awake
    // Yan's value 1 is the template's; Boss sets no value in the file and shows the default 0.
    IndexOf("Awake yan value=1 peer=boss/0");
    // The template itself is untouched and never woke.
    EXPECT_EQ(templates.Find("Zombie")->GetComponent<Probe>()->value, 1);
    // The component that Zed gained must end up on the clone and not on the template it was made
    // from.
    EXPECT_EQ(templates.Find("Zombie")->GetComponent<Target>(), nullptr);
    // Zed logs value=3 and Yan logs its own id, which leaves one instance with the template's
    // fields unchanged. A template that woke would write the same line and raise the count to 2.
    EXPECT_EQ(std::count(Probe::log.begin(), Probe::log.end(), "Awake zombie value=1 peer=head/2"),
              1);  // Kid only
}

TEST_F(SceneLoaderTest, ReferencesMayFormCyclesAndNameTemplates) {
    LoadZombie();
    // A names B before B exists and B names A back, so no order of building could resolve both at
    // once. The friends list repeats A to show that duplicates are kept.
    ASSERT_TRUE(Load(R"({"objects": [
        {"name": "A", "components": {"DataProbe": {"id": "a", "peer": "B"}}},
        {"name": "B", "components": {"DataProbe": {"id": "b", "peer": "A"},
                                     "DataKinds": {"other": {"template": "Zombie"},
                                                   "friends": ["A", "B", "A"]}}}]})"));
    auto* a = scene.Find("A")->GetComponent<Probe>();
    auto* b = scene.Find("B")->GetComponent<Probe>();
    EXPECT_EQ(a->peer.get(), b);
    EXPECT_EQ(b->peer.get(), a);
    auto* kinds = scene.Find("B")->GetComponent<Kinds>();
    // The {"template": ...} form gives the library's own object, not a copy of it in the scene.
    EXPECT_EQ(kinds->other.get(), templates.Find("Zombie"));
    ASSERT_EQ(kinds->friends.size(), 3u);
    EXPECT_EQ(kinds->friends[2].get(), scene.Find("A"));
}

TEST_F(SceneLoaderTest, AnEventListInTheFileCallsIntoTheScene) {
    // The Button names a Lock that is defined after it. The JSON argument is read by what the
    // method takes: a number for HitBy, and an object path for Aim.
    ASSERT_TRUE(Load(R"({"objects": [
        {"name": "Button", "components": {"DataKinds": {"onHit": [
            {"object": "Door/Lock", "component": "DataTarget", "method": "HitBy", "argument": 2},
            {"object": "Door/Lock", "component": "DataTarget", "method": "Aim",
             "argument": "Button"}]}}},
        {"name": "Door", "children": [{"name": "Lock", "components": {"DataTarget": {}}}]}]})"));
    // One Invoke runs both calls of the list; the checks below look for the effect of each.
    scene.Find("Button")->GetComponent<Kinds>()->onHit.Invoke();
    const Target* lock = scene.Find("Door/Lock")->GetComponent<Target>();
    EXPECT_EQ(lock->hits, 2);
    EXPECT_EQ(lock->aimed.get(), scene.Find("Button"));
}

// A template's event list aims at the template's own parts, call targets and passed objects
// alike: every instance calls into its own copy.
TEST_F(SceneLoaderTest, AnInstancesEventListCallsIntoThatInstance) {
    // The paths start with the template's name, Door, while the instances are called A and B. No
    // object in the scene answers to "Door/Lock", so the calls can work only if cloning redirects
    // them.
    ASSERT_TRUE(LoadTemplates({Write("door.json", R"({"templates": [
        {"name": "Door", "components": {"DataKinds": {"onHit": [
            {"object": "Door/Lock", "component": "DataTarget", "method": "Aim",
             "argument": "Door/Knob"}]}},
         "children": [{"name": "Lock", "components": {"DataTarget": {}}}, {"name": "Knob"}]}]})")}));
    ASSERT_TRUE(Load(R"({"templates": [], "objects": [
        {"name": "A", "template": "Door"}, {"name": "B", "template": "Door"}]})"));
    for (const char* door : {"A", "B"}) {
        scene.Find(door)->GetComponent<Kinds>()->onHit.Invoke();
        const Target* lock = scene.Find(std::string(door) + "/Lock")->GetComponent<Target>();
        // With a target or argument shared between instances, at least one of the two doors would
        // have the wrong Knob or none.
        EXPECT_EQ(lock->aimed.get(), scene.Find(std::string(door) + "/Knob")) << door;
    }
}

TEST_F(SceneLoaderTest, EachProblemNamesTheFileThePlaceAndWhatIsWrong) {
    // Some cases need a template that exists: one overrides a misspelt field of it, and another
    // shows that its bare name is not a path to an object in the scene.
    LoadZombie();
    // An expected line reads file, then the place as a JSON pointer, then the reason. In a pointer
    // a '/' within a key is written ~1 and a '~' is written ~0, so the key Data/Kinds~ appears as
    // Data~1Kinds~0.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {R"([])", R"(t.json: /: expected an object {"objects": [...]}, got an array)"},
        {R"({"objects": {}})", "t.json: /objects: expected an array of objects, got an object"},
        {R"({"objexts": []})", "t.json: /objexts: unknown key 'objexts'"},
        {R"({"templates": "a.json"})",
         "t.json: /templates: expected an array of file names, got a string"},
        {R"({"objects": [3]})", "t.json: /objects/0: expected an object, got 3"},
        {R"({"objects": [{"components": {}}]})", R"(t.json: /objects/0: missing "name")"},
        {R"({"objects": [{"name": 4}]})", "t.json: /objects/0/name: expected a string, got 4"},
        {R"({"objects": [{"name": "a/b"}]})",
         "t.json: /objects/0/name: a name cannot contain '/' (it separates the names of a path)"},
        {R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})",
         "t.json: /objects/0/postion: unknown key 'postion'"},
        {R"({"objects": [{"name": "A", "active": "yes"}]})",
         "t.json: /objects/0/active: expected true or false, got a string"},
        {R"({"objects": [{"name": "A", "layer": "Enemies"}]})",
         "t.json: /objects/0/layer: unknown layer 'Enemies'"},
        {R"({"objects": [{"name": "A", "layer": 32}]})",
         "t.json: /objects/0/layer: layer 32 is out of range 0..31"},
        {R"({"objects": [{"name": "A", "position": [0, 0]}]})",
         "t.json: /objects/0/position: expected an array of 3 numbers, got an array of 2"},
        {R"({"objects": [{"name": "A", "rotation": [0, "90", 0]}]})",
         "t.json: /objects/0/rotation/1: expected a number, got a string"},
        {R"({"objects": [{"name": "A", "components": {"Spinn": {}}}]})",
         "t.json: /objects/0/components/Spinn: unknown component type 'Spinn'"},
        {R"({"objects": [{"name": "A", "components": {"DataKinds": {"sped": 1}}}]})",
         "t.json: /objects/0/components/DataKinds/sped: unknown field 'sped' of DataKinds"},
        {R"({"objects": [{"name": "A", "components": {"DataKinds": {"speed": "fast"}}}]})",
         "t.json: /objects/0/components/DataKinds/speed: expected a number, got a string"},
        {R"({"objects": [{"name": "A", "components": {"DataKinds": {"count": 99999999999}}}]})",
         "t.json: /objects/0/components/DataKinds/count: 99999999999 is out of range for an "
         "integer (-2147483648..2147483647)"},
        {R"({"objects": [{"name": "A", "components": {"DataKinds": {"speed": 1e300}}}]})",
         "t.json: /objects/0/components/DataKinds/speed: 1e+300 is out of range for a float"},
        {R"({"objects": [{"name": "A", "components": {"DataKinds": {"weights": [1, 2, 3, 4]}}}]})",
         "t.json: /objects/0/components/DataKinds/weights: expected an array of 3, got an array "
         "of 4"},
        {R"({"objects": [{"name": "A", "components": {"DataKinds": {"mode": "Fsat"}}}]})",
         "t.json: /objects/0/components/DataKinds/mode: unknown DataMode 'Fsat'; expected one of "
         "Slow, Fast, Frantic"},
        {R"({"objects": [{"name": "A", "components": {"DataKinds": {"other": "A/Arn"}}}]})",
         "t.json: /objects/0/components/DataKinds/other: no object at 'A/Arn'"},
        {R"({"objects": [{"name": "A", "components": {"DataKinds": {"target": "A"}}}]})",
         "t.json: /objects/0/components/DataKinds/target: 'A' has no component DataTarget"},
        {R"({"objects": [{"name": "A", "components": {"DataKinds": {"other": {"template": "Zombi"}}}}]})",
         "t.json: /objects/0/components/DataKinds/other: unknown template 'Zombi'"},
        {R"({"objects": [{"name": "A", "components": {"DataKinds": {"other": 7}}}]})",
         R"(t.json: /objects/0/components/DataKinds/other: expected a path, {"template": name} or null, got 7)"},
        {R"({"objects": [{"name": "A", "components": {"DataKinds": {"friends": ["A", "Zombie"]}}}]})",
         "t.json: /objects/0/components/DataKinds/friends/1: no object at 'Zombie'"},
        {R"({"objects": [{"name": "A", "components": {"DataKinds": {"onHit": [
             {"object": "A", "component": "DataKinds", "method": "Fire"}]}}}]})",
         "t.json: /objects/0/components/DataKinds/onHit/0/method: unknown method 'Fire' of "
         "DataKinds"},
        {R"({"objects": [{"name": "A", "components": {"DataTarget": {}, "DataKinds": {"onHit": [
             {"object": "A", "component": "DataTarget", "method": "SetMode", "argument": "Calm"}]}}}]})",
         "t.json: /objects/0/components/DataKinds/onHit/0/argument: unknown DataMode 'Calm'; "
         "expected one of Slow, Fast, Frantic"},
        {R"({"objects": [{"name": "Z", "template": "Zombi"}]})",
         "t.json: /objects/0/template: unknown template 'Zombi'"},
        {R"({"objects": [{"name": "Z", "template": "Zombie", "components": {"DataProbe": {"valu": 1}}}]})",
         "t.json: /objects/0/components/DataProbe/valu: unknown field 'valu' of DataProbe"},
        {R"({"objects": [{"name": "A", "components": {"Transform": {"x": 1}}}]})",
         "t.json: /objects/0/components/Transform/x: unknown field 'x' of Transform"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B"},
             {"name": "C", "components": {"DataKinds": {"count": "many"}}}]}]})",
         "t.json: /objects/0/children/1/components/DataKinds/count: expected an integer, got a "
         "string"},
        {R"({"objects": [{"name": "A", "components": {"Data/Kinds~": {}}}]})",
         "t.json: /objects/0/components/Data~1Kinds~0: unknown component type 'Data/Kinds~'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Comparing with a list of one line also demands that a single mistake causes no follow-up
        // errors.
        EXPECT_EQ(Errors(c.text), std::vector<std::string>{c.error});
        // The cases share one scene and reuse the name A, so anything left by a failed load would
        // reach the next case.
        EXPECT_EQ(scene.objectCount(), 0u);
    }
}

TEST_F(SceneLoaderTest, AllErrorsOfAFileAreReportedUpToACap) {
    // The bad path of object 0 is reported after the errors of object 1, because references are
    // resolved once all objects have been read. A wrong field or a missing name does not end the
    // reading.
    EXPECT_EQ(Errors(R"({"objects": [
        {"name": "A", "components": {"DataKinds": {"count": 1.5, "other": "Nobody"}}},
        {"layer": "Nowhere"}]})"),
              (std::vector<std::string>{
                  "t.json: /objects/0/components/DataKinds/count: expected an integer, got 1.5",
                  R"(t.json: /objects/1: missing "name")",
                  "t.json: /objects/1/layer: unknown layer 'Nowhere'",
                  "t.json: /objects/0/components/DataKinds/other: no object at 'Nobody'"}));

    // Each of the 100 objects has an unknown layer, which gives more errors than the cap lets
    // through.
    std::string many = R"({"objects": [)";
    for (int i = 0; i < 100; ++i)
        many += std::string(i ? "," : "") + R"({"name": "A", "layer": "X"})";
    many += "]}";
    const auto lines = Errors(many);
    // The log holds kCap errors and then one closing line that says it stopped.
    ASSERT_EQ(lines.size(), DataErrorLog::kCap + 1);
    EXPECT_EQ(lines.back(), "t.json: /: too many errors; stopping here");
}

TEST_F(SceneLoaderTest, NothingOfAFileWithAnErrorStaysOrRuns) {
    // This object was there before the load and has to outlive its failure: the cleanup may remove
    // just what the file brought in.
    GameObject* before = scene.CreateGameObject("AlreadyHere");
    LoadZombie();
    // The mistake sits in the last object, after a plain object and an instance were read. A's
    // reference to the faulty B adds no error of its own.
    const auto lines = Errors(R"({"objects": [
        {"name": "A", "components": {"DataProbe": {"id": "a", "peer": "B"}}},
        {"name": "Z", "template": "Zombie"},
        {"name": "B", "components": {"DataProbe": {"id": "b", "value": "x"}}}]})");
    EXPECT_EQ(lines.size(), 1u);
    // Gives anything left behind three frames in which to wake or start and so show up in the log.
    Step(3);
    EXPECT_TRUE(Probe::log.empty());
    // The Zombie's objects are not counted here, since they live in the library's own scene.
    EXPECT_EQ(scene.objectCount(), 1u);
    EXPECT_EQ(scene.roots(), std::vector<GameObject*>{before});
}

TEST_F(SceneLoaderTest, AFileWithoutObjectsGivesAnEmptyScene) {
    // The "objects" key may be missing as well as empty; neither counts as an error.
    ASSERT_TRUE(Load("{}"));
    ASSERT_TRUE(Load(R"({"objects": []})"));
    EXPECT_EQ(scene.objectCount(), 0u);
}

}  // namespace
}  // namespace hl::datatest
