/*
 * Turns RGBA pixels into palette indices and back. Packing counts how often each distinct colour
 * occurs, takes those colours as the palette if they fit, and otherwise splits them into boxes
 * whose means become the palette. The nearest entry is then looked up once per distinct colour,
 * and the pixels are mapped through that table. Colours are packed and unpacked with memcpy, so
 * channel k is the k-th byte in memory whatever the machine's byte order.
 */
#include "platform/render/Palette.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>

namespace engine {
namespace {

// The most entries a one-byte index can address; nearest() relies on this when it narrows its
// result.
constexpr size_t kEntries = 256;

using Colour = uint32_t; // RGBA bytes in memory order

int channel(Colour c, int k) {
    uint8_t bytes[4];
    std::memcpy(bytes, &c, 4);
    return bytes[k];
}

struct Use {
    Colour colour;
    size_t count;
};
using Box = std::vector<Use>;

// The widest channel of a box and its spread, 0 for a box of one colour.
int widest(const Box& box, int& spread) {
    // The box must not be empty, since both iterators are dereferenced. Equal spreads keep the
    // lower channel.
    int best = 0;
    spread = 0;
    for (int k = 0; k < 4; ++k) {
        auto [lo, hi] = std::minmax_element(box.begin(), box.end(), [k](Use a, Use b) {
            return channel(a.colour, k) < channel(b.colour, k);
        });
        if (int s = channel(hi->colour, k) - channel(lo->colour, k); s > spread) {
            spread = s;
            best = k;
        }
    }
    return best;
}

// The box of the widest spread splits at the median of its pixels along that channel, until
// there are enough boxes; each box gives its pixels' mean.
std::vector<Colour> medianCut(Box colours) {
    std::vector<Box> boxes{std::move(colours)};
    while (boxes.size() < kEntries) {
        size_t pick = 0;
        int pickSpread = 0, pickChannel = 0;
        for (size_t b = 0; b < boxes.size(); ++b) {
            int spread = 0, k = widest(boxes[b], spread);
            if (spread > pickSpread) std::tie(pick, pickSpread, pickChannel) = {b, spread, k};
        }
        // No spread anywhere means each box holds a single colour, so nothing is left to split.
        if (pickSpread == 0) break;
        Box& box = boxes[pick];
        std::stable_sort(box.begin(), box.end(), [k = pickChannel](Use a, Use b) {
            return channel(a.colour, k) < channel(b.colour, k);
        });
        // Stopping before the last colour keeps both halves non-empty. Counts 1, 1, 6 never reach
        // half of 8 within the loop, so cut ends at 2 and the 6 goes alone into the upper box.
        size_t total = 0, seen = 0, cut = 1;
        for (const Use& u : box)
            total += u.count;
        for (size_t i = 0; i + 1 < box.size(); ++i) {
            seen += box[i].count;
            cut = i + 1;
            if (2 * seen >= total) break;
        }
        Box upper(box.begin() + static_cast<std::ptrdiff_t>(cut), box.end());
        box.resize(cut);
        // May reallocate boxes, so the reference `box` must not be used after this.
        boxes.push_back(std::move(upper));
    }
    std::vector<Colour> palette;
    for (const Box& box : boxes) {
        size_t total = 0, sums[4] = {};
        for (const Use& u : box) {
            total += u.count;
            for (int k = 0; k < 4; ++k)
                sums[k] += channel(u.colour, k) * u.count;
        }
        uint8_t mean[4];
        // Adding half the total rounds to nearest: a sum of 5 over 2 pixels gives (5 + 1) / 2 = 3.
        for (int k = 0; k < 4; ++k)
            mean[k] = static_cast<uint8_t>((sums[k] + total / 2) / total);
        Colour c;
        std::memcpy(&c, mean, 4);
        palette.push_back(c);
    }
    return palette;
}

// Squared distance with alpha weighted like the colour channels; ties go to the lowest index.
uint8_t nearest(Colour c, const std::vector<Colour>& palette) {
    size_t best = 0;
    int bestDistance = INT32_MAX;
    for (size_t i = 0; i < palette.size(); ++i) {
        int d = 0;
        for (int k = 0; k < 4; ++k) {
            int step = channel(c, k) - channel(palette[i], k);
            d += step * step;
        }
        if (d < bestDistance) std::tie(best, bestDistance) = {i, d};
    }
    return static_cast<uint8_t>(best);
}

} // namespace

PalettedImage toPalette(const std::vector<uint8_t>& rgba) {
    // Ordered by key, so the same pixels give the same palette order. A trailing partial pixel is
    // ignored.
    std::map<Colour, size_t> counts;
    for (size_t i = 0; i + 4 <= rgba.size(); i += 4) {
        Colour c;
        std::memcpy(&c, &rgba[i], 4);
        ++counts[c];
    }
    Box colours;
    for (const auto& [c, n] : counts)
        colours.push_back({c, n});
    std::vector<Colour> palette;
    if (colours.size() <= kEntries)
        for (const Use& u : colours)
            palette.push_back(u.colour);
    else
        palette = medianCut(colours);
    // With an unreduced palette each colour finds itself at distance 0, so the round trip is
    // exact.
    std::unordered_map<Colour, uint8_t> index;
    for (const Use& u : colours)
        index[u.colour] = nearest(u.colour, palette);

    PalettedImage out;
    out.palette.resize(palette.size() * 4);
    std::memcpy(out.palette.data(), palette.data(), out.palette.size());
    out.indices.reserve(rgba.size() / 4);
    for (size_t i = 0; i + 4 <= rgba.size(); i += 4) {
        Colour c;
        std::memcpy(&c, &rgba[i], 4);
        out.indices.push_back(index[c]);
    }
    return out;
}

bool fromPalette(const PalettedImage& image, std::vector<uint8_t>& rgba) {
    size_t entries = image.palette.size() / 4;
    if (image.palette.size() % 4 != 0 || entries > kEntries) return false;
    rgba.resize(image.indices.size() * 4);
    for (size_t i = 0; i < image.indices.size(); ++i) {
        // On this failure rgba is already resized and partly filled; a rejected palette leaves it
        // untouched.
        if (image.indices[i] >= entries) return false;
        std::memcpy(&rgba[i * 4], &image.palette[image.indices[i] * 4], 4);
    }
    return true;
}

} // namespace engine
