// Damaged scene files must never crash the loader: each one either loads, or is refused with
// errors that name the file and a place that exists in it, leaving the scene empty and nothing
// run.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "DataFixture.h"
#include "platform/data/SceneLoader.h"

namespace hl::datatest {
namespace {

// Uses every kind of field, template instances, nesting, references both ways and events.
constexpr const char* kValid = R"({
  "templates": ["t.json"],
  "objects": [
    {"name": "Player", "tag": "Player", "layer": "Character", "position": [0, 1, 0],
     "rotation": [0, 90, 0], "scale": [1, 1, 1],
     "components": {
       "DataProbe": {"id": "player", "value": 3, "peer": "Enemies/Zed"},
       "DataTarget": {"hits": 0},
       "DataKinds": {"flag": true, "count": 7, "speed": 2.5, "label": "run", "size": [1, 2],
                     "offset": [0, 0.5, 1], "rect": [0, 0, 1, 1], "turn": [10, 20, 30],
                     "tint": "#FF8800", "mode": "Fast", "other": "Enemies", "anchor": "Player/Gun",
                     "target": "Player", "numbers": [1, 2, 3], "friends": ["Player", null],
                     "weights": [0.1, 0.2, 0.7],
                     "onHit": [{"object": "Player", "component": "DataTarget", "method": "HitBy",
                                "argument": 2},
                               {"object": "Player", "component": "DataTarget", "method": "Aim",
                                "argument": "Enemies"}]}},
     "children": [{"name": "Gun", "position": [0.2, 0, 0.5], "active": false}]},
    {"name": "Enemies", "children": [
      {"name": "Zed", "template": "Zombie", "position": [0, 0, 5],
       "components": {"DataProbe": {"id": "zed", "peer": "Player"}}},
      {"name": "Yan", "template": "Zombie", "layer": 8}]}
  ]
})";

// The template refers to itself in two ways: peer is a path to its own child, and other names the
// template that is being defined. In the valid scene Zed gives its own id and peer, while Yan
// gives no component values.
constexpr const char* kTemplates = R"({"templates": [
  {"name": "Zombie", "components": {"DataProbe": {"id": "zombie", "peer": "Zombie/Head"},
                                    "DataKinds": {"other": {"template": "Zombie"}}},
   "children": [{"name": "Head", "components": {"DataProbe": {"id": "head"}}}]}]})";

// The templates are loaded once per test and shared by all its checks. Each check gets its own
// scene and a cleared probe log, so one damaged file cannot affect the verdict on the next.
class DataFuzzTest : public DataFixture {
  protected:
    // The base SetUp comes first because it registers the component types that the template file
    // names. If the assertion fails, GoogleTest skips the test body.
    void SetUp() override {
        DataFixture::SetUp();
        ASSERT_TRUE(LoadTemplates({Write("t.json", kTemplates)}));
    }

    // Loads text into a fresh scene; returns whether it loaded. Checks the promises either way.
    bool Check(const std::string& text, const std::string& what) {
        // Adds the variant's name to any failure below, which is the only way to tell hundreds of
        // variants apart.
        SCOPED_TRACE(what);
        Probe::log.clear();
        Scene fresh;
        DataErrors errors;
        auto doc = SceneDocument::FromText(text, "fuzz.json", errors);
        // LoadScene runs only if the text gave a document. Errors therefore come from reading the
        // text when doc is null, and from loading the scene otherwise.
        const bool loaded = doc && LoadScene(fresh, *doc, templates, errors);
        if (loaded) {
            EXPECT_TRUE(errors.empty());
            // One frame is run so that a scene which loaded with something broken inside can fail
            // here and not go unnoticed.
            fresh.Step(1.0f / 60.0f);
            return true;
        }
        EXPECT_FALSE(errors.empty());
        EXPECT_LE(errors.size(), DataErrorLog::kCap + 1);
        // A refusal may come late, after many good objects in the file, and still no object may
        // remain and no probe callback may have run.
        EXPECT_EQ(fresh.objectCount(), 0u);
        EXPECT_TRUE(Probe::log.empty());
        for (const DataError& e : errors) {
            EXPECT_EQ(e.file, "fuzz.json");
            EXPECT_FALSE(e.message.empty());
            // An error about the whole file has an empty pointer, which is printed as "/".
            EXPECT_EQ(e.ToString(),
                      "fuzz.json: " + (e.pointer.empty() ? "/" : e.pointer) + ": " + e.message);
            if (!doc) {
                // rfind with position 0 tests for a prefix. Text that is valid JSON but has the
                // wrong shape must therefore still give a document, with its errors raised in
                // LoadScene.
                EXPECT_EQ(e.message.rfind("invalid JSON at line ", 0), 0u) << e.message;
            } else if (!e.pointer.empty()) {
                // The pointer has to lead to something in the document, so an error about a
                // missing key must point at the object that lacks it.
                EXPECT_TRUE(doc->json().contains(Json::json_pointer(e.pointer)))
                    << e.ToString() << " points at nothing";
            }
        }
        return false;
    }
};

