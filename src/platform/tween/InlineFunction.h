// A callable kept inside the object that holds it: captures up to `kInlineCapacity` bytes are
// stored in place, so pooled tweens take callbacks without touching the heap. Larger captures
// still work but cost one allocation each. Neither copyable nor movable: it lives in its slot.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature> class InlineFunction;

template <class R, class... Args> class InlineFunction<R(Args...)> {
public:
    // Room for a handful of pointers, refs or a small value; enough for the game's lambdas.
    static constexpr size_t kInlineCapacity = 48;

    InlineFunction() = default;
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { reset(); }

    template <class F> void emplace(F&& f) {
        using Fn = std::decay_t<F>;
        reset();
        if constexpr (fitsInline<Fn>()) {
            ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(f));
            invoke_ = [](void* p, Args... args) -> R {
                return (*static_cast<Fn*>(p))(std::forward<Args>(args)...);
            };
            destroy_ = [](void* p) { static_cast<Fn*>(p)->~Fn(); };
        } else {
            ::new (static_cast<void*>(storage_)) Fn*(new Fn(std::forward<F>(f)));
            invoke_ = [](void* p, Args... args) -> R {
                return (**static_cast<Fn**>(p))(std::forward<Args>(args)...);
            };
            destroy_ = [](void* p) { delete *static_cast<Fn**>(p); };
        }
    }
    void reset() {
        if (destroy_) destroy_(storage_);
        invoke_ = nullptr;
        destroy_ = nullptr;
    }
    explicit operator bool() const { return invoke_ != nullptr; }
    R operator()(Args... args) { return invoke_(storage_, std::forward<Args>(args)...); }

    template <class Fn> static constexpr bool fitsInline() {
        return sizeof(Fn) <= kInlineCapacity && alignof(Fn) <= alignof(std::max_align_t);
    }

private:
    alignas(std::max_align_t) unsigned char storage_[kInlineCapacity];
    R (*invoke_)(void*, Args...) = nullptr;
    void (*destroy_)(void*) = nullptr;
};

} // namespace engine
