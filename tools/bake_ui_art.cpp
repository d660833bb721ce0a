// Build-time tool: bakes the game's font and icons into one pack and writes it as a C++
// source the game compiles in, so start-up reads the atlases instead of drawing them.
//   bake_ui_art OUT.cpp REGULAR.ttf BOLD.ttf
#include "content/IconSet.h"
#include "platform/render/UiArt.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bake_ui_art OUT.cpp REGULAR.ttf BOLD.ttf\n");
        return 2;
    }
    engine::UiArt art;
    std::string error;
    if (!art.font.load(argv[2], argv[3], error)) {
        std::fprintf(stderr, "bake_ui_art: %s\n", error.c_str());
        return 1;
    }
    art.sprites = engine::SpriteAtlas(iconSet());
    std::vector<uint8_t> pack = engine::packUiArt(art);

    std::string path = argv[1], temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary);
        out << "// Baked by tools/bake_ui_art from the game's font and icon set. Do not edit.\n"
               "#include <cstddef>\n"
               "extern const unsigned char kBakedUiArt[];\n"
               "extern const std::size_t kBakedUiArtSize;\n"
               "alignas(8) const unsigned char kBakedUiArt[] =\n";
        // Octal escapes in string pieces: quick to compile at any size.
        for (size_t i = 0; i < pack.size(); i += 64) {
            out << '"';
            for (size_t k = i; k < std::min(pack.size(), i + 64); ++k) {
                char buffer[5];
                std::snprintf(buffer, sizeof buffer, "\\%o", unsigned(pack[k]));
                out << buffer;
            }
            out << "\"\n";
        }
        out << ";\nconst std::size_t kBakedUiArtSize = sizeof(kBakedUiArt) - 1;\n";
        if (!out) {
            std::fprintf(stderr, "bake_ui_art: cannot write %s\n", temp.c_str());
            return 1;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "bake_ui_art: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
