#include "platform/data/LevelBuilder.h"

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

bool ExpandLevel(const Json& root, const std::string& file, LevelExpansion& out, DataErrorLog& log,
                 const TemplateChildCount& childCount, const LevelKindRegistry& kinds) {
    DataErrors mine;
    DataErrorLog local(mine);
    level::Expander e(root, file, out, local, childCount, kinds);
    out.object = Json();
    e.Run();
    for (DataError& err : mine) log.Add(err.file, err.pointer, err.message);
    return mine.empty();
}

}  // namespace hl
