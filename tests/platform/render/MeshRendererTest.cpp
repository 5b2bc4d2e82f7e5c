/*
 * Checks where a MeshRenderer's look is stored, whether it comes from scene data or from code that
 * runs before the object is activated. Both tests read it back through the first material, and the
 * copy test then changes one renderer to see whether the other follows.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "support/SceneFixture.h"

namespace hl {
namespace {

using RenderMeshTest = test::SceneFixture;

TEST_F(RenderMeshTest, DataFieldsBecomeTheFirstMaterialAndEachCopyOwnsIt) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Block",
        "components": {"MeshRenderer": {"mesh": "Sphere", "color": [1, 0, 0, 1],
            "texture": "bricks", "textureScale": [2, 3], "castShadows": false}}}]})"));
    GameObject* block = scene.Find("Block");
    auto* mr = block->GetComponent<MeshRenderer>();
    ASSERT_NE(mr, nullptr);
    EXPECT_EQ(mr->mesh, "Sphere");
    EXPECT_FALSE(mr->castShadows);
    ASSERT_EQ(mr->materials.size(), 1u);
    // Colour, texture and texture scale are written beside the mesh name in the data but are read
    // from the material.
    EXPECT_EQ(mr->material().color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(mr->material().texture, "bricks");
    EXPECT_EQ(mr->material().textureScale, Vector2(2, 3));

    GameObject* copy = scene.Instantiate(*block);
    auto* other = copy->GetComponent<MeshRenderer>();
    EXPECT_EQ(other->material().texture, "bricks");
    // A material shared between the two would turn the source green as well.
    other->material().color = Color{0, 1, 0, 1};
    EXPECT_EQ(mr->material().color, (Color{1, 0, 0, 1}));
}

TEST_F(RenderMeshTest, MaterialSetBeforeAwakeIsKept) {
    GameObject* go = scene.CreateGameObject("Late");
    // Deactivated before the component is added, so the colour is written before activation.
    go->SetActive(false);
    auto* mr = go->AddComponent<MeshRenderer>();
    mr->material().color = Color{0, 0, 1, 1};
    go->SetActive(true);
    // Activation must neither add a second material nor put a default colour over the blue.
    ASSERT_EQ(mr->materials.size(), 1u);
    EXPECT_EQ(mr->material().color, (Color{0, 0, 1, 1}));
}

}  // namespace
}  // namespace hl
