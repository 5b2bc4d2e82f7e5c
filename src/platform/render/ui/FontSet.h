#pragma once
// The faces text is drawn with, in fallback order: each character comes from the first face
// that has it. Line metrics come from the first face, so mixed scripts share one baseline.
#include <string>
#include <vector>

#include "platform/render/ui/FontFace.h"

namespace hl {

class FontSet {
  public:
    // The bold Latin face and the CJK face (both required), then a regular face for symbols
    // when it is installed.
    bool LoadDefault(std::string& error);
    // For tests and tools: one face from a file, appended to the chain.
    bool Add(const std::string& path, std::string& error);

    bool empty() const { return faces_.empty(); }
    int size() const { return static_cast<int>(faces_.size()); }
    const FontFace& face(int i) const { return faces_[static_cast<size_t>(i)]; }
    // Index of the face that draws the character: the first that has it, else the first face
    // (which draws its "missing" box).
    int FaceFor(char32_t codepoint) const;

    // Per a line height of 1, from the first face.
    float ascent() const;
    float descent() const;
    float lineGap() const;

  private:
    std::vector<FontFace> faces_;
};

}  // namespace hl
