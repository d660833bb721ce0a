/*
 * Turns a regular and a bold TrueType file into one shared distance-field atlas with metrics, and
 * lays out UTF-8 text as textured quads from it. The tables are filled either by baking the font
 * files or by reading back what an earlier bake wrote; measuring and layout then only look things
 * up. Both faces are packed one after the other into the same atlas, so the packing position is
 * carried from one bake to the next. Metrics are kept in pixels at kBasePixels and scaled to the
 * wanted size on use. A character without a glyph is drawn as '?'.
 */
#include "platform/render/Font.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fmt/format.h>
#include <iterator>
#include <map>
#include <memory>
#include <stb/stb_truetype.h>

namespace engine {

namespace {

constexpr int kAtlasWidth = 1024;
// Symbols beyond ASCII the game's texts use: times, bullet, arrow, star, heart, check, degree.
constexpr uint32_t kSymbols[] = {0xD7, 0x2022, 0x2192, 0x2605, 0x2665, 0x2713, 0xB0};

bool readFile(const std::string& path, std::vector<uint8_t>& out) {
    // A failed open leaves the pointer null, and unique_ptr does not call fclose on null.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), std::fclose);
    uint8_t buffer[4096];
    out.clear();
    for (size_t n; in && (n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0;)
        out.insert(out.end(), buffer, buffer + n);
    // fread returns 0 at the end of the file and on an error alike, so ferror tells them apart. An
    // empty file counts as unreadable.
    return in && !std::ferror(in.get()) && !out.empty();
}

std::vector<uint32_t> codepoints() {
    std::vector<uint32_t> out;
    for (uint32_t c = 32; c <= 126; ++c)
        out.push_back(c);
    out.insert(out.end(), std::begin(kSymbols), std::end(kSymbols));
    return out;
}

} // namespace

// Rounds a distance to a multiple of a step counted from the edge value, with kFineStep near the
// outline and kCoarseStep beyond kFineBand, so the edge value itself is unchanged.
uint8_t Font::coarseDistance(uint8_t value) {
    int fromEdge = value - kOnEdge,
        step = std::abs(fromEdge) <= kFineBand ? kFineStep : kCoarseStep;
    // Integer division drops towards zero, so half a step is added away from the edge to round
    // both sides alike: with a step of 8, 13 becomes 16 and -13 becomes -16.
    int rounded = (fromEdge >= 0 ? fromEdge + step / 2 : fromEdge - step / 2) / step * step;
    return static_cast<uint8_t>(std::clamp(kOnEdge + rounded, 0, 255));
}

// Decodes one UTF-8 character and moves `i` past it; `i` must be below the text's size. At least
// one byte is consumed even for bad input, so loops over a text always end.
uint32_t nextCodepoint(std::string_view text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t b = byte(i++);
    if (b < 0x80) return b;
    int extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the lead byte's payload bits: 5, 4 or 3 of them for 1, 2 or 3 following bytes. E2 86
    // 92 starts as 2, becomes 0x86 and ends as 0x2192, the arrow.
    uint32_t cp = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so in C3 41 the 'A' still decodes
        // after the replacement character.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

bool Font::load(const std::string& regularPath, const std::string& boldPath, std::string& error) {
    std::vector<uint8_t> regular, bold;
    if (!readFile(regularPath, regular)) {
        error = fmt::format("cannot read font file {}", regularPath);
        return false;
    }
    if (!readFile(boldPath, bold)) {
        error = fmt::format("cannot read font file {}", boldPath);
        return false;
    }
    atlasWidth_ = kAtlasWidth;
    // Working height while packing. bake() checks the fit and computes v against the same 1024,
    // and the trim below converts from it, so these have to change together.
    atlasHeight_ = 1024;
    atlas_.assign(static_cast<size_t>(atlasWidth_) * atlasHeight_, 0);
    // Shared by both bakes, so the bold glyphs continue in the row where the regular ones stopped.
    int penX = 0, penY = 0, rowHeight = 0;
    if (!bake(regular, regular_, penX, penY, rowHeight)) {
        error = fmt::format("font file {} is not a usable TrueType font", regularPath);
        return false;
    }
    if (!bake(bold, bold_, penX, penY, rowHeight)) {
        error = fmt::format("font file {} is not a usable TrueType font", boldPath);
        return false;
    }
    // Trim the unused rows, then fix the v coordinates for the final height.
    atlasHeight_ = penY + rowHeight;
    // The width is unchanged and the rows are stored in order, so shortening the vector cuts off
    // only rows below the last used one.
    atlas_.resize(static_cast<size_t>(atlasWidth_) * atlasHeight_);
    for (Face* f : {&regular_, &bold_})
        for (auto& [cp, g] : f->glyphs) {
            // With 640 rows left, a v of 0.5 meant row 512 and becomes 0.8, still row 512.
            g.uvMin.y = g.uvMin.y * 1024 / atlasHeight_;
            g.uvMax.y = g.uvMax.y * 1024 / atlasHeight_;
        }
    return true;
}

bool Font::bake(const std::vector<uint8_t>& file, Face& face, int& penX, int& penY,
                int& rowHeight) {
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0)))
        return false;
    float scale = stbtt_ScaleForPixelHeight(&info, kBasePixels);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // TrueType's descent is normally negative, below the baseline, so subtracting it adds to the
    // height.
    face.lineHeight = (ascent - descent + gap) * scale;
    int x0, y0, x1, y1;
    stbtt_GetCodepointBox(&info, 'H', &x0, &y0, &x1, &y1);
    // The top of the 'H' serves as the capital height, which layout() uses to centre text
    // vertically.
    face.capHeight = y1 * scale;

