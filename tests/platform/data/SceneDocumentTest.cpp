/*
 * Checks the way of a scene document from text to loaded scene. Text is read into a document or
 * refused with one error that gives the place, overrides of the form Object.Component.field=value
 * then change the document's JSON, and LoadScene builds the objects from it. Names of objects,
 * components and fields are checked when an override is applied, while the type of its value is
 * checked only at load. The fixture supplies the scene and the templates that the load test uses.
 */
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "platform/data/SceneDocument.h"
#include "platform/data/SceneLoader.h"

namespace hl::datatest {
namespace {

class SceneDocumentTest : public DataFixture {
  protected:
    // Expects the text to be refused. With exactly one error its text is returned; otherwise all
    // of them are described, so the caller's comparison fails and shows what came instead.
    static std::string ReadError(std::string_view text) {
        DataErrors errors;
        EXPECT_EQ(SceneDocument::FromText(text, "t.json", errors), nullptr);
        return errors.size() == 1 ? errors[0].ToString() : test::Describe(errors);
    }

    // Holds the awkward cases for finding an object: a nested child, a name with a dot in it, and
    // an object that has a template but no components written out.
    static constexpr const char* kScene = R"({"objects": [
        {"name": "Spinner", "components": {"DataKinds": {"count": 1}},
         "children": [{"name": "Arm", "components": {"DataKinds": {}}}]},
        {"name": "v1.2", "components": {"DataKinds": {}}},
        {"name": "Zed", "template": "Zombie"}]})";
};

TEST_F(SceneDocumentTest, SyntaxErrorsNameTheLineAndColumn) {
    EXPECT_EQ(ReadError("{\n  \"objects\": [\n    {\"name\": }\n  ]\n}"),
              "t.json: /: invalid JSON at line 3, column 14: syntax error while parsing value - "
              "unexpected '}'; expected '[', '{', or a literal");
    // A number too large for a double is a syntax error as well, and the column is that of its
    // first character, 66, not its last.
    EXPECT_EQ(
        ReadError(R"({"objects": [{"name": "A", "components": {"DataKinds": {"speed": 1e400}}}]})"),
        "t.json: /: invalid JSON at line 1, column 66: number overflow parsing '1e400'");
    EXPECT_EQ(ReadError(""),
              "t.json: /: invalid JSON at line 1, column 1: syntax error while parsing value - "
              "unexpected end of input; expected '[', '{', or a literal");
    EXPECT_EQ(ReadError("{} {}"),
              "t.json: /: invalid JSON at line 1, column 4: syntax error while parsing value - "
              "unexpected '{'; expected end of input");
}

TEST_F(SceneDocumentTest, TemplateFilesAreRelativeToTheSceneFile) {
    DataErrors errors;
    auto doc = SceneDocument::FromText(R"({"templates": ["../templates/demo.json", "x.json"]})",
                                       "data/scenes/game.json", errors);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->TemplateFiles(),
              (std::vector<std::string>{"data/templates/demo.json", "data/scenes/x.json"}));
}

// The first '=' ends the target, so a=b stays whole as a value, and the component and field are
// the last two parts before it, which lets v1.2 keep its dot. A value that parses as JSON keeps
// its type, so 5 is a number and a quoted "7" a string; other text, like hello world, is taken as
// a string. A child is found by its path or by its bare name. Zed gains a components entry for
// DataProbe, which its own JSON lacks.
TEST_F(SceneDocumentTest, AnOverrideSetsTheValueInTheDocument) {
    struct Case {
        const char* assignment;
        const char* pointer;
        Json value;
    } cases[] = {
        {"Spinner.DataKinds.count=5", "/objects/0/components/DataKinds/count", 5},
        {"Spinner.DataKinds.label=hello world", "/objects/0/components/DataKinds/label",
         "hello world"},
        {"Spinner.DataKinds.label=\"7\"", "/objects/0/components/DataKinds/label", "7"},
        {"Spinner/Arm.DataKinds.offset=[1, 2, 3]",
         "/objects/0/children/0/components/DataKinds/offset", Json::parse("[1, 2, 3]")},
        {"Arm.DataKinds.flag=true", "/objects/0/children/0/components/DataKinds/flag", true},
        {"v1.2.DataKinds.mode=Fast", "/objects/1/components/DataKinds/mode", "Fast"},
        {"Zed.DataProbe.value=3", "/objects/2/components/DataProbe/value", 3},
        {"Spinner.DataKinds.label=a=b", "/objects/0/components/DataKinds/label", "a=b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assignment);
        DataErrors errors;
        auto doc = SceneDocument::FromText(kScene, "t.json", errors);
        ASSERT_TRUE(doc->ApplyOverride(c.assignment, errors)) << test::Describe(errors);
        // Looking up a pointer that does not exist throws, so a value written to the wrong place
        // fails the test too.
        EXPECT_EQ(doc->json().at(Json::json_pointer(c.pointer)), c.value);
    }
}

// Spinner has no template and is refused a component it does not list, unlike Zed above. The
// errors begin with --set and the whole assignment, as the fault lies there and not in the file.
TEST_F(SceneDocumentTest, BadOverridesAreNamed) {
    struct Case {
        const char* assignment;
        const char* error;
    } cases[] = {
        {"Spinner.DataKinds.count", "expected Object.Component.field=value"},
        {"DataKinds.count=1", "expected Object.Component.field=value"},
        {"Nobody.DataKinds.count=1", "no object 'Nobody' in t.json"},
        {"Spinner/Hand.DataKinds.count=1", "no object 'Spinner/Hand' in t.json"},
        {"Spinner.DataTarget.hits=1", "'Spinner' has no component DataTarget in t.json"},
        {"Spinner.Nope.x=1", "unknown component type 'Nope'"},
        {"Spinner.DataKinds.nope=1", "unknown field 'nope' of DataKinds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assignment);
        DataErrors errors;
        auto doc = SceneDocument::FromText(kScene, "t.json", errors);
        // A copy to compare with afterwards: a refused override must leave the document exactly as
        // it was, with no half-made entries.
        const Json before = doc->json();
        EXPECT_FALSE(doc->ApplyOverride(c.assignment, errors));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].ToString(), std::string("--set: ") + c.assignment + ": " + c.error);
        EXPECT_EQ(doc->json(), before);
    }
}

TEST_F(SceneDocumentTest, AnOverriddenValueIsCheckedAtLoadLikeAnyField) {
    DataErrors errors;
    auto doc = SceneDocument::FromText(
        R"({"objects": [{"name": "Spinner", "components": {"DataKinds": {}}}]})", "t.json", errors);
    // The word many is not JSON, so it is stored as a string and accepted here; only the load
    // finds that count needs an integer.
    ASSERT_TRUE(doc->ApplyOverride("Spinner.DataKinds.count=many", errors));
    EXPECT_FALSE(LoadScene(scene, *doc, templates, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(),
              "t.json: /objects/0/components/DataKinds/count: expected an integer, got a string");

    // Errors pile up in the list, so the old one is dropped before the second try. The new
    // override replaces the bad value in the same document, and the same scene then loads after
    // its failed attempt.
    errors.clear();
    ASSERT_TRUE(doc->ApplyOverride("Spinner.DataKinds.count=12", errors));
    ASSERT_TRUE(LoadScene(scene, *doc, templates, errors)) << test::Describe(errors);
    EXPECT_EQ(scene.Find("Spinner")->GetComponent<Kinds>()->count, 12);
}

}  // namespace
}  // namespace hl::datatest
