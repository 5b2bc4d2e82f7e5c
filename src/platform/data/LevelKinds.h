#pragma once
// The kinds of items a level may place along its track, registered by the game: the builder
// itself knows only the track, the finish area and how to place objects along them.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/LevelContext.h"
#include "platform/data/LevelItem.h"

namespace hl {

// Places the items of one kind. Made afresh for each level, so that it may gather its items
// and place them once the level's last item is read.
class LevelItemKind {
  public:
    virtual ~LevelItemKind() = default;
    // An item at a distance along the track and a side offset, both already checked.
    virtual void Place(const LevelItem& item, float at, float side, LevelContext& level) = 0;
    // After every item of the level, in the order the kinds were registered.
    virtual void Finish(LevelContext&) {}
};

struct LevelKindInfo {
    std::string name;  // the items' "kind"
    std::function<std::unique_ptr<LevelItemKind>()> make;
    float beyondEnd = 0;       // how far past the track's end an item may stand
    bool besideTrack = false;  // may stand beside the track: side within 1.5 widths, not half
};

// An object across the finish area at a distance ahead of the finish line that the level's
// "finish" may give under `key`; by default `beforeEnd` short of the area's far end.
struct LevelFinishMark {
    std::string key;
    std::string object;        // its name, under the level's root
    std::string templateName;  // a volume as wide as the finish area
    float beforeEnd = 0;
};

class LevelKindRegistry {
  public:
    static LevelKindRegistry& Get();

    // Registering a name again replaces it in place, keeping the order.
    void AddKind(LevelKindInfo kind);
    // A group of the level's root holding items' objects; before the finish line, or after
    // the finish area's objects.
    void AddGroup(const std::string& name, bool afterFinish = false);
    void AddFinishMark(LevelFinishMark mark);
    // Runs after every kind's Finish, in the order registered.
    void AddLevelHook(const std::string& name, std::function<void(LevelContext&)> hook);

    const LevelKindInfo* FindKind(std::string_view name) const;
    const std::vector<LevelKindInfo>& kinds() const { return kinds_; }
    struct Group {
        std::string name;
        bool afterFinish;
    };
    const std::vector<Group>& groups() const { return groups_; }
    const std::vector<LevelFinishMark>& finishMarks() const { return marks_; }
    struct Hook {
        std::string name;
        std::function<void(LevelContext&)> run;
    };
    const std::vector<Hook>& hooks() const { return hooks_; }

  private:
    std::vector<LevelKindInfo> kinds_;
    std::vector<Group> groups_;
    std::vector<LevelFinishMark> marks_;
    std::vector<Hook> hooks_;
};

}  // namespace hl
