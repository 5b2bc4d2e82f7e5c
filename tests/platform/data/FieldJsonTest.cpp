/*
 * Checks the conversion between JSON and component fields, and between JSON and method arguments.
 * Field tests go through Set and Get, which look a field up in the type registry and read or write
 * it on the Kinds component of a small live scene. Method tests chain three calls: FindCallable
 * chooses the method, ArgsFromJson converts the arguments, and invoke runs it on the Target of
 * object A. Error messages are compared in full, so a change of wording in the code under test has
 * to be matched here.
 */
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/data/FieldJson.h"
#include "platform/data/StringTable.h"

namespace hl::datatest {
namespace {

// A live scene to point at: A (with a DataTarget) and its child B, C without one, and K
// carrying the DataKinds under test; plus a template Crate with a child Lid.
class FieldJsonTest : public DataFixture {
  protected:
    // The order matters: the base registers the types that the scene names, and the scene has to
    // be loaded before K can be looked up. The fixture keeps ownership of the string table and
    // Install gets only a pointer.
    void SetUp() override {
        DataFixture::SetUp();
        StringTable::Install(strings.get());
        ASSERT_TRUE(LoadTemplates({Write("crates.json",
                                         R"({"templates": [{"name": "Crate",
                                             "children": [{"name": "Lid"}]}]})")}));
        ASSERT_TRUE(Load(R"({"objects": [
            {"name": "A", "components": {"DataTarget": {}}, "children": [{"name": "B"}]},
            {"name": "C"},
            {"name": "K", "components": {"DataKinds": {}}}]})"));
        kinds = scene.Find("K")->GetComponent<Kinds>();
        ASSERT_NE(kinds, nullptr);
    }

    // Takes the name the field was registered under and returns the registry's own entry, which
    // carries the type and a way to reach the member in an instance.
    const FieldInfo& Field(const std::string& name) {
        const FieldInfo* f = TypeRegistry::Get().Find("DataKinds")->FindField(name);
        EXPECT_NE(f, nullptr) << name;
        return *f;
    }

    // Turns a reference into an object: {"template": path} is looked up among the templates, and a
    // string is a path in the live scene. It always returns a GameObject, and FieldFromJson
    // narrows that to the Transform or component the field wants. Null has to be handled before
    // this is called, because get<std::string> throws on anything but a string. The returned
    // function holds the fixture's pointer and must not outlive it.
    RefResolver Resolver() {
        return [this](const Json& ref, std::string& error) -> Object* {
            if (ref.is_object()) {
                GameObject* t = templates.Find(ref.at("template").get<std::string>());
                if (!t) error = "unknown template";
                return t;
            }
            GameObject* go = scene.Find(ref.get<std::string>());
            if (!go) error = "no object at '" + ref.get<std::string>() + "'";
            return go;
        };
    }

    // The registered type decides how the value is read, and ptr gives the address of that member
    // in K's component. On failure error holds the reason.
    bool Set(const std::string& field, const Json& value, std::string& error) {
        const FieldInfo& f = Field(field);
        return FieldFromJson(*f.type, f.ptr(*kinds), value, Resolver(), error);
    }

    // The way back of Set, through the same registered type, so a test can compare what went in
    // with what comes out.
    Json Get(const std::string& field) {
        const FieldInfo& f = Field(field);
        return FieldToJson(*f.type, f.ptr(*kinds));
    }

