// Text: a regular and a bold TrueType face baked by stb_truetype into one signed-distance atlas
// (ASCII 32..126 and a few symbols), and the layout of UTF-8 strings into glyph quads. A
// signed-distance atlas stays crisp at every size and gives outlines and shadows for free.
// The bake is slow (tens of milliseconds), so apps bake at build time and read the result.
#pragma once

#include "platform/render/Bytes.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct Glyph {
    glm::vec2 uvMin{0}, uvMax{0}; // atlas coordinates (v down the atlas rows)
    glm::vec2 topLeft{0};         // bitmap corner from the pen on the baseline, base pixels, y up
    glm::vec2 size{0};            // bitmap size, base pixels
    float advance = 0;            // base pixels
};

// One glyph of laid-out text: a quad in the layout's pixel space (y up) and its atlas area.
struct GlyphQuad {
    glm::vec2 min, max;
    glm::vec2 uvMin, uvMax;
};

class Font {
public:
    static constexpr float kBasePixels = 48;    // line height the atlas is rendered at
    static constexpr int kPadding = 8;          // distance field reach around each glyph, pixels
    static constexpr int kOnEdge = 128;         // atlas value on the outline
    static constexpr float kDistanceScale = 16; // atlas value steps per pixel of distance
    // The atlas keeps a quarter pixel of distance within a pixel of the outline, where edges
    // are drawn, and a whole pixel beyond, where only soft shadows and outlines read it (and
    // the texture filter smooths the steps): the font then packs small.
    static constexpr int kFineBand = 16, kFineStep = 4, kCoarseStep = 16;
    static uint8_t coarseDistance(uint8_t value);

    // Loads both faces and bakes the atlas; false with a message naming the file on error.
    bool load(const std::string& regularPath, const std::string& boldPath, std::string& error);

    void write(ByteWriter& out) const;
    // False when the bytes do not hold a whole font; the font is then left empty.
    bool read(ByteReader& in);

    // The glyph of a code point ('?' when the font lacks it, nothing for an empty font).
    const Glyph& glyph(uint32_t codepoint, bool bold) const;
    float kerning(uint32_t left, uint32_t right, bool bold) const; // base pixels
    float capHeight(bool bold) const { return face(bold).capHeight; }
    float lineHeight(bool bold) const { return face(bold).lineHeight; }

    int atlasWidth() const { return atlasWidth_; }
    int atlasHeight() const { return atlasHeight_; }
    const std::vector<uint8_t>& atlas() const { return atlas_; } // one byte per pixel

    // Width of one line of `text` at `pixelSize`.
    float lineWidth(std::string_view text, float pixelSize, bool bold) const;
    // Lays out `text` ('\n' breaks lines) at `pixelSize`: lines start at x = 0 (align -1), are
    // centred on it (0) or end at it (1); the block's capital letters are centred on y = 0.
    void layout(std::string_view text, float pixelSize, int align, bool bold,
                std::vector<GlyphQuad>& out) const;

private:
    struct Face {
        std::unordered_map<uint32_t, Glyph> glyphs;
        std::unordered_map<uint64_t, float> kerning; // (left << 32 | right) -> base pixels
        float capHeight = 0, lineHeight = 0;
    };
    const Face& face(bool bold) const { return bold ? bold_ : regular_; }
    bool bake(const std::vector<uint8_t>& file, Face& face, int& penX, int& penY, int& rowHeight);

    Face regular_, bold_;
    std::vector<uint8_t> atlas_;
    int atlasWidth_ = 0, atlasHeight_ = 0;
};

// Decodes one UTF-8 code point at `i` and advances it; malformed bytes read as U+FFFD.
uint32_t nextCodepoint(std::string_view text, size_t& i);

} // namespace engine
