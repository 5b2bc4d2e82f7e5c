/*
 * Describes the fonts the UI wants and finds their files on disk. The three request functions only
 * fill in names and paths; LocateFont tries the known paths in order and starts an fc-match
 * process only when none of them is a file.
 */
#include "platform/render/ui/FontLocator.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

namespace hl {

namespace {

std::string Lower(std::string s) {
    // Goes through unsigned char because tolower is undefined for negative char values.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool IsFile(const std::string& path) {
    // The error_code overload reports a failed lookup as false instead of throwing.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// fc-match answers with its best substitute when the family is missing: only a file with the
// expected name counts.
std::string AskFontconfig(const FontRequest& request) {
    // The family goes between single quotes in a shell command, so quotes, backslashes, $ and
    // backticks are dropped: Foo's Sans becomes Foos Sans.
    std::string family;
    for (char c : request.family)
        if (c != '\'' && c != '"' && c != '\\' && c != '$' && c != '`') family.push_back(c);
    // The format prints the bare path with no newline, so the output can be used as it is.
    const std::string command = "fc-match -f '%{file}' '" + family + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    const std::string name = std::filesystem::path(out).filename().string();
    // Asked for DejaVuSans-Bold.ttf, an answer of DejaVuSans.ttf is turned down. Without fc-match
    // the output is empty and fails here too.
    if (Lower(name) != Lower(request.fileName) || !IsFile(out)) return {};
    return out;
}

}  // namespace

FontRequest BoldLatinFont() {
    return {"DejaVu Sans:style=Bold",
            "DejaVuSans-Bold.ttf",
            "fonts-dejavu-core",
            {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
             "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
             "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf"}};
}

FontRequest CjkFont() {
    return {"WenQuanYi Micro Hei",
            "wqy-microhei.ttc",
            "fonts-wqy-microhei",
            {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
             "/usr/share/fonts/wenquanyi/wqy-microhei/wqy-microhei.ttc",
             "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc"}};
}

FontRequest SymbolFont() {
    return {"DejaVu Sans",
            "DejaVuSans.ttf",
            "fonts-dejavu-core",
            {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
             "/usr/share/fonts/TTF/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf"}};
}

// Writes `error` only when both ways fail.
std::string LocateFont(const FontRequest& request, std::string& error) {
    for (const std::string& path : request.knownPaths)
        if (IsFile(path)) return path;
    if (std::string found = AskFontconfig(request); !found.empty()) return found;
    std::string looked;
    for (const std::string& path : request.knownPaths) looked += path + ", ";
    error = "ui: font '" + request.family + "' (" + request.fileName + ", package " +
            request.package + ") not found: looked in " + looked + "then asked fc-match";
    return {};
}

}  // namespace hl