    std::vector<uint32_t> cps = codepoints();
    for (uint32_t cp : cps) {
        // Index 0 is the font's missing-glyph box. Such characters are left out so that glyph()
        // falls back to '?'; the space is kept regardless, for its advance.
        if (cp != ' ' && !stbtt_FindGlyphIndex(&info, static_cast<int>(cp))) continue;
        int advance, bearing;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &advance, &bearing);
        Glyph g;
        g.advance = advance * scale;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf = stbtt_GetCodepointSDF(&info, scale, static_cast<int>(cp), kPadding,
                                                   kOnEdge, kDistanceScale, &w, &h, &xoff, &yoff);
        // A character without an outline, such as the space, has no bitmap; it takes no atlas room
        // and is stored with its advance alone.
        if (sdf) {
            // Starts a new row when the glyph and its gap do not fit. The empty texel between
            // neighbours and between rows keeps linear filtering from mixing them.
            if (penX + w + 1 > atlasWidth_) {
                penX = 0;
                penY += rowHeight + 1;
                rowHeight = 0;
            }
            if (penY + h > 1024) {
                stbtt_FreeSDF(sdf, nullptr);
                return false;
            }
            for (int row = 0; row < h; ++row)
                std::transform(sdf + row * w, sdf + row * w + w,
                               atlas_.begin() + (penY + row) * atlasWidth_ + penX, coarseDistance);
            stbtt_FreeSDF(sdf, nullptr);
            g.uvMin = {float(penX) / atlasWidth_, float(penY) / 1024};
            g.uvMax = {float(penX + w) / atlasWidth_, float(penY + h) / 1024};
            // The bitmap offset counts downwards from the baseline, while layout works with y up,
            // hence the sign change.
            g.topLeft = {float(xoff), float(-yoff)};
            g.size = {float(w), float(h)};
            penX += w + 1;
            rowHeight = std::max(rowHeight, h);
        }
        face.glyphs[cp] = g;
    }
    // Kerning between the ASCII letters and digits, looked up once here instead of per frame.
    for (uint32_t a = 33; a <= 126; ++a)
        for (uint32_t b = 33; b <= 126; ++b) {
            int k = stbtt_GetCodepointKernAdvance(&info, int(a), int(b));
            // Only non-zero pairs are stored, as kerning() answers 0 for a missing one. The left
            // character fills the upper 32 bits of the key and the right one the lower.
            if (k) face.kerning[(uint64_t(a) << 32) | b] = k * scale;
        }
    // Without '?' there is no fallback glyph, so the face is refused.
    return face.glyphs.count('?') > 0;
}

const Glyph& Font::glyph(uint32_t codepoint, bool bold) const {
    static const Glyph none;
    const Face& f = face(bold);
    auto it = f.glyphs.find(codepoint);
    if (it == f.glyphs.end()) it = f.glyphs.find('?');
    return it != f.glyphs.end() ? it->second : none;
}

// read() takes the fields in exactly this order, so the two must change together. A Glyph goes out
// as its raw bytes, which means that a change to its layout makes earlier data unreadable.
void Font::write(ByteWriter& out) const {
    out.put(int32_t(atlasWidth_));
    out.put(int32_t(atlasHeight_));
    out.put(atlas_);
    for (const Face* f : {&regular_, &bold_}) {
        out.put(f->capHeight);
        out.put(f->lineHeight);
        // Sorted, so the same font always writes the same bytes.
        std::map<uint32_t, Glyph> glyphs(f->glyphs.begin(), f->glyphs.end());
        out.put(uint32_t(glyphs.size()));
        for (const auto& [cp, g] : glyphs) {
            out.put(cp);
            out.put(g);
        }
        std::map<uint64_t, float> kerning(f->kerning.begin(), f->kerning.end());
        out.put(uint32_t(kerning.size()));
        for (const auto& [pair, k] : kerning) {
            out.put(pair);
            out.put(k);
        }
    }
}

