/*
 * Holds the chain of faces and picks one per character. The order of adding is the order of
 * preference, and the first face also sets the line metrics.
 */
#include "platform/render/ui/FontSet.h"

#include "platform/render/ui/FontLocator.h"

namespace hl {

bool FontSet::Add(const std::string& path, std::string& error) {
    FontFace face;
    if (!face.Load(path, error)) return false;
    faces_.push_back(std::move(face));
    return true;
}

bool FontSet::LoadDefault(std::string& error) {
    faces_.clear();
    for (const FontRequest& request : {BoldLatinFont(), CjkFont()}) {
        const std::string path = LocateFont(request, error);
        if (path.empty() || !Add(path, error)) {
            // Drops a face already loaded, so a failure leaves the set empty, not half filled.
            faces_.clear();
            return false;
        }
    }
    // The symbol face is optional, so its error goes no further.
    std::string ignored;
    if (const std::string path = LocateFont(SymbolFont(), ignored); !path.empty())
        Add(path, ignored);
    return true;
}

int FontSet::FaceFor(char32_t codepoint) const {
    for (size_t i = 0; i < faces_.size(); ++i)
        if (faces_[i].HasGlyph(codepoint)) return static_cast<int>(i);
    // Also the answer for an empty set, where face(0) would not be valid.
    return 0;
}

float FontSet::ascent() const {
    // With the descent's -0.2 this makes a line height of 1.
    return faces_.empty() ? 0.8f : faces_.front().ascent();
}

float FontSet::descent() const {
    return faces_.empty() ? -0.2f : faces_.front().descent();
}

float FontSet::lineGap() const {
    return faces_.empty() ? 0 : faces_.front().lineGap();
}

}  // namespace hl
