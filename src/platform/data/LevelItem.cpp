/*
 * Reads values of the level file through an untyped pointer to their JSON, paired with the JSON
 * pointer that names their place. Of turns the untyped pointer back into JSON for the methods
 * here. Child and Element return an item even where there is no value, so calls can be chained and
 * a fault still has a place. Faults go through Error to the level's context.
 */
#include "platform/data/LevelItem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/data/DataError.h"
#include "platform/data/LevelContext.h"
#include "platform/data/LevelJson.h"

namespace hl {

namespace {

// A missing value reads as JSON null, so the type tests answer false without a check of their own.
// Only exists() tells it from a null written in the file.
const Json& Of(const void* json) {
    static const Json null;
    return json ? *static_cast<const Json*>(json) : null;
}

}  // namespace

bool LevelItem::IsObject() const {
    return Of(json_).is_object();
}
bool LevelItem::IsList() const {
    return Of(json_).is_array();
}
bool LevelItem::IsText() const {
    return Of(json_).is_string();
}
bool LevelItem::IsNumber() const {
    return Of(json_).is_number();
}

std::string LevelItem::TextValue() const {
    return IsText() ? Of(json_).get<std::string>() : std::string();
}

// Kept as a double so that a caller can check a range before narrowing to float, as the expander
// does for the level's width.
double LevelItem::NumberValue() const {
    return IsNumber() ? Of(json_).get<double>() : 0;
}

std::string LevelItem::Describe() const {
    return DescribeJson(Of(json_));
}

LevelValue LevelItem::Value() const {
    return LevelValueAccess::Of(Of(json_));
}

size_t LevelItem::Size() const {
    const Json& j = Of(json_);
    return j.is_array() || j.is_object() ? j.size() : 0;
}

LevelItem LevelItem::Element(size_t index) const {
    const Json& j = Of(json_);
    // An index past the end gives an item that does not exist but still carries its pointer.
    const void* e = j.is_array() && index < j.size() ? &j[index] : nullptr;
    return LevelItem(e, at_ + PointerIndex(index), *level_);
}

std::vector<std::pair<std::string, LevelItem>> LevelItem::Entries() const {
    std::vector<std::pair<std::string, LevelItem>> entries;
    const Json& j = Of(json_);
    if (!j.is_object()) return entries;
    for (auto it = j.begin(); it != j.end(); ++it)
        entries.emplace_back(it.key(), LevelItem(&it.value(), at_ + PointerKey(it.key()), *level_));
    return entries;
}

bool LevelItem::Has(std::string_view key) const {
    const Json& j = Of(json_);
    return j.is_object() && j.contains(std::string(key));
}

LevelItem LevelItem::Child(std::string_view key) const {
    const Json& j = Of(json_);
    const void* c = nullptr;
    if (j.is_object())
        if (const auto it = j.find(std::string(key)); it != j.end()) c = &*it;
    return LevelItem(c, at_ + PointerKey(key), *level_);
}

// A missing key is reported at this object, a wrong value at the value itself. Whenever the result
// is false v is untouched, so callers can preset a default.
bool LevelItem::Number(std::string_view key, float& v, bool required) const {
    const LevelItem c = Child(key);
    if (!c.exists()) {
        if (required) Error("missing " + Quote(key));
        return false;
    }
    const Json& j = Of(c.json_);
    // Tested as a double: 1e300 passes here though it exceeds the float range, so callers need
    // their own upper limit.
    if (!j.is_number() || !std::isfinite(j.get<double>())) {
        c.Error("expected a number, got " + c.Describe());
        return false;
    }
    v = j.get<float>();
    return true;
}

bool LevelItem::Text(std::string_view key, std::string& v, bool required) const {
    const LevelItem c = Child(key);
    if (!c.exists()) {
        if (required) Error("missing " + Quote(key));
        return false;
    }
    // An empty text is a fault even when the key is optional.
    if (!c.IsText() || c.TextValue().empty()) {
        c.Error("expected a non-empty text, got " + c.Describe());
        return false;
    }
    v = c.TextValue();
    return true;
}

void LevelItem::CheckKeys(std::initializer_list<std::string_view> keys, std::string_view of) const {
    CheckKeys(std::vector<std::string_view>(keys), of);
}

void LevelItem::CheckKeys(const std::vector<std::string_view>& keys, std::string_view of) const {
    // Entries is empty for anything but an object, so nothing is reported for other values.
    for (const auto& [key, value] : Entries())
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            value.Error("unknown key " + Quote(key) + std::string(of));
}

void LevelItem::Error(const std::string& message) const {
    level_->Error(at_, message);
}

std::string FormatLevelNumber(float v) {
    char buf[32];
    // %g keeps six significant digits: 1234.567 is written as 1234.57, and 2.50 as 2.5.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace hl
