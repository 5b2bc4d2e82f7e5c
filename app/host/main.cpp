// hordeline: the game, `hordeline store ...` to look into the saved progress,
// `hordeline validate` to check the data, `hordeline sim ...` to measure the balance, or
// `hordeline soak ...` to play a long session and check that it stays steady.
#include <iostream>

#include "Host.h"
#include "DataPath.h"
#include "Options.h"
#include "SimCommand.h"
#include "SoakCommand.h"
#include "ValidateCommand.h"
#include "platform/store/StoreTool.h"

int main(int argc, char** argv) {
    hl::Options options;
    if (auto status = hl::ParseOptions(argc, argv, options, std::cout, std::cerr)) return *status;
    if (options.storeCommand) return hl::RunStoreTool(options.store, std::cout, std::cerr);
    // Everything else plays or checks the game's data: without it nothing can run.
    const bool ownData = options.validateCommand && !options.validateData.empty();
    if (!ownData && hl::DataFolder().empty()) {
        std::cerr << hl::NoDataFolderMessage() << '\n';
        return hl::kExitBadInput;
    }
    if (options.simCommand) return hl::RunSim(options.sim, std::cout, std::cerr);
    if (options.soakCommand) return hl::RunSoak(options.soak, std::cout, std::cerr);
    if (options.validateCommand)
        return hl::RunValidate(options.validateData.empty() ? hl::DataFolder()
                                                            : options.validateData,
                               std::cout, std::cerr);
    return hl::RunHost(options, std::cout, std::cerr);
}
