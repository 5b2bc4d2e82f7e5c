#include "platform/data/LevelBuilder.h"

#include <charconv>

#include "platform/data/LevelExpander.h"

namespace hl {

std::string LevelExpansion::SourcePointer(const std::string& generated) const {
    const Origin* best = nullptr;
    for (const Origin& o : origins) {
        const std::string& p = o.generated;
        if (generated.compare(0, p.size(), p) != 0) continue;
        if (generated.size() > p.size() && generated[p.size()] != '/') continue;
        if (!best || p.size() > best->generated.size()) best = &o;
    }
    if (!best) return "";
    // Inside values the item gave the rest names the value; elsewhere it names a part the
    // builder made, which the item's pointer covers.
    return best->keepRest ? best->source + generated.substr(best->generated.size()) : best->source;
}

bool IsLevelFile(const Json& root) {
    return root.is_object() && root.contains("level");
}

bool ParseKindName(const std::string& name, std::string& kind, int& value) {
    const size_t under = name.find('_');
    if (under == std::string::npos || under == 0) return false;
    const size_t end = name.find('_', under + 1);
    const std::string digits =
        name.substr(under + 1, end == std::string::npos ? std::string::npos : end - under - 1);
    if (digits.empty() || digits.size() > 9) return false;
    for (const char c : digits)
        if (c < '0' || c > '9') return false;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    kind = name.substr(0, under);
    return true;
}

bool ExpandLevel(const Json& root, const std::string& file, LevelExpansion& out, DataErrorLog& log,
                 const TemplateChildCount& childCount) {
    DataErrors mine;
    DataErrorLog local(mine);
    level::Expander e(root, file, out, local, childCount);
    out.object = Json();
    e.Run();
    for (DataError& err : mine) log.Add(err.file, err.pointer, err.message);
    return mine.empty();
}

}  // namespace hl
