/*
 * Paints icons into square cells, eight to a row, and finds them by name. The constructor starts
 * from transparent pixels, lets each definition paint its own cell, then reduces the whole atlas
 * to a palette. write() and read() must handle the same fields in the same order.
 */
#include "platform/render/SpriteAtlas.h"

#include "platform/render/Palette.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SpriteCell::paint(const SpriteShape& shape, glm::vec4 top, glm::vec4 bottom) {
    const float pixel = 2.0f / SpriteAtlas::kCell;
    for (int y = 0; y < SpriteAtlas::kCell; ++y)
        for (int x = 0; x < SpriteAtlas::kCell; ++x) {
            glm::vec2 p((x + 0.5f) * pixel - 1, 1 - (y + 0.5f) * pixel);
            // Turns distance into edge smoothing one pixel wide: half a pixel inside gives 1, on
            // the edge 0.5, half a pixel outside 0.
            float coverage = std::clamp(0.5f - shape(p) / pixel, 0.0f, 1.0f);
            if (coverage <= 0) continue;
            glm::vec4 c = glm::mix(bottom, top, (p.y + 1) / 2);
            float a = c.w * coverage;
            uint8_t* d = &pixels_[((y0_ + y) * width_ + x0_ + x) * 4];
            // The stored colour is already multiplied by its alpha, so it is only scaled by 1 - a.
            // White at half coverage over an empty pixel stores 128 in all four channels.
            for (int k = 0; k < 3; ++k)
                d[k] = static_cast<uint8_t>(std::lround(c[k] * a * 255 + d[k] * (1 - a)));
            d[3] = static_cast<uint8_t>(std::lround(a * 255 + d[3] * (1 - a)));
        }
}

void SpriteCell::outlined(const SpriteShape& shape, glm::vec4 top, glm::vec4 bottom,
                          glm::vec4 outline, float width) {
    // Subtracting the width grows the shape by that distance; 0.05 is 3.2 pixels. It goes first so
    // the shape covers its middle.
    paint([&](glm::vec2 p) { return shape(p) - width; }, outline);
    paint(shape, top, bottom);
}

SpriteAtlas::SpriteAtlas(const std::vector<SpriteDef>& defs) {
    const int columns = 8;
    // Rounds up, so 9 sprites take 2 rows and none take 0.
    int rows = (static_cast<int>(defs.size()) + columns - 1) / columns;
    width_ = columns * kCell;
    height_ = rows * kCell;
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    for (size_t i = 0; i < defs.size(); ++i) {
        int x0 = static_cast<int>(i % columns) * kCell, y0 = static_cast<int>(i / columns) * kCell;
        SpriteCell cell(pixels_, width_, x0, y0);
        defs[i].draw(cell);
        // Rows run top to bottom in the atlas, so the sprite's bottom is the larger v.
        sprites_[defs[i].name] = {{float(x0) / width_, float(y0 + kCell) / height_},
                                  {float(x0 + kCell) / width_, float(y0) / height_}};
    }
    // Cut to the palette the pack keeps, so a drawn atlas and a baked one look the same.
    fromPalette(toPalette(pixels_), pixels_);
}

const SpriteRect* SpriteAtlas::find(const std::string& name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteAtlas::names() const {
    std::vector<std::string> out;
    for (const auto& [name, rect] : sprites_)
        out.push_back(name);
    // The map has no fixed order; sorting lets write() store the sprites in a repeatable one.
    std::sort(out.begin(), out.end());
    return out;
}

void SpriteAtlas::write(ByteWriter& out) const {
    out.put(int32_t(width_));
    out.put(int32_t(height_));
    PalettedImage image = toPalette(pixels_);
    out.put(image.palette);
    out.put(image.indices);
    out.put(uint32_t(sprites_.size()));
    for (const std::string& name : names()) {
        out.put(name);
        out.put(sprites_.at(name));
    }
}

// Fills locals and assigns the members last, so a failure at any step leaves the atlas as the
// reset made it.
bool SpriteAtlas::read(ByteReader& in) {
    *this = SpriteAtlas();
    int w = in.get<int32_t>(), h = in.get<int32_t>();
    PalettedImage image;
    image.palette = in.block();
    image.indices = in.block();
    uint32_t count = in.get<uint32_t>();
    std::vector<uint8_t> pixels;
    if (!in.ok() || w < 0 || h < 0 || image.indices.size() != size_t(w) * size_t(h) ||
        !fromPalette(image, pixels))
        return false;
    std::unordered_map<std::string, SpriteRect> sprites;
    // Checking the reader each round ends the loop early when a damaged count exceeds the data.
    for (uint32_t i = 0; i < count && in.ok(); ++i) {
        std::string name = in.text();
        sprites[name] = in.get<SpriteRect>();
    }
    if (!in.ok()) return false;
    width_ = w;
    height_ = h;
    pixels_ = std::move(pixels);
    sprites_ = std::move(sprites);
    return true;
}

} // namespace engine
