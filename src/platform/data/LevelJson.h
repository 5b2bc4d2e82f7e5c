#pragma once
// The JSON inside the level builder's values and items; internal to the data layer.
#include "platform/data/Json.h"
#include "platform/data/LevelValue.h"

namespace hl {

struct LevelValue::Data {
    Json json;
};

struct LevelValueAccess {
    static const Json& JsonOf(const LevelValue& v) { return v.data_->json; }
    static LevelValue Of(Json json) {
        LevelValue v;
        v.data_ = std::make_shared<const LevelValue::Data>(LevelValue::Data{std::move(json)});
        return v;
    }
};

}  // namespace hl
