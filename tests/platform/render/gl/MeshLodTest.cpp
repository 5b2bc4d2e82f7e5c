#include <gtest/gtest.h>

#include "game/art/GameArt.h"
#include "platform/render/art/MeshLibrary.h"
#include "platform/render/gl/Frustum.h"
#include "platform/render/gl/MeshLod.h"

namespace hl {
namespace {

TEST(MeshLodTest, StandInsAreLighterAndKeepTheShape) {
    RegisterGameArt();
    int lighter = 0;
    for (std::string_view name : MeshLibrary::Names()) {
        SCOPED_TRACE(std::string(name));
        const MeshData& full = *MeshLibrary::Find(name);
        const MeshData& lod = LodOf(full);
        EXPECT_EQ(&LodOf(full), &lod) << "built once";
        if (&lod == &full) continue;  // small, or nothing to gain
        ++lighter;
        EXPECT_LT(lod.indices.size(), full.indices.size() * 7 / 10);
        EXPECT_LT(lod.vertices.size(), full.vertices.size());
        // Within the source's bounds, and about as big.
        const MeshBounds& fb = BoundsOf(full);
        float reach = 0;
        for (const MeshVertex& v : lod.vertices)
            reach = std::max(reach, glm::distance(v.position, fb.centre));
        EXPECT_LE(reach, fb.radius * 1.001f);
        EXPECT_GT(reach, fb.radius * 0.6f);
        for (uint32_t i : lod.indices) ASSERT_LT(i, lod.vertices.size());
        for (const MeshVertex& v : lod.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
    }
    EXPECT_GT(lighter, 10);
    // A speck: six corners on the bounds, eight faces, the source's average colour.
    const MeshData& bullet = *MeshLibrary::Find("Bullet");
    const MeshData& speck = SpeckOf(bullet);
    ASSERT_EQ(speck.vertices.size(), 6u);
    EXPECT_EQ(speck.indices.size(), 24u);
    const MeshBounds& bb = BoundsOf(bullet);
    for (const MeshVertex& v : speck.vertices)
        EXPECT_LE(glm::distance(v.position, bb.centre), bb.radius * 1.001f);

    // Small meshes are drawn as they are.
    const MeshData& cube = *MeshLibrary::Find("Cube");
    EXPECT_EQ(&LodOf(cube), &cube);
}

}  // namespace
}  // namespace hl