TEST_F(DataFuzzTest, TheValidFileLoads) {
    EXPECT_TRUE(Check(kValid, "the valid file"));
}

TEST_F(DataFuzzTest, TruncatedFiles) {
    const std::string text = kValid;
    // The text ends with the brace that closes the top object, so every shorter prefix, the empty
    // one included, is incomplete JSON.
    for (size_t cut = 0; cut < text.size(); ++cut)
        EXPECT_FALSE(Check(text.substr(0, cut), "cut at " + std::to_string(cut)));
}

TEST_F(DataFuzzTest, RandomByteFlips) {
    const std::string text = kValid;
    // The fixed seed makes the variants repeatable. The standard fixes the engine's output but not
    // that of the distributions, so another standard library may produce other variants.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<size_t> at(0, text.size() - 1);
    std::uniform_int_distribution<int> flips(1, 3), bits(1, 255);
    int loaded = 0;
    for (int variant = 0; variant < 400; ++variant) {
        std::string damaged = text;
        const int n = flips(rng);
        // The mask is 1 to 255 and never 0, so each flip changes its byte, though two flips at the
        // same place with equal masks cancel out.
        for (int i = 0; i < n; ++i) damaged[at(rng)] ^= static_cast<char>(bits(rng));
        loaded += Check(damaged, "flip variant " + std::to_string(variant)) ? 1 : 0;
    }
    // Most flips land in whitespace or text and still load; many do not. Both paths ran.
    EXPECT_GT(loaded, 0);
    EXPECT_LT(loaded, 400);
}

TEST_F(DataFuzzTest, WrongTypesEverywhere) {
    const Json valid = Json::parse(kValid);
    std::vector<std::string> places;
    // Collects a JSON pointer for each value at every depth, a container before its contents, as
    // in /objects/0/position and then /objects/0/position/0. It is a std::function because the
    // lambda has to call itself.
    std::function<void(const Json&, const std::string&)> walk = [&](const Json& j,
                                                                    const std::string& at) {
        // The root has an empty pointer and is left out, so the top value itself is never
        // replaced.
        if (!at.empty()) places.push_back(at);
        if (j.is_array())
            for (size_t i = 0; i < j.size(); ++i) walk(j[i], at + PointerIndex(i));
        if (j.is_object())
            for (auto it = j.begin(); it != j.end(); ++it)
                walk(it.value(), at + PointerKey(it.key()));
    };
    walk(valid, "");
    // Besides plain wrong types there are numbers too large for a float or a 32-bit integer, and a
    // template reference and a list of names that are right in some places.
    const Json replacements[] = {nullptr,
                                 true,
                                 -1,
                                 3.5,
                                 "x",
                                 Json::array(),
                                 Json::object(),
                                 1e300,
                                 99999999999LL,
                                 Json::parse("[[[]]]"),
                                 Json::parse(R"({"template": "Zombie"})"),
                                 Json::parse(R"(["Player", "Player"])")};
    for (const std::string& place : places)
        for (const Json& r : replacements) {
            // Each variant starts from a new copy, so exactly one place is wrong at a time.
            Json damaged = valid;
            damaged[Json::json_pointer(place)] = r;
            // The result is not checked because some replacements are valid where they land, such
            // as -1 for a probe's value. Check tests its promises in both outcomes.
            Check(damaged.dump(), place + " = " + r.dump());
        }
}

