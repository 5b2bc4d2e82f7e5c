#pragma once
// What the level builder offers the item kinds while it expands one level: the track, the
// level's error list, and the object tree it is building.
#include <string>
#include <vector>

#include "platform/data/LevelObject.h"
#include "platform/data/LevelValue.h"
#include "platform/data/TrackLayout.h"

namespace hl {

class LevelContext {
  public:
    virtual ~LevelContext() = default;

    virtual const TrackLayout& track() const = 0;
    float width() const { return track().width(); }
    float length() const { return track().length(); }
    // The pose on the centre line at a distance along it, `side` units to the right.
    TrackPose At(float distance, float side = 0) const { return track().At(distance, side); }

    // A fault of the level file at a JSON pointer in it.
    virtual void Error(const std::string& pointer, const std::string& message) = 0;

    // The number of children of a loaded template's object at a path ("Bridge/Places"), or -1
    // when there is none or no way to ask.
    virtual int ChildCount(const std::string& path) const = 0;
    // 0, 1, 2, ... for each call with the same counter: numbers for generated names.
    virtual int NextNumber(const std::string& counter) = 0;

    // Adds an object to a group of the level's root, made from the item at `source`.
    virtual void Add(const std::string& group, LevelObject object, const std::string& source) = 0;
    // Component values for a part below the root of an object of a group ("Truck/Bed"), set once
    // the level's template is built. A fault in them is reported at `source`, followed by the
    // rest of the fault's pointer when keepRest.
    virtual void AddPartValues(const std::string& group, const std::string& object,
                               const std::string& part, const std::string& component,
                               const LevelValue& fields, const std::string& source,
                               bool keepRest) = 0;

    // Paths of the level's objects, as references name them ("Level_1/Posts/Post_0").
    virtual std::string PathOf(const std::string& group, const std::string& name) const = 0;
    // The objects added to a group so far, in order.
    virtual std::vector<std::string> GroupPaths(const std::string& group) const = 0;
    virtual std::string CentreLinePath() const = 0;  // the path along the centre line
    virtual std::vector<std::string> GroundPaths() const = 0;
    virtual std::vector<std::string> FinishPointPaths() const = 0;
    // A mark across the finish area, by its object's name.
    virtual std::string FinishMarkPath(const std::string& object) const = 0;

    // The pointer of the level's item list: "/items", or "" when the level has none.
    virtual std::string ItemsPointer() const = 0;
    // Component values of the level's root object.
    virtual void SetRootComponent(const std::string& component, const LevelValue& fields) = 0;
};

}  // namespace hl
