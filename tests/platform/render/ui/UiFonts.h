#pragma once
// The fonts the game finds at run time, loaded once for all UI tests.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/ui/FontSet.h"

namespace hl::uitest {

inline const FontSet& Fonts() {
    static std::string error;
    static const FontSet fonts = [] {
        FontSet f;
        f.LoadDefault(error);
        return f;
    }();
    EXPECT_FALSE(fonts.empty()) << error;
    return fonts;
}

}  // namespace hl::uitest