TEST_F(DataFuzzTest, OddFilesAreRefusedOrLoaded) {
    // The brackets are balanced, so only the depth is wrong. Code that recursed once per level
    // without a limit could run out of stack here.
    std::string deepArrays(100000, '[');
    deepArrays += std::string(100000, ']');
    // Here the deep nesting sits inside a field of an otherwise good scene.
    std::string deepValue =
        R"({"objects": [{"name": "A", "components": {"DataKinds": {"numbers": )";
    deepValue += std::string(50000, '[') + std::string(50000, ']') + "}}}]}";
    std::string deepChildren = R"({"objects": [)";
    // Each object adds two levels of JSON, its own braces and its children array, so 500 objects
    // nest about 1000 deep.
    for (int i = 0; i < 500; ++i) deepChildren += R"({"name": "N", "children": [)";
    for (int i = 0; i < 500; ++i) deepChildren += "]}";
    deepChildren += "]}";
    std::string wide = R"({"objects": [)";
    // The same kind of object 2000 times side by side must load, which shows that depth is limited
    // and not number.
    for (int i = 0; i < 2000; ++i) wide += std::string(i ? "," : "") + R"({"name": "W"})";
    wide += "]}";

    // The flag says whether the text must load. Near neighbours differ: {} is an empty scene but
    // null objects are refused, and 1e400 overflows while 1e-400 becomes zero and is accepted even
    // for an integer. A repeated key and a peer that points at its own object are both allowed.
    const std::pair<std::string, bool> cases[] = {
        {"", false},
        {"   \n\t ", false},
        {"null", false},
        {"[]", false},
        {"42", false},
        {R"("text")", false},
        {"{}", true},
        {R"({"objects": null})", false},
        {R"({"objects": [{"name": "A", "components": {"DataKinds": {"speed": 1e400}}}]})", false},
        {R"({"objects": [{"name": "A", "components": {"DataKinds": {"count": -1e400}}}]})", false},
        {R"({"objects": [{"name": "A", "components": {"DataKinds": {"count": 99999999999}}}]})",
         false},
        {R"({"objects": [{"name": "A", "components": {"DataKinds": {"count": 18446744073709551615}}}]})",
         false},
        {R"({"objects": [{"name": "A", "components": {"DataKinds": {"count": 1e-400}}}]})", true},
        {R"({"objects": [{"name": "A", "components": {"DataKinds": {"speed": -0}}}]})", true},
        {R"({"objects": [{"name": "A\u0000B"}, {"name": "\ud83d\ude00"}]})", true},
        {"{\"objects\": [{\"name\": \"\xff\xfe\"}]}", false},
        {R"({"objects": [{"name": "A", "name": "B"}]})", true},
        {R"({"objects": [{"name": "A", "children": [{"name": "A", "children": [{"name": "A"}]}]}]})",
         true},
        {R"({"objects": [{"name": "Self", "components": {"DataProbe": {"peer": "Self"}}}]})", true},
        {R"({"objects": [{"name": "", "components": {"DataKinds": {"other": ""}}}]})", true},
        {R"({"objects": [{"name": "A", "components": {"DataKinds": {"other": "A/"}}}]})", false},
        {R"({"objects": [{"name": "A", "components": {"DataKinds": {"other": "/A"}}}]})", false},
        {deepArrays, false},
        {deepValue, false},
        {deepChildren, false},
        {wide, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Check(cases[i].first, "odd case " + std::to_string(i)), cases[i].second)
            << "odd case " << i;
}

}  // namespace
}  // namespace hl::datatest
