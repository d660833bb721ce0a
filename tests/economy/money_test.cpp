/*
 * Checks that money added through the panel reaches the label, the record in memory and the stored
 * preferences alike, and that a collected pickup pays out after its flight.
 */
#include "core/NameCode.h"
#include "economy/ResManager.h"
#include "persistence/DataManager.h"
#include "support/GameFixture.h"
#include "ui/UIManager.h"

namespace {

class MoneyPanel : public GameFixture {
protected:
    void SetUp() override {
        start();
        panel = UIManager::GetPanel<ResManager>();
        ASSERT_NE(panel, nullptr);
        UIManager::ShowPanel<ResManager>();
    }
    ResManager* panel = nullptr;
};

} // namespace

// The amount added is money times ratio: 1.5 at ratio 3 turns 80 into 84.5. Totals are compared as
// text, so 0.1f must not leave float digits behind, and a total below zero is kept as it is.
TEST_F(MoneyPanel, CalculateAddsDecimalMoneyAndStoresTheRecord) {
    struct Case {
        float money, ratio;
        const char* shown; // starting from the default record's 80
    } cases[] = {{50, 1, "130"}, {0.1f, 1, "80.1"}, {1.5f, 3, "84.5"}, {-100, 1, "-20"}};
    for (const auto& c : cases) {
        // Puts the record back to 80, so the cases do not add up.
        DataManager::GameDataInit();
        panel->Calculate(c.money, c.ratio);
        EXPECT_EQ(panel->UIMoneyCount->text, c.shown) << "shown in the same frame";
        EXPECT_EQ(DataManager::gameData.player.Money.toString(), c.shown);
        EXPECT_NE(PlayerPrefs::GetString(NameCode::PreData).find(c.shown), std::string::npos)
            << "stored under Data";
    }
}

TEST_F(MoneyPanel, MakeMoneyCreditsTheCountNotTheRatio) {
    DataManager::GameDataInit();
    engine::Object& pickup = world.scene().create("Money");
    pickup.transform().setPosition({0, 1, 5});
    size_t pulses = vibrator.requests.size();
    // The count is 7 and the ratio 3, so 80 must become 87 and not 101.
    panel->MakeMoney(pickup, 7, 3);
    EXPECT_FALSE(pickup.activeSelf());
    frames(70); // the 1 s flight
    EXPECT_EQ(DataManager::gameData.player.Money.toString(), "87");
    EXPECT_EQ(panel->UIMoneyCount->text, "87");
    EXPECT_EQ(vibrator.requests.size(), pulses + 1);
}
