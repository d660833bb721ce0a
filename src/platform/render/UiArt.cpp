/*
 * Packs the UI's font and icons into one run of bytes and reads them back; both functions must
 * keep the same order: magic, version, font, sprites.
 */
#include "platform/render/UiArt.h"

namespace engine {
namespace {

constexpr uint32_t kMagic = 0x41495553; // "SUIA"
constexpr uint32_t kVersion = 2;        // 2: the icons as a palette and a byte a pixel

} // namespace

std::vector<uint8_t> packUiArt(const UiArt& art) {
    ByteWriter out;
    out.put(kMagic);
    out.put(kVersion);
    art.font.write(out);
    art.sprites.write(out);
    return std::move(out.bytes);
}

bool unpackUiArt(const uint8_t* data, size_t size, UiArt& art, std::string& error) {
    ByteReader in(data, size);
    art = UiArt();
    if (in.get<uint32_t>() != kMagic || in.get<uint32_t>() != kVersion) {
        error = "the UI art pack is not of this build's format";
        return false;
    }
    // Bytes left over also fail the read. The font may already be filled when the sprites fail,
    // hence the second reset.
    if (!art.font.read(in) || !art.sprites.read(in) || !in.atEnd()) {
        art = UiArt();
        error = "the UI art pack is cut short or damaged";
        return false;
    }
    return true;
}

} // namespace engine
