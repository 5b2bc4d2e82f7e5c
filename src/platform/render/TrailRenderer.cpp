/*
 * Clearing a trail only raises a counter; no points are held here.
 */
#include "platform/render/TrailRenderer.h"

namespace hl {

void TrailRenderer::Clear() {
    ++clearCount;
}

}  // namespace hl
