/*
 * Compresses a byte block into a zlib stream: two header bytes, one block with the fixed codes,
 * then the checksum of the input. At each position a hash of three bytes gives the latest place
 * with the same hash, and comparing the bytes there decides between a match and a literal.
 * BitWriter appends to the same vector that later takes the checksum, so it must be flushed before
 * those bytes are pushed.
 */
#include "platform/render/Deflate.h"

#include <algorithm>

namespace engine {
namespace {

constexpr size_t kWindow = 32768, kMinMatch = 3, kMaxMatch = 258;
constexpr int kHashBits = 15;

// Entry l is the shortest length that symbol 257 + l stands for; the extra bits in the table below
// add the rest. The distance tables work the same way.
constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                      15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                      67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistanceBase[30] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    // Extra bits and headers go least significant bit first.
    void bits(uint32_t value, int count) {
        // Fewer than 8 bits are left over from the last call, so the 64-bit accumulator has room
        // for a full 32-bit value.
        acc_ |= uint64_t(value) << used_;
        used_ += count;
        while (used_ >= 8) {
            out_.push_back(uint8_t(acc_));
            acc_ >>= 8;
            used_ -= 8;
        }
    }
    // Huffman codes go most significant bit first.
    void code(uint32_t value, int length) {
        // bits() sends the low bit first, so the code is mirrored: value 6 with length 3 is 110,
        // which becomes 011.
        uint32_t reversed = 0;
        for (int i = 0; i < length; ++i)
            reversed |= ((value >> i) & 1u) << (length - 1 - i);
        bits(reversed, length);
    }
    void flush() {
        // The unused high bits of the last byte go out as zeros.
        if (used_ > 0) out_.push_back(uint8_t(acc_));
        acc_ = 0, used_ = 0;
    }

private:
    std::vector<uint8_t>& out_;
    uint64_t acc_ = 0;
    int used_ = 0;
};

// The fixed literal/length code.
void symbol(BitWriter& w, unsigned s) {
    // Literal 65 gets 0x30 + 65 = 0x71 in 8 bits; the end mark 256 gets code 0 in 7 bits.
    if (s < 144)
        w.code(0x30 + s, 8);
    else if (s < 256)
        w.code(0x190 + s - 144, 9);
    else if (s < 280)
        w.code(s - 256, 7);
    else
        w.code(0xc0 + s - 280, 8);
}

void match(BitWriter& w, size_t length, size_t distance) {
    // Finds the last base not above the length. Length 20 gives l = 12 (base 19), so symbol 269
    // and the remainder 1 in 2 extra bits. Distance 100 gives d = 13 (base 97) and the remainder 3
    // in 5 extra bits.
    int l = int(std::upper_bound(kLengthBase, kLengthBase + 29, length) - kLengthBase) - 1;
    symbol(w, 257 + unsigned(l));
    w.bits(uint32_t(length - kLengthBase[l]), kLengthExtra[l]);
    int d = int(std::upper_bound(kDistanceBase, kDistanceBase + 30, distance) - kDistanceBase) - 1;
    w.code(uint32_t(d), 5);
    w.bits(uint32_t(distance - kDistanceBase[d]), kDistanceExtra[d]);
}

// Reads three bytes, so callers check that many remain. The top 15 bits of the product index the
// table of 32768 places.
uint32_t hashAt(const uint8_t* p) {
    uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    return (v * 2654435761u) >> (32 - kHashBits);
}

// Each byte is added to a first and the new a then to b: the single byte 97 gives a = 98 and b =
// 98.
uint32_t adler32(const uint8_t* data, size_t size) {
    uint32_t a = 1, b = 0;
    while (size > 0) {
        size_t chunk = std::min<size_t>(size, 5552); // the most before the sums may overflow
        for (size_t i = 0; i < chunk; ++i)
            b += a += data[i];
        a %= 65521, b %= 65521;
        data += chunk, size -= chunk;
    }
    return b << 16 | a;
}

} // namespace

std::vector<uint8_t> deflateFast(const uint8_t* data, size_t size) {
    std::vector<uint8_t> out{0x78, 0x01}; // deflate, 32 KB window, fastest
    out.reserve(size / 4 + 64);
    BitWriter w(out);
    w.bits(1, 1); // the last block
    w.bits(1, 2); // fixed codes
    // The latest position seen for each hash; -1 means none yet.
    std::vector<int64_t> last(size_t(1) << kHashBits, -1);
    size_t i = 0;
    while (i < size) {
        size_t length = 0, distance = 0;
        if (i + kMinMatch <= size) {
            uint32_t h = hashAt(data + i);
            int64_t candidate = last[h];
            last[h] = int64_t(i);
            // A place further back than the window cannot be expressed as a distance. Different
            // bytes may share a hash, which the comparison below finds out.
            if (candidate >= 0 && i - size_t(candidate) <= kWindow) {
                size_t limit = std::min(kMaxMatch, size - i);
                const uint8_t* a = data + candidate;
                const uint8_t* b = data + i;
                // The two ranges may overlap: in "aaaaaa" the first byte is a literal and the
                // other five are one match at distance 1. The limit keeps b inside the input.
                while (length < limit && a[length] == b[length])
                    ++length;
                distance = i - size_t(candidate);
            }
        }
        if (length >= kMinMatch) {
            match(w, length, distance);
            // Later matches may start inside this one: a few of its places go in the table.
            size_t end = i + length;
            // At most three places are added, which keeps long matches cheap at the price of some
            // missed later matches.
            for (size_t k = i + 1; k + kMinMatch <= size && k < end && k < i + 4; ++k)
                last[hashAt(data + k)] = int64_t(k);
            i = end;
        } else {
            symbol(w, data[i]);
            ++i;
        }
    }
    // The end mark is required even for empty input, where it is the block's only symbol.
    symbol(w, 256);
    w.flush();
    // Taken over the uncompressed input and stored with the highest byte first, unlike the bit
    // stream before it.
    uint32_t check = adler32(data, size);
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(check >> shift));
    return out;
}

} // namespace engine
