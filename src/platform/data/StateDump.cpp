/*
 * Writes a scene out as one JSON value. It walks the objects, turning each one's pose, flags and
 * component fields into an entry, and then adds the frame, the time and the application settings.
 * Those last two come from program-wide statics, not from the scene passed in, so a dump describes
 * the moment of the call.
 */
#include "platform/data/StateDump.h"

#include <typeinfo>

#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/data/FieldJson.h"

namespace hl {

Json DumpState(const Scene& scene) {
    Json objects = Json::array();
    scene.ForEachObject([&](GameObject& go) {
        Json components = Json::object();
        const auto& list = go.components();
        for (size_t i = 1; i < list.size(); ++i) {  // the Transform is the pose above
            Component& c = *list[i];
            const TypeInfo* type = c.type();
            // A component without registered type information still appears, under its runtime
            // type's name and with no fields.
            const std::string base = type ? type->name : TypeRegistry::Get().NameOf(typeid(c));
            // A second component of a type gets its own entry.
            std::string key = base;
            // Suffixes follow the component order: three of type Light become "Light", "Light#2"
            // and "Light#3".
            for (int n = 2; components.contains(key); ++n) key = base + "#" + std::to_string(n);
            Json fields = Json::object();
            if (type)
                for (const FieldInfo& f : type->fields)
                    fields[f.name] = FieldToJson(*f.type, f.ptr(c));
            components[ValidUtf8(key)] = std::move(fields);
        }
        const Vector3 p = go.transform().position();
        const Vector3 s = go.transform().localScale();
        // Pairs that start with a string make a JSON object; the three plain numbers of a position
        // or scale make an array.
        objects.push_back({{"path", ValidUtf8(go.Path())},
                           {"active", go.activeSelf()},
                           {"tag", ValidUtf8(go.tag)},
                           {"layer", go.layer},
                           {"position", {FloatToJson(p.x), FloatToJson(p.y), FloatToJson(p.z)}},
                           {"scale", {FloatToJson(s.x), FloatToJson(s.y), FloatToJson(s.z)}},
                           {"components", std::move(components)}});
    });
    // What the game asked of the device: no object holds it.
    const Json application = {{"targetFrameRate", Application::targetFrameRate},
                              {"neverSleep", Application::neverSleep},
                              {"releasedAssetsCount", Application::releasedAssetsCount}};
    return {{"frame", scene.frame()},
            {"time", Time::timeD},
            {"application", application},
            {"objects", std::move(objects)}};
}

}  // namespace hl
