// Benchmark programs print their tables only: the game's developer log (on by default, as the
// tests read it) and its one-line reports (a stored value out of range, set on purpose by a
// benchmark's fixture, would print once per iteration) are switched off before any benchmark
// builds a scene.
#include "platform/core/Log.h"

namespace {

[[maybe_unused]] const bool quiet = [] {
    engine::Log::setEnabled(false);
    engine::Log::setSink(nullptr);
    return true;
}();

} // namespace
