#pragma once
// Pictures drawn from shapes instead of image files, looked up by an Image's sprite name. The
// engine draws none of its own: a game registers sources of named pictures at start-up.
#include <glm/glm.hpp>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/ui/ScreenRect.h"

namespace hl {

class UiDrawList;

struct IconSource {
    // True when the source draws the picture of that name.
    bool (*has)(std::string_view name);
    // Draws it into rect (not empty), its main colour the tint (not transparent).
    void (*paint)(std::string_view name, const glm::mat3& toScreen, const ScreenRect& rect,
                  const Color& tint, UiDrawList& out);
};

// Adds a source; the first registered that has a name draws it. Registering one again does
// nothing.
void RegisterIcons(IconSource source);

// False, drawing nothing, when no source has the name.
bool PaintIcon(std::string_view name, const glm::mat3& toScreen, const ScreenRect& rect,
               const Color& tint, UiDrawList& out);
bool IsIcon(std::string_view name);

}  // namespace hl
