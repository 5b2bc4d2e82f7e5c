/*
 * Implements the data test components and registers them under the names that JSON files use, such
 * as DataKinds for Kinds. The registry ties each name to a member, and the loader and the argument
 * reader find fields and methods through it. The probe writes to one shared log, from which tests
 * read the order of callbacks.
 */
#include "DataTestTypes.h"

#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace hl::datatest {

std::vector<std::string> Probe::log;

void Probe::Awake() {
    // The line shows the peer as it is at this moment, so a test can tell whether its fields were
    // set before this ran. The valid fuzz scene gives "Awake player value=3 peer=zed/0".
    std::string s = "Awake " + id + " value=" + std::to_string(value) + " peer=";
    s += peer ? peer->id + "/" + std::to_string(peer->value) : std::string("none");
    log.push_back(s);
}

void Wander::Update() {
    // The direction has length 1, so each frame moves exactly speed * deltaTime.
    transform()->Translate(Random::onUnitSphere() * speed * Time::deltaTime);
    // Adds 0, 1 or 2, as the integer range excludes its maximum.
    rolls += Random::Range(0, 3);
}

}  // namespace hl::datatest

namespace hl {

// A specialization has to be declared in a namespace that encloses the template, so hl is reopened
// here.
template <>
struct RecordParam<datatest::Note> {
    // The order here fixes the indexes that From uses. The last flag marks score as a member that
    // may be left out.
    static std::vector<RecordMember> Members() {
        return {{"text", &FieldTypeOf<std::string>()},
                {"weight", &FieldTypeOf<int>()},
                {"score", &FieldTypeOf<float>(), true}};
    }
    static datatest::Note From(const Arg& a) {
        datatest::Note n{a.items[0].s, a.items[1].i, std::nullopt};
        // An omitted score stays empty, which Target::Take turns into a level of -1.
        if (a.items[2].given) n.score = a.items[2].f;
        return n;
    }
};

}  // namespace hl

namespace hl::datatest {

void RegisterTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    RegisterPlatformTypes(r);
    r.Enum<Mode>("DataMode",
                 {{"Slow", Mode::Slow}, {"Fast", Mode::Fast}, {"Frantic", Mode::Frantic}});
    r.Type<Target>("DataTarget")
        .Field("hits", &Target::hits)
        .Method("Hit", &Target::Hit)
        .Method("HitBy", &Target::HitBy)
        .Method("SetLevel", &Target::SetLevel)
        .Method("Say", &Target::Say)
        .Method("SetMode", &Target::SetMode)
        .Method("Aim", &Target::Aim)
        .Method("Place", &Target::Place)
        .Method("Toggle", &Target::Toggle)
        .Method("Blame", &Target::Blame)
        .Method("Doubled", &Target::Doubled)
        .Method("Aimed", &Target::Aimed)
        .Method("Shifted", &Target::Shifted)
        .Method("Twice", &Target::Twice)
        .Method("Tally", &Target::Tally)
        .Method("Count", &Target::Count)
        .Method("Take", &Target::Take)
        .Method("Ask", &Target::Ask);
    r.Type<Kinds>("DataKinds")
        .Field("flag", &Kinds::flag)
        .Field("count", &Kinds::count)
        .Field("speed", &Kinds::speed)
        .Field("label", &Kinds::label)
        .Field("size", &Kinds::size)
        .Field("offset", &Kinds::offset)
        .Field("rect", &Kinds::rect)
        .Field("turn", &Kinds::turn)
        .Field("tint", &Kinds::tint)
        .Field("mode", &Kinds::mode)
        .Field("other", &Kinds::other)
        .Field("anchor", &Kinds::anchor)
        .Field("target", &Kinds::target)
        .Field("onHit", &Kinds::onHit)
        .Field("numbers", &Kinds::numbers)
        .Field("friends", &Kinds::friends)
        .Field("weights", &Kinds::weights);
    r.Type<Probe>("DataProbe")
        .Field("id", &Probe::id)
        .Field("value", &Probe::value)
        .Field("peer", &Probe::peer);
    r.Type<Wander>("DataWander").Field("speed", &Wander::speed).Field("rolls", &Wander::rolls);
}

}  // namespace hl::datatest
