// Benchmark programs print their tables only: the game's developer log (on by default, as the
// tests read it) is switched off before any benchmark builds a scene.
#include "platform/core/Log.h"

namespace {

[[maybe_unused]] const bool quiet = [] {
    engine::Log::setEnabled(false);
    return true;
}();

} // namespace
