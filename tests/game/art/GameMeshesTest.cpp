/*
 * Checks the mesh library from two sides: the names and scales the JSON data uses, and the
 * geometry of the meshes themselves. The fixture registers the game's art before each test, and
 * lookups then go through MeshLibrary::Find, where null means the name is unknown. The geometry
 * tests reduce a mesh to its bounding box, to welded edges and a signed volume, or to the share of
 * its vertices that take the material's colour. The data tests walk the JSON recursively, so a
 * mesh on a nested child is covered as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>

#include "GameArtFixture.h"
#include "platform/render/art/MeshLibrary.h"

namespace hl {
namespace {

using GameMeshes = test::GameArtTest;

namespace fs = std::filesystem;

// Every "mesh" string anywhere in the game's data files, with the file that names it.
void CollectMeshNames(const nlohmann::json& j, const std::string& file,
                      std::map<std::string, std::string>& out) {
    // Recurses through objects and arrays, and other values end the descent. A name met again
    // keeps the first file recorded for it, because emplace doesn't overwrite; that file is what a
    // failure message shows.
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            if (key == "mesh" && value.is_string()) out.emplace(value.get<std::string>(), file);
            CollectMeshNames(value, file, out);
        }
    } else if (j.is_array()) {
        for (const auto& value : j) CollectMeshNames(value, file, out);
    }
}

TEST_F(GameMeshes, EveryMeshNamedInTheDataResolves) {
    std::map<std::string, std::string> names;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(HORDELINE_SOURCE_DIR) / "data")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // With exceptions turned off, a file that doesn't parse gives a discarded value. That is
        // neither object nor array, so it adds no names and the scan goes on.
        CollectMeshNames(nlohmann::json::parse(in, nullptr, false), entry.path().string(), names);
    }
    ASSERT_TRUE(names.count("Character")) << "the data names no body mesh: the scan is broken";
    for (const auto& [name, file] : names)
        EXPECT_NE(MeshLibrary::Find(name), nullptr) << "\"" << name << "\" named in " << file;
}

TEST_F(GameMeshes, KnowsTheSharedShapesAndRefusesOthers) {
    for (const char* name :
         {"Cube",   "Sphere", "Cylinder", "Plane",    "Gate",      "Pickup", "Bridge",
          "Truck",  "Ball",   "Pit",      "FireWall", "Spikes",    "Button", "Character",
          "Zombie", "Cap",    "Headband", "Beanie",   "CowboyHat", "Mohawk", "Crown"})
        EXPECT_NE(MeshLibrary::Find(name), nullptr) << name;
    EXPECT_EQ(MeshLibrary::Find("NoSuchMesh"), nullptr);
    EXPECT_EQ(MeshLibrary::Find(""), nullptr);
    // Compares addresses, not contents: two lookups of one name must return the same mesh object.
    EXPECT_EQ(MeshLibrary::Find("Cube"), MeshLibrary::Find(std::string("Cube")));  // built once
}

struct Bounds {
    // Starts inside out so that the first vertex replaces both corners. With no vertices it stays
    // that way and size() is negative.
    Vector3 lo{1e9f}, hi{-1e9f};
    Vector3 size() const { return hi - lo; }
};

Bounds BoundsOf(const MeshData& m) {
    Bounds b;
    for (const MeshVertex& v : m.vertices) {
        b.lo = glm::min(b.lo, v.position);
        b.hi = glm::max(b.hi, v.position);
    }
    return b;
}

// Closed: after welding equal positions, each directed edge meets its reverse exactly as often,
// so no hole or flipped face lets the background through once back faces are culled.
TEST_F(GameMeshes, EveryMeshIsClosedOutwardAndWellFormed) {
    for (std::string_view name : MeshLibrary::Names()) {
        SCOPED_TRACE(std::string(name));
        const MeshData& m = *MeshLibrary::Find(name);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);

        // Maps a position, rounded to 1/10000 of a unit, to a small id. Corners that are stored
        // several times, for instance with different normals on a cube, then count as one point
        // when edges are matched.
        std::map<std::tuple<long, long, long>, int> weld;
        std::vector<int> id(m.vertices.size());
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            const MeshVertex& v = m.vertices[i];
            ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << "vertex " << i;
            for (float c : {v.color.r, v.color.g, v.color.b}) ASSERT_TRUE(c >= 0 && c <= 1.5f);
            ASSERT_TRUE(v.color.a >= 0 && v.color.a <= 1) << "the tint share is a fraction";
            const auto key =
                std::make_tuple(std::lround(v.position.x * 1e4), std::lround(v.position.y * 1e4),
                                std::lround(v.position.z * 1e4));
            // For a new position the map's size before the insert becomes its id: 0, 1, 2 and so
            // on. For a known one emplace changes nothing and returns the existing entry with its
            // old id.
            id[i] = weld.emplace(key, static_cast<int>(weld.size())).first->second;
        }
        std::map<std::pair<int, int>, int> edges;
        double volume = 0;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
            // Comes before the positions are read, since an index past the end would read outside
            // the vertex array.
            ASSERT_LT(std::max({a, b, c}), m.vertices.size());
            const Vector3 pa = m.vertices[a].position, pb = m.vertices[b].position,
                          pc = m.vertices[c].position;
            ASSERT_GT(glm::length(glm::cross(pb - pa, pc - pa)), 0.0f) << "degenerate triangle";
            // Adds the signed volume of the tetrahedron from the origin to this triangle. Over a
            // closed mesh the parts outside cancel, leaving the enclosed volume, about 1 for the
            // unit cube. The sign is positive when the triangles wind counter-clockwise seen from
            // outside.
            volume += glm::dot(pa, glm::cross(pb, pc)) / 6.0;
            for (auto [u, w] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
                // Two distinct vertices can weld to one id when they lie very close together. Such
                // an edge has no length after welding and nothing to pair with.
                if (id[u] == id[w]) continue;
                // A triangle using edge 3 to 7 adds one to (3, 7) and takes one from (7, 3). Its
                // neighbour runs the edge from 7 to 3 and does the opposite, so both entries
                // return to 0. A hole or a flipped face leaves them unequal to 0.
                ++edges[{id[u], id[w]}];
                --edges[{id[w], id[u]}];
            }
        }
        int open = 0;
        for (const auto& [edge, balance] : edges) open += balance != 0;
        EXPECT_EQ(open, 0) << "edges without a matching neighbour";
        EXPECT_GT(volume, 0) << "faces point inwards";
    }
}

TEST_F(GameMeshes, SharedShapesHaveTheSizesLevelDataAssumes) {
    struct Case {
        const char* name;
        Vector3 size;
        Vector3 centre;
    };
    // Centres matter as much as sizes. The gate is 3 high with its centre at 1.5, so it stands on
    // y = 0; the plane is 0.01 thick with its centre at -0.005, so its top face lies at y = 0.
    const Case cases[] = {
        {"Cube", {1, 1, 1}, {0, 0, 0}},        {"Sphere", {1, 1, 1}, {0, 0, 0}},
        {"Cylinder", {1, 2, 1}, {0, 0, 0}},    {"Plane", {10, 0.01f, 10}, {0, -0.005f, 0}},
        {"Gate", {1, 3, 0.14f}, {0, 1.5f, 0}}, {"Pit", {1, 0.04f, 1}, {0, 0.02f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bounds b = BoundsOf(*MeshLibrary::Find(c.name));
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(b.size()[i], c.size[i], 0.02f) << "axis " << i;
            EXPECT_NEAR((b.lo[i] + b.hi[i]) / 2, c.centre[i], 0.02f) << "axis " << i;
        }
    }
    // Bodies stand on the ground about as tall as their colliders (1.8).
    for (const char* body : {"Character", "Zombie"}) {
        const Bounds b = BoundsOf(*MeshLibrary::Find(body));
        EXPECT_NEAR(b.lo.y, 0, 0.03f) << body;
        EXPECT_NEAR(b.hi.y, 1.83f, 0.1f) << body;
    }
}

TEST_F(GameMeshes, TheTenGunsDifferInShapeAndAreHeldAtTheirGrip) {
    const char* guns[] = {"Pistol",  "Shotgun",  "Launcher", "Uzi",   "LavaGun",
                          "Grenade", "Shuriken", "Flamer",   "Kunai", "Sniper"};
    std::vector<Bounds> bounds;
    for (const char* gun : guns) {
        const Bounds b = BoundsOf(*MeshLibrary::Find(gun));
        // Hand-sized, with the hand (the origin) on or beside it.
        EXPECT_LT(glm::length(b.size()), 1.2f) << gun;
        EXPECT_GT(glm::length(b.size()), 0.15f) << gun;
        // The box must reach to within 0.1 of the origin on each axis. A gun spanning 0.05 to 0.6
        // along z passes, one spanning 0.2 to 0.6 doesn't.
        for (int i = 0; i < 3; ++i) {
            EXPECT_LT(b.lo[i], 0.1f) << gun;
            EXPECT_GT(b.hi[i], -0.1f) << gun;
        }
        bounds.push_back(b);
    }
    // Compares each pair once, 45 pairs for ten guns. Only the box dimensions are compared, so two
    // guns with different details but nearly equal boxes would fail.
    for (size_t i = 0; i < bounds.size(); ++i)
        for (size_t j = i + 1; j < bounds.size(); ++j)
            EXPECT_GT(glm::length(bounds[i].size() - bounds[j].size()), 0.02f)
                << guns[i] << " and " << guns[j] << " have the same outline";
}

// Rounds and guns are drawn at the scales the data gives their objects: they must come out
// in proportion, neither squashed flat nor blown up.
TEST_F(GameMeshes, RoundsAndGunsKeepTheirProportionsAtTheirDataScale) {
    struct Drawn {
        std::string where, mesh;
        Vector3 scale;
    };
    std::vector<Drawn> drawn;
    // A std::function, because the lambda has to call itself. The scale is passed by value: a
    // child multiplies its own scale onto its parent's, and its siblings still start from the
    // parent's. A parent at 2 with a child at 0.5 draws the child at 1.
    std::function<void(const nlohmann::json&, const std::string&, Vector3)> walk =
        [&](const nlohmann::json& o, const std::string& path, Vector3 scale) {
            if (o.contains("scale"))
                scale *= Vector3(o["scale"][0].get<float>(), o["scale"][1].get<float>(),
                                 o["scale"][2].get<float>());
            const std::string here = path + "/" + o.value("name", "?");
            if (o.contains("components") && o["components"].contains("MeshRenderer"))
                drawn.push_back(
                    {here, o["components"]["MeshRenderer"]["mesh"].get<std::string>(), scale});
            if (o.contains("children"))
                for (const auto& c : o["children"]) walk(c, here, scale);
        };
    for (const char* file : {"data/templates/bullets.json", "data/templates/characters.json"}) {
        std::ifstream in(fs::path(HORDELINE_SOURCE_DIR) / file);
        const nlohmann::json templates = nlohmann::json::parse(in);
        for (const auto& t : templates["templates"]) walk(t, file, Vector3(1));
    }
    int checked = 0;
    for (const Drawn& d : drawn) {
        const MeshData* mesh = MeshLibrary::Find(d.mesh);
        ASSERT_NE(mesh, nullptr) << d.mesh;
        // These two still have to resolve, but the size limits for guns and rounds aren't applied
        // to them.
        if (d.mesh == "Character" || d.mesh == "Disc") continue;
        SCOPED_TRACE(d.where + " (" + d.mesh + ")");
        const Vector3 size = BoundsOf(*mesh).size() * d.scale;
        const float longest = std::max({size.x, size.y, size.z});
        EXPECT_GT(longest, 0.1f);
        EXPECT_LT(longest, 1.5f);  // a boss carries its gun 1.4 times bigger
        // Round things stay round: no side of a ball-like round is squeezed to a sliver.
        if (d.mesh == "GrenadeShell" || d.mesh == "Fireball") {
            // Shortest side over longest: extents of 0.3, 0.3 and 0.15 give 0.5 and fail.
            EXPECT_GT(std::min({size.x, size.y, size.z}) / longest, 0.6f);
        }
        ++checked;
    }
    // Without this floor the test would pass when the walk finds few or no meshes, for example
    // after the data's layout changes.
    EXPECT_GT(checked, 20);
}

TEST_F(GameMeshes, TintedAndFixedColoursWhereTheyBelong) {
    auto TintShare = [](const char* name) {
        const MeshData& m = *MeshLibrary::Find(name);
        size_t tinted = 0;
        // The vertex colour's alpha is the tint share, and above one half counts as tinted.
        // Vertices are counted, not surface area, so a finely divided detail weighs more than a
        // large flat side.
        for (const MeshVertex& v : m.vertices) tinted += v.color.a > 0.5f;
        return static_cast<float>(tinted) / static_cast<float>(m.vertices.size());
    };
    // Plain shapes take their material's colour everywhere.
    for (const char* name : {"Cube", "Sphere", "Cylinder", "Plane", "Disc", "Bullet"})
        EXPECT_EQ(TintShare(name), 1.0f) << name;
    // A gun shows its material (dark in the hands, gold on a pickup) and fixed details.
    for (const char* name : {"Pistol", "Launcher", "Sniper", "Flamer", "LavaGun"}) {
        EXPECT_GT(TintShare(name), 0.2f) << name;
        EXPECT_LT(TintShare(name), 1.0f) << name;
    }
}

}  // namespace
}  // namespace hl
