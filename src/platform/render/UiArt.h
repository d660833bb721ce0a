// What the UI draws with, handed to the renderer by the app: the font and the icons. Apps
// bake both at build time into one pack of bytes and read it at start-up.
#pragma once

#include "platform/render/Font.h"
#include "platform/render/SpriteAtlas.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct UiArt {
    Font font;
    SpriteAtlas sprites;
};

std::vector<uint8_t> packUiArt(const UiArt& art);
// False with a message when the bytes are not a whole pack of this format; `art` is then empty.
bool unpackUiArt(const uint8_t* data, size_t size, UiArt& art, std::string& error);

} // namespace engine
