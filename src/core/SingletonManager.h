// One registry slot per deriving class, filled at creation, so any code reaches the one flow
// controller, ball controller, UI manager... without scene wiring. T is the deriving class.
#pragma once

#include "core/BaseBehaviour.h"

template <class T> class SingletonManager : public BaseBehaviour {
public:
    // The slot as it is: no search, no lazy creation; null when empty or its component is gone.
    static T* Instance() { return instance.get(); }
    static bool IsInitialized() { return static_cast<bool>(instance); }

    // Unregisters, but only if the slot holds this very component.
    virtual void Ondestroy() {
        if (instance.get() == static_cast<T*>(this)) instance.reset();
    }

protected:
    // Registration. A second component created while the slot is live destroys the one already
    // registered (at the end of the frame) and is not registered itself.
    void onCreate() override {
        if (T* registered = instance.get()) {
            scene().destroy(*registered);
            return;
        }
        instance = static_cast<T*>(this);
    }

private:
    static inline engine::Ref<T> instance;
};
