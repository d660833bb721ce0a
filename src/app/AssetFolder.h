// Where the game finds its data (levels/): beside its own executable, so one binary runs
// from the build tree and from wherever it was installed.
#pragma once

#include <string>

// The first of <exe dir>/assets (the build tree) and the installed data folder relative to the
// executable (<prefix>/bin/../share/scooptoss) that holds levels/; "" when neither does.
std::string findAssetFolder();
