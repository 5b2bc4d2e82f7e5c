/*
 * Checks that the library finds meshes by name, returns null for unknown ones, and runs a
 * registered source once, on the first lookup that needs it. The test source counts its own runs,
 * and comparing pointers shows that meshes already handed out are not rebuilt or moved.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/render/art/MeshLibrary.h"

namespace hl {
namespace {

TEST(MeshLibrary, KnowsThePlainShapesAndRefusesOthers) {
    for (const char* name : {"Cube", "Sphere", "Cylinder", "Cone", "Plane", "Disc"})
        EXPECT_NE(MeshLibrary::Find(name), nullptr) << name;
    EXPECT_EQ(MeshLibrary::Find("NoSuchMesh"), nullptr);
    EXPECT_EQ(MeshLibrary::Find(""), nullptr);
    EXPECT_EQ(MeshLibrary::Find("Cube"), MeshLibrary::Find(std::string("Cube")));  // built once
}

int sourceRuns = 0;

// A box, and the box twice over: a source may build on what it added itself.
void AddTestMeshes(MeshSet& set) {
    ++sourceRuns;
    MeshBuilder box;
    box.Box({0, 0, 0}, {1, 1, 1}, Tinted());
    set["MeshLibraryTest.Box"] = box.Build();
    MeshBuilder pair;
    pair.Append(set.at("MeshLibraryTest.Box"));
    // The placement affects only what is appended after it: the first box stays at the origin and
    // the second lands 2 units along x, clear of it.
    pair.SetPlacement(Translate({2, 0, 0}));
    pair.Append(set.at("MeshLibraryTest.Box"));
    set["MeshLibraryTest.Pair"] = pair.Build();
}

TEST(MeshLibrary, ARegisteredSourceIsBuiltOnceOnFirstUse) {
    const MeshData* cube = MeshLibrary::Find("Cube");
    MeshLibrary::Register(AddTestMeshes);
    // Registering the same source twice must not run it twice; the count is checked at the end.
    MeshLibrary::Register(AddTestMeshes);
    EXPECT_EQ(sourceRuns, 0) << "built when first asked for";
    const MeshData* box = MeshLibrary::Find("MeshLibraryTest.Box");
    const MeshData* pair = MeshLibrary::Find("MeshLibraryTest.Pair");
    ASSERT_TRUE(box && pair);
    EXPECT_EQ(pair->vertices.size(), 2 * box->vertices.size());
    EXPECT_EQ(MeshLibrary::Find("Cube"), cube) << "meshes built before stay where they were";
    // Registering again after the build must not trigger a second run or replace the box.
    MeshLibrary::Register(AddTestMeshes);
    EXPECT_EQ(MeshLibrary::Find("MeshLibraryTest.Box"), box);
    EXPECT_EQ(sourceRuns, 1);
    const auto names = MeshLibrary::Names();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(std::count(names.begin(), names.end(), "MeshLibraryTest.Pair"), 1);
}

}  // namespace
}  // namespace hl
