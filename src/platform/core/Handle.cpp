/*
 * Hands out table slots to tracked owners and takes them back. Freed indices form a stack, so the
 * latest one is reused first; index 0 is never given out or freed.
 */
#include "platform/core/Handle.h"

namespace engine {

std::vector<uint32_t>& HandleTable::freeList() {
    static std::vector<uint32_t> list;
    return list;
}

HandleId HandleTable::acquire(Tracked* owner) {
    auto& s = slots();
    auto& free = freeList();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(s.size());
        s.emplace_back();
    }
    s[index].owner = owner;
    return {index, s[index].generation};
}

void HandleTable::release(HandleId id) {
    auto& s = slots();
    if (id.index == 0 || id.index >= s.size() || s[id.index].generation != id.generation) return;
    s[id.index].owner = nullptr;
    // Old ids go stale here: {5, 1} fails to resolve once slot 5 holds generation 2.
    ++s[id.index].generation;
    freeList().push_back(id.index);
}

} // namespace engine
