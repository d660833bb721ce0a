// An RGBA image as a palette of at most 256 colours and a byte a pixel: the baked icons' few
// thousand colours are mostly the blends along their edges, which a palette keeps unseen.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct PalettedImage {
    std::vector<uint8_t> palette; // RGBA entries
    std::vector<uint8_t> indices; // one a pixel
};

// The image's own colours when it has at most 256, else a median cut weighted by use, each
// pixel then taking its nearest entry.
PalettedImage toPalette(const std::vector<uint8_t>& rgba);
// The RGBA pixels back; false when an index has no entry or the palette is not whole entries.
bool fromPalette(const PalettedImage& image, std::vector<uint8_t>& rgba);

} // namespace engine