    // Owned by the scene and valid as long as K exists.
    Kinds* kinds = nullptr;
    // Texts by key are read from this table.
    std::unique_ptr<StringTable> strings = [] {
        // This runs while the fixture is being constructed, so the table exists before SetUp
        // installs it.
        DataErrors errors;
        return StringTable::FromText(
            R"({"languages": ["zh", "en"], "strings": {"greeting": {"zh": "你好", "en": "Hello"}}})",
            "strings.json", errors);
    }();
};

// A field of DataKinds and a value for it, kept as JSON text.
struct Case {
    const char* field;
    const char* json;
};

// The value written back must equal the value read. JSON numbers compare by value, so 1 matches
// 1.0. A speed of 0.1 passes only if the writer gives the short decimal, since the float widened
// to double is about 0.1000000015. The integer cases include both ends of the 32-bit range, and a
// pitch of 330 must not come back as -30.
TEST_F(FieldJsonTest, EveryKindReadsBackAsWritten) {
    const Case cases[] = {
        {"flag", "true"},
        {"flag", "false"},
        {"count", "-7"},
        {"count", "2147483647"},
        {"count", "-2147483648"},
        {"speed", "0.1"},
        {"speed", "-2.5"},
        {"speed", "1e+30"},
        {"label", R"("héllo, world")"},
        {"label", R"("")"},
        {"size", "[1.5, -2.0]"},
        {"offset", "[0.1, 2.0, -300.25]"},
        {"rect", "[1, 2, 3, 4]"},
        {"turn", "[0, 90, 0]"},
        {"turn", "[30, 45, 10]"},
        {"turn", "[330, 0, 0]"},
        {"tint", "[1, 0.5, 0, 0.25]"},
        {"mode", R"("Fast")"},
        {"mode", R"("Frantic")"},
        {"other", R"("A/B")"},
        {"other", "null"},
        {"other", R"({"template": "Crate"})"},
        {"other", R"({"template": "Crate/Lid"})"},
        {"anchor", R"("A/B")"},
        {"target", R"("A")"},
        {"onHit", "[]"},
        {"onHit", R"([{"object": "A", "component": "DataTarget", "method": "Hit"},
                      {"object": "A", "component": "DataTarget", "method": "HitBy", "argument": 3},
                      {"object": "A", "component": "DataTarget", "method": "SetLevel",
                       "argument": 0.25},
                      {"object": "A", "component": "DataTarget", "method": "Say", "argument": "hi"},
                      {"object": "A", "component": "DataTarget", "method": "SetMode",
                       "argument": "Frantic"},
                      {"object": "A", "component": "DataTarget", "method": "Toggle",
                       "argument": true},
                      {"object": "A", "component": "DataTarget", "method": "Aim",
                       "argument": "A/B"},
                      {"object": "A/B", "component": "DataTarget", "method": "Aim",
                       "argument": null}])"},
        {"numbers", "[]"},
        {"numbers", "[1, -2, 3]"},
        {"friends", R"(["A", "C", null, {"template": "Crate"}])"},
        {"weights", "[0.5, 1, 2]"},
    };
    // The event call on A/B needs a DataTarget there.
    scene.Find("A/B")->AddComponent<Target>();
    // All cases use the same component, so each one starts from whatever the earlier cases left in
    // its field.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.json);
        const Json in = Json::parse(c.json);
        std::string error;
        ASSERT_TRUE(Set(c.field, in, error)) << error;
        EXPECT_EQ(Get(c.field), in) << Get(c.field).dump();
    }
}

