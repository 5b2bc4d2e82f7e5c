// The crowd's character sets as the data gives them: each must read apart from the others at
// a glance on a phone, by body colour and by what it wears on its head.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "GameArtFixture.h"
#include "platform/render/art/MeshLibrary.h"

namespace hl {
namespace {

using CharacterSets = test::GameArtTest;

nlohmann::json Read(const char* relative) {
    std::ifstream in(std::filesystem::path(HORDELINE_SOURCE_DIR) / relative);
    return nlohmann::json::parse(in);
}

const nlohmann::json* Template(const nlohmann::json& file, const std::string& name) {
    for (const auto& t : file["templates"])
        if (t["name"] == name) return &t;
    return nullptr;
}

TEST_F(CharacterSets, SixSetsInTheSceneEachWithItsOwnColourAndHeadgear) {
    const nlohmann::json scene = Read("data/scenes/game.json");
    const nlohmann::json characters = Read("data/templates/characters.json");
    // The scene's list of sets, wherever the crowd carrier keeps it.
    std::vector<std::string> sets;
    std::function<void(const nlohmann::json&)> find = [&](const nlohmann::json& j) {
        if (j.is_object()) {
            if (j.contains("charPrefabs"))
                for (const auto& ref : j["charPrefabs"]) sets.push_back(ref["template"]);
            for (const auto& [k, v] : j.items()) find(v);
        } else if (j.is_array()) {
            for (const auto& v : j) find(v);
        }
    };
    find(scene);
    ASSERT_EQ(sets.size(), 6u);

    std::set<std::string> colours, headgear;
    for (const std::string& name : sets) {
        SCOPED_TRACE(name);
        const nlohmann::json* t = Template(characters, name);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ((*t)["components"]["MeshRenderer"]["mesh"], "Character");
        colours.insert((*t)["components"]["MeshRenderer"]["color"].get<std::string>());
        std::string worn;
        for (const auto& child : (*t)["children"])
            if (child["name"] == "Headgear") worn = child["components"]["MeshRenderer"]["mesh"];
        EXPECT_NE(MeshLibrary::Find(worn), nullptr) << "headgear \"" << worn << "\"";
        headgear.insert(worn);
        // A copied set points at its own guns, not at the set it was copied from.
        const std::string guns = (*t)["components"]["CharacterController"]["guns"][0];
        EXPECT_EQ(guns.rfind(name + "/", 0), 0u) << guns;
    }
    EXPECT_EQ(colours.size(), sets.size());
    EXPECT_EQ(headgear.size(), sets.size());
}

}  // namespace
}  // namespace hl
