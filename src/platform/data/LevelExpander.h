#pragma once
// The level builder's working state while it expands one compact level; shared by the files
// that read the track (LevelExpander.cpp) and the items (LevelItems.cpp). Internal to the data
// layer.
#include <map>
#include <string>
#include <vector>

#include "platform/data/DataError.h"
#include "platform/data/Json.h"
#include "platform/data/LevelBounds.h"
#include "platform/data/LevelBuilder.h"
#include "platform/data/TrackLayout.h"

namespace hl::level {

inline constexpr float kDefaultWidth = 10;
// A four-gate group needs room for its gates; far wider is no track a camera shows.
inline constexpr float kMinWidth = 4;
inline constexpr float kMaxWidth = 100;
inline constexpr float kDefaultFinishLength = 25;
inline constexpr float kPathSpacing = 10;  // [units] between path points on straights
inline constexpr float kPathBeyond = 5;    // the path runs on past the finish line
inline constexpr float kPickupHeight = 1;  // pickups float above the track
inline constexpr float kGateGap = 0.4f;    // between neighbouring gates of a group
inline constexpr int kMaxGates = 4;
inline constexpr int kWeaponSlots = 10;
inline constexpr float kSpawnerReach = 1000;  // [units] past the track's end

inline const char* const kGrowColor = "#3FD16B";
inline const char* const kShrinkColor = "#F0475A";
inline const char* const kNeutralColor = "#3FA9F5";

Json Vec(const Vector3& v);
Json Yaw(float yaw);  // [0, y, 0] with y in [0, 360)
std::string Format(float v);
// "Multiply_2": false with the reason when the name is no gate a crowd can pass.
bool ParseGate(const std::string& name, std::string& kind, int& value, std::string& why);

class Expander {
  public:
    Expander(const Json& root, const std::string& file, LevelExpansion& out, DataErrorLog& log,
             const TemplateChildCount& childCount)
        : root_(root),
          file_(file),
          out_(out),
          log_(log),
          childCount_(childCount),
          track_(kDefaultWidth) {}

    bool Run();

  private:
    void Error(const std::string& pointer, const std::string& message) {
        log_.Add(file_, pointer, message);
    }
    bool Number(const Json& j, const std::string& key, const std::string& at, float& v,
                bool required);
    bool Text(const Json& j, const std::string& key, const std::string& at, std::string& v,
              bool required);
    void CheckKeys(const Json& j, const std::string& at, std::initializer_list<const char*> keys);
    // False, with an error at `at`, when v is no number within the bounds (up to `max` where the
    // template holds fewer places, which capWhy says).
    bool InBounds(const FieldBounds& bounds, const Json& v, const std::string& at, double max,
                  const std::string& capWhy = "");
    // Checks the fields of one component's values against their bounds, each at at/field.
    void CheckFieldValues(const std::string& component, const Json& fields, const std::string& at);
    bool ReadTrack();
    bool ReadFinish();
    void ReadItem(const Json& item, size_t index);

    // A child object of a group under the root, remembering where it came from.
    Json& Add(const std::string& group, Json object, const std::string& source);
    std::string Path(const std::string& group, const std::string& name) const {
        return name_ + "/" + group + "/" + name;
    }

    void Gates(const Json& item, const std::string& at, float distance);
    void Pickup(const Json& item, const std::string& at, float distance, float side);
    void Collectable(const Json& item, const std::string& at, float distance, float side);
    void Prop(const Json& item, const std::string& at, float distance, float side);
    // Traps and set-pieces by kind ("pit", "ball", ...), placed and checked by their rules.
    void Piece(const Json& item, const std::string& at, float distance, float side);
    static bool IsPieceKind(const std::string& kind);
    static std::string PieceKinds();  // ", pit, firewall, ..."
    // Values for a part below a prop's root, given at `source` in the level file; keepRest: the
    // pointer of a fault inside them continues from `source`.
    void AddPartValues(const std::string& propName, const std::string& part,
                       const std::string& component, Json fields, const std::string& source,
                       bool keepRest);
    // The children of a loaded template's object, or -1 (also when there is no way to ask).
    int ChildCount(const std::string& path) const { return childCount_ ? childCount_(path) : -1; }
    void Build();
    void CheckSpawners();

    struct Spawner {
        float at;
        Json values;
        std::string source;
    };

    const Json& root_;
    const std::string& file_;
    LevelExpansion& out_;
    DataErrorLog& log_;
    const TemplateChildCount& childCount_;
    TrackLayout track_;
    std::string name_;
    Json ground_ = Json::object();
    float finishLength_ = kDefaultFinishLength;
    float finishWidth_ = 0;
    float enemyFinish_ = 0;
    std::vector<Vector2> finishPoints_;  // (side, ahead of the finish line)
    std::vector<Spawner> spawners_;
    std::vector<std::string> groups_{"Gates", "Pickups", "Collectables", "Props"};
    std::map<std::string, Json> children_;  // group -> array of objects
    std::map<std::string, std::vector<std::string>> sources_;
    std::map<std::string, int> counters_;  // per kind of generated name
};

}  // namespace hl::level
