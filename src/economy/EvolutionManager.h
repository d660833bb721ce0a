// The upgrade panel: scale, capacity and income, bought with the balance at 400 x grade, five
// purchases each. Live only in Ready; every purchase is stored and flushed at once.
#pragma once

#include "core/SingletonManager.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphics.h"

class PlayerController;

class EvolutionManager : public SingletonManager<EvolutionManager> {
public:
    static constexpr int kPricePerGrade = 400;

    float initPlayerScale = 1;
    int initAdsorbNum = 100;
    float initMulIncome = 1;
    int scaleGrade = 1;
    int adsorbNumGrade = 1;
    int mulIncomeGrade = 1;
    engine::Ref<engine::Button> upScaleBut;
    engine::Ref<engine::Text> upScaleMoneyText;
    engine::Ref<engine::Image> noTapUpScaleImg;
    engine::Ref<engine::Button> upCapacityBut;
    engine::Ref<engine::Text> upCapacityMoneyText;
    engine::Ref<engine::Image> noTapUpCapacityImg;
    engine::Ref<engine::Button> upIncomeBut;
    engine::Ref<engine::Text> upIncomeMoneyText;
    engine::Ref<engine::Image> noTapUpIncomeImg;
    engine::Ref<engine::ParticleSystem> evolveEffect;

    void InitData();
    void EvolutionPanelShow();
    void UpScalePanel();
    void UpPastePanel();
    void UpIncomePanel();
    // The run start's hide step: the effect first, then the panel.
    void Hide();

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override { Ondestroy(); }

private:
    void ShowUpgrade(int grade, engine::Button& button, engine::Text& price, engine::Image& maxed);
    void PlayEvolveEffect();
    bool Affords(int grade) const;
    bool TakeStep(int& grade, int64_t& stepFrame);
    PlayerController* BallInPlay();

    engine::Ref<PlayerController> playerCtr;
    int totalMoney = 0;
    int maxGrade = 5;
    // The frame of each card's last purchase.
    int64_t scaleStepFrame = -1, capacityStepFrame = -1, incomeStepFrame = -1;
};
