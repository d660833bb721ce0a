// PNG bytes decoded to RGBA8: for pictures compiled into the game, such as the window's icon.
#pragma once

#include "platform/render/Renderer.h"

#include <cstdint>
#include <span>
#include <string>

namespace engine {

// False with the decoder's reason in `error` when the bytes are not a PNG it can read.
bool decodePng(std::span<const uint8_t> png, PixelImage& out, std::string& error);

} // namespace engine
