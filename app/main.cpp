// hordeline: the game, or `hordeline store ...` to look into the saved progress.
#include <iostream>

#include "Host.h"
#include "Options.h"
#include "platform/store/StoreTool.h"

int main(int argc, char** argv) {
    hl::Options options;
    if (auto status = hl::ParseOptions(argc, argv, options, std::cout, std::cerr)) return *status;
    if (options.storeCommand) return hl::RunStoreTool(options.store, std::cout, std::cerr);
    return hl::RunHost(options, std::cout, std::cerr);
}
