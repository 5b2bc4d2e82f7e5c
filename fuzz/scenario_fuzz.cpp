// The scenario reader on arbitrary text: a file is accepted with its steps or refused with
// errors, never crashes.
#include "FuzzSupport.h"
#include "Scenario.h"
#include "platform/data/DataError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    hl::DataErrors errors;
    auto scenario = hl::Scenario::FromText(hl::fuzz::AsText(data, size), "run.json", errors);
    if (!scenario == errors.empty()) hl::fuzz::Fail("Scenario's result disagrees with its errors");
    return 0;
}
