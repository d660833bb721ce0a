// The upgrade panel: scale, capacity and income, bought with the balance at 400 x grade, five
// purchases each. Live only in Ready; every purchase is stored and flushed at once.
#pragma once

#include "core/SingletonManager.h"
#include "persistence/StoredNumber.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphics.h"

#include <cstdint>
#include <span>
#include <variant>
#include <vector>

class PlayerController;

class EvolutionManager : public SingletonManager<EvolutionManager> {
public:
    static constexpr int kPricePerGrade = 400;
    static constexpr int kMaxGrade = 5; // the last grade that can be bought

    // The stored value an upgrade raises, the field that mirrors it, and its steps.
    struct FloatValue {
        StoredFloat stored;
        float EvolutionManager::*field;
        float start, step;
    };
    struct IntValue {
        StoredInt stored;
        int EvolutionManager::*field;
        int start, step;
    };
    // One row per upgrade, in the panel's order: the cards, the purchase, the stored values,
    // the built-in player and the balance table all read this, so a new upgrade is a row, its
    // fields below and the place its value acts.
    struct Upgrade {
        const char* name; // its card's title
        const char* icon; // from the icon set
        uint32_t colour;  // its card, 0xRRGGBB
        StoredInt grade;
        int EvolutionManager::*gradeField;
        std::variant<FloatValue, IntValue> value;
        bool showsEffect; // plays the upgrade effect at the ball
        engine::Ref<engine::Button> EvolutionManager::*button;
        engine::Ref<engine::Text> EvolutionManager::*priceText;
        engine::Ref<engine::Image> EvolutionManager::*maxedImage;
    };
    static std::span<const Upgrade> Upgrades();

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
    // A card's press: one purchase of its upgrade when the balance covers it.
    void Buy(const Upgrade& upgrade);
    void UpScalePanel() { Buy(Upgrades()[0]); }
    void UpPastePanel() { Buy(Upgrades()[1]); }
    void UpIncomePanel() { Buy(Upgrades()[2]); }
    // The run start's hide step: the effect first, then the panel.
    void Hide();

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override { Ondestroy(); }

private:
    void ShowUpgrade(const Upgrade& upgrade);
    void PlayEvolveEffect();
    bool Affords(int grade) const;
    PlayerController* BallInPlay();

    engine::Ref<PlayerController> playerCtr;
    int totalMoney = 0;
    int maxGrade = kMaxGrade;
    // Per upgrade, in Upgrades() order: the frame of its last purchase.
    std::vector<int64_t> stepFrames = std::vector<int64_t>(Upgrades().size(), -1);
};
