// Key Q drops money from the money counter's icon onto this object (the drop-from-UI effect
// with the fallen-money pool). The effect belongs to the UI camera helpers: they set
// `DropDownFromUI`; until then Q only logs that it is missing.
#pragma once

#include "core/BaseBehaviour.h"

#include <functional>
#include <string>

class TestDemo : public BaseBehaviour {
public:
    // (pool key, UI start, world target, screen offset, speed)
    using DropFn =
        std::function<void(const std::string&, engine::Object&, engine::Vec3, engine::Vec2, float)>;
    static inline DropFn DropDownFromUI;

    void PickMoney(int) {}

protected:
    void onStart() override;
    void onUpdate() override;

private:
    engine::Ref<engine::Object> UIMoneyicon;
};
