#include "content/UiArtPack.h"

#include "platform/core/Log.h"

#include <cstddef>

// Written by the build (tools/bake_ui_art.cpp), or taken from a native build by a cross build.
extern const unsigned char kBakedUiArt[];
extern const std::size_t kBakedUiArtSize;

const engine::UiArt& gameUiArt() {
    static const engine::UiArt art = [] {
        engine::UiArt unpacked;
        std::string error;
        // A broken pack leaves the UI without text and icons, not the game without a frame.
        if (!engine::unpackUiArt(kBakedUiArt, kBakedUiArtSize, unpacked, error))
            engine::Log::error(error);
        return unpacked;
    }();
    return art;
}
