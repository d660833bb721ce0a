// A fast zlib stream for one-off PNGs: greedy matches found through a one-entry hash and the
// fixed code tables. Files come out a little larger than a full squeeze, in a fraction of the
// time a screenshot's write took.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

std::vector<uint8_t> deflateFast(const uint8_t* data, size_t size);

} // namespace engine
