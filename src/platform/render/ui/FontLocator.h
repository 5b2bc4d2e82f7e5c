#pragma once
// Finds the UI's font files on this machine at run time: the usual Debian places first, then
// fontconfig (fc-match). Fonts are never shipped with the game.
#include <string>
#include <vector>

namespace hl {

struct FontRequest {
    std::string family;    // as fontconfig knows it, "DejaVu Sans:style=Bold"
    std::string fileName;  // the file that family must resolve to, "DejaVuSans-Bold.ttf"
    std::string package;   // Debian package that provides it, for the message
    std::vector<std::string> knownPaths;
};

// The bold Latin face, the CJK face, and a regular face for symbols the bold one lacks.
FontRequest BoldLatinFont();
FontRequest CjkFont();
FontRequest SymbolFont();

// The path of the requested font, or empty with `error` naming the font, its package and
// where it was looked for.
std::string LocateFont(const FontRequest& request, std::string& error);

}  // namespace hl
