#pragma once
// The level builder's working state while it expands one compact level: it reads the track and
// the finish, hands each item to its registered kind, and assembles the level's object tree.
// Internal to the data layer.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/DataError.h"
#include "platform/data/Json.h"
#include "platform/data/LevelBuilder.h"
#include "platform/data/LevelContext.h"
#include "platform/data/LevelKinds.h"
#include "platform/data/TrackLayout.h"

namespace hl::level {

inline constexpr float kDefaultWidth = 10;
// Narrower leaves no room for items side by side; far wider is no track a camera shows.
inline constexpr float kMinWidth = 4;
inline constexpr float kMaxWidth = 100;
inline constexpr float kDefaultFinishLength = 25;
inline constexpr float kPathSpacing = 10;  // [units] between path points on straights
inline constexpr float kPathBeyond = 5;    // the path runs on past the finish line

Json Vec(const Vector3& v);
Json Yaw(float yaw);  // [0, y, 0] with y in [0, 360)

class Expander : public LevelContext {
  public:
    Expander(const Json& root, const std::string& file, LevelExpansion& out, DataErrorLog& log,
             const TemplateChildCount& childCount, const LevelKindRegistry& kinds)
        : root_(root),
          file_(file),
          out_(out),
          log_(log),
          childCount_(childCount),
          kinds_(kinds),
          track_(kDefaultWidth) {}

    bool Run();

    // LevelContext
    const TrackLayout& track() const override { return track_; }
    void Error(const std::string& pointer, const std::string& message) override {
        log_.Add(file_, pointer, message);
    }
    int ChildCount(const std::string& path) const override {
        return childCount_ ? childCount_(path) : -1;
    }
    int NextNumber(const std::string& counter) override { return counters_[counter]++; }
    void Add(const std::string& group, LevelObject object, const std::string& source) override;
    void AddPartValues(const std::string& group, const std::string& object, const std::string& part,
                       const std::string& component, const LevelValue& fields,
                       const std::string& source, bool keepRest) override;
    std::string PathOf(const std::string& group, const std::string& name) const override {
        return name_ + "/" + group + "/" + name;
    }
    std::vector<std::string> GroupPaths(const std::string& group) const override;
    std::string CentreLinePath() const override { return name_ + "/Path"; }
    std::vector<std::string> GroundPaths() const override;
    std::vector<std::string> FinishPointPaths() const override;
    std::string FinishMarkPath(const std::string& object) const override {
        return name_ + "/" + object;
    }
    std::string ItemsPointer() const override { return itemsPointer_; }
    void SetRootComponent(const std::string& component, const LevelValue& fields) override;

  private:
    bool ReadTrack();
    bool ReadFinish();
    void ReadItem(const Json& item, size_t index);
    std::string KindList() const;  // the registered kinds, "a, b, c"
    // The groups of the root in their order: registered ones, then any other a kind used.
    std::vector<std::string> GroupOrder(bool afterFinish) const;
    void Build();

    struct Placed {
        LevelObject object;
        std::string source;
    };

    const Json& root_;
    const std::string& file_;
    LevelExpansion& out_;
    DataErrorLog& log_;
    const TemplateChildCount& childCount_;
    const LevelKindRegistry& kinds_;
    TrackLayout track_;
    std::string name_;
    Json ground_ = Json::object();
    float finishLength_ = kDefaultFinishLength;
    float finishWidth_ = 0;
    std::vector<float> markDistances_;   // per registered finish mark, ahead of the finish line
    std::vector<Vector2> finishPoints_;  // (side, ahead of the finish line)
    std::string itemsPointer_;
    std::vector<std::unique_ptr<LevelItemKind>> kindsInUse_;  // one per registered kind
    std::map<std::string, std::vector<Placed>> groups_;
    std::vector<std::string> otherGroups_;  // used but not registered, in order of first use
    std::map<std::string, int> counters_;
    Json rootComponents_ = Json::object();
};

}  // namespace hl::level
