#pragma once
#include "platform/store/StoreTool.h"

namespace CLI {
class App;
}

namespace hl {

// Adds `store list | get KEY | set KEY (--int N | --real R | --text T) | delete KEY`, each with
// `--save-dir DIR`, to the command line; the parsed command lands in `request`. Values are
// range-checked here (--int within int32, --real finite and within float range) so that the
// store never sees a wrapped or rounded-to-infinity number.
CLI::App* AddStoreCommand(CLI::App& app, StoreToolRequest& request);

}  // namespace hl