// These forms are accepted but not kept. A color without alpha gets 1, and the hex alpha 80 is
// 128/255 = 0.5019608. A yaw of -90 is written as 270. A text given by key is stored as the text
// itself, here in the first of the table's languages, so the key is gone when the field is
// written.
TEST_F(FieldJsonTest, ValuesThatAreWrittenInAnotherFormReadAsTheirCanonicalForm) {
    const Case cases[][2] = {
        {{"count", "3.0"}, {"count", "3"}},
        {{"tint", "[1, 0, 0]"}, {"tint", "[1, 0, 0, 1]"}},
        {{"tint", R"("#FF0000")"}, {"tint", "[1, 0, 0, 1]"}},
        {{"tint", R"("#00ff0080")"}, {"tint", "[0, 1, 0, 0.5019608]"}},
        {{"turn", "[0, -90, 0]"}, {"turn", "[0, 270, 0]"}},
        {{"label", R"({"string": "greeting"})"}, {"label", R"("你好")"}},
    };
    // Each row holds two cases for one field: the first is read in, and the second is what must be
    // written out.
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(std::string(in.field) + " = " + in.json);
        std::string error;
        ASSERT_TRUE(Set(in.field, Json::parse(in.json), error)) << error;
        EXPECT_EQ(Get(out.field), Json::parse(out.json)) << Get(out.field).dump();
    }
}

// A message may begin with a pointer such as /0/method, which is relative to the field's own
// value. An error about the value as a whole has no pointer. The number cases sit at or past the
// limits: -2147483649 is one below the smallest integer, and 1e39 is above the largest float,
// about 3.4e38.
TEST_F(FieldJsonTest, WrongValuesSayWhatWasExpectedAndWhatWasFound) {
    scene.Find("A/B")->AddComponent<Target>();
    // HitBy needs a number and none is given here. One case puts this call into an array by
    // joining strings, so Bad holds its JSON as a std::string.
    const char* call = R"({"object": "A", "component": "DataTarget", "method": "HitBy"})";
    struct Bad {
        const char* field;
        std::string json;
        const char* message;
    } cases[] = {
        {"flag", "1", "expected true or false, got 1"},
        {"count", "3.5", "expected an integer, got 3.5"},
        {"count", R"("3")", "expected an integer, got a string"},
        {"count", "99999999999",
         "99999999999 is out of range for an integer (-2147483648..2147483647)"},
        {"count", "-2147483649",
         "-2147483649 is out of range for an integer (-2147483648..2147483647)"},
        {"count", "1e300", "1e+300 is out of range for an integer (-2147483648..2147483647)"},
        {"speed", R"("fast")", "expected a number, got a string"},
        {"speed", "1e39", "1e+39 is out of range for a float"},
        {"speed", "null", "expected a number, got null"},
        {"label", "5", R"(expected a string or {"string": key}, got 5)"},
        {"label", R"({"text": "greeting"})",
         R"(expected a string or {"string": key}, got an object)"},
        {"label", R"({"string": "farewell"})", "/string: no text 'farewell' in strings.json"},
        {"offset", "[1, 2]", "expected an array of 3 numbers, got an array of 2"},
        {"offset", "{}", "expected an array of 3 numbers, got an object"},
        {"offset", R"([1, "x", 3])", "/1: expected a number, got a string"},
        {"turn", "[1, 0, 0, 0]",
         "expected an array of 3 numbers (Euler degrees), got an array of 4"},
        {"tint", "[2, 0, 0]", "/0: color component 2 is out of range 0..1"},
        {"tint", R"("#GG0000")", R"(expected a color "#RRGGBB" or "#RRGGBBAA", got "#GG0000")"},
        {"tint", "[1, 1]",
         R"(expected a color [r, g, b], [r, g, b, a] or "#RRGGBB", got an array of 2)"},
        {"mode", R"("Medium")", "unknown DataMode 'Medium'; expected one of Slow, Fast, Frantic"},
        {"mode", "1", "expected one of Slow, Fast, Frantic, got 1"},
        {"other", R"("Nobody")", "no object at 'Nobody'"},
        {"target", R"("C")", "'C' has no component DataTarget"},
        {"numbers", R"([1, "2"])", "/1: expected an integer, got a string"},
        {"numbers", "{}", "expected an array, got an object"},
        {"friends", R"(["A", "Zed"])", "/1: no object at 'Zed'"},
        {"weights", "[1, 2]", "expected an array of 3, got an array of 2"},
        {"onHit", "{}", "expected an array of calls, got an object"},
        {"onHit", std::string("[") + call + "]",
         "/0/method: method 'HitBy' of DataTarget needs an argument"},
        {"onHit", R"([{"object": "A", "component": "DataTargt", "method": "Hit"}])",
         "/0/component: unknown component type 'DataTargt'"},
        {"onHit", R"([{"object": "C", "component": "DataTarget", "method": "Hit"}])",
         "/0/component: 'C' has no component DataTarget"},
        {"onHit", R"([{"object": "A", "component": "DataTarget", "method": "Hitt"}])",
         "/0/method: unknown method 'Hitt' of DataTarget"},
        {"onHit", R"([{"object": "A", "component": "DataTarget", "method": "Hit", "argument": 1}])",
         "/0/method: method 'Hit' of DataTarget takes no argument"},
        {"onHit", R"([{"object": "A", "component": "DataTarget", "method": "Place"}])",
         "/0/method: method 'Place' of DataTarget takes more than the one argument of a call"},
        {"onHit",
         R"([{"object": "A", "component": "DataTarget", "method": "HitBy", "argument": "x"}])",
         "/0/argument: expected an integer, got a string"},
        {"onHit",
         R"([{"object": "A", "component": "DataTarget", "method": "Blame", "argument": "C"}])",
         "/0/argument: 'C' has no component DataTarget"},
        {"onHit", R"([{"object": "Zed", "component": "DataTarget", "method": "Hit"}])",
         "/0/object: no object at 'Zed'"},
        {"onHit", R"([{"object": null, "component": "DataTarget", "method": "Hit"}])",
         "/0/object: a call needs an object"},
        {"onHit", R"([{"component": "DataTarget", "method": "Hit"}])", "/0: missing \"object\""},
        {"onHit", R"([{"object": "A", "component": "DataTarget", "method": "Hit", "when": 1}])",
         "/0/when: unknown key 'when' of a call"},
        {"onHit", "[3]", R"(/0: expected a call {"object", "component", "method"}, got 3)"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.json);
        // Each case starts with an empty error, so a message left by an earlier case cannot pass
        // for this one.
        std::string error;
        EXPECT_FALSE(Set(c.field, Json::parse(c.json), error));
        EXPECT_EQ(error, c.message);
    }
}

TEST_F(FieldJsonTest, AWrongValueLeavesTheFieldAsItWas) {
    kinds->numbers = {9};
    kinds->friends = {scene.Find("C")};
    std::string error;
    // The first two elements are good and the third fails. The field can stay as it was only if
    // the new list is completed before it replaces the old one.
    EXPECT_FALSE(Set("numbers", Json::parse(R"([1, 2, "three"])"), error));
    // The same holds for references: A is found before the lookup of Nobody fails.
    EXPECT_FALSE(Set("friends", Json::parse(R"(["A", "Nobody"])"), error));
    EXPECT_EQ(kinds->numbers, std::vector<int>{9});
    ASSERT_EQ(kinds->friends.size(), 1u);
    EXPECT_EQ(kinds->friends[0].get(), scene.Find("C"));
}

// Both fields are given the path of a GameObject. The type of the field decides what is stored, a
// Transform for anchor and a Target for target.
TEST_F(FieldJsonTest, ReferencesOfEachTypeLandOnTheRightObject) {
    std::string error;
    ASSERT_TRUE(Set("anchor", "A/B", error)) << error;
    ASSERT_TRUE(Set("target", "A", error)) << error;
    EXPECT_EQ(kinds->anchor.get(), &scene.Find("A/B")->transform());
    EXPECT_EQ(kinds->target.get(), scene.Find("A")->GetComponent<Target>());
    // A destroyed target reads as null.
    scene.DestroyImmediate(scene.Find("A"));
    EXPECT_EQ(Get("target"), Json());
    // B is a child of A and is destroyed with it, so the reference to B's Transform reads as null
    // as well.
    EXPECT_EQ(Get("anchor"), Json());
}

TEST_F(FieldJsonTest, AnEventListReadFromJsonCallsItsMethods) {
    std::string error;
    ASSERT_TRUE(Set("onHit", Json::parse(R"([
        {"object": "A", "component": "DataTarget", "method": "Hit"},
        {"object": "A", "component": "DataTarget", "method": "HitBy", "argument": 4},
        {"object": "A", "component": "DataTarget", "method": "Say", "argument": "ouch"},
        {"object": "A", "component": "DataTarget", "method": "SetMode", "argument": "Fast"},
        {"object": "A", "component": "DataTarget", "method": "Aim", "argument": "C"}])"),
                    error))
        << error;
    // Reading the list only stores the calls, and they run here. Hit adds 1 and HitBy adds 4, so a
    // total of 5 also shows that nothing ran earlier.
    kinds->onHit.Invoke();
    const Target* t = scene.Find("A")->GetComponent<Target>();
    EXPECT_EQ(t->hits, 5);
    EXPECT_EQ(t->said, "ouch");
    EXPECT_EQ(t->mode, Mode::Fast);
    EXPECT_EQ(t->aimed.get(), scene.Find("C"));
}

// The same three steps serve every kind of argument. FindCallable goes by name and number of
// arguments, ArgsFromJson converts each value to its parameter's type and looks names up in the
// scene, and invoke passes the results on.
TEST_F(FieldJsonTest, ArgumentsMatchTheOverloadAndConvertToEachParameterKind) {
    const TypeInfo& type = *TypeRegistry::Get().Find("DataTarget");
    Target* t = scene.Find("A")->GetComponent<Target>();
    struct Call {
        const char* method;
        const char* args;
    } calls[] = {{"HitBy", "[2]"},      {"SetLevel", "[0.5]"},
                 {"Say", R"(["hey"])"}, {"SetMode", R"(["Frantic"])"},
                 {"Aim", R"(["B"])"},   {"Hit", "[]"}};
    for (const Call& c : calls) {
        SCOPED_TRACE(std::string(c.method) + c.args);
        const Json args = Json::parse(c.args);
        std::string error;
        const MethodInfo* m = FindCallable(type, c.method, args, error);
        ASSERT_NE(m, nullptr) << error;
        std::vector<Arg> values;
        ASSERT_TRUE(ArgsFromJson(*m, args, scene, values, error)) << error;
        m->invoke(*t, values);
    }
    // HitBy added 2 and Hit added 1.
    EXPECT_EQ(t->hits, 3);
    EXPECT_EQ(t->level, 0.5f);
    EXPECT_EQ(t->said, "hey");
    EXPECT_EQ(t->mode, Mode::Frantic);
    EXPECT_EQ(t->aimed.get(), scene.Find("A/B"));  // a bare name is found depth first

    std::string error;
    // Place takes two arguments, which a call in an event list cannot give but this path can. It
    // sets hits instead of adding, so 7 replaces the 3 from before.
    const Json two = Json::parse("[7, 1.5]");
    const MethodInfo* place = FindCallable(type, "Place", two, error);
    ASSERT_NE(place, nullptr) << error;
    std::vector<Arg> values;
    ASSERT_TRUE(ArgsFromJson(*place, two, scene, values, error)) << error;
    place->invoke(*t, values);
    EXPECT_EQ(t->hits, 7);
    EXPECT_EQ(t->level, 1.5f);
}

TEST_F(FieldJsonTest, ResultsRoutinesStaticsAndTheRicherParameterKinds) {
    const TypeInfo& type = *TypeRegistry::Get().Find("DataTarget");
    Target* t = scene.Find("A")->GetComponent<Target>();
    // The call's result as JSON, through the method's result type (null when it has none).
    auto call = [&](const char* method, const char* args) {
        const Json list = Json::parse(args);
        std::string error;
        const MethodInfo* m = FindCallable(type, method, list, error);
        EXPECT_NE(m, nullptr) << error;
        // GoogleTest's fatal assertions return without a value and cannot be used in a lambda that
        // returns Json, so a missing method is reported above and left here by hand.
        if (!m) return Json();
        std::vector<Arg> values;
        EXPECT_TRUE(ArgsFromJson(*m, list, scene, values, error)) << error;
        const Arg result = m->invoke(*t, values);
        return m->result ? ArgToJson(*m->result, result) : Json();
    };
    EXPECT_EQ(call("Doubled", "[21]"), 42);
    EXPECT_EQ(call("Shifted", "[[1, 2, 3]]"), Json::parse("[2, 2, 3]"));
    // The outer array is the argument list and the inner one is the single list argument. Count
    // stores its length, 2, and aims at its last entry, which the next call returns as the path
    // A/B.
    EXPECT_EQ(call("Count", R"([["C", "A/B"]])"), Json());
    EXPECT_EQ(t->hits, 2);
    EXPECT_EQ(call("Aimed", "[]"), "A/B");

    // A routine starts on the component: it runs at once up to its first wait.
    EXPECT_TRUE(type.FindMethods("Twice").front()->isRoutine);
    // The 2 left by Count becomes 7 in the first pass. The routine then waits for a frame, and the
    // step adds the second 5 to make 12.
    call("Twice", "[5]");
    EXPECT_EQ(t->hits, 7);
    scene.Step(1.0f / 60);
    EXPECT_EQ(t->hits, 12);

    // A static function goes through the same invoke as the others, instance included, though it
    // does not use the instance.
    call("Tally", "[3]");
    EXPECT_EQ(Target::tally, 3);

    // The object is one argument, a whole Note. Its keys are matched by name, so the next call may
    // give them in another order, and it may leave out score because that member is optional.
    call("Take", R"([{"text": "hi", "weight": 4, "score": 0.5}])");
    EXPECT_EQ(t->said, "hi");
    EXPECT_EQ(t->hits, 4);
    EXPECT_EQ(t->level, 0.5f);
    call("Take", R"([{"weight": 1, "text": "no score"}])");
    EXPECT_EQ(t->level, -1);

    // The callback's method gets the value passed back.
    call("Ask", R"([{"object": "A", "component": "DataTarget", "method": "HitBy"}])");
    // The last Take left hits at 1. Ask calls back with 1 + 1 = 2, and the callback's HitBy adds
    // that to the 1, giving 3.
    EXPECT_EQ(t->hits, 3);
}

// The first part covers failures to choose a method: an unknown name, a wrong number of arguments
// and arguments that are not an array. The table covers failures to convert the values once a
// method is chosen.
TEST_F(FieldJsonTest, BadArgumentsAreExplained) {
    const TypeInfo& type = *TypeRegistry::Get().Find("DataTarget");
    std::string error;
    EXPECT_EQ(FindCallable(type, "Jump", Json::array(), error), nullptr);
    EXPECT_EQ(error, "unknown method 'Jump' of DataTarget");
    EXPECT_EQ(FindCallable(type, "HitBy", Json::parse("[1, 2]"), error), nullptr);
    EXPECT_EQ(error, "method 'HitBy' of DataTarget takes 1 argument(s), not 2");
    EXPECT_EQ(FindCallable(type, "Hit", Json("x"), error), nullptr);
    EXPECT_EQ(error, "expected an array of arguments, got a string");

    // Messages count arguments from 1, while the pointers inside an argument count from 0. For
    // Count, "argument 1: /1:" means the second entry of the first argument.
    struct Bad {
        const char* method;
        const char* args;
        const char* message;
    } cases[] = {
        {"HitBy", R"(["2"])", "argument 1: expected an integer, got a string"},
        {"HitBy", "[]", "HitBy takes 1 argument(s), got 0"},
        {"Aim", R"(["Nowhere"])", "argument 1: no object 'Nowhere' in the scene"},
        {"Aim", "[4]", "argument 1: expected an object's path or name, got 4"},
        {"Blame", R"(["C"])", "argument 1: 'C' has no component DataTarget"},
        {"SetMode", R"(["Calm"])",
         "argument 1: unknown DataMode 'Calm'; expected one of Slow, Fast, Frantic"},
        {"Place", "[1, true]", "argument 2: expected a number, got a boolean"},
        {"Shifted", "[[1, 2]]", "argument 1: expected an array of 3 numbers, got an array of 2"},
        {"Count", R"(["C"])", "argument 1: expected an array, got a string"},
        {"Count", R"([["C", "Nowhere"]])", "argument 1: /1: no object 'Nowhere' in the scene"},
        {"Take", R"([{"text": "x"}])", "argument 1: missing 'weight'"},
        {"Take", R"([{"text": "x", "weight": 1, "mood": 2}])",
         "argument 1: /mood: unknown key 'mood' (expected text, weight, score)"},
        {"Take", R"([{"text": 3, "weight": 1}])",
         R"(argument 1: /text: expected a string or {"string": key}, got 3)"},
        {"Ask", R"([{"object": "A", "component": "DataTarget", "method": "Say"}])",
         "argument 1: /method: method 'Say' of DataTarget does not take the one value called "
         "back"},
        {"Ask", R"([{"object": "A", "component": "DataTarget", "method": "HitBy",
                     "argument": 1}])",
         "argument 1: /argument: unknown key 'argument' of a call"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(std::string(c.method) + c.args);
        // The method is taken straight from the type, without FindCallable. That lets the case of
        // HitBy with no arguments reach the count check in ArgsFromJson, which has its own
        // wording.
        const MethodInfo* m = type.FindMethods(c.method).front();
        std::vector<Arg> values;
        // The error string is shared by all cases, so each failure has to replace the text left by
        // the one before.
        EXPECT_FALSE(ArgsFromJson(*m, Json::parse(c.args), scene, values, error));
        EXPECT_EQ(error, c.message);
    }
}

}  // namespace
}  // namespace hl::datatest
