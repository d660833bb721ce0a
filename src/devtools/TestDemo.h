// Key Q drops money from the money counter's icon onto this object (the drop-from-UI effect
// with the fallen-money pool).
#pragma once

#include "core/BaseBehaviour.h"

class TestDemo : public BaseBehaviour {
public:
    void PickMoney(int) {}

protected:
    void onStart() override;
    void onUpdate() override;

private:
    engine::Ref<engine::Object> UIMoneyicon;
};
