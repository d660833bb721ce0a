// The money panel: shows the saved record's money every frame and flies collected world money
// into its icon, crediting the record on arrival.
#pragma once

#include "ui/BaseUIManager.h"

class ResManager : public BaseUIManager {
public:
    engine::Ref<engine::Object> UIMoneyicon;
    engine::Ref<engine::Text> UIMoneyCount;

    void RefreshMoney();
    // Flies a UI coin from where `money` is seen to the icon in 1 s; credits `moneyCount` on
    // arrival (`ratio` is not applied).
    void MakeMoney(engine::Object& money, int moneyCount, float ratio);
    // Record money += money x ratio (formed in single precision), stored at once.
    void Calculate(float money, float ratio);

protected:
    void onCreate() override;
    void onUpdate() override { RefreshMoney(); }
};