bool Font::read(ByteReader& in) {
    *this = Font();
    // Filled apart from *this, which was just emptied, so a failed read leaves an empty font and
    // not half of one.
    Font font;
    font.atlasWidth_ = in.get<int32_t>();
    font.atlasHeight_ = in.get<int32_t>();
    font.atlas_ = in.block();
    // Negative sizes are ruled out before the casts to size_t, where they would turn into huge
    // values.
    if (!in.ok() || font.atlasWidth_ < 0 || font.atlasHeight_ < 0 ||
        font.atlas_.size() != size_t(font.atlasWidth_) * size_t(font.atlasHeight_))
        return false;
    for (Face* f : {&font.regular_, &font.bold_}) {
        f->capHeight = in.get<float>();
        f->lineHeight = in.get<float>();
        // Checking ok() each round stops a damaged count at the end of the data instead of looping
        // up to four billion times.
        for (uint32_t i = 0, n = in.get<uint32_t>(); i < n && in.ok(); ++i) {
            uint32_t cp = in.get<uint32_t>();
            f->glyphs[cp] = in.get<Glyph>();
        }
        for (uint32_t i = 0, n = in.get<uint32_t>(); i < n && in.ok(); ++i) {
            uint64_t pair = in.get<uint64_t>();
            f->kerning[pair] = in.get<float>();
        }
    }
    if (!in.ok()) return false;
    *this = std::move(font);
    return true;
}

float Font::kerning(uint32_t left, uint32_t right, bool bold) const {
    const Face& f = face(bold);
    auto it = f.kerning.find((uint64_t(left) << 32) | right);
    return it == f.kerning.end() ? 0 : it->second;
}

float Font::lineWidth(std::string_view text, float pixelSize, bool bold) const {
    float scale = pixelSize / kBasePixels, width = 0;
    // No baked pair has 0 on the left, so the first character gets no kerning.
    uint32_t previous = 0;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = nextCodepoint(text, i);
        // Measures the first line only; layout() passes lines one at a time.
        if (cp == '\n') break;
        width += (glyph(cp, bold).advance + kerning(previous, cp, bold)) * scale;
        previous = cp;
    }
    return width;
}

void Font::layout(std::string_view text, float pixelSize, int align, bool bold,
                  std::vector<GlyphQuad>& out) const {
    float scale = pixelSize / kBasePixels;
    int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    float lineStep = lineHeight(bold) * scale;
    // Centres the block on y = 0, from the top of the first line's capitals to the last baseline.
    // With two lines a step of 40 apart and capitals 20 high, the baselines are 10 and -30, so the
    // block spans 30 to -30.
    float baseline = (lines - 1) * lineStep / 2 - capHeight(bold) * scale / 2;
    size_t start = 0;
    // The <= lets an empty text or a trailing newline produce its empty last line, in agreement
    // with the count above. On the last line `end` is the text's size, so `start` passes it and
    // the loop ends.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        float width = lineWidth(line, pixelSize, bold);
        // The origin is the line's left end, right end or middle for a negative, positive or zero
        // `align`; each line is aligned by its own width.
        float pen = align < 0 ? 0 : align > 0 ? -width : -width / 2;
        uint32_t previous = 0;
        for (size_t i = 0; i < line.size();) {
            uint32_t cp = nextCodepoint(line, i);
            const Glyph& g = glyph(cp, bold);
            pen += kerning(previous, cp, bold) * scale;
            if (g.size.x > 0) {
                glm::vec2 topLeft = glm::vec2(pen, baseline) + g.topLeft * scale;
                // Corners run from bottom left to top right. Atlas rows run downwards, so the
                // bottom corner takes the larger v.
                out.push_back({{topLeft.x, topLeft.y - g.size.y * scale},
                               {topLeft.x + g.size.x * scale, topLeft.y},
                               {g.uvMin.x, g.uvMax.y},
                               {g.uvMax.x, g.uvMin.y}});
            }
            pen += g.advance * scale;
            previous = cp;
        }
        baseline -= lineStep;
        start = end + 1;
    }
}

} // namespace engine
