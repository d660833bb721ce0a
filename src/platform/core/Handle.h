// Weak handles: every object and component owns one slot of a process-wide table; a handle keeps
// (index, generation) and reads back null once the slot's owner is gone. No refcounts, no
// allocation per handle, cheap to copy into scene fields.
#pragma once

#include <cassert>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Tracked;

struct HandleId {
    uint32_t index = 0; // 0 is never used: a default handle is null
    uint32_t generation = 0;
    bool operator==(const HandleId&) const = default;
};

// The slot table; lives for the process, slots are reused with a new generation.
class HandleTable {
public:
    static HandleId acquire(Tracked* owner);
    static void release(HandleId id);
    static Tracked* resolve(HandleId id) {
        auto& s = slots();
        if (id.index == 0 || id.index >= s.size()) return nullptr;
        const Slot& slot = s[id.index];
        return slot.generation == id.generation ? slot.owner : nullptr;
    }

private:
    struct Slot {
        Tracked* owner = nullptr;
        uint32_t generation = 1;
    };
    // Here, not out of line: every handle read goes through it.
    static std::vector<Slot>& slots() {
        static std::vector<Slot> table(1);
        return table;
    }
    static std::vector<uint32_t>& freeList();
};

// Base of everything a handle can point at.
class Tracked {
public:
    Tracked() : id_(HandleTable::acquire(this)) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() { HandleTable::release(id_); }
    HandleId handleId() const { return id_; }

private:
    HandleId id_;
};

// A weak handle to T; tests false once T is destroyed ("engine null").
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : id_(p ? static_cast<const Tracked*>(p)->handleId() : HandleId{}) {}
    Ref(T& p) : Ref(&p) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return static_cast<T*>(HandleTable::resolve(id_)); }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferencing a dead handle");
        return p;
    }
    T& operator*() const { return *operator->(); }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { id_ = {}; }
    HandleId id() const { return id_; }

private:
    HandleId id_;
};

} // namespace engine
