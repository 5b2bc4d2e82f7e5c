/*
 * Loads template files into the library and checks how references resolve, what a repeated load
 * does and what a failed one leaves behind. Files are written to the fixture's directory and
 * passed to the library as a list; the templates live in an assets scene of their own, whose
 * object count shows whether anything was added. Scenes come in just once, to clone a template and
 * follow its references.
 */
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "platform/data/TemplateLibrary.h"

namespace hl::datatest {
namespace {

class TemplateLibraryTest : public DataFixture {
  protected:
    // Passes all files in one call, which has to fail, and returns the errors as lines in the
    // order they were reported.
    std::vector<std::string> Errors(const std::vector<std::string>& files) {
        DataErrors errors;
        EXPECT_FALSE(templates.Load(files, errors));
        std::vector<std::string> lines;
        for (const DataError& e : errors) lines.push_back(e.ToString());
        return lines;
    }
};

TEST_F(TemplateLibraryTest, ReferencesResolveAcrossFilesAfterAllAreRead) {
    // Gun refers to Bullet and Bullet to the Gun's Barrel, so neither file could be resolved
    // alone, whichever came first. In a template file a plain path and the {"template": ...} form
    // both reach another template.
    const std::string guns = Write("guns.json", R"({"templates": [
        {"name": "Gun", "children": [{"name": "Barrel"}],
         "components": {"DataKinds": {"other": "Bullet", "anchor": "Gun/Barrel",
                                      "friends": [{"template": "Bullet"}, "Gun"]}}}]})");
    const std::string bullets = Write("bullets.json", R"({"templates": [
        {"name": "Bullet", "components": {"DataProbe": {"id": "bullet"},
                                          "DataKinds": {"other": "Gun/Barrel"}}}]})");
    // Both files go into one call because references are resolved after the whole list is read.
    ASSERT_TRUE(LoadTemplates({guns, bullets}));

    GameObject* gun = templates.Find("Gun");
    GameObject* bullet = templates.Find("Bullet");
    ASSERT_TRUE(gun && bullet);
    EXPECT_TRUE(gun->scene()->isAssets());
    EXPECT_EQ(templates.Find("Gun/Barrel"), gun->transform().GetChild(0)->gameObject());
    const Kinds* k = gun->GetComponent<Kinds>();
    EXPECT_EQ(k->other.get(), bullet);
    // The anchor field holds a Transform, so the path of an object gives that object's transform.
    EXPECT_EQ(k->anchor.get(), &templates.Find("Gun/Barrel")->transform());
    EXPECT_EQ(k->friends[0].get(), bullet);
    EXPECT_EQ(k->friends[1].get(), gun);
    EXPECT_EQ(bullet->GetComponent<Kinds>()->other.get(), templates.Find("Gun/Barrel"));
    // The Bullet carries a probe that would have logged its Awake.
    EXPECT_TRUE(Probe::log.empty()) << "templates never wake";

    // A clone's references into its own tree point into the clone; others stay on templates.
    GameObject* copy = scene.Instantiate(*gun);
    EXPECT_EQ(copy->GetComponent<Kinds>()->anchor.get(), copy->transform().GetChild(0));
    EXPECT_EQ(copy->GetComponent<Kinds>()->other.get(), bullet);
}

TEST_F(TemplateLibraryTest, LoadingAFileAgainChangesNothing) {
    const std::string file = Write("a.json", R"({"templates": [{"name": "A"}, {"name": "B"}]})");
    ASSERT_TRUE(LoadTemplates({file}));
    GameObject* a = templates.Find("A");
    // Names the loaded file three times and in two spellings. The path with "." in it must be
    // recognised as the same file, or A and B would be taken for duplicates.
    ASSERT_TRUE(LoadTemplates({file, (dir.Path() / "." / "a.json").string(), file}));
    // The same pointer as before: references already held to the template stay valid.
    EXPECT_EQ(templates.Find("A"), a);
    EXPECT_EQ(templates.assets().objectCount(), 2u);
}

TEST_F(TemplateLibraryTest, AFileWithErrorsAddsNothingAndMayBeLoadedOnceFixed) {
    // Loaded first to show that a later failure does not touch templates from other files.
    const std::string good = Write("good.json", R"({"templates": [{"name": "Good"}]})");
    ASSERT_TRUE(LoadTemplates({good}));
    // The first template is sound and the second is not. They stand or fall together, so "Ok" must
    // not be found afterwards either.
    const std::string bad = Write("bad.json", R"({"templates": [
        {"name": "Ok"}, {"name": "Broken", "components": {"DataKinds": {"other": "Missing"}}}]})");
    EXPECT_EQ(Errors({bad}),
              std::vector<std::string>{bad + ": /templates/1/components/DataKinds/other: no object "
                                             "at 'Missing'"});
    EXPECT_EQ(templates.Find("Ok"), nullptr);
    EXPECT_EQ(templates.Find("Broken"), nullptr);
    EXPECT_NE(templates.Find("Good"), nullptr);
    EXPECT_EQ(templates.assets().objectCount(), 1u);

    // The same path with new content. A failed file must not be remembered as loaded, or this load
    // would be skipped and "Ok" would stay missing.
    Write("bad.json", R"({"templates": [{"name": "Ok"}]})");
    ASSERT_TRUE(LoadTemplates({bad}));
    EXPECT_NE(templates.Find("Ok"), nullptr);
}

TEST_F(TemplateLibraryTest, ProblemsOfTemplateFilesAreNamed) {
    const std::string first = Write("first.json", R"({"templates": [{"name": "Twin"}]})");
    ASSERT_TRUE(LoadTemplates({first}));
    struct Case {
        const char* text;
        // Holds the line without the file name, which is put in front once the case has been
        // written to disk. It is a std::string because the first case appends a path known only at
        // run time.
        std::string error;
    } cases[] = {
        {R"({"templates": [{"name": "Twin"}]})",
         "/templates/0/name: template 'Twin' is already defined in " + first},
        {R"({"templates": [{"name": "Outer", "children": [{"name": "In", "template": "Twin"}]}]})",
         "/templates/0/children/0/template: a template cannot hold an instance of another; "
         "refer to it from a field"},
        {R"({"templates": {}})", "/templates: expected an array of objects, got an object"},
        {R"({"prefabs": []})", "/prefabs: unknown key 'prefabs'"},
        {R"([1])", R"(/: expected an object {"templates": [...]}, got an array)"},
        {R"({"templates": [{"name": "T", "components": {"DataKinds": {"other": {"template": "No"}}}}]})",
         "/templates/0/components/DataKinds/other: unknown template 'No'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The cases overwrite one file, which works because a load that failed is read again the
        // next time.
        const std::string file = Write("case.json", c.text);
        const auto lines = Errors({file});
        ASSERT_FALSE(lines.empty());
        // Compares the first line only; further errors are allowed here.
        EXPECT_EQ(lines[0], file + ": " + c.error);
        // Twin from the first file is the one object that may be there after each case.
        EXPECT_EQ(templates.assets().objectCount(), 1u);
    }
    // A file that cannot be opened is reported at the root "/" with the system's reason, in the
    // same form as errors in the content.
    const auto missing = Errors({(dir / "nope.json").string()});
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0], (dir / "nope.json").string() +
                              ": /: cannot read the file: No such file or directory");
}

}  // namespace
}  // namespace hl::datatest
