#pragma once
// `hordeline validate`: checks every data file the game ships (scenes, demos, templates,
// levels, service identifiers) without running anything, and lists every problem found.
#include <iosfwd>
#include <string>

namespace hl {

// Exit status: 0 when every file is sound, 2 with every error printed on `err`.
int RunValidate(const std::string& dataFolder, std::ostream& out, std::ostream& err);

}  // namespace hl
