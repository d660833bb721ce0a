// A multicast list of callbacks: add, remove the last occurrence, invoke in the order added.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

template <class... Args> class Listeners {
public:
    using Callback = std::function<void(Args...)>;
    using Key = uint64_t;

    // `owner` identifies the listener for removeLast; the same owner added twice is two entries.
    Key add(Callback cb, const void* owner = nullptr) {
        entries_.push_back({++lastKey_, owner, std::move(cb)});
        return lastKey_;
    }
    void remove(Key key) {
        eraseLast([key](const Entry& e) { return e.key == key; });
    }
    void removeLast(const void* owner) {
        eraseLast([owner](const Entry& e) { return e.owner == owner; });
    }
    void clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // Listeners added while invoking wait for the next call; removed ones are skipped.
    void invoke(Args... args) {
        auto snapshot = entries_;
        for (auto& e : snapshot) {
            if (contains(e.key)) e.cb(args...);
        }
    }

private:
    struct Entry {
        Key key;
        const void* owner;
        Callback cb;
    };
    template <class Pred> void eraseLast(Pred pred) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (pred(*it)) {
                entries_.erase(std::next(it).base());
                return;
            }
        }
    }
    bool contains(Key key) const {
        for (auto& e : entries_)
            if (e.key == key) return true;
        return false;
    }
    std::vector<Entry> entries_;
    Key lastKey_ = 0;
};

} // namespace engine
