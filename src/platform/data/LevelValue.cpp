/*
 * Wraps JSON in a value whose data is shared and never changed in place. Copies of a LevelValue
 * can share one Data, because Set builds a new one and leaves the old to its other holders.
 */
#include "platform/data/LevelValue.h"

#include "platform/data/LevelJson.h"

namespace hl {

LevelValue::LevelValue() : data_(std::make_shared<const Data>()) {}

// Lets a string literal convert implicitly, which would otherwise take two user-defined
// conversions.
LevelValue::LevelValue(const char* text) : LevelValue(std::string(text)) {}

LevelValue::LevelValue(std::string text)
    : data_(std::make_shared<const Data>(Data{Json(std::move(text))})) {}

LevelValue LevelValue::List(const std::vector<LevelValue>& items) {
    Json list = Json::array();
    for (const LevelValue& v : items) list.push_back(v.data_->json);
    return LevelValueAccess::Of(std::move(list));
}

LevelValue LevelValue::Texts(const std::vector<std::string>& texts) {
    return LevelValueAccess::Of(Json(texts));
}

LevelValue LevelValue::Template(const std::string& name) {
    return LevelValueAccess::Of({{"template", name}});
}

LevelValue& LevelValue::Set(const std::string& key, const LevelValue& value) {
    // Anything that is not an object, null included, is dropped for an empty object.
    Json j = data_->json.is_object() ? data_->json : Json::object();
    j[key] = value.data_->json;
    data_ = std::make_shared<const Data>(Data{std::move(j)});
    return *this;
}

bool LevelValue::IsNull() const {
    return data_->json.is_null();
}

}  // namespace hl
