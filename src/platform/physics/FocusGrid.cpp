/*
 * Sorts volumes into a uniform grid of cells and keeps it up to date as they move, park or leave.
 * Laying the grid gives each entry that meets the box one index into the per-item arrays; the
 * entry remembers it in focusAt, and the cells its box touches list it. Later updates go straight
 * to the item through focusAt. Indices are not reused until the grid closes, and closing writes to
 * the entries still listed, so an entry must be removed before it is destroyed.
 */
#include "platform/physics/BulletWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr int maxCellsPerAxis = 48;

// Its shape's box, widened a little: the box only spares the exact test, and rounding must never
// let it refuse a hit that test would find.
void boxOf(const PhysicsEntry& e, btVector3& lo, btVector3& hi) {
    e.shape->getAabb(e.current().getWorldTransform(), lo, hi);
    btVector3 far = lo.absolute();
    far.setMax(hi.absolute());
    // Rounding grows with distance from the origin, so the pad does too: 1e-5 near 0, about 1e-3
    // at coordinate 99.
    btScalar pad = 1e-5f * (1 + far[far.maxAxis()]);
    lo -= btVector3(pad, pad, pad);
    hi += btVector3(pad, pad, pad);
}

bool overlaps(const btVector3& aLo, const btVector3& aHi, const btVector3& bLo,
              const btVector3& bHi) {
    for (int i = 0; i < 3; ++i)
        if (aLo[i] > bHi[i] || aHi[i] < bLo[i]) return false;
    return true;
}

bool inside(const btVector3& p, const btVector3& lo, const btVector3& hi) {
    // Written so that a coordinate that is not a number counts as outside.
    for (int i = 0; i < 3; ++i)
        if (!(p[i] >= lo[i] && p[i] <= hi[i])) return false;
    return true;
}

} // namespace

// Cells about as many as the items, so that a cell holds a few of a crowd that fills the box.
void FocusGrid::build(const std::vector<PhysicsEntry*>& found, const btVector3& boxLo,
                      const btVector3& boxHi) {
    close();
    lo = boxLo;
    hi = boxHi;
    btVector3 size = (hi - lo).absolute();
    // The floor keeps the edge above zero for a flat box. One of 10 x 0 x 10 with one item gets
    // edge 0.001, so 10000 cells along x, capped to 48, and one along y.
    float volume = std::max(size.x() * size.y() * size.z(), 1e-9f);
    float edge = std::cbrt(volume / static_cast<float>(std::max<size_t>(found.size(), 1)));
    for (int i = 0; i < 3; ++i) {
        float along = std::ceil(size[i] / edge); // may be huge, or not a number
        // Capped before the cast, since converting a float too large for int is undefined; not a
        // number fails the comparison and gives 1.
        dims[i] = along >= 1 ? static_cast<int>(std::min(along, float(maxCellsPerAxis))) : 1;
        cell[i] = std::max(size[i] / static_cast<float>(dims[i]), 1e-6f);
        perCell[i] = 1 / cell[i];
    }
    size_t count = static_cast<size_t>(dims[0]) * dims[1] * dims[2];
    if (cells.size() < count) cells.resize(count);
    for (size_t i = 0; i < count; ++i)
        cells[i].clear(); // keeps what each held before: the same crowd comes back
    open = true;
    for (PhysicsEntry* e : found) {
        btVector3 a, b;
        boxOf(*e, a, b);
        if (overlaps(a, b, lo, hi)) add(*e, a, b);
    }
}

void FocusGrid::close() {
    for (PhysicsEntry* e : items)
        if (e) e->focusAt = PhysicsEntry::unlisted;
    items.clear();
    boxes.clear();
    reaches.clear();
    parked.clear();
    seen.clear();
    spans.clear();
    open = false;
}

// Call only while the grid is open, as this does not check. An item that leaves the box stays
// listed, in the border cells cellOf clamps it to.
void FocusGrid::moved(PhysicsEntry& e) {
    btVector3 a, b;
    boxOf(e, a, b);
    if (e.focusAt == PhysicsEntry::unlisted) {
        if (overlaps(a, b, lo, hi)) add(e, a, b);
        return;
    }
    int index = static_cast<int>(e.focusAt);
    Span now = spanOf(a, b);
    Span& was = spans[e.focusAt];
    if (now != was) {
        eachCell(was, [&](std::vector<int>& c) {
            auto at = std::find(c.begin(), c.end(), index);
            assert(at != c.end()); // listed in every cell of its span
            *at = c.back();
            c.pop_back();
        });
        eachCell(now, [&](std::vector<int>& c) { c.push_back(index); });
        was = now;
    }
    boxes[2 * e.focusAt] = a;
    boxes[2 * e.focusAt + 1] = b;
    reaches[e.focusAt] = reachOf(e);
}

void FocusGrid::removed(PhysicsEntry& e) {
    if (e.focusAt == PhysicsEntry::unlisted) return;
    // Only the pointer goes: erasing would shift the indices the cells and other entries hold.
    items[e.focusAt] = nullptr;
    e.focusAt = PhysicsEntry::unlisted;
}

void FocusGrid::parkedOrBack(const PhysicsEntry& e) {
    if (e.focusAt != PhysicsEntry::unlisted) parked[e.focusAt] = e.parked();
}

// The box is convex, so with both ends inside, everything between them is too.
bool FocusGrid::holds(const btVector3& from, const btVector3& to) const {
    return open && inside(from, lo, hi) && inside(to, lo, hi);
}

float FocusGrid::exit(const btVector3& from, const btVector3& unit) const {
    float t = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        // The nearest face ahead wins: in a box from 0 to 4, from (1, 1, 1) along (0.6, 0.8, 0), x
        // gives 5 and y 3.75, so 3.75. An axis the ray does not move along sets no limit.
        if (unit[i] > 0) t = std::min(t, (hi[i] - from[i]) / unit[i]);
        if (unit[i] < 0) t = std::min(t, (lo[i] - from[i]) / unit[i]);
    }
    return t;
}

void FocusGrid::add(PhysicsEntry& e, const btVector3& a, const btVector3& b) {
    int index = static_cast<int>(items.size());
    e.focusAt = items.size();
    items.push_back(&e);
    boxes.push_back(a);
    boxes.push_back(b);
    reaches.push_back(reachOf(e));
    parked.push_back(e.parked());
    seen.push_back(0);
    spans.push_back(spanOf(a, b));
    eachCell(spans.back(), [&](std::vector<int>& c) { c.push_back(index); });
}

FocusGrid::Span FocusGrid::spanOf(const btVector3& a, const btVector3& b) const {
    return {cellOf(a, 0), cellOf(a, 1), cellOf(a, 2), cellOf(b, 0), cellOf(b, 1), cellOf(b, 2)};
}

FocusGrid::Reach FocusGrid::reachOf(const PhysicsEntry& e) {
    const btVector3& centre = e.current().getWorldTransform().getOrigin();
    if (e.sphere) return {centre, e.extent.x(), e.extent.x()};
    btVector3 half = e.extent * 0.5f;
    // Edges 2, 4, 4 give halves 1, 2, 2: outer 3 reaches the corners, inner 1 the nearest face,
    // however the box is turned.
    return {centre, half.length(), half[half.minAxis()]};
}

template <class Fn> void FocusGrid::eachCell(const Span& span, Fn fn) {
    for (int z = span[2]; z <= span[5]; ++z)
        for (int y = span[1]; y <= span[4]; ++y)
            for (int x = span[0]; x <= span[3]; ++x)
                fn(cells[(static_cast<size_t>(z) * dims[1] + y) * dims[0] + x]);
}

} // namespace engine
