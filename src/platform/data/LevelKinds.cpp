/*
 * Keeps the level's item kinds, groups, finish marks and hooks in four lists of one shared
 * registry. Every Add method goes through Put, which searches by name, so the lists stay free of
 * duplicates and in order of first registration.
 */
#include "platform/data/LevelKinds.h"

namespace hl {

namespace {

// Replaces the entry of the same name, or appends.
template <class T, class Name>
void Put(std::vector<T>& list, T entry, Name name) {
    for (T& e : list)
        if (name(e) == name(entry)) {
            e = std::move(entry);
            return;
        }
    list.push_back(std::move(entry));
}

}  // namespace

// Built on the first call, so code that registers during static initialization finds it ready.
LevelKindRegistry& LevelKindRegistry::Get() {
    static LevelKindRegistry registry;
    return registry;
}

void LevelKindRegistry::AddKind(LevelKindInfo kind) {
    Put(kinds_, std::move(kind), [](const LevelKindInfo& k) { return k.name; });
}

void LevelKindRegistry::AddGroup(const std::string& name, bool afterFinish) {
    Put(groups_, Group{name, afterFinish}, [](const Group& g) { return g.name; });
}

void LevelKindRegistry::AddFinishMark(LevelFinishMark mark) {
    Put(marks_, std::move(mark), [](const LevelFinishMark& m) { return m.key; });
}

void LevelKindRegistry::AddLevelHook(const std::string& name,
                                     std::function<void(LevelContext&)> hook) {
    Put(hooks_, Hook{name, std::move(hook)}, [](const Hook& h) { return h.name; });
}

// The pointer reaches into kinds_, so a later AddKind may invalidate it or change what it shows.
const LevelKindInfo* LevelKindRegistry::FindKind(std::string_view name) const {
    for (const LevelKindInfo& k : kinds_)
        if (k.name == name) return &k;
    return nullptr;
}

}  // namespace hl
