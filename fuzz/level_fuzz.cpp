// The level builder with the game's item kinds on arbitrary text: any JSON must expand or be
// refused with logged errors, never crash.
#include "FuzzSupport.h"
#include "game/level/LevelKinds.h"
#include "platform/data/DataError.h"
#include "platform/data/Json.h"
#include "platform/data/LevelBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    hl::Json root;
    std::string error;
    if (!hl::ParseJson(hl::fuzz::AsText(data, size), root, error)) return 0;
    if (!hl::IsLevelFile(root)) return 0;
    static const bool registered = (hl::RegisterLevelKinds(hl::LevelKindRegistry::Get()), true);
    (void)registered;

    hl::DataErrors errors;
    hl::DataErrorLog log(errors);
    hl::LevelExpansion out;
    // Pieces report a few children, as the kit's templates do, so count checks run both ways.
    auto childCount = [](const std::string& path) { return static_cast<int>(path.size() % 7) - 1; };
    const bool ok = hl::ExpandLevel(root, "level.json", out, log, childCount);
    if (ok == log.any()) hl::fuzz::Fail("ExpandLevel's result disagrees with its errors");
    if (errors.size() > hl::DataErrorLog::kCap + 1) hl::fuzz::Fail("error cap exceeded");
    for (size_t i = 0; i < out.origins.size() && i < 64; ++i)
        (void)out.SourcePointer(out.origins[i].generated);
    return 0;
}
