/*
 * Builds a row of gates across the track from a list of names. Each name goes through the level
 * gate rule and becomes a child door with its own position, width, colour and sign. The group
 * object holds the doors and gives its DoorSystem their paths. A bad list drops the whole group,
 * while a bad name drops only its own door.
 */
#include "game/level/GatesKind.h"

#include <set>

#include "game/level/GateRule.h"
#include "platform/data/DataError.h"

namespace hl {

namespace {

constexpr const char* kGroup = "Gates";
constexpr size_t kMaxGates = 4;
constexpr float kGateGap = 0.4f;  // between neighbouring gates of a group

constexpr const char* kGrowColor = "#3FD16B";
constexpr const char* kShrinkColor = "#F0475A";
constexpr const char* kNeutralColor = "#3FA9F5";

class GatesKind : public LevelItemKind {
  public:
    void Place(const LevelItem& item, float at, float, LevelContext& level) override {
        // "side" is not an accepted key, because a group spans the full width of the track.
        item.CheckKeys({"kind", "at", "gates"});
        const LevelItem list = item.Child("gates");
        if (!list.IsList() || list.Size() == 0 || list.Size() > kMaxGates) {
            (list.exists() ? list : item)
                .Error("a gate group needs a list of 1 to " + std::to_string(kMaxGates) +
                       " gate names");
            return;
        }
        const std::string groupName = "GateGroup_" + std::to_string(level.NextNumber(kGroup));
        const TrackPose pose = level.At(at);
        LevelObject group;
        group.name = groupName;
        group.position = pose.position;
        group.yaw = pose.yaw;
        std::vector<std::string> doors;
        std::set<std::string> seen;
        // The track is shared out by the list's size, not by the gates accepted, so a refused gate
        // leaves its slot empty and the others keep their places.
        const float span = level.width() / static_cast<float>(list.Size());
        for (size_t i = 0; i < list.Size(); ++i) {
            const LevelItem g = list.Element(i);
            if (!g.IsText()) {
                g.Error("expected a gate name, got " + g.Describe());
                continue;
            }
            const std::string name = g.TextValue();
            std::string why;
            const std::optional<Gate> gate = ReadLevelGate(name, why);
            if (!gate) {
                g.Error(why);
                continue;
            }
            // Doors are referred to by a path ending in their name, so two equal names would share
            // one path. The whole text is compared: "Add_5" and "Add_5_left" may stand together.
            if (!seen.insert(name).second) {
                g.Error("two gates named " + Quote(name) + " in one group");
                continue;
            }
            LevelObject door;
            // The full name is kept, suffix included, since a gate's meaning is read from its
            // name.
            door.name = name;
            door.templateName = "Gate";
            // Centres the door in its slot. With a width of 10 and two gates, span is 5, the
            // centres lie at -2.5 and 2.5, and each door is scaled to 4.6.
            door.position = {-level.width() * 0.5f + span * (static_cast<float>(i) + 0.5f), 0, 0};
            door.scale = Vector3(span - kGateGap, 1, 1);
            door.Set("MeshRenderer", "color", Color(*gate));
            // The label uses the parsed gate, so a suffix is not shown: "Add_5_left" reads +5.
            door.Set("TextMesh", "text", Sign(gate->kind) + std::to_string(gate->n));
            group.children.push_back(std::move(door));
            // The path is built from the same group and door names given to the objects; renaming
            // either in one place only would break the match.
            doors.push_back(level.PathOf(kGroup, groupName) + "/" + name);
        }
        group.Set("DoorSystem", "doors", LevelValue::Texts(doors));
        level.Add(kGroup, std::move(group), item.at());
    }

  private:
    static std::string Sign(GateKind kind) {
        switch (kind) {
            case GateKind::Multiply:
                return "\u00D7";
            case GateKind::Divide:
                return "\u00F7";
            case GateKind::Add:
                break;
        }
        return "+";
    }

    // Green for a gate that grows the crowd, red for one that shrinks it, blue for neither.
    static const char* Color(const Gate& gate) {
        // Multiply_1, Divide_1 and Add_0 meet neither condition and come out blue.
        const bool grows = (gate.kind == GateKind::Multiply && gate.n > 1) ||
                           (gate.kind == GateKind::Add && gate.n > 0);
        const bool shrinks = gate.kind == GateKind::Divide
                                 ? gate.n > 1
                                 : gate.kind == GateKind::Multiply && gate.n < 1;
        return grows ? kGrowColor : shrinks ? kShrinkColor : kNeutralColor;
    }
};

}  // namespace

void RegisterGatesKind(LevelKindRegistry& kinds) {
    kinds.AddGroup(kGroup);
    kinds.AddKind({"gates", [] { return std::make_unique<GatesKind>(); }});
}

}  // namespace hl
