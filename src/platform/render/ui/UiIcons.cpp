/*
 * Holds the registered picture sources in one shared list and finds the source for a name by
 * asking them in the order they were registered, so an earlier source hides a later one with the
 * same name.
 */
#include "platform/render/ui/UiIcons.h"

#include <algorithm>
#include <vector>

namespace hl {

namespace {

// Filled at start-up, before any frame is drawn; read-only afterwards.
std::vector<IconSource>& Sources() {
    static std::vector<IconSource> sources;
    return sources;
}

const IconSource* Find(std::string_view name) {
    for (const IconSource& s : Sources())
        if (s.has(name)) return &s;
    return nullptr;
}

}  // namespace

void RegisterIcons(IconSource source) {
    std::vector<IconSource>& sources = Sources();
    const bool known = std::any_of(sources.begin(), sources.end(), [&](const IconSource& s) {
        return s.has == source.has && s.paint == source.paint;
    });
    if (!known) sources.push_back(source);
}

bool IsIcon(std::string_view name) {
    return Find(name) != nullptr;
}

bool PaintIcon(std::string_view name, const glm::mat3& toScreen, const ScreenRect& rect,
               const Color& tint, UiDrawList& out) {
    const IconSource* source = Find(name);
    if (!source) return false;
    // Keeps what paint callbacks are promised: a rect that is not empty and a tint that is not
    // transparent. The result is still true, since the name is known.
    if (rect.size.x > 0 && rect.size.y > 0 && tint.a > 0)
        source->paint(name, toScreen, rect, tint, out);
    return true;
}

}  // namespace hl
